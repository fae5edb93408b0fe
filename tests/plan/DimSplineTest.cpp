/*
 * Measures splines through the two-click tool and checks the label, its box and underline,
 * dragging, and what a saved plan reads back. The first click must hit a spline, whose length and
 * number are then copied into the dimension; the second click sets the label point. After that the
 * dimension no longer depends on the spline. Measure runs the whole sequence, and the drag tests
 * then switch the plan to its edit mode and click inside the painted label.
 */
#include "plan/DimSpline.h"

#include "PlanKindsFixture.h"
#include "model/EditShapePlan.h"
#include "model/NewShape.h"
#include "plan/Spline.h"
#include "platform/Font.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kDimSplineKind = 28;

struct DimSplineTest : PlanKindsFixture
{
    DimSplineTest()
    {
        project->lineThickness = 0.25; // splines 5 pixels wide: easy to pick
        project->dimFontPlan = 0.05;   // labels 0.8 m high
    }
    // The number is what a dimension stores to name its spline, so each spline in a test gets its
    // own. The plan's list keeps the spline; the returned pointer serves to change it later.
    Spline* AddSpline(std::vector<PointD> at, int number)
    {
        auto* spline = new Spline;
        for (PointD p : at)
            spline->points.push_back(DimPoint::FromPointD(p));
        spline->number = number;
        spline->onPlan = true;
        plan.FigureList().Add(spline);
        return spline;
    }
    // The cast is unchecked, so the kind number must select a DimSpline. onPlan has to be set
    // before the clicks.
    DimSpline* StartTool()
    {
        plan.StartNewShape(kDimSplineKind);
        plan.ShapeBeingCreated()->onPlan = true;
        return static_cast<DimSpline*>(plan.ShapeBeingCreated());
    }
    // The tool's two clicks; the view then ends the tool and records a step.
    DimSpline* Measure(PointD onSpline, PointD label)
    {
        // The first click takes the length from the spline it hits, so that spline must already be
        // in the list.
        DimSpline* dim = StartTool();
        ClickAt(onSpline.x, onSpline.y);
        ClickAt(label.x, label.y);
        EXPECT_TRUE(dim->IsComplete());
        plan.EndTool();
        plan.CommitUndo();
        return dim;
    }
};
} // namespace

TEST_F(DimSplineTest, TheFirstClickNeedsASplineUnderTheCursor)
{
    ScriptedUserService user;
    AddSpline({{-5, 0}, {5, 0}}, 1);
    AddSpline({{-5, 4}, {0, 6}, {5, 4}}, 2);
    DimSpline* dim = StartTool();
    // Each point is about a metre off: above the straight spline, below the top of the arch, and
    // beyond the arch's left end. None may count as a hit.
    for (PointD beside : {PointD(0, 1), PointD(0, 5), PointD(-6, 4)})
        ClickAt(beside.x, beside.y);
    ASSERT_EQ(user.Messages().size(), 3u);
    for (const auto& message : user.Messages())
        EXPECT_EQ(message.text, "Укажите сплайн");
    // A refused click leaves the tool at its first step with nothing stored, so the user can
    // simply click again.
    EXPECT_EQ(dim->toolStep, 0);
    EXPECT_TRUE(dim->points.empty());
}

TEST_F(DimSplineTest, LengthsAreMeasuredOnceWithOneDecimalAndReadBackWithTwoAndTheUnit)
{
    Spline* straight = AddSpline({{-5, 0}, {5, 0}}, 1);
    AddSpline({{-5, 4}, {0, 6}, {5, 4}}, 2);
    DimSpline* dim = Measure({1, 0}, {2, -3});
    // The two-point spline runs from x = -5 to x = 5 and its length is the plain distance, 10.
    EXPECT_EQ(dim->GetLabel(), "L=10.0");
    EXPECT_EQ(dim->splNum, 1);
    EXPECT_EQ(dim->points[0], DimPoint::FromPointD(PointD(1, 0)));
    EXPECT_EQ(dim->points[1], DimPoint::FromPointD(PointD(2, -3)));

    DimSpline* arch = Measure({-5, 4}, {-6, 8});
    // The arch has two chords of hypot(5, 2), about 5.385 each. With more than two points their
    // sum, 10.770, is raised by 5 percent for the curve, giving about 11.309.
    EXPECT_NEAR(arch->GetLength(), 2 * std::hypot(5.0, 2.0) * 1.05, 1e-12);
    EXPECT_EQ(arch->splNum, 2);

    // Changing the spline later leaves the length.
    straight->points[1].x = 50;
    EXPECT_EQ(dim->GetLabel(), "L=10.0");

    ManagPlan reloaded(1);
    reloaded.LoadXml(PlanText());
    std::vector<DimSpline*> read;
    for (Shape* s : reloaded.FigureList())
        if (auto* d = dynamic_cast<DimSpline*>(s))
            read.push_back(d);
    ASSERT_EQ(read.size(), 2u);
    // The length comes from the file, but the label is built anew, so it shows two decimals and
    // the unit where the fresh one had one decimal and none.
    EXPECT_EQ(read[0]->GetLabel(), "L=10.00м");
    EXPECT_EQ(read[0]->splNum, 1);
    EXPECT_EQ(read[0]->points[1], DimPoint::FromPointD(PointD(2, -3)));
    reloaded.Clear();
}

