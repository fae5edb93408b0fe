/*
 * Drives the parallel (kind 22), perpendicular (23) and stretch (24) tools with scripted clicks
 * and mouse moves, then reads back the plan's figures, its undo history, the user's messages and
 * the panel's control states. A test puts source figures into the plan, starts a tool by kind,
 * picks a figure with the first click and places the result with the second, or leaves early to
 * see what is undone. The second click finishes the tool and starts the same kind afresh, so
 * LeaveTool still has to end that new one. The recording panel is reached through a static
 * registration, not passed to the tools.
 */
#include "plan/ParalLine.h"
#include "plan/PerpenLine.h"
#include "plan/StretchLine.h"

#include "PlanScene.h"
#include "plan/LinePanel.h"
#include "plan/Sline.h"
#include "plan/Spline.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Compares both coordinates to within 1e-9 and does not stop the test on a mismatch, so one run
// reports every wrong end; the label tells table rows apart.
void ExpectAt(PointD actual, PointD expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// The line panel while it is open: the enabled state of each control the
// tools set, and the offsets shown.
class RecordingPanel : public LinePanel
{
public:
    RecordingPanel() { LinePanel::Register(this); }
    ~RecordingPanel() override { LinePanel::Register(nullptr); }
    // The map keeps the latest state of each control and has no entry for one that was not set.
    // Comparing the whole map therefore also proves which controls a tool left alone.
    void EnableControl(LinePanelControl control, bool on) override { enabled[control] = on; }
    // Appends one entry per call, so a test can check how often the offset was shown as well as
    // its value.
    void ShowOffset(double offset) override { offsets.push_back(offset); }
    void ShowRadius(double) override {}

    std::map<LinePanelControl, bool> enabled;
    std::vector<double> offsets;
};

using C = LinePanelControl;
using Enabled = std::map<LinePanelControl, bool>;

// The plan of the tool tests: its lines are put straight into the figures, away
// from the measuring triangle's vertices (A (0, 0), B (3, 0), C (3, 4)).
struct LineToolsTest : ::testing::Test
{
    // Declared before the panel, so it is destroyed after it: by the time the scene goes, the
    // panel has already unregistered itself.
    PlanScene scene;
    RecordingPanel panel;

    // Adds a line without committing an undo step; a test that undoes back to this line must call
    // CommitUndo itself. The pointer is kept for later checks and must not be used after the
    // figure list is cleared.
    Sline* AddLine(PointD begin, PointD end)
    {
        auto* line = new Sline;
        line->SetPoints(DimPoint(begin), DimPoint(end));
        scene.plan.FigureList().Add(line);
        line->onPlan = true;
        return line;
    }
    // The index is the order of adding, so a figure made by a tool comes after the source lines.
    Sline* Line(std::size_t index) { return scene.Figure<Sline>(index); }
    // The tool is left once the test's clicks are done.
    void Clicks(int kind, std::vector<PointD> clicks)
    {
        scene.Start(kind);
        for (PointD c : clicks)
            scene.Click(c.x, c.y);
        scene.LeaveTool();
    }
};
} // namespace

