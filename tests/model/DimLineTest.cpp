/*
 * Checks dimension lines from their geometry up to their handling by mouse. The first tests call
 * the free functions that place the offset leg and its label; the others drive a DimLine through
 * linked nodes, clicks, drags and drawing. A line takes its length from the plan nodes, its leg
 * from the two ends plus an offset, and its hit area from the label box left by the last drawing.
 * Several tests change the shared project settings and put them back before they end, since later
 * tests read the same object.
 */
#include "model/DimLine.h"

#include "common/RecordingShell.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace
{
// The default tolerance absorbs the rounding of slopes and square roots, which exact comparison
// would not forgive.
void ExpectNear(PointD p, PointD q, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
}

// A photograph node and the plan node made from it, at a known spatial point.
struct MeasuredPoint
{
    MapNode photoNode;
    MapNode* planNode = nullptr;
};
} // namespace

TEST(DimLineTest, LegThroughAPointAndBackFromTheOffset)
{
    struct Row
    {
        PointD p0, p1, t;
        PointD end1, end2;
        double legDist;
    };
    // In the first sloped row the leg runs through (0, 4) parallel to y = x, so it is y = x + 4.
    // The perpendicular through (0, 0) meets it at (-2, 2), and the distance is 4 / sqrt(2) =
    // sqrt(8).
    const Row rows[] = {
        // vertical segment: the offset is horizontal
        {{2, 1}, {2, 5}, {5, 3}, {5, 1}, {5, 5}, 3.0},
        {{2, 1}, {2, 5}, {0, 9}, {0, 1}, {0, 5}, 2.0},
        // horizontal segment: vertical offset
        {{1, 2}, {6, 2}, {3, -2}, {1, -2}, {6, -2}, 4.0},
        // sloped 45 degrees: feet of the perpendiculars through the ends
        {{0, 0}, {4, 4}, {0, 4}, {-2, 2}, {2, 6}, std::sqrt(8.0)},
        {{0, 0}, {4, 4}, {4, 0}, {2, -2}, {6, 2}, std::sqrt(8.0)},
    };
    for (const Row& row : rows)
    {
        const DimLegFromPoint leg = LegThroughPoint(row.p0, row.p1, row.t);
        ExpectNear(leg.end1, row.end1);
        ExpectNear(leg.end2, row.end2);
        EXPECT_NEAR(leg.legDist, row.legDist, 1e-9);
        // The offset kept by the line rebuilds the same leg after its nodes move.
        PointD e1, e2;
        double slope = 0, intercept = 0;
        // The distance is positive on either side of the segment, as the first two rows show, so
        // legZn has to carry the side. Without it the leg could come back mirrored.
        LegEndsFromOffset(row.p0, row.p1, leg.legDist, leg.legZn, e1, e2, slope, intercept);
        ExpectNear(e1, row.end1);
        ExpectNear(e2, row.end2);
    }
}

TEST(DimLineTest, LabelLiesAboveTheLineAndReadsLeftToRight)
{
    std::array<PointD, 4> box;
    PointD origin;
    // Label coordinates: y grows downward.
    EXPECT_EQ(PlaceDimensionLabel(box, {0, 50}, {100, 50}, 20.0, 10.0, origin), 0.0);
    // A text 20 wide gets a box 18 wide, centred on the line's middle at x = 50, hence 41 to 59.
    // Its height of 10 rests on the line at y = 50. The origin is the upper left corner, while the
    // box starts at the upper right.
    ExpectNear(origin, {41, 40});
    ExpectNear(box[0], {59, 40});
    ExpectNear(box[3], {59, 50});

    EXPECT_EQ(PlaceDimensionLabel(box, {30, 0}, {30, 100}, 20.0, 10.0, origin), 90.0);
    // Turned by 90 degrees the text reads upward: it starts at the lower end, 50 + 9 = 59, and
    // stands 10 to the left of the line.
    ExpectNear(origin, {20, 59});

    // Rising to the right on the screen: turned by 45 degrees, box on the upper side.
    const double angle = PlaceDimensionLabel(box, {0, 100}, {100, 0}, 20.0, 10.0, origin);
    EXPECT_NEAR(angle, 45.0, 1e-6);
    // Points on the line satisfy x + y = 100, so a smaller sum means the upper left side.
    EXPECT_LT(origin.x + origin.y, 100.0);
    EXPECT_NEAR(std::hypot(box[0].x - box[1].x, box[0].y - box[1].y), 18.0, 1e-9);
    EXPECT_NEAR(std::hypot(box[1].x - box[2].x, box[1].y - box[2].y), 10.0, 1e-9);
    // Falling to the right: turned the other way, still upright.
    EXPECT_NEAR(PlaceDimensionLabel(box, {0, 0}, {100, 100}, 20.0, 10.0, origin), 315.0, 1e-6);
}

