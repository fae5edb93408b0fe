/*
 * Checks the angle dimension tool click by click: two picks choose the lines and the side of their
 * crossing to measure, and a third sets the radius. The first test follows complete runs to the
 * finished arc, its label and its undo step. The second walks one running tool through refused and
 * accepted picks, where the tool's step shows whether a click counted.
 */
#include "plan/DimAngle.h"

#include "CornerScene.h"
#include "plan/Arc1.h"
#include "plan/LineCorner.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
void ExpectAt(PointD actual, PointD expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

using DimAngleTest = CornerScene;
} // namespace

TEST_F(DimAngleTest, ThreeClicksLeaveALabelledArcOverTheAngleBetweenThePicks)
{
    // Angles run clockwise from the x axis with y pointing up. In the first row the picks (2, 2)
    // and (2, -2) lie at 315 and 45 degrees, so the arc starts at 315 and sweeps 90 across the
    // axis. In the second row the first pick lies at 135 and the second at 45, so the start is the
    // second pick: the order of picks does not decide it. The label sits at the middle of the arc,
    // not at the third click: in the 45 degree row the click is (4, 0), but the label is 22.5
    // degrees above the axis.
    struct Row
    {
        const char* name;
        PointD a1, a2, b1, b2;
        std::vector<PointD> clicks;
        PointD corner;
        double sweep, start, radius;
        PointD label;
        const char* text;
    } rows[] = {
        {"the right angle",
         {-4, -4},
         {4, 4},
         {-4, 4},
         {4, -4},
         {{2, 2}, {2, -2}, {3, 0}},
         {0, 0},
         90,
         315,
         3,
         {3, 0},
         "90.0гр"},
        {"the lower angle",
         {-4, -4},
         {4, 4},
         {-4, 4},
         {4, -4},
         {{-2, -2}, {2, -2}, {0, -3}},
         {0, 0},
         90,
         45,
         3,
         {0, -3},
         "90.0гр"},
        {"a level and an upright line",
         {0, 1},
         {10, 1},
         {2, -5},
         {2, 5},
         {{5, 1}, {2, 4}, {4, 3}},
         {2, 1},
         90,
         270,
         std::sqrt(8.0),
         {4, 3},
         "90.0гр"},
        {"half a right angle",
         {-5, 0},
         {5, 0},
         {-5, -5},
         {5, 5},
         {{3, 0}, {2, 2}, {4, 0}},
         {0, 0},
         45,
         315,
         4,
         {4 * std::cos(kPi / 8), 4 * std::sin(kPi / 8)},
         "45.0гр"},
        {"the third click at the corner",
         {-4, -4},
         {4, 4},
         {-4, 4},
         {4, -4},
         {{2, 2}, {2, -2}, {0, 0}},
         {0, 0},
         90,
         315,
         0,
         {0, 0},
         "90.0гр"},
    };
    for (const Row& row : rows)
    {
        scene.plan.FigureList().Clear();
        // The history starts afresh for each row, so the count checked below does not grow from
        // row to row.
        scene.plan.ResetUndo();
        AddLine(row.a1, row.a2);
        AddLine(row.b1, row.b2);
        scene.Start(14);
        for (PointD c : row.clicks)
            scene.Click(c.x, c.y);
        // Finished as the plan view finishes it, and started again.
        ASSERT_NE(Tool(), nullptr) << row.name;
        EXPECT_EQ(Tool()->toolStep, 0) << row.name;
        EXPECT_EQ(scene.plan.History().Count(), 2u) << row.name;
        scene.LeaveTool();
        ASSERT_EQ(scene.plan.FigureList().size(), 3u) << row.name;
        // The two lines hold places 0 and 1, so the finished arc is the third figure.
        const auto* arc = scene.Figure<Arc1>(2);
        ASSERT_NE(arc, nullptr) << row.name;
        EXPECT_TRUE(arc->bStrel) << row.name;
        ExpectAt(arc->Centre(), row.corner, 1e-9, row.name);
        EXPECT_NEAR(arc->SweepAngle(), row.sweep, 1e-4) << row.name;
        EXPECT_NEAR(arc->StartAngle(), row.start, 1e-4) << row.name;
        // The radius is the distance from the corner to the third click: from (2, 1) to (4, 3) it
        // is the root of 8. A click on the corner itself gives radius 0, and the arc is still
        // added.
        EXPECT_NEAR(arc->Radius(), row.radius, 1e-9) << row.name;
        EXPECT_EQ(arc->LabelText(), row.text) << row.name;
        ExpectAt(arc->LabelPosition(), row.label, 1e-5, row.name);
        // The photographs' dimension colour, and a width of 1 that only the file shows.
        int red = 0, green = 0, blue = 0;
        arc->GetColor(red, green, blue);
        EXPECT_EQ(red, 252) << row.name;
        EXPECT_EQ(green, 75) << row.name;
        EXPECT_EQ(blue, 217) << row.name;
        EXPECT_EQ(arc->PenWidth(), 1.0) << row.name;
        EXPECT_EQ(arc->layer, 90) << row.name;
    }
    EXPECT_TRUE(scene.user.Messages().empty());
}

TEST_F(DimAngleTest, PicksOfNoLineTheSameLineOrAParallelOneAreRefused)
{
    AddLine({-4, -4}, {4, 4});
    AddLine({-4, -2}, {4, 6}); // parallel to the first, 2 above
    AddLine({-4, 4}, {4, -4});
    scene.Start(14);
    // The steps build on each other and must stay in this order. A refused pick leaves the step as
    // it was, so the first line stays chosen while the second is sought: (-1, -1) hits that same
    // line again, (0, 2) hits the parallel one, and (2, -2) is finally accepted.
    struct Step
    {
        PointD click;
        const char* message; // none: accepted
        int step;            // the tool's step after the click
    } steps[] = {
        {{6, 0}, "Укажите прямую", 0},
        {{2, 2}, nullptr, 1},
        {{6, 0}, "Укажите прямую", 1},
        {{-1, -1}, "Укажите вторую прямую", 1},
        {{0, 2}, "Линии параллельны. Укажите другую прямую", 1},
        {{2, -2}, nullptr, 2},
    };
    for (const Step& s : steps)
    {
        scene.user.ClearRecords();
        scene.Click(s.click.x, s.click.y);
        const std::string where = std::to_string(s.click.x) + ", " + std::to_string(s.click.y);
        if (s.message)
        {
            ASSERT_EQ(scene.user.Messages().size(), 1u) << where;
            EXPECT_EQ(scene.user.Messages()[0].text, s.message) << where;
        }
        else
        {
            EXPECT_TRUE(scene.user.Messages().empty()) << where;
        }
        EXPECT_EQ(Tool()->toolStep, s.step) << where;
    }
    // The right angle, from the first line.
    auto* tool = static_cast<DimAngle*>(Tool());
    EXPECT_NEAR(tool->SweepAngle(), 90.0, 1e-9);
    EXPECT_NEAR(tool->StartAngle(), 315.0, 1e-9);
    scene.LeaveTool();
    EXPECT_EQ(scene.plan.FigureList().size(), 3u) << "left before its third click, the tool adds nothing";
}
