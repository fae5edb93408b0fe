/*
 * Exercises the plan line from bare geometry up to drawing, dragging, undo and the saved text. The
 * geometry tests work on lines built directly, while the others drive a PlanScene with clicks as a
 * user would and then inspect the figure list. A thread through many of them is the tie between a
 * line's end and a node: the end holds a pointer to the node and, in its DimPoint, the number and
 * pages by which the node is found again after loading. Project settings are shared state that new
 * lines read, so tests set them before the line is drawn or refreshed.
 */
#include "plan/Sline.h"

#include "PlanScene.h"
#include "geometry/GeometryHelpers.h"
#include "model/NewShape.h"
#include "model/XmlDoc.h"
#include "plan/LinePicking.h"
#include "plan/RectShape.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
constexpr double kTight = 1e-9;

// The tolerance is inclusive, so passing 0.0 demands equal coordinates. The text in what names the
// table row, since a failure inside a loop would otherwise not tell which case broke.
void ExpectAt(PointD actual, PointD expected, double tolerance = kTight, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// The caller must hand the line to a figure list or hold it in a unique_ptr. Its points are built
// from bare coordinates, so a test that wants an end on a node has to fill in that DimPoint
// itself.
Sline* MakeLine(PointD begin, PointD end)
{
    auto* line = new Sline;
    line->SetPoints(DimPoint(begin), DimPoint(end));
    return line;
}

// The plan's "Plan" text as the document writes it.
std::string PlanText(ManagPlan& plan)
{
    // The plan writes into a document that already has its root, which lets several plans be saved
    // one after another under the same root.
    XmlDoc doc;
    doc.CreateRoot("name");
    plan.SaveXml(doc);
    return doc.ToString();
}

struct SlineTest : ::testing::Test
{
    PlanScene scene;

    Sline* Line(std::size_t index) { return scene.Figure<Sline>(index); }
    // The line drawn by two clicks with the line tool.
    Sline* DrawLine(PointD from, PointD to)
    {
        // Tool 1 is the line tool. After the second click it already holds a fresh line for the
        // next drawing, so the tool is left before the finished line is taken from the back of the
        // list.
        scene.Start(1);
        scene.Click(from.x, from.y);
        scene.Click(to.x, to.y);
        scene.LeaveTool();
        return Line(scene.plan.FigureList().size() - 1);
    }
    // The figures read back from the plan's own text.
    void Reload()
    {
        // The text has to be taken before the list is emptied. Line pointers fetched earlier no
        // longer belong to the list afterwards, so tests must call Line again. The nodes stay as
        // they are, which lets the loaded lines be tied to the same node objects.
        const std::string text = PlanText(scene.plan);
        scene.plan.FigureList().Clear();
        scene.plan.LoadXml(text);
    }
};
} // namespace

// The corners come as begin, begin, end, end, and in a pair the one with the larger x is first;
// for a level line, where x is equal, the one with the larger y is first.
TEST(SlineGeometry, BandCornersLieAcrossBothEndsLargerXFirst)
{
    // Half of width 1.0 measured across a 45 degree line: 0.5 / sqrt(2) = 0.3536 along x and along
    // y.
    const double s = 0.5 / std::sqrt(2.0);
    struct Row
    {
        const char* name;
        PointD a, b;
        double width;
        PointD corners[4];
    } rows[] = {
        {"level", {0, 0}, {10, 0}, 0.1, {{0, 0.05}, {0, -0.05}, {10, 0.05}, {10, -0.05}}},
        {"vertical", {0, 0}, {0, 2}, 0.2, {{0.1, 0}, {-0.1, 0}, {0.1, 2}, {-0.1, 2}}},
        {"slanted", {0, 0}, {4, 4}, 1.0, {{s, -s}, {-s, s}, {4 + s, 4 - s}, {4 - s, 4 + s}}},
        {"far from the origin",
         {1000, 2000},
         {1000.001, 2001},
         0.1,
         {{1000.05, 1999.99995}, {999.95, 2000.00005}, {1000.051, 2000.99995}, {999.951, 2001.00005}}},
    };
    for (const Row& row : rows)
    {
        // The tolerance is 1e-6 because the distant row is written with rounded numbers: its half
        // width along x is 0.05 / sqrt(1 + 0.001 * 0.001) = 0.049999975, not quite 0.05.
        const auto corners = StraightLine::ComputeBand(row.a, row.b, row.width);
        for (int i = 0; i < 4; ++i)
            ExpectAt(corners[std::size_t(i)], row.corners[i], 1e-6, std::string(row.name) + " " + std::to_string(i));
    }
}

