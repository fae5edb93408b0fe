/*
 * Checks MapNodeMono, a node that belongs to a single photograph, both as it appears on the
 * photograph and as the plan node derived from it. A plan node points back to its photo node
 * through source, while a photo node finds its plan node by asking the shell. The tests follow a
 * node through pens, label text, copying, drawing, dragging and XML. The project settings have to
 * be in place before a node is created or its label updated, since both read them.
 */
#include "model/MapNodeMono.h"

#include "MapNodeTestSupport.h"
#include "model/XmlDoc.h"

#include <gtest/gtest.h>

#include <string>

TEST(MapNodeMonoTest, NewNodePensAndPlanPens)
{
    ScopedProject project;
    project->nodeSize = 2.0;
    project->nodeSizeP = 0.05;
    MapNodeMono node;
    EXPECT_EQ(node.crossPen->GetColor().GetValue(), 0xFF00FFFFu);
    // The pen widths are 1, 2 and 3 although nodeSize is 2. Only the arm of the cross follows the
    // setting: 7 * 2 = 14.
    EXPECT_FLOAT_EQ(node.crossPen->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(node.dragPen->GetWidth(), 2.0f);
    EXPECT_FLOAT_EQ(node.selectPen->GetWidth(), 3.0f);
    EXPECT_EQ(node.selectPen->GetColor().GetValue(), 0xFFFF0000u);
    EXPECT_EQ(node.labelBrush->GetColor().GetValue(), 0xFF00FFFFu);
    EXPECT_DOUBLE_EQ(node.crossHalf, 14.0); // from "nodeSize"

    node.SetOnPlan();
    // On a plan the widths do come from a setting, nodeSizeP: the cross and drag pens take 0.05
    // and the selection pen twice that.
    EXPECT_FLOAT_EQ(node.crossPen->GetWidth(), 0.05f);
    EXPECT_FLOAT_EQ(node.selectPen->GetWidth(), 0.1f);
    EXPECT_FLOAT_EQ(node.dragPen->GetWidth(), 0.05f);
    EXPECT_EQ(node.dragPen->GetColor().GetValue(), 0xFF00FFFFu);
    EXPECT_EQ(node.altLabelBrush->GetColor().GetValue(), 0x9600FF00u);

    node.SetPrintLook(true);
    EXPECT_EQ(node.crossPen->GetColor().GetValue(), 0xFF000000u);
    node.SetPrintLook(false);
    EXPECT_EQ(node.crossPen->GetColor().GetValue(), 0xFF00FFFFu);
}

TEST(MapNodeMonoTest, Labels)
{
    ScopedProject project;
    NodeShell shell;
    MapNodeMono photoNode;
    photoNode.SetNumber(5);
    // A photo node is marked with a star. A plan node shows the number of its photograph in
    // brackets instead.
    EXPECT_EQ(photoNode.label, "5*");
    // No plan node on the plan shown: the plain label.
    photoNode.UpdateLabel(true);
    EXPECT_EQ(photoNode.label, "5*");

    MapNodeMono planNode;
    planNode.source = &photoNode;
    planNode.SetNumberAndPhoto(5, 2);
    EXPECT_EQ(planNode.label, "5(2)");
    planNode.point3D = Point3D{1.234, 5.6, 0};
    // iZnak is the number of decimals, so 5.6 is padded to 5.600 and the height 0 to 0.000.
    project->iZnak = 3;
    planNode.UpdateLabel(true);
    EXPECT_EQ(planNode.label, "5(1.234, 5.600, 0.000)");
    planNode.UpdateLabel(false);
    EXPECT_EQ(planNode.label, "5(2)");

    // A photo mono node shows all three coordinates of its plan node, no legs added.
    project->zMoLeg = 1.0;
    project->iZnak = 0;
    // The shell answers only for this very photo node, compared by address. The lambda refers to
    // both nodes, so they must outlive its use.
    shell.planNodeOf = [&](const MapNode& node) { return &node == &photoNode ? &planNode : nullptr; };
    photoNode.UpdateLabel(true);
    EXPECT_EQ(photoNode.label, "5(1, 6, 0)");
    photoNode.UpdateLabel(false);
    EXPECT_EQ(photoNode.label, "5*");
}

TEST(MapNodeMonoTest, CopyAndDimPoint)
{
    ScopedProject project;
    MapNodeMono source;
    MapNodeMono node;
    node.source = &source;
    node.SetNumberAndPhoto(4, 3);
    node.position = PointD(1, 2);
    node.point3D = Point3D{1, 2, 0.5};
    std::unique_ptr<Shape> clone(node.Clone());
    auto* copy = dynamic_cast<MapNodeMono*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The clone points to the same photo node as the original; source is copied as a pointer and
    // the photo node is not duplicated.
    EXPECT_EQ(copy->source, &source);
    EXPECT_EQ(copy->managNumber, 3);
    EXPECT_EQ(copy->label, "4(3)");
    EXPECT_EQ(copy->point3D, node.point3D);

    const DimPoint d = node.GetDimPoint();
    EXPECT_EQ(d.nodeNumber, 4);
    EXPECT_EQ(d.z, 0.5);
    // The photograph goes into page3 and the pair is left at -1000, the form by which ResolveNode
    // tells a mono node from a paired one.
    EXPECT_EQ(d.page1, -1000);
    EXPECT_EQ(d.page2, -1000);
    EXPECT_EQ(d.page3, 3);
}

TEST(MapNodeMonoTest, SelectedByTheFramesSelectedNode)
{
    ScopedProject project;
    NodeShell shell;
    MapNodeMono node;
    node.SetNumber(2);
    node.position = PointD(100, 100);

    Canvas normal;
    normal.Paint([&](Graphics& g) { node.Draw(g, normal.view); });
    EXPECT_GT(normal.Count(0xFF00FFFFu, 93, 98, 107, 102), 8);

    // A mono node's two photo numbers are -1.
    shell.selected = SelectedNode{2, -1, -1, -2};
    Canvas selected;
    selected.Paint([&](Graphics& g) { node.Draw(g, selected.view); });
    EXPECT_GT(selected.Count(0xFFFF0000u, 93, 97, 107, 103), 8);
    // Selection changes only the colour here. A selected MapNode rises to layer 6, but a mono node
    // stays at 5.
    EXPECT_EQ(node.layer, 5);
}

TEST(MapNodeMonoTest, DragDropsAtTheMouse)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    MapNodeMono node;
    // Set by hand in place of a hit test, since a click starts a drag only on a hovered node.
    node.hovered = true;
    node.OnEditClick(canvas.view);
    EXPECT_EQ(node.editState, 1);
    // Starting the drag leaves the frame's selected node alone, unlike the drag of a MapNode.
    EXPECT_EQ(shell.selected, SelectedNode{});
    // World y runs upwards on the 200 pixel canvas, so device y 190 becomes 200 - 190 = 10.
    canvas.MouseAtDevice(10, 190);
    node.OnEditClick(canvas.view);
    EXPECT_EQ(node.editState, 0);
    EXPECT_EQ(node.position, PointD(10, 10));
}

