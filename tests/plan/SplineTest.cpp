/*
 * Follows the spline from its first click to its saved XML: length, point entry, preview,
 * painting, picking, point editing, moving and reading back. Most tests act through the plan's
 * tools and then look at the spline's fields or at painted pixels. StartTool has to come before
 * any click, because it makes the shape that the clicks feed; Finish adds that shape to the plan
 * and starts the next one at once. Figures given to AddFigure skip the tool and go straight into
 * the figure list.
 */
#include "plan/Spline.h"

#include "PlanKindsFixture.h"
#include "model/EditShapePlan.h"
#include "model/NewShape.h"
#include "model/XmlDoc.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The kind passed to StartNewShape. The unchecked casts to Spline in StartTool and Finish hold
// only as long as this number makes a spline.
constexpr int kSplineKind = 27;

// Fills the points directly, without the tool. The caller owns the result until it goes into a
// unique_ptr or, through AddFigure, into the figure list.
Spline* SplineOf(const std::vector<PointD>& at, bool open = true)
{
    auto* spline = new Spline;
    for (PointD p : at)
        spline->points.push_back(DimPoint::FromPointD(p));
    spline->bOpenSpline = open;
    return spline;
}

struct SplineTest : PlanKindsFixture
{
    // The spline tool as the panel runs it: started, clicked, finished, started again.
    Spline* StartTool()
    {
        plan.StartNewShape(kSplineKind);
        plan.ShapeBeingCreated()->onPlan = true;
        return static_cast<Spline*>(plan.ShapeBeingCreated());
    }
    void Finish()
    {
        // A spline without points is passed over here, so finishing an untouched tool neither uses
        // up a number nor records an undo step.
        if (auto* spline = static_cast<Spline*>(plan.ShapeBeingCreated()); spline && !spline->points.empty())
        {
            // The order matters: EndTool adds only a spline marked complete, the number has to be
            // set before it is added, and the undo step comes last so that it records the plan
            // with the new figure in it.
            spline->complete = true;
            spline->number = plan.NextSplineNumber();
            plan.EndTool();
            plan.CommitUndo();
        }
        StartTool();
    }
    Spline* AddFigure(Spline* spline)
    {
        plan.FigureList().Add(spline);
        spline->onPlan = true;
        return spline;
    }
};
} // namespace

// For the points (0, 0), (3, 0), (3, 4) the chords are 3 + 4 = 7 when open; closing adds the way
// back of 5 and gives 12. Both sums are then multiplied by 1.05. With two points the plain
// distance 5 counts, open or closed, without the factor and without the way back.
TEST(SplineLengthTest, TwoPointsGiveTheirDistanceMoreTheChordSumTimesOnePointOhFive)
{
    const struct
    {
        std::vector<PointD> points;
        bool open;
        double length;
    } rows[] = {
        {{}, true, 0.0},
        {{{1, 1}}, true, 0.0},
        {{{0, 0}, {3, 4}}, true, 5.0},
        {{{0, 0}, {3, 4}}, false, 5.0},
        {{{0, 0}, {3, 0}, {3, 4}}, true, 7.0 * 1.05},
        {{{0, 0}, {3, 0}, {3, 4}}, false, 12.0 * 1.05},
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<Spline> spline(SplineOf(row.points, row.open));
        EXPECT_NEAR(spline->GetLength(), row.length, 1e-12) << row.points.size() << " points, open " << row.open;
    }
}