TEST_F(LineToolsTest, ToolClicksMakeParallelPerpendicularAndStretchedLines)
{
    // Every row starts from the level line (0, 10)-(10, 10), midpoint (5, 10) and length 10. A
    // perpendicular keeps that length: a second click at x = 8 gives (8, 15)-(8, 5), centred on
    // the line. With the end as pivot, a click at x = 12 gives (12, 20)-(12, 10), so the new
    // line's end lies at the old line's level. A stretch takes only the part of the click along
    // the line: (14, 12) moves the end to (14, 10).
    struct Row
    {
        const char* name;
        int kind;
        // Slides the copy along the line instead of offsetting it sideways. From (5, 10) to (20,
        // 15) the copy moves 15 in x, and the 5 in y is dropped.
        bool slide;
        std::vector<PointD> clicks;
        PointD newBegin, newEnd; // the figure the tool made or changed
    } rows[] = {
        {"parallel through a click", 22, false, {{5, 10}, {3, 12}}, {0, 12}, {10, 12}},
        {"parallel slid", 22, true, {{5, 10}, {20, 15}}, {15, 10}, {25, 10}},
        {"perpendicular about the midpoint", 23, false, {{7, 10}, {5, 13}}, {5, 15}, {5, 5}},
        {"perpendicular moved", 23, false, {{7, 10}, {8, 13}}, {8, 15}, {8, 5}},
        // Picked on the line within its end's marker: the end is the pivot.
        {"perpendicular about an end", 23, false, {{9.9, 10}, {12, 13}}, {12, 20}, {12, 10}},
        {"stretched", 24, false, {{9, 10}, {14, 12}}, {0, 10}, {14, 10}},
        {"stretched at the begin", 24, false, {{2, 10}, {-3, 9}}, {-3, 10}, {10, 10}},
    };
    for (const Row& row : rows)
    {
        scene.plan.FigureList().Clear();
        // Without this reset, steps of earlier rows would stay in the history and the count of 2
        // checked below would fail from the second row on.
        scene.plan.ResetUndo();
        Sline* original = AddLine({0, 10}, {10, 10});
        scene.Start(row.kind);
        if (row.slide)
            static_cast<ParalLine*>(scene.plan.ShapeBeingCreated())->TakeTypedOffset(0.0, nullptr);
        for (PointD c : row.clicks)
            scene.Click(c.x, c.y);
        // The tool was finished and the same tool started again.
        ASSERT_NE(scene.plan.ShapeBeingCreated(), nullptr) << row.name;
        EXPECT_EQ(scene.plan.ShapeBeingCreated()->toolStep, 0) << row.name;
        EXPECT_EQ(scene.plan.History().Count(), 2u) << row.name;
        scene.LeaveTool();
        // A stretch changes the picked line itself, so the result is figure 0 of one; the other
        // two kinds leave the original and add the result as figure 1.
        const bool inPlace = row.kind == 24;
        ASSERT_EQ(scene.plan.FigureList().size(), inPlace ? 1u : 2u) << row.name;
        Sline* made = Line(inPlace ? 0 : 1);
        ExpectAt(made->Begin(), row.newBegin, row.name);
        ExpectAt(made->End(), row.newEnd, row.name);
        EXPECT_TRUE(made->bModify) << row.name;
        if (!inPlace)
        {
            ExpectAt(original->Begin(), {0, 10}, row.name);
            ExpectAt(original->End(), {10, 10}, row.name);
        }
    }
    EXPECT_TRUE(scene.user.Messages().empty());
}

TEST_F(LineToolsTest, TheParallelShowsItsOffsetWhileTheMouseMoves)
{
    AddLine({0, 10}, {10, 10});
    scene.Start(22);
    scene.Click(5, 10);
    scene.MoveTo(3, 12);
    scene.MoveTo(3, 9.25);
    // The offset is signed and measured across the line at y = 10: a cursor at y = 12 gives 2, one
    // at 9.25 gives -0.75. The exact list also shows that the start and the pick reported no
    // offset.
    EXPECT_EQ(panel.offsets, (std::vector<double>{2.0, -0.75}));
    scene.LeaveTool();
}

TEST_F(LineToolsTest, ATypedOffsetWithNoLinePickedOffsetsTheLastLineAtOnce)
{
    Sline* last = AddLine({1, 6}, {5, 6});
    // Makes the state with one line the step that the Undo below returns to.
    scene.plan.CommitUndo();
    scene.Start(22);
    auto* tool = static_cast<ParalLine*>(scene.plan.ShapeBeingCreated());
    // The second argument is the figure to offset when nothing has been picked; the tool is
    // complete without a click. A positive offset raises this line from y = 6 to 7.5.
    tool->TakeTypedOffset(1.5, scene.plan.LastFigure());
    ASSERT_TRUE(tool->IsComplete());
    // The panel's offset OK then finishes the tool as a click would.
    scene.Restart();
    ASSERT_EQ(scene.plan.FigureList().size(), 2u);
    ExpectAt(Line(1)->Begin(), {1, 7.5});
    ExpectAt(Line(1)->End(), {5, 7.5});
    ExpectAt(last->Begin(), {1, 6});
    EXPECT_EQ(panel.enabled[C::PerpendicularRadio], true);
    EXPECT_EQ(panel.enabled[C::StretchRadio], true);
    scene.LeaveTool();
    scene.plan.Undo();
    EXPECT_EQ(scene.plan.FigureList().size(), 1u);

    // With no line as the last figure the typed offset does nothing.
    scene.plan.FigureList().Clear();
    // The same offset with a null figure leaves the tool at its first step, still waiting for a
    // pick.
    scene.Start(22);
    tool = static_cast<ParalLine*>(scene.plan.ShapeBeingCreated());
    tool->TakeTypedOffset(1.5, nullptr);
    EXPECT_FALSE(tool->IsComplete());
    EXPECT_EQ(tool->toolStep, 0);
}

