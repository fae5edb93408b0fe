/*
 * Drives the plan's area tool with mouse moves and clicks and checks the RectShape that comes out:
 * its corners, its pixels, its saved text and what later changes of the plan do to it. PlanScene
 * repaints the plan before each click, so the preview and the snap have seen the mouse position
 * when the edit mode gets the click. A completed area is recorded as one undo step and the tool
 * starts again by itself, so the tests leave the tool before they change mode or edit the plan.
 * The tests of saved areas go through the plan's text and back.
 */
#include "plan/RectShape.h"

#include "PlanScene.h"
#include "geometry/GeometryHelpers.h"
#include "model/XmlDoc.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Compares the position only, not the node or the pages of the corner. The text names the case,
// since a failure is reported at the lines in here and not at the caller's.
void ExpectAt(const DimPoint& actual, PointD expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

std::string PlanText(ManagPlan& plan)
{
    XmlDoc doc;
    doc.CreateRoot("name");
    plan.SaveXml(doc);
    return doc.ToString();
}

struct RectShapeTest : ::testing::Test
{
    PlanScene scene;

    // The third click finishes the area and starts the next one, which LeaveTool ends. Were no
    // area finished, size() - 1 would wrap round to the largest index and Figure would answer
    // null.
    RectShape* Area(PointD a, PointD b, PointD c)
    {
        scene.Start(11);
        for (PointD p : {a, b, c})
            scene.Click(p.x, p.y);
        scene.LeaveTool();
        return scene.Figure<RectShape>(scene.plan.FigureList().size() - 1);
    }
    // Only the figures are cleared. The nodes stay where the test has moved them, so corners tied
    // to a node can be placed by it on reading. The text must be taken before the list is emptied,
    // and figures have to be fetched again afterwards.
    void Reload()
    {
        const std::string text = PlanText(scene.plan);
        scene.plan.FigureList().Clear();
        scene.plan.LoadXml(text);
    }
};
} // namespace

TEST_F(RectShapeTest, ThreeClicksGiveTheFirstSideAndTheFarSideThroughTheThird)
{
    // The third click gives only its distance from the first side's line. In the slanted row it
    // lies (0, 2) from p1, of which (1, 1) runs along the side and (-1, 1) across it, so p3 = (3,
    // 3) + (-1, 1) = (2, 4) and p4 = (1, 1) + (-1, 1) = (0, 2). In the last row nothing is left
    // across, and p3 and p4 fall on p2 and p1.
    struct Row
    {
        const char* name;
        PointD p1, p2, third, p3, p4;
    } rows[] = {
        {"level first side", {1, 1}, {5, 1}, {3, 4}, {5, 4}, {1, 4}},
        {"vertical first side", {1, 1}, {1, 5}, {4, 3}, {4, 5}, {4, 1}},
        {"slanted first side", {1, 1}, {3, 3}, {1, 3}, {2, 4}, {0, 2}},
        {"third click on the first side's line", {1, 1}, {3, 3}, {5, 5}, {3, 3}, {1, 1}},
    };
    for (const Row& row : rows)
    {
        scene.plan.FigureList().Clear();
        scene.Start(11);
        scene.Click(row.p1.x, row.p1.y);
        scene.Click(row.p2.x, row.p2.y);
        // The preview fills the area the mouse gives.
        scene.MoveTo(row.third.x, row.third.y);
        // Before the third click the area is still the shape being created, and p3 already follows
        // the mouse.
        auto* drawn = dynamic_cast<RectShape*>(scene.plan.ShapeBeingCreated());
        ASSERT_NE(drawn, nullptr);
        ExpectAt(drawn->p3, row.p3, std::string(row.name) + " preview");
        scene.Click(row.third.x, row.third.y);
        // The next area has been started by now, but it does not count among the figures.
        ASSERT_EQ(scene.plan.FigureList().size(), 1u) << row.name;
        auto* area = scene.Figure<RectShape>(0);
        ExpectAt(area->p1, row.p1, row.name);
        ExpectAt(area->p2, row.p2, row.name);
        ExpectAt(area->p3, row.p3, row.name);
        ExpectAt(area->p4, row.p4, row.name);
        // The next area starts at once.
        ASSERT_NE(dynamic_cast<RectShape*>(scene.plan.ShapeBeingCreated()), nullptr) << row.name;
        EXPECT_TRUE(scene.plan.ShapeBeingCreated()->onPlan);
        scene.LeaveTool();
    }
    // One undo step per area; an area given up after two clicks is no area.
    scene.plan.FigureList().Clear();
    // Undo starts from the empty plan here. If the area given up had recorded a step too, the
    // single Undo below would take back that step and leave one figure instead of none.
    scene.plan.ResetUndo();
    Area({1, 1}, {5, 1}, {3, 4});
    scene.Start(11);
    scene.Click(2, 2);
    scene.Click(4, 2);
    scene.LeaveTool();
    EXPECT_EQ(scene.plan.FigureList().size(), 1u);
    scene.plan.Undo();
    EXPECT_EQ(scene.plan.FigureList().size(), 0u);
    scene.plan.Redo();
    EXPECT_EQ(scene.plan.FigureList().size(), 1u);
    EXPECT_TRUE(scene.user.Messages().empty());
}