// Every row starts from a fresh line, applies one operation or a short sequence, and compares both
// ends in order. A result with begin and end exchanged therefore fails, even though it would look
// the same on the plan.
TEST(SlineGeometry, ConstructionOperationsMoveTurnSlideAndStretch)
{
    ScopedProject project;
    // An offset of 1 across a 45 degree line moves it by 1 / sqrt(2) = 0.7071 along each axis. A
    // positive offset goes up for level and slanted lines and to the right for vertical ones.
    const double r = 1.0 / std::sqrt(2.0);
    struct Row
    {
        const char* name;
        PointD begin, end;
        std::function<void(Sline&)> operation;
        PointD newBegin, newEnd;
    } rows[] = {
        {"offset up", {0, 1}, {5, 1}, [](Sline& l) { l.ApplyOffset(2.0); }, {0, 3}, {5, 3}},
        {"offset left", {5, 0}, {5, 4}, [](Sline& l) { l.ApplyOffset(-2.0); }, {3, 0}, {3, 4}},
        {"offset slanted", {0, 0}, {4, 4}, [](Sline& l) { l.ApplyOffset(1.0); }, {-r, r}, {4 - r, 4 + r}},
        {"offset slanted down", {0, 0}, {4, 4}, [](Sline& l) { l.ApplyOffset(-1.0); }, {r, -r}, {4 + r, 4 - r}},
        {"through a point",
         {0, 0},
         {10, 0},
         [](Sline& l) {
             // The line moves across itself until it passes through the point: y goes from 0 to 2,
             // while the point's x = 3 has no effect.
             l.MoveThroughPoint({3, 2});
         },
         {0, 2},
         {10, 2}},
        {"through a point slanted",
         {0, 0},
         {2, 2},
         [](Sline& l) {
             // The foot of (0, 2) on the line y = x is (1, 1), so both ends move by (-1, 1).
             l.MoveThroughPoint({0, 2});
         },
         {-1, 1},
         {1, 3}},
        {"slid level",
         {0, 0},
         {10, 0},
         [](Sline& l) {
             // Sliding keeps the line on its own axis and brings its midpoint level with the
             // point: (20, 5) projects to x = 20, the midpoint is at 5, so both ends move by 15.
             l.SlideToPoint({20, 5});
         },
         {15, 0},
         {25, 0}},
        {"slid vertical",
         {0, 0},
         {0, 2},
         [](Sline& l) {
             // Here y alone matters: the midpoint goes from 1 to 10, so the ends move up by 9.
             l.SlideToPoint({3, 10});
         },
         {0, 9},
         {0, 11}},
        {"slid slanted",
         {0, 0},
         {4, 4},
         [](Sline& l) {
             // The point (10, 0) projects to (5, 5), the new midpoint, and the half length gives
             // ends at (3, 3) and (7, 7). On a slanted line the begin is expected at the larger x,
             // so the ends come out exchanged.
             l.SlideToPoint({10, 0});
         },
         {7, 7},
         {3, 3}},
        {"turned about the midpoint", {0, 0}, {0, 2}, [](Sline& l) { l.TurnPerpendicular(0, {}); }, {1, 1}, {-1, 1}},
        {"turned about its end",
         {0, 0},
         {0, 2},
         [](Sline& l) { l.TurnPerpendicular(0, PointD(0, 2)); },
         {-2, 2},
         {0, 2}},
        {"turned about its begin",
         {0, 0},
         {10, 0},
         [](Sline& l) { l.TurnPerpendicular(0, PointD(0, 0)); },
         {0, 0},
         {0, -10}},
        {"level turned", {0, 0}, {10, 0}, [](Sline& l) { l.TurnPerpendicular(0, {}); }, {5, 5}, {5, -5}},
        {"slanted turned", {0, 0}, {2, 2}, [](Sline& l) { l.TurnPerpendicular(0, {}); }, {2, 0}, {0, 2}},
        {"slanted turned about its end",
         {0, 0},
         {2, 2},
         [](Sline& l) { l.TurnPerpendicular(0, PointD(2, 2)); },
         {0, 4},
         {2, 2}},
        {"slanted turned about its begin",
         {0, 0},
         {2, 2},
         [](Sline& l) { l.TurnPerpendicular(0, PointD(0, 0)); },
         {0, 0},
         {2, -2}},
        {"a turn only at step 0", {0, 0}, {2, 2}, [](Sline& l) { l.TurnPerpendicular(1, {}); }, {0, 0}, {2, 2}},
        {"perpendicular moved",
         {0, 0},
         {10, 0},
         [](Sline& l)
         {
             // The turn gives (5, 5) and (5, -5), a vertical line. The move through (8, 3) then
             // changes x to 8 and leaves both y values, so the second operation has to work from
             // the turned ends and not from the original ones.
             l.TurnPerpendicular(0, {});
             l.MoveThroughPoint({8, 3});
         },
         {8, 5},
         {8, -5}},
        {"stretched at its end",
         {0, 0},
         {10, 0},
         [](Sline& l)
         {
             // Step 0 chooses the end nearer to the cursor: (8, 1) is closer to (10, 0) than to
             // (0, 0). Step 1 puts that end at the foot of the new point on the line, so (15, -3)
             // gives (15, 0).
             l.Stretch(0, {8, 1});
             l.Stretch(1, {15, -3});
         },
         {0, 0},
         {15, 0}},
        {"stretched at its begin",
         {0, 0},
         {4, 4},
         [](Sline& l)
         {
             // The distance from (1, 0) is 1 to the begin and 5 to the end, so the begin is taken.
             // The point (-2, 0) then projects onto y = x at (-1, -1).
             l.Stretch(0, {1, 0});
             l.Stretch(1, {-2, 0});
         },
         {-1, -1},
         {4, 4}},
        {"stretched vertical",
         {2, 0},
         {2, 4},
         [](Sline& l)
         {
             // A vertical line has no finite slope, yet must stretch in the same way: (2, 3) is
             // nearer to the end at y = 4, and (7, 6) projects to (2, 6).
             l.Stretch(0, {2, 3});
             l.Stretch(1, {7, 6});
         },
         {2, 0},
         {2, 6}},
    };
    for (const Row& row : rows)
    {
        Sline line;
        DimPoint begin(row.begin), end(row.end);
        // Numbers other than kNone are given first, so that the check below can tell a cleared
        // node from one that was never set.
        begin.nodeNumber = 4;
        end.nodeNumber = 5;
        line.SetPoints(begin, end);
        row.operation(line);
        ExpectAt(line.Begin(), row.newBegin, 1e-9, row.name);
        ExpectAt(line.End(), row.newEnd, 1e-9, row.name);
        // The markers follow; a changed line's ends name no node any more.
        ExpectAt(line.beginMarker.position, line.Begin(), 0.0, row.name);
        ExpectAt(line.endMarker.position, line.End(), 0.0, row.name);
        // One moved end is enough: stretching just the end leaves the begin in place, yet the
        // begin's node number 4 must go. The row with the turn at step 1 is the one case here that
        // keeps it.
        const bool changed = !(line.Begin() == row.begin && line.End() == row.end);
        EXPECT_EQ(line.GetPointVector()[0].nodeNumber, changed ? DimPoint::kNone : 4) << row.name;
    }
}

