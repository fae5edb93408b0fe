#include "SyntheticPairEngine.h"
#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "photogrammetry/FocusRefinement.h"
#include "photogrammetry/NodeErrorReport.h"
#include "photogrammetry/VerticalSearch.h"
#include "platform/ScriptedUserService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Scene points off the triangle's plane, so that a wrong pose shows in the gaps.
const Point3D kScenePoints[] = {
    {1.0, 1.0, 0.5}, {2.0, 0.5, 1.0}, {0.5, 2.0, 0.3}, {2.5, 1.5, 0.8}, {1.5, 2.5, 0.2},
};

double Distance(const Point3D& a, const Point3D& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Two stations looking down steeply at the triangle: for an upright measuring
// object the resection keeps several candidate poses on each.
struct SteepPair
{
    SyntheticScene scene{SyntheticCamera{}, 3.0, 4.0, 5.0};
    SyntheticShot left = SyntheticShot::Around(scene.Centroid(), 8.0, 70.0, 200.0);
    SyntheticShot right = SyntheticShot::Around(scene.Centroid(), 8.0, 75.0, 260.0);
};

// The displayed pair after a refit is another one: its residuals say nothing
// about the two photographs being searched.
class ReorderingEngine : public SyntheticPairEngine
{
public:
    using SyntheticPairEngine::SyntheticPairEngine;
    std::vector<double> Residuals() override { return {}; }
};

// Records when the redraw gate closes and opens and when the layout is applied.
class GateShell : public RecordingShell
{
public:
    void SetRedrawGate(bool open) override
    {
        RecordingShell::SetRedrawGate(open);
        calls.push_back(open ? "gate open" : "gate closed");
    }
    void DefaultLayout() override { calls.push_back("DefaultLayout"); }
};
}

TEST(DisplayedPairSceneTest, ResidualsOfTheRightPhotographsPairedNodes)
{
    ScopedProject project;
    SteepPair s;
    SyntheticPairEngine engine(s.scene, SyntheticShot::Around(s.scene.Centroid(), 8.0, 35.0, 200.0),
                               SyntheticShot::Around(s.scene.Centroid(), 8.0, 40.0, 260.0));
    ASSERT_TRUE(engine.marksSeen);
    // Nodes 2 and 4 marked a few pixels off on the left photograph.
    const PointD offsets[] = {{0, 0}, {0, 6}, {0, 0}, {-4, 0}, {0, 0}};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(engine.AddNode(i + 1, kScenePoints[i], offsets[i]));
    engine.AddLeftOnlyNode(6, {2000, 1500});
    engine.RecomputeWithRefit();
    ASSERT_TRUE(engine.photos[0].fitted && engine.photos[1].fitted);

    const std::vector<double> residuals = engine.Residuals();
    ASSERT_EQ(residuals.size(), 5u); // the node placed on the left only adds no row
    double sum = 0.0;
    for (int i = 0; i < 5; ++i)
    {
        const MapNode* rightNode = SyntheticPairEngine::FindNode(engine.photos[1].manag, i + 1);
        EXPECT_EQ(residuals[static_cast<std::size_t>(i)], rightNode->residual);
        if (offsets[i] == PointD())
            EXPECT_LT(std::fabs(residuals[static_cast<std::size_t>(i)]), 1e-6) << i;
        else
            EXPECT_GT(std::fabs(residuals[static_cast<std::size_t>(i)]), 1e-3) << i;
        sum += std::fabs(residuals[static_cast<std::size_t>(i)]);
    }
    EXPECT_DOUBLE_EQ(SumOfAbsolute(residuals), sum);
    EXPECT_EQ(NodeErrorTotalText(sum), "Суммарная погрешность\n" + FormatNumber(sum, 4));
    EXPECT_EQ(engine.PairCount(), 6); // the left photograph counts its unpaired node too
}