TEST(RectShapePixels, TheAreaIsFilledWithoutOutlineAndTheHoverDrawsItsEdgesRed)
{
    // At 400 pixels per metre the area covers device x 130 to 290 and y 90 to 210 of the 400 x 300
    // canvas.
    PlanScene scene(400.0);
    scene.project->rArea = 20;
    scene.project->gArea = 120;
    scene.project->bArea = 200;
    scene.Start(11);
    scene.Click(0.2, 0.1);
    scene.Click(0.6, 0.1);
    scene.Click(0.6, 0.4);
    scene.LeaveTool();
    const QColor fill(20, 120, 200), white(Qt::white), red(255, 0, 0);
    const double px = 1.0 / 400.0;
    // Device x is 410 here, off the canvas and away from the area.
    scene.MoveTo(0.9, 0.6);
    EXPECT_EQ(scene.PixelAt(0.4, 0.25), fill);
    EXPECT_EQ(scene.PixelAt(0.6 - 2 * px, 0.25), fill);  // inside the edge
    EXPECT_EQ(scene.PixelAt(0.6 + 3 * px, 0.25), white); // outside it: no outline
    EXPECT_EQ(scene.PixelAt(0.7, 0.25), white);

    // The move mode's hover: the edges red, 2 x the dimension width (13 pixels) wide.
    scene.shell.toolMode = 15;
    // LeaveTool has already ended the area tool, so only the mode has to change. The hover pass
    // marks the area within the same paint that then draws it.
    scene.plan.SetCurrentMode(scene.plan.EditShapePlanMode());
    scene.MoveTo(0.4, 0.25);
    EXPECT_TRUE(scene.Figure<RectShape>(0)->hovered);
    // The same point was white before: it lies 3 pixels outside the edge, within the half width of
    // about 6 that the red line reaches.
    EXPECT_EQ(scene.PixelAt(0.6 + 3 * px, 0.25), red);
    EXPECT_EQ(scene.PixelAt(0.4, 0.25), fill);
    scene.MoveTo(0.7, 0.25);
    EXPECT_FALSE(scene.Figure<RectShape>(0)->hovered);
    EXPECT_EQ(scene.PixelAt(0.6 + 3 * px, 0.25), white);
}