TEST_F(SplineTest, ClicksAddPointsThatUndoRedoAndANewClickClearTheRestore)
{
    Spline* spline = StartTool();
    spline->UndoPoint(); // nothing to take back
    EXPECT_TRUE(spline->points.empty());
    ClickAt(1, 1);
    ClickAt(2, 3);
    ClickAt(4, 1);
    ASSERT_EQ(spline->points.size(), 3u);
    // Each point has one marker, and the two counts have to stay in step through undo and redo as
    // well.
    EXPECT_EQ(spline->Markers().size(), 3u);
    EXPECT_EQ(spline->points[1], DimPoint::FromPointD(PointD(2, 3)));

    EXPECT_FALSE(plan.NewShapeMode()->UndoPoint()); // the panel redraws whatever it answers
    EXPECT_EQ(spline->points.size(), 2u);
    EXPECT_EQ(spline->Markers().size(), 2u);
    plan.NewShapeMode()->RedoPoint();
    ASSERT_EQ(spline->points.size(), 3u);
    EXPECT_EQ(spline->points[2], DimPoint::FromPointD(PointD(4, 1)));

    // Two points are left after this and the click makes three. A redo that still remembered (4,
    // 1) would bring it back as a fourth.
    spline->UndoPoint();
    ClickAt(5, 5);
    spline->RedoPoint(); // the new click cleared what could be restored
    ASSERT_EQ(spline->points.size(), 3u);
    EXPECT_EQ(spline->points[2], DimPoint::FromPointD(PointD(5, 5)));
}

TEST_F(SplineTest, AClickOnANodeTakesItsPositionWithoutATie)
{
    AddStereoNode(4, PointD(2.0, 1.0));
    Spline* spline = StartTool();
    // The click misses the node by 0.02 and 0.03, yet the point gets the node's exact coordinates.
    // Only the position is taken over: linkedBeginNode stays null.
    ClickAt(2.02, 1.03);
    ASSERT_EQ(spline->points.size(), 1u);
    EXPECT_EQ(spline->points[0], DimPoint::FromPointD(PointD(2.0, 1.0)));
    EXPECT_EQ(spline->linkedBeginNode, nullptr);
}

TEST_F(SplineTest, FinishingNumbersTheSplinesAndRecordsOneUndoStepEach)
{
    StartTool();
    ClickAt(0, 0);
    ClickAt(1, 1);
    Finish();
    ClickAt(2, 0);
    Finish();
    Finish(); // nothing clicked: nothing added, no step
    ASSERT_EQ(plan.FigureList().size(), 2u);
    EXPECT_EQ(plan.FigureList().front()->SplineNumber(), 1);
    EXPECT_EQ(plan.FigureList().back()->SplineNumber(), 2);
    // Two splines were finished, so one entry was there before them. A step recorded by the empty
    // Finish would make this 4.
    EXPECT_EQ(plan.History().Count(), 3u);

    // A one-point spline is kept and saved like any other.
    EXPECT_NE(PlanText().find("<vecSize>1</vecSize>"), std::string::npos);
}

// Being complete is not enough for EndTool, which wants points too. Finish tests for points before
// it sets the flag, so this state has to be made by hand.
TEST_F(SplineTest, AnEmptySplineMarkedCompleteIsNotAdded)
{
    Spline* spline = StartTool();
    spline->complete = true;
    plan.EndTool();
    EXPECT_TRUE(plan.FigureList().empty());
}

TEST_F(SplineTest, PreviewOfOpenAndClosedCurvesWithOneTwoAndMorePoints)
{
    project->lineThickness = 0.1; // 2 pixels
    // Probes between the points and the cursor at (6, 0): straight for a
    // segment, off the chord for a curve.
    Spline* spline = StartTool();
    // The setting is changed while the tool is running. After each change the mouse is moved,
    // because the preview takes up the open or closed kind with that move.
    project->splineKind = 0; // closed
    ClickAt(0, 0);
    MoveTo(6, 0);
    EXPECT_TRUE(InkNear({3, 0})) << "one point closed: a segment to the cursor";
    EXPECT_FALSE(InkNear({3, 1}, 2));

    project->splineKind = 1; // open
    MoveTo(6, 0);
    EXPECT_TRUE(InkNear({3, 0})) << "one point open: the two-point curve is the segment";

    // The points (0, 0) and (3, 3) and the cursor at (6, 0) now form an arch. The middle of its
    // base, (3, 0), stays blank while the curve is open; closed, the stretch from the cursor back
    // to the first point runs a little below it.
    ClickAt(3, 3);
    MoveTo(6, 0);
    EXPECT_TRUE(InkNear({3, 3}));
    EXPECT_FALSE(InkNear({3, 0}, 2)) << "open: nothing closes the curve";

    project->splineKind = 0;
    MoveTo(6, 0);
    EXPECT_TRUE(InkNear({3, 3}));
    EXPECT_TRUE(InkNear({3, -0.7}, 3)) << "closed, tension 0.8: the closing stretch bows past the chord";
    EXPECT_FALSE(spline->bOpenSpline);
}