TEST_F(LineToolsTest, AStepZeroClickBesideEveryLineIsRefusedWithItsMessage)
{
    AddLine({0, 10}, {10, 10});
    Sline* band = AddLine({0, 12}, {10, 12});
    band->SetBandWidth(0.5); // the tools never pick a band
    struct Row
    {
        int kind;
        const char* message;
    } rows[] = {{22, "Укажите прямую или сплайн"}, {23, "Укажите прямую"}, {24, "Укажите прямую"}};
    for (const Row& row : rows)
    {
        scene.user.ClearRecords();
        scene.Start(row.kind);
        // Halfway between the two lines, 1 away from each, so neither is picked. The next click
        // lies exactly on the band and must give the same message.
        scene.Click(5, 11);
        scene.Click(5, 12);
        EXPECT_EQ(scene.user.Texts(), (std::vector<std::string>{row.message, row.message})) << row.kind;
        EXPECT_EQ(scene.plan.ShapeBeingCreated()->toolStep, 0) << row.kind;
        scene.LeaveTool();
    }
    EXPECT_EQ(scene.plan.FigureList().size(), 2u);
    ExpectAt(band->Begin(), {0, 12});
}

TEST_F(LineToolsTest, EachStepSetsThePanelsControls)
{
    struct Row
    {
        const char* name;
        int kind;
        PointD pick;
        // Both maps are compared whole. States add up from the start of the tool, so the second
        // map also holds controls set at the pick and not since. The parallel rows have no
        // ParallelRadio entry because that tool never sets it.
        Enabled afterPick, afterSecond;
    } rows[] = {
        {"parallel",
         22,
         {5, 10},
         {{C::OffsetField, true}, {C::OffsetOk, true}, {C::PerpendicularRadio, false}, {C::StretchRadio, false}},
         {{C::OffsetField, true}, {C::OffsetOk, false}, {C::PerpendicularRadio, true}, {C::StretchRadio, true}}},
        {"perpendicular",
         23,
         {7, 10},
         {{C::OffsetField, false},
          {C::OffsetOk, false},
          {C::ParallelRadio, false},
          {C::PerpendicularRadio, true},
          {C::StretchRadio, false}},
         {{C::OffsetField, false},
          {C::OffsetOk, false},
          {C::ParallelRadio, true},
          {C::PerpendicularRadio, true},
          {C::StretchRadio, true}}},
        {"stretch",
         24,
         {9, 10},
         {{C::OffsetField, false},
          {C::OffsetOk, false},
          {C::ParallelRadio, false},
          {C::PerpendicularRadio, false},
          {C::StretchRadio, true}},
         {{C::OffsetField, false},
          {C::OffsetOk, false},
          {C::ParallelRadio, true},
          {C::PerpendicularRadio, true},
          {C::StretchRadio, true}}},
    };
    for (const Row& row : rows)
    {
        scene.plan.FigureList().Clear();
        AddLine({0, 10}, {10, 10});
        // Cleared before the tool starts, so that states from the previous row cannot satisfy or
        // spoil the comparison.
        panel.enabled.clear();
        scene.Start(row.kind);
        scene.Click(row.pick.x, row.pick.y);
        EXPECT_EQ(panel.enabled, row.afterPick) << row.name;
        scene.Click(6, 13);
        EXPECT_EQ(panel.enabled, row.afterSecond) << row.name;
        scene.LeaveTool();
    }
    // A closed panel: the tools go on without it.
    LinePanel::Register(nullptr);
    scene.plan.FigureList().Clear();
    AddLine({0, 10}, {10, 10});
    Clicks(22, {{5, 10}, {3, 12}});
    EXPECT_EQ(scene.plan.FigureList().size(), 2u);
    // Puts the fixture's panel back, so the registration again matches the object that clears it
    // on destruction.
    LinePanel::Register(&panel);
}