TEST_F(RectShapeTest, ACornerOnANodeMovesToTheNodeOnlyWhenThePlanIsReadAgain)
{
    MapNode* stereo = scene.Stereo(7, 2, 2);
    MapNodeMono* mono = scene.Mono(3, 2, 6, 2);
    // The first two clicks land exactly on the nodes, so the corners take over their numbers:
    // page1 is the stereo point's first photograph, page3 the mono point's only one.
    RectShape* area = Area(stereo->position, mono->position, {6, 5});
    EXPECT_EQ(area->p1.nodeNumber, 7);
    EXPECT_EQ(area->p1.page1, 1);
    EXPECT_EQ(area->p2.nodeNumber, 3);
    EXPECT_EQ(area->p2.page3, 2);
    EXPECT_EQ(area->p3.nodeNumber, DimPoint::kNone); // the third click gives a position only

    stereo->position = PointD(2.5, 2.2);
    mono->position = PointD(6.5, 1.8);
    // An area is not among what follows a moved node, so its corner stays at the old place.
    scene.plan.UpdateDependents(stereo);
    ExpectAt(area->p1, {2, 2}, "no tie");
    Reload();
    area = scene.Figure<RectShape>(0);
    ExpectAt(area->p1, {2.5, 2.2}, "stereo corner read again");
    ExpectAt(area->p2, {6.5, 1.8}, "mono corner read again");
    // Since p3 has no node it keeps its saved position, and the area read again is no longer a
    // rectangle.
    ExpectAt(area->p3, {6, 5}, "free corner");
}

TEST_F(RectShapeTest, ThePlanTextOfAnArea)
{
    RectShape* area = Area({1, 1}, {5, 1}, {5, 2.5});
    area->SetColor(20, 120, 200);
    // A corner without a node: -1000 stands in the number and in both pages, and page3 is not
    // written.
    auto corner = [](double x, double y)
    {
        return "<DimPoint>\n<x>" + ToString(x) + "</x>\n<y>" + ToString(y)
            + "</y>\n<z>0</z>\n<nodeNumber>-1000</nodeNumber>\n<page1>-1000</page1>\n<page2>-1000</page2>\n"
              "</DimPoint>\n";
    };
    const std::string expected = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n"
                                 "<Object type=\"RectShape\">\n<orientNumber>1</orientNumber>\n<r>20</r>\n<g>120</g>\n"
                                 "<b>200</b>\n<p1>\n"
        + corner(1, 1) + "</p1>\n<p2>\n" + corner(5, 1) + "</p2>\n<p3>\n" + corner(5, 2.5) + "</p3>\n<p4>\n"
        + corner(1, 2.5) + "</p4>\n</Object>\n</name>\n";
    EXPECT_EQ(PlanText(scene.plan), expected);
    Reload();
    ASSERT_EQ(scene.plan.FigureList().size(), 1u);
    EXPECT_EQ(scene.Figure<RectShape>(0)->g, 120);
    // Saving what was read must give the same text again, so nothing is lost or altered on the
    // way.
    EXPECT_EQ(PlanText(scene.plan), expected);

    // Every element is an area; missing corners are (0, 0).
    scene.plan.FigureList().Clear();
    scene.plan.LoadXml("<?xml version=\"1.0\"?>\n<name>\n<Object type=\"RectShape\">\n<p2>\n" + corner(3, 4)
                       + "</p2>\n</Object>\n</name>\n");
    ASSERT_EQ(scene.plan.FigureList().size(), 1u);
    ExpectAt(scene.Figure<RectShape>(0)->p1, {0, 0}, "missing");
    ExpectAt(scene.Figure<RectShape>(0)->p2, {3, 4}, "present");
}

TEST_F(RectShapeTest, TurningAndShiftingThePlanMoveEveryCorner)
{
    scene.Stereo(7, 2, 2);
    RectShape* area = Area({2, 2}, {4, 2}, {4, 3}); // p1 on the node, but not tied to it
    // The shift takes p1 to (3, 3); a corner moved a second time along with the node would end at
    // (4, 4). The half turn about the origin then changes both signs, so p4 goes from (2, 3) over
    // (3, 4) to (-3, -4).
    scene.plan.MovePlan(Point3D{1, 1, 0}, false);
    ExpectAt(area->p1, {3, 3}, "shifted");
    ExpectAt(area->p3, {5, 4}, "shifted");
    scene.plan.RotatePlan(kPi, PointD(0, 0), false);
    ExpectAt(area->p1, {-3, -3}, "turned");
    ExpectAt(area->p4, {-3, -4}, "turned");
}