// The sign agrees with ApplyOffset: above is positive for level and slanted lines, right is
// positive for vertical ones. The cursor (0, 1) lies 1 / sqrt(2) = 0.7071 above y = x, and (1, 0)
// lies as far below it.
TEST(SlineGeometry, ParallelOffsetIsSignedByTheSideOfTheCursor)
{
    ScopedProject project;
    struct Row
    {
        PointD begin, end, cursor;
        double offset;
    } rows[] = {
        {{0, 0}, {10, 0}, {3, 2}, 2.0},
        {{0, 0}, {10, 0}, {3, -0.5}, -0.5},
        {{5, 0}, {5, 4}, {3, 1}, -2.0},
        {{0, 0}, {4, 4}, {0, 1}, 0.7071067811865476},
        {{0, 0}, {4, 4}, {1, 0}, -0.7071067811865476},
        {{0, 0}, {4, 4}, {2, 2}, 0.0},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<Sline> line(MakeLine(row.begin, row.end));
        EXPECT_NEAR(line->OffsetThrough(row.cursor), row.offset, 1e-12);
    }
    // Lines hidden: a typed offset leaves the line.
    Project().bShowLine = false;
    std::unique_ptr<Sline> line(MakeLine({0, 1}, {5, 1}));
    line->ApplyOffset(2.0);
    EXPECT_EQ(line->Begin(), PointD(0, 1));
}

// Values that agree when rounded to six decimals count as equal: a drift of 4e-7 still makes a
// vertical line, 2e-6 does not. Parallel lines are compared by slope, so 1.0000004 matches 1 but
// 1.00001 does not.
TEST(SlineGeometry, AxisAndParallelTestsCompareSixDecimals)
{
    ScopedProject project;
    // The temporary unique_ptr lives until the end of the whole expression, so the reference
    // passed to the test function stays valid and the line is deleted right after.
    auto line = [](PointD a, PointD b) { return std::unique_ptr<Sline>(MakeLine(a, b)); };
    EXPECT_TRUE(IsVertical(*line({0, 0}, {4e-7, 3})));
    EXPECT_FALSE(IsVertical(*line({0, 0}, {2e-6, 3})));
    EXPECT_TRUE(IsHorizontal(*line({0, 1}, {3, 1 + 4e-7})));
    EXPECT_FALSE(IsHorizontal(*line({0, 1}, {3, 1 + 2e-6})));
    EXPECT_TRUE(AreParallel(*line({0, 0}, {1, 1}), *line({5, 0}, {6, 1.0000004})));
    EXPECT_FALSE(AreParallel(*line({0, 0}, {1, 1}), *line({5, 0}, {6, 1.00001})));
    // Two vertical lines count as parallel although a slope cannot be computed by division, and it
    // makes no difference that they run in opposite directions. The next check does the same for
    // level lines.
    EXPECT_TRUE(AreParallel(*line({0, 0}, {0, 1}), *line({5, 0}, {5, -3})));
    EXPECT_TRUE(AreParallel(*line({0, 0}, {2, 0}), *line({5, 7}, {1, 7})));
    EXPECT_FALSE(AreParallel(*line({0, 0}, {0, 1}), *line({0, 0}, {1, 1})));
    // The three values tell rounding to the nearest from cutting off: cutting would give 2.0 for
    // 2.0006 and -1.234 for -1.23456.
    EXPECT_EQ(RoundTo3Decimals(2.0004), 2.0);
    EXPECT_EQ(RoundTo3Decimals(2.0006), 2.001);
    EXPECT_EQ(RoundTo3Decimals(-1.23456), -1.235);
}