TEST_F(LineToolsTest, AStretchLeftBeforeItsSecondClickGivesTheLineItsEndsBack)
{
    MapNode* node = scene.Stereo(5, 10, 10);
    scene.Start(1);
    scene.Click(0, 10);
    scene.Click(10, 10); // tied at its end to node 5
    scene.LeaveTool();
    Sline* line = Line(0);
    ASSERT_EQ(line->linkedEndNode, node);
    // Baseline for the history: a cancelled stretch must leave this count unchanged, a completed
    // one must add exactly one step.
    const std::size_t steps = scene.plan.History().Count();

    scene.Start(24);
    scene.Click(9, 10);
    // The flag is set at the pick, before anything has moved. While it is set the end does not
    // follow its node, so cancelling has to clear it as well as restore the coordinates.
    EXPECT_TRUE(line->bModify);
    scene.MoveTo(14, 12);
    ExpectAt(line->End(), {14, 10}); // the plan shows the line stretched
    scene.LeaveTool();               // Esc
    ExpectAt(line->End(), {10, 10});
    ExpectAt(line->endMarker.position, {10, 10});
    EXPECT_FALSE(line->bModify);
    EXPECT_EQ(line->GetPointVector()[1].nodeNumber, 5);
    EXPECT_EQ(scene.plan.History().Count(), steps);
    // It follows its node again.
    node->position = PointD(10, 11);
    scene.plan.UpdateDependents(node);
    // Following the node to y = 11 proves that the tie works again, not merely that the old
    // coordinates came back.
    ExpectAt(line->End(), {10, 11});

    // A completed stretch stays as it is, ties kept but no longer followed.
    node->position = PointD(10, 10);
    // Brings the line back to (0, 10)-(10, 10), so the second half starts from the same shape as
    // the first.
    scene.plan.UpdateDependents(node);
    Clicks(24, {{9, 10}, {14, 12}});
    ExpectAt(line->End(), {14, 10});
    EXPECT_TRUE(line->bModify);
    EXPECT_EQ(line->linkedEndNode, node);
    EXPECT_EQ(scene.plan.History().Count(), steps + 1);
    node->position = PointD(10, 11);
    scene.plan.UpdateDependents(node);
    // The link to the node is still there, but the set flag keeps the update from moving the end
    // off (14, 10).
    ExpectAt(line->End(), {14, 10});
}

TEST_F(LineToolsTest, AParallelOrPerpendicularLeftAfterItsPickAddsNothing)
{
    AddLine({0, 10}, {10, 10});
    for (int kind : {22, 23})
    {
        scene.Start(kind);
        scene.Click(5, 10);
        scene.MoveTo(3, 12);
        scene.LeaveTool();
        // The count stays at 1 for both kinds, so the second pass works on the same line with
        // nothing left over from the first.
        EXPECT_EQ(scene.plan.FigureList().size(), 1u) << kind;
    }
}

TEST_F(LineToolsTest, APickedSplinesCopyMovesByTheVectorFromTheFirstClickToTheSecond)
{
    auto* spline = new Spline;
    for (PointD p : {PointD(0, 12), PointD(4, 14), PointD(8, 12)})
        spline->points.push_back(DimPoint(p));
    scene.plan.FigureList().Add(spline);
    scene.Start(22);
    scene.Click(4, 14); // on the curve
    // Unlike a picked line, a picked spline switches the offset field and its OK off: its copy is
    // placed by the clicks alone.
    EXPECT_EQ(
        panel.enabled,
        (Enabled{
            {C::OffsetField, false}, {C::OffsetOk, false}, {C::PerpendicularRadio, false}, {C::StretchRadio, false}}));
    scene.Click(6, 17);
    scene.LeaveTool();
    ASSERT_EQ(scene.plan.FigureList().size(), 2u);
    auto* copy = scene.Figure<Spline>(1);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->points.size(), 3u);
    // The clicks (4, 14) and (6, 17) give the vector (2, 3), which moves (0, 12) to (2, 15) and
    // (8, 12) to (10, 15). Both components count here, whereas a line's parallel uses just the
    // distance across it.
    ExpectAt(PointD(copy->points[0].x, copy->points[0].y), {2, 15});
    ExpectAt(PointD(copy->points[2].x, copy->points[2].y), {10, 15});
    ExpectAt(PointD(spline->points[1].x, spline->points[1].y), {4, 14});
    EXPECT_EQ(panel.enabled[C::PerpendicularRadio], true);
    EXPECT_EQ(panel.enabled[C::OffsetOk], false);
}