TEST(DisplayedPairSceneTest, VerticalCasePicksTheTruePosePair)
{
    ScopedProject project;
    GateShell shell;
    ScriptedUserService user;
    SteepPair s;
    ReorderingEngine engine(s.scene, s.left, s.right);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(engine.AddNode(i + 1, kScenePoints[i]));

    VerticalObjectCase page(engine);
    ASSERT_TRUE(page.SwitchVertical(true));
    EXPECT_TRUE(project->bVert);

    // Several candidates on each photograph, and the first ones are not the true poses.
    const std::size_t leftCount = engine.photos[0].manag.orientation.candidatePoses.size();
    const std::size_t rightCount = engine.photos[1].manag.orientation.candidatePoses.size();
    ASSERT_GT(leftCount, 1u);
    ASSERT_GT(rightCount, 1u);
    ASSERT_EQ(project->vertVariants.size(), leftCount * rightCount);
    EXPECT_EQ(project->ivtoch, 0u);
    for (std::size_t k = 1; k < project->vertVariants.size(); ++k)
        EXPECT_LE(project->vertVariants[k - 1].nodeErrorSum, project->vertVariants[k].nodeErrorSum);
    EXPECT_LT(project->vertVariants.front().nodeErrorSum, 1e-4);
    EXPECT_GT(project->vertVariants[1].nodeErrorSum, 0.05);
    for (const auto& p : engine.photos)
        EXPECT_LT(Distance(p.pose.camera, p.shot.centre), 1e-3);

    // The repaints were held back for the search only, and the user told.
    const std::vector<std::string> calls = {"DefaultLayout", "gate closed", "gate open"};
    EXPECT_EQ(shell.calls, calls);
    ASSERT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(user.Texts()[0].rfind("Расчет окончен, выбран вариант с наименьшей погрешностью,\n", 0), 0u);
    EXPECT_EQ(page.VariantTexts().size(), project->vertVariants.size());

    // Another variant applied and its position kept; the best one again.
    ASSERT_TRUE(page.ChooseVariant(2));
    EXPECT_EQ(project->ivtoch, 2u);
    EXPECT_EQ(engine.photos[0].manag.orientation.chosenIndex, project->vertVariants[2].leftCandidate);
    EXPECT_FALSE(page.ChooseVariant(static_cast<int>(project->vertVariants.size())));
    EXPECT_EQ(project->ivtoch, 2u);
    ASSERT_TRUE(page.ChooseVariant(0));
    for (const auto& p : engine.photos)
        EXPECT_LT(Distance(p.pose.camera, p.shot.centre), 1e-3);
}

TEST(DisplayedPairSceneTest, VerticalCaseNeedsASharedNode)
{
    ScopedProject project;
    RecordingShell shell;
    ScriptedUserService user;
    SteepPair s;
    SyntheticPairEngine engine(s.scene, s.left, s.right);
    project->bVert = true;
    VerticalObjectCase page(engine);
    EXPECT_FALSE(page.SwitchVertical(true));
    EXPECT_FALSE(project->bVert);
    EXPECT_EQ(engine.refits, 0);
    EXPECT_EQ(
        user.Texts(),
        std::vector<std::string>{"Для расчета вертикального случая установите на снимках не менее 1 узловой точки."});
}

TEST(DisplayedPairSceneTest, FocusScanIsLeastAtTheTrueFocalLength)
{
    ScopedProject project;
    ScriptedUserService user;
    SteepPair s;
    SyntheticPairEngine engine(s.scene, SyntheticShot::Around(s.scene.Centroid(), 8.0, 35.0, 200.0),
                               SyntheticShot::Around(s.scene.Centroid(), 8.0, 40.0, 260.0));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(engine.AddNode(i + 1, kScenePoints[i]));
    engine.RecomputeWithRefit();

    FocusRefinement focus(engine);
    focus.Open();
    EXPECT_EQ(engine.camera.defaultFocal, 0.006);
    ASSERT_EQ(focus.Range().minimum, 5940);
    ASSERT_EQ(focus.Range().maximum, 6060);

    int best = -1;
    double bestSum = 0.0;
    for (int position = focus.Range().minimum; position <= focus.Range().maximum; position += 4)
    {
        focus.ReleaseSlider(position);
        const double sum = SumOfAbsolute(engine.Residuals());
        if (best < 0 || sum < bestSum)
        {
            best = position;
            bestSum = sum;
        }
    }
    EXPECT_EQ(best, 6000);
    EXPECT_LT(bestSum, 1e-6);

    // Away from it the residuals grow and the dialog lists them in millimetres.
    focus.ReleaseSlider(6060);
    EXPECT_EQ(focus.FocusLabel(), "Фокус: 6.060 mm");
    ASSERT_EQ(focus.Rows().size(), 5u);
    EXPECT_EQ(focus.Rows()[0].value, FormatNumber(engine.Residuals()[0] * 1000.0, 3));
    EXPECT_EQ(focus.StatLabel().rfind("Сред.квадр ", 0), 0u);

    // The keyboard moves the focal length without a refit; the default comes back.
    const int refits = engine.refits;
    focus.MoveSlider(6010);
    EXPECT_EQ(engine.camera.focal, 0.00601);
    EXPECT_EQ(engine.refits, refits);
    engine.camera.bfmod = true;
    focus.DefaultFocus();
    EXPECT_EQ(engine.camera.focal, 0.006);
    EXPECT_FALSE(engine.camera.bfmod);
    EXPECT_EQ(focus.Range().position, 6000);
    EXPECT_EQ(engine.refits, refits + 1);

    focus.MoveSlider(6100);
    focus.SaveFocus();
    EXPECT_TRUE(engine.camera.bfmod);
    EXPECT_EQ(engine.camera.fmod, 0.0061);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Фокус для данного файла изменен на 6.1 mm"});
}
