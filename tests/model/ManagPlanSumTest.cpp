#include "model/ManagPlanSum.h"

#include "common/RecordingShell.h"
#include "geometry/GeometryHelpers.h"
#include "model/DimLine.h"
#include "model/MapNode.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/ScriptedUserService.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace
{

// Two measuring objects' plans, each with a stereo node; the summary plan paints
// into a small picture with the cursor where the test puts it.
class ManagPlanSumTest : public ::testing::Test
{
protected:
    ManagPlanSumTest()
    {
        plan2.AddStereoNode({2.0, 0.0, 0.0}, 1, 1, 2, nullptr, nullptr);
        plan3.AddStereoNode({0.0, 5.0, 0.0}, 1, 3, 4, nullptr, nullptr);
    }
    ~ManagPlanSumTest() override
    {
        summary.Clear();
        plan2.Clear();
        plan3.Clear();
    }

    void PaintAt(PointD cursorWorld)
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        Graphics g(&image);
        view.mouseWorld = cursorWorld;
        summary.PaintPlan(g, view);
    }

    static MapNode* FirstNode(ManagPlan& plan)
    {
        for (Shape* s : plan.NodeList())
            if (auto* node = dynamic_cast<MapNode*>(s))
                return node;
        return nullptr;
    }

    MapNode* CopiedNode(std::size_t k) { return FirstNode(*summary.SubPlans()[k].copy); }

    RecordingShell shell;
    ScriptedUserService user;
    ViewPort view;
    ManagPlan plan2{2};
    ManagPlan plan3{3};
    ManagPlanSum summary;
};

void ExpectNear(PointD p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}
}

TEST_F(ManagPlanSumTest, CopyFollowsTheCursorThenTurnsAboutThePivot)
{
    shell.toolMode = 41;
    summary.AddPlan(&plan2, {7.0, 7.0});
    ASSERT_EQ(summary.SubPlans().size(), 1u);
    EXPECT_EQ(summary.PlacementMode(), 1);
    EXPECT_EQ(plan2.initPoint, PointD(7.0, 7.0));
    // Without a PointMulti2 figure the copy lies where the plan lies.
    ExpectNear(CopiedNode(0)->position, 2.0, 0.0);

    // Each paint moves it by the cursor's movement since the previous one.
    PaintAt({5.0, 5.0});
    ExpectNear(CopiedNode(0)->position, 2.0, 0.0);
    PaintAt({7.0, 4.0});
    ExpectNear(CopiedNode(0)->position, 4.0, -1.0);
    PaintAt({5.0, 5.0});
    ExpectNear(CopiedNode(0)->position, 2.0, 0.0);

    // The pivot's click is one more drag step (zero here), then the copy turns.
    summary.SetPivot({5.0, 5.0});
    EXPECT_EQ(summary.PlacementMode(), 2);
    EXPECT_EQ(summary.SubPlans()[0].copy->rotPoint, PointD(5.0, 5.0));
    PaintAt({6.0, 5.0}); // direction 0: no turn yet
    ExpectNear(CopiedNode(0)->position, 2.0, 0.0);
    PaintAt({5.0, 6.0}); // a quarter turn counter-clockwise about the pivot in all
    ExpectNear(CopiedNode(0)->position, 10.0, 2.0);

    summary.EndRotate({5.0, 6.0});
    const ManagPlan& copy = *summary.SubPlans()[0].copy;
    EXPECT_NEAR(copy.rotAngle, DirectionAngle({5.0, 5.0}, {5.0, 6.0}), 1e-12);
    EXPECT_NEAR(copy.rotAngle, kPi / 2, 1e-9);
    EXPECT_EQ(copy.endPoint, PointD(5.0, 6.0));
    EXPECT_TRUE(copy.placed);
    EXPECT_EQ(summary.PlacementMode(), 0);
    EXPECT_EQ(shell.toolMode, 0);
    ExpectNear(CopiedNode(0)->position, 10.0, 2.0);
    // Painting while idle moves nothing; the source plan never moved.
    PaintAt({0.0, 0.0});
    ExpectNear(CopiedNode(0)->position, 10.0, 2.0);
    ExpectNear(FirstNode(plan2)->position, 2.0, 0.0);
}