TEST_F(SplineTest, DrawnCurvesPassThroughTheirPoints)
{
    project->lineThickness = 0.1;
    AddFigure(SplineOf({{-5, 0}, {0, 4}, {5, 0}}));
    Paint();
    for (PointD p : {PointD(-5, 0), PointD(0, 4), PointD(5, 0)})
        EXPECT_TRUE(InkNear(p)) << p.x;
    EXPECT_FALSE(InkNear({0, 0}, 3)); // open: the base chord is not drawn
    EXPECT_FALSE(InkNear({0, 2}, 3)); // the inside of the arch

    // The list is emptied before each new figure, since a curve left over would leave ink that the
    // checks below could take for the new one's, above all InkAnywhere.
    plan.FigureList().Clear();
    AddFigure(SplineOf({{-5, 0}, {0, 4}, {5, 0}}, false));
    Paint();
    EXPECT_TRUE(InkNear({0, -1.0}, 6)) << "closed: the base is a curve under the chord";

    plan.FigureList().Clear();
    AddFigure(SplineOf({{1, 1}}));
    Paint();
    EXPECT_FALSE(InkAnywhere()) << "a single point makes no curve";
}

TEST_F(SplineTest, PanelChoicesReachTheSplineBeingDrawn)
{
    Spline* spline = StartTool();
    // The choice goes into the project first, and ApplyDashStyleToNewSpline then carries it to the
    // spline being drawn and its pen, with a single redraw of the plan. The thickness below takes
    // the same way through RefreshNewLine.
    project->iSplineDash = 3;
    plan.ApplyDashStyleToNewSpline();
    EXPECT_EQ(spline->dashType, 3);
    EXPECT_EQ(spline->GetPen().GetDashStyle(), DashStyle::DashDot);
    EXPECT_EQ(shell.Count("RedrawView Plan"), 1);

    project->lineThickness = 0.07;
    plan.RefreshNewLine();
    EXPECT_DOUBLE_EQ(spline->picsPlan, 0.07);
    // The pen's width is compared as a float, while picsPlan keeps the value as a double.
    EXPECT_FLOAT_EQ(spline->GetPen().GetWidth(), 0.07f);

    spline->SetColor(10, 20, 30);
    EXPECT_EQ(spline->GetPen().GetColor(), Color::FromRgb(10, 20, 30));

    project->splineKind = 0;
    // No panel call is needed for the kind: the spline picks it up with the mouse move.
    MoveTo(1, 1);
    EXPECT_FALSE(spline->bOpenSpline);
}

TEST_F(SplineTest, HoverAndPickFollowTheCurve)
{
    project->lineThickness = 0.25; // 5 pixels
    Spline* spline = AddFigure(SplineOf({{-5, 0}, {0, 4}, {5, 0}}));
    // Nothing is painted in this test, so the hit tests get a Graphics without a device.
    Graphics g(static_cast<QPaintDevice*>(nullptr));
    MouseAt(0, 4.02);
    EXPECT_TRUE(spline->HitTest(g, vp));
    EXPECT_TRUE(spline->hovered);
    EXPECT_EQ(spline->PickAt(g, vp), spline);
    EXPECT_EQ(spline->GetPicked(), spline);
    MouseAt(0, 2);
    EXPECT_FALSE(spline->HitTest(g, vp));
    EXPECT_FALSE(spline->hovered);
    EXPECT_EQ(spline->PickAt(g, vp), nullptr);
    EXPECT_EQ(spline->GetPicked(), nullptr);

    // Closed, the curve bows out of the box of its points: still found there.
    spline->bOpenSpline = false;
    // The points span y from 0 to 4, so a hit test that first threw out everything beyond their
    // box would lose this spot on the closing stretch. At y = -1.0 the mouse is too far from the
    // curve.
    MouseAt(0, -0.5);
    EXPECT_TRUE(spline->HitTest(g, vp));
    MouseAt(0, -1.0);
    EXPECT_FALSE(spline->HitTest(g, vp));
}