TEST_F(DimSplineTest, TheLabelStandsOnItsPointAndCanBeDraggedOrPutBack)
{
    AddSpline({{-5, 0}, {5, 0}}, 1);
    DimSpline* dim = Measure({1, 0}, {2, -3});
    Paint();
    // The font size is 0.05 * 16 = 0.8. The expected box is measured with the same font, so the
    // test holds whatever width the platform's font gives.
    const Font font("Arial", float(project->dimFontPlan * 16.0));
    const RectF measured = font.MeasureString("L=10.0");
    // Its lower-left corner at the label point (drawing coordinates (x, -y)).
    EXPECT_FLOAT_EQ(dim->TextBox().x, 2.0f);
    EXPECT_FLOAT_EQ(dim->TextBox().y, 3.0f);
    EXPECT_FLOAT_EQ(dim->TextBox().width, measured.width);
    // The underline starts at the label point and covers 95 percent of the text width.
    EXPECT_NEAR(dim->UnderlineEnd().x, 2.0 + 0.95 * measured.width, 1e-5);
    EXPECT_NEAR(dim->UnderlineEnd().y, 3.0, 1e-6);
    EXPECT_TRUE(InkNear({1.0, 0.0}, 2)) << "the leader reaches the spline";

    plan.SetCurrentMode(plan.EditShapePlanMode());
    shell.toolMode = 15;
    // The middle of the text in plan coordinates: the text stands on y = -3, so half its height is
    // added.
    const PointD inText(2.0 + measured.width / 2, -3.0 + measured.height / 2);
    ClickAt(inText.x, inText.y);
    ASSERT_EQ(dim->editState, 1);
    EXPECT_FALSE(shell.editAllowed);
    MoveTo(4, 4); // drawn at the cursor while dragged
    EXPECT_NEAR(dim->UnderlineEnd().x, 4.0 + 0.95 * measured.width, 1e-5);
    dim->CancelEdit(); // Esc mid-drag
    EXPECT_EQ(dim->editState, 0);
    EXPECT_EQ(dim->points[1], DimPoint::FromPointD(PointD(2, -3)));

    shell.editAllowed = true;
    MoveTo(inText.x, inText.y); // the label is drawn back in its place first
    ClickAt(inText.x, inText.y);
    ASSERT_EQ(dim->editState, 1);
    // The drop happens where the cursor is now; the cancelled drag before it left no commit, so
    // the count below is 1.
    MouseAt(4, 4);
    plan.CurrentMode()->OnClick(vp);
    EXPECT_EQ(dim->editState, 0);
    EXPECT_EQ(dim->points[1], DimPoint::FromPointD(PointD(4, 4)));
    EXPECT_EQ(shell.Count("CommitPlanEdit"), 1);
    EXPECT_TRUE(shell.editAllowed);
    EXPECT_FALSE(dim->IsDragging());
}

TEST_F(DimSplineTest, WithDimensionLinesHiddenItIsDrawnButNeitherHoveredNorDragged)
{
    AddSpline({{-5, 0}, {5, 0}}, 1);
    DimSpline* dim = Measure({1, 0}, {2, -3});
    project->bShowDimLine = false;
    plan.SetCurrentMode(plan.EditShapePlanMode());
    shell.toolMode = 15;
    // A little right of and above the label point, inside the text, so only the hidden setting can
    // keep it from being hovered.
    MoveTo(2.3, -2.8);
    EXPECT_TRUE(InkNear({2.0, -3.0}, 2));
    EXPECT_FALSE(dim->hovered);
    plan.CurrentMode()->OnClick(vp);
    EXPECT_EQ(dim->editState, 0);
}

TEST(DimPointTest, APlanePointIsFreeAtHeightZero)
{
    const DimPoint p = DimPoint::FromPointD(PointD(1.5, -2));
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2.0);
    EXPECT_EQ(p.z, 0.0);
    // All four node keys are unset, so the point is tied to neither a node nor a photograph.
    for (std::int32_t key : {p.nodeNumber, p.page1, p.page2, p.page3})
        EXPECT_EQ(key, DimPoint::kNone);
}