TEST_F(ManagPlanSumTest, EndRotateAtThePivotTurnsTheCopyBack)
{
    summary.AddPlan(&plan2, {0.0, 0.0});
    PaintAt({1.0, 0.0});
    summary.SetPivot({1.0, 0.0});
    PaintAt({1.0, 1.0});
    ExpectNear(CopiedNode(0)->position, 1.0, 1.0);
    summary.EndRotate({1.0, 0.0});
    EXPECT_EQ(summary.SubPlans()[0].copy->rotAngle, 0.0);
    ExpectNear(CopiedNode(0)->position, 2.0, 0.0);
}

TEST_F(ManagPlanSumTest, APlanIsAddedOnceAndALaterOneIsPlacedNext)
{
    summary.AddPlan(&plan2, {0.0, 0.0});
    summary.AddPlan(&plan2, {1.0, 1.0});
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"элемент есть"});
    EXPECT_EQ(summary.SubPlans().size(), 1u);
    EXPECT_EQ(plan2.initPoint, PointD(0.0, 0.0));

    PaintAt({0.0, 0.0});
    summary.AddPlan(&plan3, {0.0, 0.0});
    PaintAt({0.0, 0.0});
    PaintAt({1.0, 0.0});
    ExpectNear(CopiedNode(0)->position, 2.0, 0.0); // the earlier copy stays
    ExpectNear(CopiedNode(1)->position, 1.0, 5.0);
}

TEST_F(ManagPlanSumTest, MergedListsBorrowTheCopiesShapes)
{
    auto* own = new DimLine;
    summary.FigureList().PushBack(own);
    ShapeList* nodes = summary.MergeNodeLists();
    EXPECT_TRUE(nodes->empty());
    ShapeList* figures = summary.MergeFigureLists();
    ASSERT_EQ(figures->size(), 1u);
    EXPECT_EQ(figures->front(), own);

    plan2.FigureList().PushBack(new DimLine);
    summary.AddPlan(&plan2, {0.0, 0.0});
    summary.AddPlan(&plan3, {0.0, 0.0});
    nodes = summary.MergeNodeLists();
    ASSERT_EQ(nodes->size(), 2u);
    EXPECT_EQ(nodes->front(), CopiedNode(0));
    EXPECT_EQ(nodes->back(), CopiedNode(1));
    figures = summary.MergeFigureLists();
    ASSERT_EQ(figures->size(), 2u);
    EXPECT_EQ(figures->front(), summary.SubPlans()[0].copy->FigureList().front());
    EXPECT_EQ(figures->back(), own);
    // Asking again rebuilds, never doubles.
    EXPECT_EQ(summary.MergeNodeLists()->size(), 2u);
}

TEST_F(ManagPlanSumTest, WithoutCopiesThePlacementStepsDoNothing)
{
    summary.AddPlan(&plan2, {0.0, 0.0});
    PaintAt({0.0, 0.0});
    summary.ClearPlans();
    EXPECT_TRUE(summary.SubPlans().empty());
    EXPECT_EQ(summary.PlacementMode(), 1); // the mode is not the plans'
    ExpectNear(FirstNode(plan2)->position, 2.0, 0.0);
    EXPECT_EQ(plan2.NodeList().size(), 1u);

    // A placement mode left over from before the plans were cleared.
    PaintAt({3.0, 3.0});
    summary.SetPivot({1.0, 1.0});
    EXPECT_EQ(summary.PlacementMode(), 1);
    PaintAt({3.0, 3.0});
    summary.EndRotate({2.0, 2.0});
    EXPECT_TRUE(summary.SubPlans().empty());
    EXPECT_TRUE(summary.MergeNodeLists()->empty());
}