namespace
{
// Returns the whole document with the node as its only object. The root must exist before SaveXml,
// which puts the object under it.
std::string XmlOf(MapNodeMono& node)
{
    XmlDoc doc;
    doc.CreateRoot("name");
    node.SaveXml(doc);
    return doc.ToString();
}
} // namespace

TEST(MapNodeMonoTest, OrdinaryNodeWritesItsFourLeaves)
{
    ScopedProject project;
    MapNodeMono node;
    node.orientNumber = 2;
    node.SetNumber(6);
    // The photograph number is set to show that it is not written: the text below has no leaf for
    // it.
    node.managNumber = 3;
    node.position = PointD(10.5, 20.25);
    EXPECT_EQ(XmlOf(node),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
              "<name>\n"
              "<Object type=\"MapNodeMono\">\n"
              "<orientNumber>2</orientNumber>\n"
              "<number>6</number>\n"
              "<PointD>\n"
              "<x>10.500000</x>\n"
              "<y>20.250000</y>\n"
              "</PointD>\n"
              "</Object>\n"
              "</name>\n");
}

TEST(MapNodeMonoTest, ChangedDisplayIsWrittenAndReadsBack)
{
    ScopedProject project;
    struct Case
    {
        bool showNomer, showInfo;
        const char* description;
    };
    // Each case departs from the defaults (number shown, info hidden, no description) in just one
    // respect, and that is enough for all three leaves to be written.
    const Case cases[] = {{false, false, ""}, {true, true, ""}, {true, false, "kerb\ncorner"}};
    for (const Case& c : cases)
    {
        MapNodeMono node;
        node.SetNumber(6);
        node.bShowNomer = c.showNomer;
        node.bShowInfo = c.showInfo;
        node.SetDescription(c.description);
        const std::string text = XmlOf(node);
        // All three after "number", before "PointD", in MapNode's form.
        const std::string expectedMiddle = std::string("<number>6</number>\n<bShowNomer>") + (c.showNomer ? "1" : "0")
            + "</bShowNomer>\n<bShowInfo>" + (c.showInfo ? "1" : "0") + "</bShowInfo>\n<str2>" + c.description
            + "</str2>\n<PointD>\n";
        EXPECT_NE(text.find(expectedMiddle), std::string::npos) << text;

        XmlDoc read;
        read.LoadString(text);
        // at(0) throws if the object is missing, so the test fails cleanly instead of reading past
        // an empty vector.
        const XmlRange object = read.FindChildren(read.GetRoot(), "Object").at(0);
        double showNomer = 1, showInfo = 0;
        // A starting text that no case uses, so a read that leaves it untouched cannot pass for an
        // empty description.
        std::string description = "unread";
        EXPECT_TRUE(read.GetDouble(object, "bShowNomer", showNomer));
        EXPECT_TRUE(read.GetDouble(object, "bShowInfo", showInfo));
        EXPECT_TRUE(read.GetString(object, "str2", description));
        EXPECT_EQ(showNomer != 0, c.showNomer);
        EXPECT_EQ(showInfo != 0, c.showInfo);
        EXPECT_EQ(description, c.description);
    }
}