// Editing passes through editState: 0 is idle, 1 means the spline is chosen and waits for one of
// its points, 2 means a point is held and waits for its new place. The first click takes 0 to 1,
// one on a marker takes 1 to 2, and the next click drops the point and returns to 0. The shell's
// editAllowed is false in between and true again at the end.
TEST_F(SplineTest, PointEditingNeedsTheDimensionLinesShown)
{
    ScriptedUserService user;
    project->lineThickness = 0.25;
    Spline* spline = AddFigure(SplineOf({{-5, 0}, {0, 4}, {5, 0}}));
    plan.SetCurrentMode(plan.EditShapePlanMode());
    shell.toolMode = 15;

    project->bShowDimLine = false;
    ClickAt(0, 4);
    EXPECT_EQ(spline->editState, 0) << "refused while dimension lines are hidden";
    EXPECT_TRUE(spline->hovered) << "the spline itself stays visible and hoverable";

    project->bShowDimLine = true;
    ClickAt(0, 4);
    ASSERT_EQ(spline->editState, 1);
    EXPECT_FALSE(shell.editAllowed);
    Paint();
    EXPECT_TRUE(InkNear({-5, 0})) << "markers shown";

    // Beside every marker (2.5 marker widths off the point, away from the
    // corner the choice measures from) the click is refused with the message.
    for (const DimPoint& p : spline->points)
    {
        // One such click beside each of the three points gives three messages, and the state stays
        // at 1, so the user can simply try again.
        MouseAt(p.x + 0.6, p.y - 0.6);
        plan.CurrentMode()->OnClick(vp);
    }
    ASSERT_EQ(user.Messages().size(), 3u);
    for (const auto& message : user.Messages())
        EXPECT_EQ(message.text, "Укажите точку для редактирования кривой.");
    EXPECT_EQ(spline->editState, 1);

    // Exactly on the second point, so index 1 is taken and its marker becomes the current one.
    MouseAt(0, 4);
    plan.CurrentMode()->OnClick(vp);
    ASSERT_EQ(spline->editState, 2);
    EXPECT_EQ(spline->editedIndex, 1);
    EXPECT_TRUE(spline->Markers().Markers()[1].redCurrent);
    // The held point takes this position as it is, and the whole edit counts as one commit, made
    // only when the point is dropped.
    MouseAt(1, 6);
    plan.CurrentMode()->OnClick(vp);
    EXPECT_EQ(spline->editState, 0);
    EXPECT_EQ(spline->points[1], DimPoint::FromPointD(PointD(1, 6)));
    EXPECT_EQ(shell.Count("CommitPlanEdit"), 1);
    EXPECT_TRUE(shell.editAllowed);
    // The marker's corner lies 1.7 line widths to the left of its point: 1 - 1.7 * 0.25 = 0.575.
    // It has to follow the moved point, or the next edit would measure from the old place.
    EXPECT_FLOAT_EQ(spline->Markers().Markers()[1].x, float(1 - 1.7 * 0.25));
}