// The 8 pixel pen reaches 4 pixels to each side, so 3 pixels off the axis hits and 6 misses. Three
// pixels past an end must miss too, which a round or square cap would not do.
TEST(SlinePick, TheOutlineOfThePenDecidesWithFlatEndsAndDashes)
{
    // 400 pixels per metre: the pen of 0.02 m is 8 pixels wide.
    PlanScene scene(400.0);
    auto* solid = MakeLine({0.0, 0.0}, {0.5, 0.0});
    auto* dashed = MakeLine({0.0, 0.4}, {0.5, 0.4});
    // The pattern repeats every 24 + 8 = 32 pixels from the begin: 12 pixels along lies on the
    // first dash, 28 pixels along lies in the gap between 24 and 32.
    dashed->dashType = 1; // dashes of 3 pen widths (24 px), gaps of 1
    scene.plan.FigureList().Add(solid);
    scene.plan.FigureList().Add(dashed);
    const double px = 1.0 / 400.0;
    struct Row
    {
        const char* name;
        PointD mouse;
        Sline* hit;
    } rows[] = {
        {"on the segment", {0.25, 0.0}, solid},
        {"within half the pen", {0.25, 3 * px}, solid},
        {"within half the pen below", {0.25, -3 * px}, solid},
        {"beyond half the pen", {0.25, 6 * px}, nullptr},
        {"past the end", {0.5 + 3 * px, 0.0}, nullptr},
        {"before the begin", {-3 * px, 0.0}, nullptr},
        {"on a dash", {12 * px, 0.4}, dashed},
        {"in a gap", {28 * px, 0.4}, nullptr},
    };
    Graphics g(&scene.image);
    for (const Row& row : rows)
    {
        // SetMousePoint takes device pixels, so the plan point is converted first. After a miss
        // GetPickedSline must return null as well, not the line picked for the row before.
        scene.vp.SetMousePoint(scene.Device(row.mouse));
        EXPECT_EQ(FindSlineAt(g, scene.vp), row.hit) << row.name;
        EXPECT_EQ(GetPickedSline(), row.hit) << row.name;
    }
    // The move mode's hover asks the same test, while lines are shown and
    // the line is not being dragged.
    scene.vp.SetMousePoint(scene.Device({0.25, 0.0}));
    EXPECT_TRUE(solid->HitTest(g, scene.vp));
    solid->editState = 1;
    EXPECT_FALSE(solid->HitTest(g, scene.vp));
    // The state is put back to 0 before lines are hidden; otherwise the last check would pass
    // because of the drag and prove nothing about bShowLine.
    solid->editState = 0;
    scene.project->bShowLine = false;
    EXPECT_FALSE(solid->HitTest(g, scene.vp));
}

