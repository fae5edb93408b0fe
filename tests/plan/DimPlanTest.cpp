/*
 * Drives the plan's dimension tool with simulated clicks and checks the result as label text, end
 * points, label box corners and painted ink. Most tests get their dimension from Place, which
 * clicks begin, end and label point, ends the tool, records an undo step and repaints. Later steps
 * then move nodes, drag the label, undo, or save and reload. Clicks and points are in plan
 * coordinates with y up, while label boxes are in drawing coordinates with y down, so a box must
 * be flipped before it serves as a click. The XML test works without the fixture and loads
 * hand-written text.
 */
#include "plan/DimPlan.h"

#include "PlanKindsFixture.h"
#include "model/EditShapePlan.h"
#include "model/NewShape.h"
#include "model/PlanNodeIndex.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Passed to StartNewShape; it must select a DimPlan, since StartTool casts the created shape
// without checking it.
constexpr int kDimPlanKind = 13;

// A straight line of the plan under the cursor within 0.1 m of its segment.
class SegmentLine : public Sline
{
public:
    // The ends are stored twice, as points for the hit test and as marker positions, and both
    // markers are put on the plan. A test that later changes only points leaves the markers where
    // they were.
    SegmentLine(PointD a, PointD b)
    {
        points = {DimPoint::FromPointD(a), DimPoint::FromPointD(b)};
        beginMarker.position = a;
        endMarker.position = b;
        beginMarker.SetOnPlan();
        endMarker.SetOnPlan();
    }
    // Projects the cursor onto the segment. t is the fraction of the way from a to b, clamped to
    // 0..1 so that past an end the distance is taken to that end and not to the endless line. For
    // (0, -4)-(8, 4) and the cursor at (6, 2), t is (48 + 48) / 128 = 0.75, the foot is (6, 2) and
    // the distance is 0. The two ends must differ, because the squared length is the divisor.
    bool HitTest(Graphics&, ViewPort& view) override
    {
        const PointD a(points[0].x, points[0].y), b(points[1].x, points[1].y), m = view.mouseWorld;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((m.x - a.x) * dx + (m.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        hovered = std::hypot(a.x + t * dx - m.x, a.y + t * dy - m.y) < 0.1;
        return hovered;
    }
};

struct DimPlanTest : PlanKindsFixture
{
    DimPlanTest() { project->dimFontPlan = 0.05; } // labels 0.8 m high

    // Leaves the tool running with no clicks made. onPlan is set by hand before the first click,
    // and the plan keeps the shape, so callers only borrow the pointer.
    DimPlan* StartTool()
    {
        plan.StartNewShape(kDimPlanKind);
        plan.ShapeBeingCreated()->onPlan = true;
        return static_cast<DimPlan*>(plan.ShapeBeingCreated());
    }
    // Three clicks, then what the view does with a complete dimension.
    DimPlan* Place(PointD begin, PointD end, PointD label)
    {
        // The clicks must come in this order, because the tool reads them as begin, end and label
        // point. EndTool precedes CommitUndo so that the undo step holds the finished figure, and
        // Paint comes last so that the ink checks see it.
        DimPlan* dim = StartTool();
        ClickAt(begin.x, begin.y);
        ClickAt(end.x, end.y);
        ClickAt(label.x, label.y);
        EXPECT_TRUE(dim->IsComplete());
        plan.EndTool();
        plan.CommitUndo();
        Paint();
        return dim;
    }
    static PointD At(const DimPoint& p) { return PointD(p.x, p.y); }
    // Averages the four box corners, a quarter of each at a time. The result is in drawing
    // coordinates; negate y to get a point that can be clicked.
    static PointD BoxCentre(const DimPlan& dim)
    {
        PointD c;
        for (PointD corner : dim.LabelBox())
            c = PointD(c.x + corner.x / 4, c.y + corner.y / 4);
        return c;
    }
};

// The tolerance applies to x and y separately, not to the distance between the points.
void ExpectNear(PointD p, PointD q, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
}
} // namespace

TEST_F(DimPlanTest, EndsOnAVerticalOrAHorizontalGiveAnUprightOrALevelLine)
{
    // Both ends have x = 0, so the dimension line is upright and takes its x from the label point:
    // the legs end at (3, 0) and (3, 4), and the length is 4.
    DimPlan* vertical = Place({0, 0}, {0, 4}, {3, 2});
    EXPECT_EQ(vertical->GetLabel(), "4.00*");
    ExpectNear(vertical->LegEnd1(), {3, 0});
    ExpectNear(vertical->LegEnd2(), {3, 4});
    EXPECT_TRUE(InkNear({3, 1})) << "the dimension line at the label point's x";
    EXPECT_TRUE(InkNear({1.5, 0})) << "an extension line";
    // Turned by 90 degrees: the box is tall and stands against x = 3 (drawing).
    const auto& v = vertical->LabelBox();
    EXPECT_EQ(v[0].x, v[1].x);
    EXPECT_EQ(v[2].x, 3.0);
    // Corners 0 and 1 lie along the text and corners 1 and 2 across it, so a longer first edge
    // means that the text runs upwards.
    EXPECT_GT(std::abs(v[0].y - v[1].y), std::abs(v[1].x - v[2].x));

    // The level case takes only the label point's y: the ends at y = 0 are carried to y = -3 while
    // their x stays 6 and 10.
    DimPlan* level = Place({6, 0}, {10, 0}, {8, -3});
    ExpectNear(level->LegEnd1(), {6, -3});
    // In drawing coordinates the dimension line at plan y = -3 lies at y = 3, which is where the
    // lower edge of the box is expected.
    const auto& h = level->LabelBox();
    EXPECT_EQ(h[0].y, h[1].y) << "unturned";
    EXPECT_EQ(h[2].y, 3.0) << "standing on the line";
    EXPECT_NEAR(BoxCentre(*level).x, 8.0, 1e-9);
    EXPECT_TRUE(InkNear({7, -3}));
}

TEST_F(DimPlanTest, ALabelWiderThanItsLineStandsOnItsExtensionWithALeader)
{
    DimPlan* dim = Place({0, 0}, {0.5, 0}, {4, 1});
    // The line (0, 1)-(0.5, 1) is much shorter than "0.50*": the label is centred
    // on the label point, on the line's extension, and a leader runs from the
    // nearer arrow end past the label point.
    const PointD centre = BoxCentre(*dim);
    EXPECT_NEAR(centre.x, 4.0, 1e-6);
    EXPECT_LT(centre.y, -1.0) << "above the line (drawing y grows down)";
    // The three probes follow the leader along y = 1: at 2.0 it is between the arrow end at 0.5
    // and the label, at 4.2 it has passed the label point, and by 4.5 it has stopped.
    EXPECT_TRUE(InkNear({2.0, 1.0})) << "the leader";
    EXPECT_TRUE(InkNear({4.2, 1.0})) << "it reaches the far end of the label's segment";
    EXPECT_FALSE(InkNear({4.5, 1.0}));
}

TEST_F(DimPlanTest, ASecondClickOnAStraightLineMeasuresThePerpendicular)
{
    // One upright line at x = 5 and one at 45 degrees with y = x - 4, so that the foot of the
    // perpendicular is tested for both a plain and a slanted direction.
    plan.FigureList().Add(new SegmentLine({5, -10}, {5, 10}));
    plan.FigureList().Add(new SegmentLine({0, -4}, {8, 4}));
    project->lineThickness = 0.25;
    auto* spline = new Spline;
    spline->points = {DimPoint::FromPointD({-10, -6}), DimPoint::FromPointD({-2, -6})};
    plan.FigureList().Add(spline);

    // The click at (5, 3) only picks the line. The end becomes the foot of the perpendicular from
    // (0, 0), which is (5, 0), and the length is 5 instead of the distance to the click.
    DimPlan* upright = Place({0, 0}, {5, 3}, {2, -1});
    ExpectNear(At(upright->points[1]), {5, 0});
    EXPECT_EQ(upright->GetLabel(), "5.00*");

    // From (0, 0) the nearest point of y = x - 4 is (2, -2), at a distance of sqrt(4 + 4). The
    // click at (6, 2) lies on the same line but some way from that foot.
    DimPlan* slanted = Place({0, 0}, {6, 2}, {3, 3});
    ExpectNear(At(slanted->points[1]), {2, -2}, 1e-12);
    EXPECT_NEAR(slanted->GetLength(), std::sqrt(8.0), 1e-12);

    DimPlan* onSpline = Place({-6, 0}, {-6, -6}, {-7, -3});
    // A spline does not count: the click is the end.
    ExpectNear(At(onSpline->points[1]), {-6, -6}, 1e-9);
}

TEST_F(DimPlanTest, EndsSnappedToALineOrDimensionEndAreNotTied)
{
    auto* line = new SegmentLine({3, 3}, {9, 3});
    plan.FigureList().Add(line);
    DimPlan* first = Place({-4, -4}, {-4, 4}, {-6, 0});
    // Begins on the line's end (3, 3) and ends on the first dimension's end (-4, 4). Such targets
    // give coordinates only: no node pointer is set and the point keeps no node number.
    DimPlan* second = Place({3, 3}, {-4, 4}, {0, 6});
    ExpectNear(At(second->points[0]), {3, 3});
    ExpectNear(At(second->points[1]), {-4, 4});
    EXPECT_EQ(second->linkedBeginNode, nullptr);
    EXPECT_EQ(second->linkedEndNode, nullptr);
    EXPECT_EQ(second->points[0].nodeNumber, DimPoint::kNone);

    line->points[0].x = 1; // the line moves; the dimension does not follow
    plan.RefreshFigures();
    ExpectNear(At(second->points[0]), {3, 3});
    ExpectNear(At(first->points[0]), {-4, -4});
}

TEST_F(DimPlanTest, TiedEndsFollowTheirNodesFreeEndsStay)
{
    // The clicks below fall exactly on these node positions, which is what ties an end to a node.
    MapNode* stereo = AddStereoNode(1, {1, 1});
    MapNodeMono* mono = AddMonoNode(2, {5, 1});
    DimPlan* dim = Place({1, 1}, {5, 1}, {3, 3});
    EXPECT_EQ(dim->linkedBeginNode, stereo);
    EXPECT_EQ(dim->linkedEndNode, mono);
    EXPECT_EQ(dim->points[1].nodeNumber, 2);
    EXPECT_EQ(dim->points[1].page3, 3) << "a mono point is named by its photograph";
    EXPECT_EQ(dim->points[1].page1, DimPoint::kNone);
    // Shares the stereo node at its begin but ends at (1, -3), where there is no node, so only one
    // end is tied.
    DimPlan* free = Place({1, 1}, {1, -3}, {-1, -1});
    ASSERT_EQ(free->linkedBeginNode, stereo);
    EXPECT_EQ(free->linkedEndNode, nullptr);

    // The stereo node moves from (1, 1) to (1, 4). The mono node stays at (5, 1), so the tied
    // dimension now spans 4 across and 3 down, which gives 5.00.
    plan.MoveStereoNode(&photoNodes[0], &photoNodes[1], Point3D{1, 4, 0});
    ExpectNear(At(dim->points[0]), {1, 4});
    EXPECT_EQ(dim->GetLabel(), "5.00*");
    ExpectNear(At(free->points[1]), {1, -3}); // a free end stays
    ExpectNear(dim->beginMarker.position, {1, 4});

    // Undo brings back copies, which take their ends from the nodes again.
    plan.Undo();
    // The last recorded step is the placing of the second dimension, so only the first is left.
    // The list now holds copies, and the earlier pointers must not be used from here on.
    ASSERT_EQ(plan.FigureList().size(), 1u);
    auto* restored = dynamic_cast<DimPlan*>(plan.FigureList().front());
    ASSERT_TRUE(restored);
    // The step was recorded while the node was at (1, 1). Finding (1, 4) shows that the end was
    // read from the node and not from the stored point.
    ExpectNear(At(restored->points[0]), {1, 4});
    EXPECT_EQ(restored->GetLabel(), "5.00*");

    // A recomputation moves the nodes; the refresh takes the lengths again.
    mono->position = PointD(1, 0);
    plan.RefreshFigures();
    EXPECT_EQ(restored->GetLabel(), "4.00*");

    // Saved and read back into a plan with the same nodes: still tied.
    ManagPlan copy(1);
    // The nodes are lent to the copy just for the load, because the saved ties are resolved
    // against the loading plan's own nodes. Swapping the same objects in lets the checks below
    // compare pointers.
    plan.NodeList().swap(copy.NodeList());
    copy.LoadXml(PlanText());
    plan.NodeList().swap(copy.NodeList());
    ASSERT_EQ(copy.FigureList().size(), 1u);
    EXPECT_EQ(copy.FigureList().front()->linkedBeginNode, stereo);
    EXPECT_EQ(copy.FigureList().front()->linkedEndNode, mono);
    copy.FigureList().Clear();
}

TEST_F(DimPlanTest, TheLabelIsDraggedAloneAndPutBackByCancel)
{
    DimPlan* dim = Place({0, 0}, {4, 0}, {2, 2});
    // Kept to show at the end that dragging the label leaves this value as it was.
    const double legDist = dim->legDist;
    plan.SetCurrentMode(plan.EditShapePlanMode());
    shell.toolMode = 15;
    // The box centre is in drawing coordinates, so its y is negated to give a click inside the
    // label.
    const PointD inLabel(BoxCentre(*dim).x, -BoxCentre(*dim).y);
    ClickAt(inLabel.x, inLabel.y);
    ASSERT_EQ(dim->editState, 1);
    EXPECT_FALSE(shell.editAllowed);
    // Cloned in the middle of a drag on purpose: the original holds a backup of its state and the
    // copy must start without one. The test owns the clone.
    std::unique_ptr<DimPlan> copy(static_cast<DimPlan*>(dim->Clone()));
    EXPECT_TRUE(dim->IsDragging());
    EXPECT_FALSE(copy->IsDragging()) << "a copy shares no drag backup";
    // The cursor moves away without a click, so the cancel has to restore (2, 2) while a drag is
    // still open.
    MouseAt(2, 5);
    dim->CancelEdit();
    ExpectNear(At(dim->points[2]), {2, 2});

    // Picking waits while editing is not allowed, so it is allowed again before the second drag.
    // MoveTo then lets the mode find the label under the cursor.
    shell.editAllowed = true;
    MoveTo(inLabel.x, inLabel.y);
    ClickAt(inLabel.x, inLabel.y);
    MouseAt(2, 5);
    plan.CurrentMode()->OnClick(vp);
    ExpectNear(At(dim->points[2]), {2, 5});
    ExpectNear(At(dim->points[0]), {0, 0});
    EXPECT_EQ(dim->legDist, legDist) << "the drag moves the label point only";
    // Two drags were started but only the one that was dropped is committed; the cancelled one
    // leaves no record.
    EXPECT_EQ(shell.Count("CommitPlanEdit"), 1);
    EXPECT_TRUE(shell.editAllowed);
}

TEST_F(DimPlanTest, NoDecimalsGiveAnIntegerAndTheStar)
{
    project->iZnak = 0;
    // The length is rounded and not cut off: 3.6 becomes 4, with no decimal point before the star.
    EXPECT_EQ(Place({0, 0}, {3.6, 0}, {1, 1})->GetLabel(), "4*");
}

TEST_F(DimPlanTest, WithDimensionLinesHiddenNothingIsDrawnPlacedOrHovered)
{
    // Placed while dimension lines are still shown, since the tool takes no clicks once they are
    // hidden. The label centre is taken now for the same reason.
    DimPlan* placed = Place({0, 0}, {4, 0}, {2, 2});
    const PointD inLabel(BoxCentre(*placed).x, -BoxCentre(*placed).y);
    project->bShowDimLine = false;
    Paint();
    EXPECT_FALSE(InkAnywhere());

    DimPlan* dim = StartTool();
    ClickAt(1, 1);
    EXPECT_TRUE(dim->points.empty());
    MoveTo(2, 2);
    EXPECT_FALSE(InkAnywhere());
    plan.EndTool();

    plan.SetCurrentMode(plan.EditShapePlanMode());
    Graphics g(static_cast<QPaintDevice*>(nullptr));
    // The cursor stays on the label for both hit tests, so the setting alone decides between a
    // miss and a hit.
    MouseAt(inLabel.x, inLabel.y);
    EXPECT_FALSE(placed->HitTest(g, vp));
    project->bShowDimLine = true;
    EXPECT_TRUE(placed->HitTest(g, vp));
}

TEST_F(DimPlanTest, ThePensFollowTheProjectsDimensionWidth)
{
    DimPlan* dim = Place({0, 0}, {4, 0}, {2, 2});
    // The width changes after the dimension exists, so the pen has to be brought up to date by the
    // refresh.
    project->dimWid = 0.05f;
    plan.RefreshDimensionPens();
    EXPECT_FLOAT_EQ(dim->ArrowPen().GetWidth(), 0.05f);
}

TEST(DimPlanXmlTest, TheOlderFormPutsTheLabelOnTheMiddleAndOneWithoutALabelPointIsDropped)
{
    ScopedProject project;
    ManagPlan plan(1);
    // A point on y = 0 whose x replaces the percent sign. The lambda below works on its own copy,
    // so the pattern can be used again.
    const std::string point = "<DimPoint>\n<x>%</x>\n<y>0</y>\n</DimPoint>\n";
    auto end = [&](const char* name, const char* x)
    {
        std::string p = point;
        p.replace(p.find('%'), 1, x);
        return std::string("<") + name + ">\n" + p + "</" + name + ">\n";
    };
    const std::string begin = end("vecBeg", "0") + end("vecEnd", "4");
    plan.LoadXml("<?xml version=\"1.0\"?>\n<name>\n"
                 "<Object type=\"DimPlan\">\n<legDist>1</legDist>\n<legZn>1</legZn>\n"
                 + begin + end("real", "9") + "</Object>\n"              // older form: "real" not read
                 + "<Object type=\"DimPlan\">\n" + begin + "</Object>\n" // no label point
                 + "<Object type=\"DimPlan\">\n" + end("vecBeg", "0") + end("real", "9") + "</Object>\n" // no end
                 + "<Object type=\"DimPlan\">\n<orientNumber>2</orientNumber>\n" + begin + end("real", "9")
                 + "</Object>\n" // another plan's
                 + "</name>\n");
    // Of the four objects only the first is kept: the second has no label point, the third has no
    // end, and the fourth carries plan number 2 while this plan is 1.
    ASSERT_EQ(plan.FigureList().size(), 1u);
    auto* dim = dynamic_cast<DimPlan*>(plan.FigureList().front());
    ASSERT_TRUE(dim);
    // Halfway between x = 0 and x = 4. The 9 in the text is passed over because this object is in
    // the older form.
    EXPECT_EQ(dim->points[2].x, 2.0);
    EXPECT_EQ(dim->legDist, 0.0);
    EXPECT_EQ(dim->GetLabel(), "4.00*");

    // Saving writes the newer form whatever was read: the label point is stored and the leg
    // distance is gone.
    XmlDoc doc;
    doc.CreateRoot("name");
    plan.SaveXml(doc);
    EXPECT_NE(doc.ToString().find("<real>"), std::string::npos);
    EXPECT_EQ(doc.ToString().find("legDist"), std::string::npos);
    plan.Clear();
}