TEST_F(SplineTest, TurnsAndShiftsMoveThePointsAndTheirMarkers)
{
    Spline* spline = AddFigure(SplineOf({{1, 0}, {2, 0}}));
    // A quarter turn about the origin takes (2, 0) to (0, 2). The marker keeps y with the opposite
    // sign, so its corner is at -2 - 1.7 * w, not at 2 - 1.7 * w.
    spline->Rotate(std::acos(-1.0) / 2, PointD(0, 0));
    EXPECT_NEAR(spline->points[1].x, 0.0, 1e-12);
    EXPECT_NEAR(spline->points[1].y, 2.0, 1e-12);
    const double w = spline->picsPlan;
    EXPECT_NEAR(spline->Markers().Markers()[1].x, -1.7 * w, 1e-6);
    EXPECT_NEAR(spline->Markers().Markers()[1].y, -2.0 - 1.7 * w, 1e-6);

    // The first point stood at (0, 1) after the turn, and adding (10, -1) brings it to (10, 0).
    // Its marker moves along in the same call.
    spline->Shift(Point3D{10, -1, 0});
    EXPECT_NEAR(spline->points[0].x, 10.0, 1e-12);
    EXPECT_NEAR(spline->points[0].y, 0.0, 1e-12);
    EXPECT_NEAR(spline->Markers().Markers()[0].x, 10.0 - 1.7 * w, 1e-6);
}

TEST_F(SplineTest, TheParallelToolMovesACopyByTheClickVector)
{
    project->lineThickness = 0.1;
    Spline* spline = AddFigure(SplineOf({{-5, 0}, {0, 4}, {5, 0}}));
    std::unique_ptr<Spline> copy(static_cast<Spline*>(spline->Clone()));
    // The shift runs from the grabbed point to the mouse, here from (0, 4) to (0, 7), so the copy
    // is drawn three units higher.
    copy->grabPoint = PointD(0, 4);
    MouseAt(0, 7);
    {
        // The copy is in no figure list and Paint would not show it, so it is drawn by hand on a
        // wiped image. The Graphics ends with the block, before the pixels are read.
        image.fill(Qt::white);
        Graphics g(&image);
        copy->DrawTranslated(g, vp);
    }
    EXPECT_TRUE(InkNear({-5, 3}));
    EXPECT_TRUE(InkNear({0, 7}));
    // A vector given this way has y pointing down: (1, 2) takes (-5, 0) to (-4, -2). That the sum
    // starts from (-5, 0) also shows that DrawTranslated left the points as they were.
    copy->TranslateTo(vp, PointD(1, 2));
    EXPECT_EQ(copy->points[0], DimPoint::FromPointD(PointD(-4, -2)));
    EXPECT_EQ(copy->points[2], DimPoint::FromPointD(PointD(6, -2)));
    EXPECT_EQ(spline->points[0], DimPoint::FromPointD(PointD(-5, 0))) << "the original stays";
    // From (-4, -2) to the cursor at (0, 7) the shift is (4, 9), which puts the first point right
    // under the cursor.
    copy->grabPoint = PointD(-4, -2);
    copy->TranslateTo(vp); // to the cursor
    EXPECT_EQ(copy->points[0], DimPoint::FromPointD(PointD(0, 7)));
}