// At 400 pixels per metre the segments are 160 pixels long. The solid line is probed at three
// places and 10 pixels to either side, well outside a pen that reaches 4 pixels from the axis.
TEST(SlinePixels, ALineHasItsColourAlongTheSegmentAndADashDotLineHasGaps)
{
    PlanScene scene(400.0);
    auto* solid = MakeLine({0.2, 0.1}, {0.6, 0.1});
    solid->SetColor(200, 30, 40);
    auto* axis = MakeLine({0.2, 0.4}, {0.6, 0.4});
    axis->SetColor(200, 30, 40);
    axis->dashType = 3; // "осевая"
    scene.plan.FigureList().Add(solid);
    scene.plan.FigureList().Add(axis);
    scene.MoveTo(0.9, 0.6); // away from both
    const QColor line(200, 30, 40);
    for (double x : {0.25, 0.4, 0.55})
    {
        EXPECT_EQ(scene.PixelAt(x, 0.1), line) << x;
        EXPECT_EQ(scene.PixelAt(x, 0.1 + 10.0 / 400.0), QColor(Qt::white)) << x;
        EXPECT_EQ(scene.PixelAt(x, 0.1 - 10.0 / 400.0), QColor(Qt::white)) << x;
    }
    // The scan covers 149 pixels along the axis and counts exact matches, so a blended pixel at
    // the edge of a dash adds to neither count. The limits leave room for such pixels while still
    // requiring both ink and gaps.
    int coloured = 0, white = 0;
    const PointD from = scene.Device({0.2, 0.4});
    for (int x = int(from.x) + 1; x < int(from.x) + 150; ++x)
    {
        const QColor c = scene.PixelAtDevice(x, int(from.y));
        coloured += c == line ? 1 : 0;
        white += c == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(coloured, 100);
    EXPECT_GT(white, 20);
}

// Lines do not chain: the third click begins a new line at its own point instead of continuing
// from (4, 5), so four clicks give two figures.
TEST_F(SlineTest, TwoClicksDrawALineAndTheNextStartsOneUndoStepEach)
{
    scene.Start(1);
    scene.Click(1, 1);
    scene.Click(4, 5);
    ASSERT_EQ(scene.plan.FigureList().size(), 1u);
    Sline* first = Line(0);
    ExpectAt(first->Begin(), {1, 1});
    ExpectAt(first->End(), {4, 5});
    ExpectAt(first->endMarker.position, {4, 5});
    EXPECT_EQ(first->GetPointVector()[0].nodeNumber, DimPoint::kNone);
    EXPECT_EQ(first->linkedBeginNode, nullptr);
    // As soon as the first line is finished, the tool has another one ready and already marked as
    // being on the plan.
    ASSERT_NE(dynamic_cast<Sline*>(scene.plan.ShapeBeingCreated()), nullptr);
    EXPECT_TRUE(scene.plan.ShapeBeingCreated()->onPlan);

    scene.Click(6, 1);
    scene.Click(7, 3);
    EXPECT_EQ(scene.plan.FigureList().size(), 2u);
    scene.LeaveTool();
    // Undo takes back whole lines, not single clicks: the count goes 2, 1, 0, and two redos bring
    // both back.
    scene.plan.Undo();
    EXPECT_EQ(scene.plan.FigureList().size(), 1u);
    scene.plan.Undo();
    EXPECT_EQ(scene.plan.FigureList().size(), 0u);
    scene.plan.Redo();
    scene.plan.Redo();
    EXPECT_EQ(scene.plan.FigureList().size(), 2u);
    EXPECT_TRUE(scene.user.Messages().empty());
}

// Settings are read when a line is made, so they are changed before each DrawLine. A wdt of -1
// marks a plain line, whose bound points are its two ends; a band with a real width has four
// corners instead.
TEST_F(SlineTest, ANewLineTakesTheProjectsSettingsAndABandIsNoPlainLine)
{
    scene.project->rLine = 10;
    scene.project->lineThickness = 0.05;
    scene.project->iDashType = 3;
    Sline* plain = DrawLine({0, 1}, {2, 1});
    EXPECT_EQ(plain->r, 10);
    EXPECT_EQ(plain->picsPlan, 0.05);
    EXPECT_EQ(plain->dashType, 3);
    EXPECT_EQ(plain->wdt, -1.0);
    EXPECT_EQ(plain->GetBoundPoints(), (std::vector<PointD>{{0, 1}, {2, 1}}));

    scene.project->iDashType = 0;
    // With width 0.1 the line at y = 3 gets corners 0.05 to each side, from 3.05 down to 2.95.
    scene.project->bLine1Pic = false; // lines get the band width 0.1
    Sline* band = DrawLine({0, 3}, {2, 3});
    EXPECT_EQ(band->wdt, 0.1);
    ASSERT_EQ(band->GetBoundPoints().size(), 4u);
    ExpectAt(band->GetBoundPoints()[0], {0, 3.05});
    ExpectAt(band->GetBoundPoints()[3], {2, 2.95});
    Graphics g(&scene.image);
    scene.vp.SetMousePoint(scene.Device({1, 3}));
    EXPECT_EQ(FindLineAt(g, scene.vp), nullptr); // the tools pick no band
    EXPECT_EQ(FindSlineAt(g, scene.vp), band);
}

// The settings change after the first click, so the line in progress has to be brought up to date
// by the two calls. Together they ask for one redraw of the plan.
TEST(SlineDrawing, TheLineBeingDrawnTakesTheDashTypeAndWidthSetForNewLines)
{
    PlanScene scene(400.0);
    scene.Start(1);
    scene.Click(0.2, 0.2);
    scene.project->iDashType = 3; // "осевая"
    scene.plan.ApplyDashTypeToNewLine();
    scene.project->lineThickness = 0.03;
    scene.plan.RefreshNewLine();
    auto* line = dynamic_cast<Sline*>(scene.plan.ShapeBeingCreated());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->dashType, 3);
    EXPECT_EQ(line->picsPlan, 0.03);
    EXPECT_EQ(scene.shell.Count("RedrawView Plan"), 1);
    // The rubber band to the cursor is dash-dot: 12 pixels wide, with gaps.
    scene.MoveTo(0.7, 0.2);
    int coloured = 0, white = 0;
    const PointD from = scene.Device({0.2, 0.2});
    // The rubber band runs from x = 0.2 to 0.7, which is 200 pixels, and the scan of 189 pixels
    // stays inside it. Its pen is 0.03 * 400 = 12 pixels wide.
    for (int x = int(from.x) + 1; x < int(from.x) + 190; ++x)
    {
        const QColor c = scene.PixelAtDevice(x, int(from.y));
        coloured += c == QColor(Qt::black) ? 1 : 0;
        white += c == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(coloured, 100);
    EXPECT_GT(white, 20);
}

// A node stands exactly at the first typed point, so a tie there could not go unnoticed. A refused
// point is reported to the user and adds nothing: the line still has one point and accepts the
// next different one.
TEST_F(SlineTest, TypedPointsRefuseARepeatedPointAndAreNeverTied)
{
    scene.Stereo(7, 1, 2);
    scene.Start(1);
    ::Draw* creating = scene.plan.CurrentMode();
    EXPECT_TRUE(creating->AddTypedPoint({1, 2}));
    EXPECT_FALSE(creating->AddTypedPoint({1, 2}));
    EXPECT_EQ(scene.user.Texts(), std::vector<std::string>{"Введите другую координату"});
    EXPECT_EQ(scene.plan.ShapeBeingCreated()->GetPointVector().size(), 1u);
    EXPECT_TRUE(creating->AddTypedPoint({4, 6}));
    Sline* line = dynamic_cast<Sline*>(scene.plan.ShapeBeingCreated());
    ASSERT_TRUE(line->IsComplete());
    ExpectAt(line->Begin(), {1, 2});
    ExpectAt(line->End(), {4, 6});
    EXPECT_EQ(line->linkedBeginNode, nullptr); // typed on the node's place, but typed
    EXPECT_EQ(line->GetPointVector()[0].nodeNumber, DimPoint::kNone);
}

// Node kinds are recorded differently: a stereo node and a vertex by number, page1 and page2, a
// mono node by number and page3. The tie must be found again from these values after loading.
TEST_F(SlineTest, AnEndClickedOnANodeIsTiedAndFollowsItAfterReloadToo)
{
    MapNode* stereo = scene.Stereo(7, 1, 2);
    MapNodeMono* mono = scene.Mono(3, 2, 5, 1);
    MapNode* vertexA = scene.Vertex(-1);
    struct Row
    {
        const char* name;
        MapNode* node;
        int number, page1, page2, page3;
    } rows[] = {
        {"stereo node", stereo, 7, 1, 2, DimPoint::kNone},
        {"mono node", mono, 3, DimPoint::kNone, DimPoint::kNone, 2},
        {"vertex", vertexA, -1, vertexA->page1, vertexA->page2, DimPoint::kNone},
    };
    for (const Row& row : rows)
    {
        scene.plan.FigureList().Clear();
        const PointD at = row.node->position;
        // The other end lands on empty space, so it must stay free and keep its place while the
        // tied one moves.
        DrawLine(at, {at.x + 0.5, at.y + 2.5});
        // The first pass moves the node 0.5 to the right under the drawn line. The second reloads
        // with the node still there, then moves it back, so the loaded line must follow as well.
        for (bool reloaded : {false, true})
        {
            if (reloaded)
                Reload();
            ASSERT_EQ(scene.plan.FigureList().size(), 1u) << row.name;
            Sline* line = Line(0);
            EXPECT_EQ(line->linkedBeginNode, row.node) << row.name << reloaded;
            EXPECT_EQ(line->linkedEndNode, nullptr) << row.name << reloaded;
            const DimPoint& begin = line->GetPointVector()[0];
            EXPECT_EQ(begin.nodeNumber, row.number) << row.name;
            EXPECT_EQ(begin.page1, row.page1) << row.name;
            EXPECT_EQ(begin.page2, row.page2) << row.name;
            EXPECT_EQ(begin.page3, row.page3) << row.name;
            // The node moves: the line's tied end goes with it.
            row.node->position = PointD(at.x + (reloaded ? 0.0 : 0.5), at.y);
            // Assigning the position tells nobody, so the lines tied to the node are updated by
            // this call.
            scene.plan.UpdateDependents(row.node);
            ExpectAt(line->Begin(), row.node->position, kTight, row.name);
            ExpectAt(line->beginMarker.position, row.node->position, kTight, row.name);
            ExpectAt(line->End(), {at.x + 0.5, at.y + 2.5}, kTight, row.name);
        }
        row.node->position = at;
    }
}

// Snapping to another line's end copies its coordinates and nothing more: the end has no linked
// node and no node number, unlike an end clicked on a node.
TEST_F(SlineTest, AnEndOnAnotherLinesEndOrEmptySpaceIsFree)
{
    DrawLine({1, 1}, {3, 1});
    // Begins a little off the first line's end, within its marker: it takes the end's point.
    Sline* second = DrawLine({3.1, 1.1}, {2, 4});
    ExpectAt(second->Begin(), {3, 1});
    EXPECT_EQ(second->linkedBeginNode, nullptr);
    EXPECT_EQ(second->GetPointVector()[0].nodeNumber, DimPoint::kNone);
    EXPECT_EQ(second->linkedEndNode, nullptr);
}

// One click takes up the end and the next drops it. For each kind of target the dropped end's
// position, marker, link and recorded number must agree, and the begin's tie must survive.
TEST_F(SlineTest, ADraggedEndIsTiedWhereItDropsOnANodeAndFreeElsewhere)
{
    MapNode* stereo = scene.Stereo(7, 6, 2);
    MapNodeMono* mono = scene.Mono(3, 2, 6, 4);
    MapNode* vertexB = scene.Vertex(-2);
    MapNode* begin = scene.Stereo(8, 1, 1);
    struct Row
    {
        const char* name;
        PointD drop;
        MapNode* tie;
        int number, page3;
    } rows[] = {
        {"on a stereo node", stereo->position, stereo, 7, DimPoint::kNone},
        {"on a mono node", mono->position, mono, 3, 2},
        {"on a vertex", vertexB->position, vertexB, -2, DimPoint::kNone},
        {"on another line's end", {8, 5}, nullptr, DimPoint::kNone, DimPoint::kNone},
        {"on empty space", {5, 5}, nullptr, DimPoint::kNone, DimPoint::kNone},
    };
    for (const Row& row : rows)
    {
        scene.plan.FigureList().Clear();
        // This line is there for the row that drops at (8, 5), its end.
        DrawLine({8, 1}, {8, 5});
        Sline* line = DrawLine(begin->position, {2, 2}); // tied at its begin, free at its end
        ASSERT_EQ(line->linkedBeginNode, begin);
        // Counted after both lines are drawn, so that the comparison below measures the drag
        // alone, which must commit exactly once.
        const int commits = scene.shell.Count("CommitPlanEdit");

        scene.StartMove();
        scene.Click(1.9, 1.9); // on the line near its end: the end is taken up
        EXPECT_EQ(line->editState, 1) << row.name;
        // Editing is blocked between the two clicks and allowed again after the drop.
        EXPECT_FALSE(scene.shell.editAllowed) << row.name;
        scene.Click(row.drop.x, row.drop.y);
        EXPECT_EQ(line->editState, 0) << row.name;
        EXPECT_TRUE(scene.shell.editAllowed) << row.name;
        EXPECT_EQ(scene.shell.Count("CommitPlanEdit"), commits + 1) << row.name;
        ExpectAt(line->End(), row.drop, kTight, row.name);
        ExpectAt(line->endMarker.position, row.drop, kTight, row.name);
        EXPECT_EQ(line->linkedEndNode, row.tie) << row.name;
        EXPECT_EQ(line->linkedBeginNode, begin) << row.name; // the other end keeps its tie
        EXPECT_EQ(line->GetPointVector()[1].nodeNumber, row.number) << row.name;
        EXPECT_EQ(line->GetPointVector()[1].page3, row.page3) << row.name;

        Reload();
        Sline* back = Line(scene.plan.FigureList().size() - 1);
        EXPECT_EQ(back->linkedEndNode, row.tie) << row.name << " reloaded";
        scene.LeaveTool();
    }
}

TEST_F(SlineTest, AGivenUpDragPutsTheEndBack)
{
    Sline* line = DrawLine({1, 1}, {4, 1});
    scene.StartMove();
    scene.Click(3.9, 1);
    ASSERT_EQ(line->editState, 1);
    scene.MoveTo(6, 6); // the preview follows the cursor
    // Leaving the mode in the middle of a drag restores the end. The bound points are compared
    // too, because the preview must not leave stale geometry behind.
    scene.plan.CurrentMode()->Finish();
    EXPECT_EQ(line->editState, 0);
    ExpectAt(line->End(), {4, 1});
    EXPECT_EQ(line->GetBoundPoints(), (std::vector<PointD>{{1, 1}, {4, 1}}));
}

// Two lines share the same nodes, and bModify on one of them stops its ends from following. This
// keeps the result of a tool such as an offset from being undone by the next move of a node.
TEST_F(SlineTest, ALineChangedByAToolKeepsItsEndsWhenItsNodesMove)
{
    MapNode* a = scene.Stereo(1, 1, 1);
    MapNode* b = scene.Stereo(2, 4, 1);
    Sline* follows = DrawLine(a->position, b->position);
    Sline* stays = DrawLine(a->position, b->position);
    stays->bModify = true;
    a->position = PointD(1, 3);
    scene.plan.UpdateDependents(a);
    ExpectAt(follows->Begin(), {1, 3});
    ExpectAt(stays->Begin(), {1, 1});

    // Undo brings back copies, which take their ends from the nodes again.
    scene.plan.CommitUndo();
    // The node moves without UpdateDependents, so the new end (5, 0) can come just from the copies
    // made by undo and redo. The lines are fetched by index again because the earlier pointers
    // refer to the shapes before the undo.
    b->position = PointD(5, 0);
    scene.plan.Undo();
    scene.plan.Redo();
    ExpectAt(Line(0)->End(), {5, 0});
    ExpectAt(Line(1)->End(), {4, 1});
}

// Moving the whole plan carries lines with bModify along, unlike a move of one node. A tied end
// must move once and not twice: the begin goes from (1, 1) to (2, 3), where adding the shift on
// top of the node's move would give (3, 5).
TEST_F(SlineTest, TurningAndShiftingThePlanMoveFreeEndsAndLeaveTiedOnesOnTheirNodes)
{
    MapNode* a = scene.Stereo(1, 1, 1);
    Sline* tied = DrawLine(a->position, {3, 1});
    Sline* changed = DrawLine(a->position, {1, 4});
    changed->bModify = true; // a stretched line, say: it no longer follows the node

    scene.plan.MovePlan(Point3D{1.0, 2.0, 0.0}, false);
    ExpectAt(a->position, {2, 3});
    ExpectAt(tied->Begin(), {2, 3});
    ExpectAt(tied->End(), {4, 3});
    ExpectAt(tied->endMarker.position, {4, 3});
    ExpectAt(changed->Begin(), {2, 3});
    ExpectAt(changed->End(), {2, 6});

    // A quarter turn about the origin takes (x, y) to (-y, x): the node goes from (2, 3) to (-3,
    // 2), the free end from (4, 3) to (-3, 4).
    scene.plan.RotatePlan(kPi / 2.0, PointD(0, 0), false);
    ExpectAt(a->position, {-3, 2}, 1e-9);
    ExpectAt(tied->Begin(), {-3, 2}, 1e-9);
    ExpectAt(tied->End(), {-3, 4}, 1e-9);
    // A changed line turns whole: its tied end is where the node went.
    ExpectAt(changed->Begin(), {-3, 2}, 1e-9);
    ExpectAt(changed->End(), {-6, 2}, 1e-9);
}

// The height 0.5 comes from the node, even with bModify set; the free end has no node to ask and
// gets height 0.
TEST_F(SlineTest, EndsIn3DAreTheNodesPointsForTiedEnds)
{
    MapNode* a = scene.Stereo(1, 1, 1);
    Sline* line = DrawLine(a->position, {3, 1});
    line->bModify = true;
    Point3D begin, end;
    line->GetEnds3D(begin, end);
    EXPECT_EQ(begin, (Point3D{1, 1, 0.5}));
    EXPECT_EQ(end, (Point3D{3, 1, 0}));
}

// The comparison is by exact text, so the order of elements and the number format are part of the
// contract. A free end writes -1000 for its number and pages, and neither page3 nor wdt appears
// for this line.
TEST_F(SlineTest, ThePlanTextOfALine)
{
    MapNode* node = scene.Stereo(7, 1, 2);
    Sline* line = DrawLine(node->position, {4.5, 2.25});
    line->SetColor(10, 20, 30);
    line->dashType = 3;
    const std::string expected = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n"
                                 "<Object type=\"Sline\">\n<orientNumber>1</orientNumber>\n<r>10</r>\n<g>20</g>\n"
                                 "<b>30</b>\n<picsPlan>0.02</picsPlan>\n<dashType>3</dashType>\n<bModify>0</bModify>\n"
                                 "<vecBeg>\n<DimPoint>\n<x>1</x>\n<y>2</y>\n<z>0</z>\n<nodeNumber>7</nodeNumber>\n"
                                 "<page1>1</page1>\n<page2>2</page2>\n</DimPoint>\n</vecBeg>\n"
                                 "<vecEnd>\n<DimPoint>\n<x>4.5</x>\n<y>2.25</y>\n<z>0</z>\n"
                                 "<nodeNumber>-1000</nodeNumber>\n<page1>-1000</page1>\n<page2>-1000</page2>\n"
                                 "</DimPoint>\n</vecEnd>\n</Object>\n</name>\n";
    EXPECT_EQ(PlanText(scene.plan), expected);

    Reload();
    ASSERT_EQ(scene.plan.FigureList().size(), 1u);
    Sline* back = Line(0);
    EXPECT_EQ(back->r, 10);
    EXPECT_EQ(back->b, 30);
    EXPECT_EQ(back->picsPlan, 0.02);
    EXPECT_EQ(back->dashType, 3);
    EXPECT_FALSE(back->bModify);
    EXPECT_EQ(back->linkedBeginNode, node);
    EXPECT_TRUE(back->onPlan);
    EXPECT_EQ(back->ownerList, &scene.plan.NodeList());
    ExpectAt(back->endMarker.position, {4.5, 2.25});
    // Saving the loaded line again must give the same text, which shows that reading neither loses
    // nor changes a written value.
    EXPECT_EQ(PlanText(scene.plan), expected);
}

// Three elements are read: one with just a begin, one with just an end, and one with both. Only
// the last becomes a line, and what it leaves out, such as picsPlan, keeps its default.
TEST_F(SlineTest, AnElementWithoutBothEndsIsSkippedAndMissingValuesKeepTheDefaults)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n";
    const std::string end = "<vecEnd>\n<DimPoint>\n<x>3</x>\n<y>4</y>\n</DimPoint>\n</vecEnd>\n";
    const std::string begin = "<vecBeg>\n<DimPoint>\n<x>1</x>\n<y>2</y>\n<nodeNumber>99</nodeNumber>\n"
                              "<page1>1</page1>\n<page2>2</page2>\n</DimPoint>\n</vecBeg>\n";
    scene.plan.LoadXml(head + "<Object type=\"Sline\">\n" + begin + "</Object>\n" + "<Object type=\"Sline\">\n" + end
                       + "</Object>\n" + "<Object type=\"Sline\">\n<r>5</r>\n<bModify>1</bModify>\n" + begin + end
                       + "</Object>\n</name>\n");
    ASSERT_EQ(scene.plan.FigureList().size(), 1u); // only the element with both ends; no orientNumber: plan 1
    Sline* line = Line(0);
    EXPECT_EQ(line->r, 0); // the colour only with all three
    EXPECT_TRUE(line->bModify);
    EXPECT_EQ(line->picsPlan, 0.02);
    EXPECT_EQ(line->linkedBeginNode, nullptr); // no node 99 on the plan
    // The number stays in the point although no node matched, so an unresolved reference is kept
    // and not wiped.
    EXPECT_EQ(line->GetPointVector()[0].nodeNumber, 99);
    ExpectAt(line->End(), {3, 4});
}

