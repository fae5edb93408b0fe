/*
 * Checks MapNodeOrient, a lettered vertex of the measuring object, where it differs from an
 * ordinary MapNode. Its number comes from its letter, it is drawn without an outline or label box,
 * and dragging it does not touch the frame's selection. The project's bShowOrient switches both
 * its drawing and its reaction to clicks.
 */
#include "model/MapNodeOrient.h"

#include "MapNodeTestSupport.h"

#include <gtest/gtest.h>

TEST(MapNodeOrientTest, NamesGiveTheVertexNumbers)
{
    ScopedProject project;
    struct Case
    {
        const char* name;
        int number;
    };
    // Only a capital B or C gives a number of its own. Any other name here, the small c included,
    // falls back to -1 like A.
    const Case cases[] = {{"A", -1}, {"B", -2}, {"C", -3}, {"c", -1}, {"D", -1}};
    for (const Case& c : cases)
    {
        MapNodeOrient vertex(PointD(3, 4), c.name);
        EXPECT_EQ(vertex.number, c.number) << c.name;
        EXPECT_EQ(vertex.label, c.name);
        EXPECT_EQ(vertex.point3D, (Point3D{3, 4, 0}));
    }
    MapNodeOrient vertex(PointD(3, 4), "B");
    const DimPoint d = vertex.GetDimPoint();
    EXPECT_EQ(d.nodeNumber, -2);
    EXPECT_EQ(d.page1, -1);
    EXPECT_EQ(d.page2, -1);
    EXPECT_EQ(d.page3, -1000);
}

TEST(MapNodeOrientTest, DrawnWithoutOutlineAndWithASmallLabel)
{
    ScopedProject project;
    MapNodeOrient vertex(PointD(100, 100), "A");
    // A mark that drawing has to leave as it is, which shows that no label box is computed.
    vertex.labelBox[0] = PointD(1, 1);
    Canvas canvas;
    // A white ground makes a black outline countable.
    canvas.image.fill(0xFFFFFFFFu);
    canvas.Paint([&](Graphics& g) { vertex.Draw(g, canvas.view); });
    EXPECT_GT(canvas.Count(0xFF00FF00u, 93, 100, 107, 100), 8);
    // No black outline beside the bars, and the label box is left alone.
    EXPECT_EQ(canvas.Count(0xFF000000u, 93, 98, 107, 98), 0);
    EXPECT_EQ(canvas.Count(0xFF000000u, 93, 102, 107, 102), 0);
    EXPECT_EQ(vertex.labelBox[0], PointD(1, 1));

    project->bShowOrient = false;
    Canvas hidden;
    hidden.Paint([&](Graphics& g) { vertex.Draw(g, hidden.view); });
    EXPECT_EQ(hidden.Count(0xFF00FF00u, 0, 0, 199, 199), 0);
}

TEST(MapNodeOrientTest, DragWithoutSelection)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    MapNodeOrient vertex(PointD(100, 100), "C");
    vertex.hovered = true;
    vertex.OnEditClick(canvas.view);
    EXPECT_EQ(vertex.editState, 1);
    EXPECT_EQ(shell.selected, SelectedNode{});
    EXPECT_EQ(shell.Count("RedrawAllViews"), 0);

    canvas.MouseAtDevice(50, 150);
    vertex.OnEditClick(canvas.view);
    // The second click drops the vertex at the mouse: device (50, 150) is world (50, 200 - 150).
    EXPECT_EQ(vertex.editState, 0);
    EXPECT_EQ(vertex.position, PointD(50, 50));
    EXPECT_EQ(shell.Count("RefreshDeltaNodesDlg"), 1);

    project->bShowOrient = false;
    vertex.OnEditClick(canvas.view);
    EXPECT_EQ(vertex.editState, 0);
}

TEST(MapNodeOrientTest, CloneIsAPlainNode)
{
    ScopedProject project;
    MapNodeOrient vertex(PointD(1, 2), "B");
    std::unique_ptr<Shape> clone(vertex.Clone());
    // The clone keeps the number but not the type, so a cast to MapNodeOrient no longer finds it.
    EXPECT_EQ(dynamic_cast<MapNodeOrient*>(clone.get()), nullptr);
    auto* node = dynamic_cast<MapNode*>(clone.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->number, -2);
}