TEST(SplineXmlTest, WritesItsFieldsAndReadsThemBack)
{
    ScopedProject project;
    std::unique_ptr<Spline> spline(SplineOf({{1.5, -2}, {3, 4.25}}, false));
    spline->orientNumber = 2;
    spline->SetColor(1, 2, 3);
    spline->SetWidth(0.05);
    spline->SetDashType(1);
    spline->number = 7;
    XmlDoc doc;
    doc.CreateRoot("name");
    spline->SaveXml(doc);
    const std::string text = doc.ToString();
    const std::string point = "<DimPoint>\n<x>%x</x>\n<y>%y</y>\n<z>0</z>\n<nodeNumber>-1000</nodeNumber>\n"
                              "<page1>-1000</page1>\n<page2>-1000</page2>\n</DimPoint>\n";
    auto pointText = [&](const char* x, const char* y)
    {
        std::string s = point;
        s.replace(s.find("%x"), 2, x);
        s.replace(s.find("%y"), 2, y);
        return s;
    };
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"Spline\">\n"
              "<orientNumber>2</orientNumber>\n<r>1</r>\n<g>2</g>\n<b>3</b>\n<picsPlan>0.05</picsPlan>\n"
              "<bOpenSpline>0</bOpenSpline>\n<dashType>1</dashType>\n<number>7</number>\n"
              "<vecSize>2</vecSize>\n<Points0>\n"
                  + pointText("1.5", "-2") + "</Points0>\n<Points1>\n" + pointText("3", "4.25")
                  + "</Points1>\n</Object>\n</name>\n");

    // The text is read into a spline and written again. As it was already compared with the
    // expected text above, a field that is lost or changed in reading shows up as a difference
    // between the two.
    XmlDoc read;
    read.LoadString(text);
    const XmlRange object = read.FindChildren(read.GetRoot(), "Object").front();
    std::unique_ptr<Spline> back(Spline::CreateFromXml(read, object));
    ASSERT_TRUE(back);
    XmlDoc again;
    again.CreateRoot("name");
    back->SaveXml(again);
    EXPECT_EQ(again.ToString(), text);
    // Pen and markers are not in the text as such. They have to be rebuilt on reading, the dash
    // from dashType 1 and one marker for each point.
    EXPECT_EQ(back->GetPen().GetDashStyle(), DashStyle::Dash);
    EXPECT_EQ(back->Markers().size(), 2u);
}

TEST(SplineXmlTest, PointsAreTheExactlyNamedChildrenBelowTheCount)
{
    ScopedProject project;
    // Wraps the given body in a minimal document and reads its one object. The pointer is empty
    // when CreateFromXml refuses the object, and the document is gone by the time the spline is
    // looked at.
    auto read = [](const std::string& body) -> std::unique_ptr<Spline>
    {
        XmlDoc doc;
        doc.LoadString("<?xml version=\"1.0\"?>\n<name>\n<Object type=\"Spline\">\n" + body + "</Object>\n</name>\n");
        return std::unique_ptr<Spline>(Spline::CreateFromXml(doc, doc.FindChildren(doc.GetRoot(), "Object").front()));
    };
    // Writes children in the order given, each with nothing but an x, so a test can leave out
    // indexes or shuffle them and still recognise each point by its value.
    auto points = [](std::initializer_list<std::pair<int, double>> named)
    {
        std::string s;
        for (auto [i, x] : named)
            s += "<Points" + std::to_string(i) + ">\n<DimPoint>\n<x>" + std::to_string(x)
                + "</x>\n</DimPoint>\n</Points" + std::to_string(i) + ">\n";
        return s;
    };

    // A count of zero and no count at all both give no spline, even though a Points0 child is
    // there.
    EXPECT_FALSE(read("<vecSize>0</vecSize>\n" + points({{0, 1}})));
    EXPECT_FALSE(read(points({{0, 1}})));

    // Points1 missing: Points10 is not taken for it; out of order, in index order.
    const auto gap = read("<vecSize>11</vecSize>\n" + points({{10, 10}, {2, 2}, {0, 0}}));
    ASSERT_TRUE(gap);
    // The children 0, 2 and 10 are all below the count of 11. The gaps are closed up, so Points2
    // becomes the second point and Points10 the third.
    ASSERT_EQ(gap->points.size(), 3u);
    EXPECT_EQ(gap->points[0].x, 0.0);
    EXPECT_EQ(gap->points[1].x, 2.0);
    EXPECT_EQ(gap->points[2].x, 10.0);

    // Beyond the count, or not exactly "Points<digits>": left out.
    const auto few = read("<vecSize>2</vecSize>\n" + points({{0, 0}, {1, 1}, {2, 2}})
                          + "<PointsX>\n<DimPoint>\n<x>9</x>\n</DimPoint>\n</PointsX>\n");
    ASSERT_TRUE(few);
    EXPECT_EQ(few->points.size(), 2u);

    // A damaged count costs nothing: only the children present are read.
    const auto huge = read("<vecSize>1e18</vecSize>\n" + points({{0, 0}, {1, 1}}));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->points.size(), 2u);
}