// Both plans hold a node 4 with the same pages, at (2, 2) on plan 2 and at (7, 7) on plan 1, and
// both have a vertex -1. The number and pages alone cannot decide, so each figure must look among
// the nodes of its own plan.
TEST(SlinePlans, ALineOfPlan2ReadWhilePlan1IsShownIsTiedToPlan2sNodes)
{
    PlanScene scene;
    ManagPlan plan2(2);
    plan2.EnsureOrientir();
    MapNode* onlyOn2 = scene.Stereo(4, 2, 2, &plan2);
    scene.Stereo(4, 7, 7); // plan 1 has a node of that number and those pages elsewhere
    auto* stereo = MakeLine(onlyOn2->position, {3, 3});
    // MakeLine leaves the ends without a node, so the node's own DimPoint is written in to make
    // the saved text name it.
    stereo->GetPointVector()[0] = onlyOn2->GetDimPoint();
    auto* vertex = MakeLine(PlanScene::Vertex(plan2, -1)->position, {1, 3});
    DimPoint a = PlanScene::Vertex(plan2, -1)->GetDimPoint();
    vertex->GetPointVector()[0] = a;
    for (Sline* line : {stereo, vertex})
    {
        // The plan number saved with the figure decides which plan takes it when the shared text
        // is read.
        line->orientNumber = 2;
        plan2.FigureList().Add(line);
    }
    auto* area = new RectShape;
    area->p1.nodeNumber = 4; // on node 4 of plan 2, which moved since
    area->p1.page1 = 1;
    area->p1.page2 = 2;
    area->orientNumber = 2;
    plan2.FigureList().Add(area);
    XmlDoc doc;
    doc.CreateRoot("name");
    scene.plan.SaveXml(doc);
    plan2.SaveXml(doc);
    const std::string text = doc.ToString();
    plan2.FigureList().Clear();

    // Every plan reads the whole text; plan 1 is the one shown.
    scene.plan.LoadXml(text);
    plan2.LoadXml(text);
    EXPECT_TRUE(scene.plan.FigureList().empty());
    ASSERT_EQ(plan2.FigureList().size(), 3u);
    auto* back = dynamic_cast<Sline*>(plan2.FigureList().front());
    EXPECT_EQ(back->linkedBeginNode, onlyOn2);
    auto* backVertex = dynamic_cast<Sline*>(*std::next(plan2.FigureList().begin()));
    EXPECT_EQ(backVertex->linkedBeginNode, PlanScene::Vertex(plan2, -1));
    EXPECT_NE(backVertex->linkedBeginNode, scene.Vertex(-1));
    auto* backArea = dynamic_cast<RectShape*>(plan2.FigureList().back());
    ASSERT_NE(backArea, nullptr);
    // The corner was saved with a node number but no position of its own, so (2, 2) can come only
    // from node 4 of plan 2.
    EXPECT_EQ(PointD(backArea->p1.x, backArea->p1.y), onlyOn2->position);
    plan2.Clear();
}