TEST(DimLineTest, LengthLabelFollowsTheDecimals)
{
    ProjectSettings& project = Project();
    DimLine line;
    line.SetLength(3.4);
    EXPECT_EQ(line.GetLabel(), "3.40");
    project.iZnak = 0;
    line.SetLength(3.4);
    EXPECT_EQ(line.GetLabel(), "3");
    // Two decimals are what the first check relied on, so the setting goes back to 2 for the tests
    // that follow.
    project.iZnak = 2;
}

TEST(DimLineTest, PhotographLengthIsTheDistanceInSpaceOfThePlanNodes)
{
    RecordingShell shell;
    ManagPlan plan(1);
    shell.plan = &plan;
    MeasuredPoint a, b, unmeasured;
    a.photoNode.number = 1;
    b.photoNode.number = 2;
    unmeasured.photoNode.number = 3;
    a.photoNode.position = PointD(100, 200);
    b.photoNode.position = PointD(400, 200);
    unmeasured.photoNode.position = PointD(50, 50);
    plan.AddStereoNode(Point3D{1.0, 2.0, 0.5}, 1, 1, 2, &a.photoNode, nullptr);
    plan.AddStereoNode(Point3D{4.0, -2.0, 1.7}, 2, 1, 2, &b.photoNode, nullptr);

    DimLine line;
    line.linkedBeginNode = &a.photoNode;
    line.linkedEndNode = &b.photoNode;
    line.legDist = 10.0;
    line.legZn = 1.0;
    line.UpdateLength();
    // The differences of the two spatial points are 3, -4 and 1.2, which gives sqrt(26.44), about
    // 5.14. The 300 pixels between the nodes on the photograph play no part.
    EXPECT_DOUBLE_EQ(line.GetLength(), std::sqrt(9.0 + 16.0 + 1.44));
    // The leg on the photograph, 10 pixels above the horizontal segment.
    ExpectNear(line.LegEnd1(), {100, 210});
    ExpectNear(line.LegEnd2(), {400, 210});

    // An end whose point has not been computed keeps the length.
    line.linkedEndNode = &unmeasured.photoNode;
    line.UpdateLength();
    EXPECT_DOUBLE_EQ(line.GetLength(), std::sqrt(9.0 + 16.0 + 1.44));
    // The photograph nodes were declared after the plan and are destroyed before it, so the plan
    // is emptied while they still exist.
    plan.Clear();
}

TEST(DimLineTest, ClicksNeedNodesAndTheSettingOn)
{
    ScriptedUserService user;
    ViewPort view;
    MapNode a, b;
    a.number = 4;
    a.position = PointD(0, 0);
    b.number = 5;
    b.position = PointD(0, 8);
    DimLine line;

    line.OnClick(view);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Укажите точку"});
    EXPECT_TRUE(line.GetPointVector().empty());

    for (MapNode* node : {&a, &b})
    {
        line.snapped = true;
        line.snappedNode = node;
        line.snappedPoint = node->position;
        line.snappedNodeNumber = node->number;
        line.OnClick(view);
    }
    // The third click sets the offset and takes the mouse position, not a node. The segment lies
    // on x = 0, so (-3, 4) gives a distance of 3 and carries the second end to (-3, 8).
    view.mouseWorld = PointD(-3, 4);
    line.OnClick(view);
    line.UpdateComplete();
    EXPECT_TRUE(line.IsComplete());
    EXPECT_EQ(line.GetPointVector()[1].nodeNumber, 5);
    EXPECT_DOUBLE_EQ(line.legDist, 3.0);
    ExpectNear(line.LegEnd2(), {-3, 8});

    Project().bShowDimLine = false;
    line.OnClick(view);
    // With the setting off the click is ignored altogether: there is no fourth point, and no
    // second prompt either.
    EXPECT_EQ(line.GetPointVector().size(), 3u);
    EXPECT_EQ(user.Texts().size(), 1u);
    Project().bShowDimLine = true;
}

TEST(DimLineTest, DragIsCancelledFromItsBackupAndCopiesHaveNone)
{
    RecordingShell shell;
    ViewPort view;
    DimLine line;
    line.GetPointVector() = {DimPoint(PointD(0, 0)), DimPoint(PointD(4, 0)), DimPoint(PointD(2, 1))};
    line.hovered = true;
    line.OnEditClick(view);
    EXPECT_TRUE(line.IsDragging());
    EXPECT_FALSE(shell.editAllowed);
    std::unique_ptr<Shape> copy(line.Clone());
    EXPECT_FALSE(static_cast<DimLine*>(copy.get())->IsDragging());
    // Damaging the points during the drag shows that CancelEdit restores them from a backup, and
    // does not merely reset the state.
    line.GetPointVector().pop_back();
    line.CancelEdit();
    EXPECT_EQ(line.GetPointVector().size(), 3u);
    EXPECT_EQ(line.editState, 0);

    line.hovered = true;
    line.OnEditClick(view);
    view.mouseWorld = PointD(1, -2);
    // The second click ends the drag at the mouse: (1, -2) is 2 away from the segment on y = 0.
    // The single commit counted below also proves that the cancelled drag committed nothing.
    line.OnEditClick(view);
    EXPECT_DOUBLE_EQ(line.legDist, 2.0);
    EXPECT_EQ(shell.Count("CommitPlanEdit"), 1);
    EXPECT_TRUE(shell.editAllowed);
}

TEST(DimLineTest, DrawingPlacesTheLabelBoxThatTheHitTestUses)
{
    for (bool onPlan : {true, false})
    {
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        Graphics graphics(&image);
        ViewPort view;
        view.Resize(300, 200);
        MapNode a, b;
        a.position = PointD(20, 50);
        b.position = PointD(220, 50);
        DimLine line;
        line.onPlan = onPlan;
        line.linkedBeginNode = &a;
        line.linkedEndNode = &b;
        line.legDist = 30.0;
        line.legZn = 1.0;
        line.SetLength(12.345);
        line.UpdateLeg();
        // Drawing has to come before the hit test, because it is what fills the label box.
        line.Draw(graphics, view);

        const auto& box = line.LabelBox();
        const PointD centre((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2);
        EXPECT_GT(std::hypot(box[0].x - box[1].x, box[0].y - box[1].y), 0.0) << onPlan;
        // On the plan the box is compared with the mouse in drawing coordinates, on a photograph
        // with the mouse in device coordinates, so only the one that counts is moved.
        PointD& mouse = onPlan ? view.mouseDraw : view.mouseDevice;
        mouse = centre;
        EXPECT_TRUE(line.HitTest(graphics, view)) << onPlan;
        EXPECT_TRUE(line.hovered);
        mouse = PointD(centre.x, centre.y + 60.0);
        EXPECT_FALSE(line.HitTest(graphics, view)) << onPlan;
        mouse = centre;
        Project().bShowDimLine = false;
        EXPECT_FALSE(line.HitTest(graphics, view));
        Project().bShowDimLine = true;
    }
}
