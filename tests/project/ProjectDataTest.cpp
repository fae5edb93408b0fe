/*
 * Checks the project record: its starting values, what a reset restores or keeps, the node size
 * worked out for the plan, the choice of the view that shows coordinates, and the record shared by
 * the whole process. Most tests work on a ProjectData of their own. CoordinateShell registers
 * itself to catch the calls that ApplyCoordView makes, and SetProject decides which record Project
 * returns, so both leave process-wide state that has to be put back.
 */
#include "model/ShellService.h"
#include "project/ProjectData.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

// Records the label switches of the three views, in call order.
class CoordinateShell : public ShellService
{
public:
    // Registration lasts as long as the object, so a shell made inside a loop pass is gone when
    // the pass ends.
    CoordinateShell() { RegisterShell(this); }
    ~CoordinateShell() override { RegisterShell(nullptr); }

    void ShowCoordinates(ShellView view, bool on) override
    {
        const char* name = view == ShellView::Left ? "left:" : view == ShellView::Right ? "right:" : "plan:";
        calls.push_back(name + std::string(on ? "1" : "0"));
    }

    std::vector<std::string> calls;
};

} // namespace

TEST(ProjectData, FreshRecordHoldsTheFileDefaults)
{
    ProjectData data;
    EXPECT_EQ(data.ManagCount, -1);
    EXPECT_EQ(data.progVersion, -1);
    EXPECT_EQ(data.iZnak, 2);
    EXPECT_EQ(data.vidPlan, 1);
    EXPECT_EQ(data.iRadio3d, 1);
    EXPECT_EQ(data.iLineKind, 4);
    EXPECT_EQ((std::vector<int>{data.rDimLine, data.gDimLine, data.bDimLine}), (std::vector<int>{252, 75, 217}));
    EXPECT_EQ((std::vector<int>{data.rDimLineP, data.gDimLineP, data.bDimLineP}), (std::vector<int>{252, 75, 217}));
    // A float, so the value saved and compared is the float nearest 0.0166.
    EXPECT_EQ(data.dimWid, 0.0166f);
    EXPECT_DOUBLE_EQ(data.nodeSizeP, 0.01);
    EXPECT_FLOAT_EQ(data.markerRadius, 200.0f);
    EXPECT_TRUE(data.bShowNode && data.bShowOrient && data.bShowDimLine && data.bShowTsNode && data.bShowText
                && data.bShowLine && data.bLine1Pic && data.b2dPlan);
    EXPECT_FALSE(data.b3dcoord || data.bDeltaNode || data.bCalib || data.bVert || data.bPlanNodeSizeSet);
    EXPECT_NE(data.cameraDatabase, nullptr) << "the record reads the camera database at once";
    for (double size : data.carSizes)
        EXPECT_EQ(size, 0.0);
}

// Values are changed on both sides of the line: settings must fall back to their defaults, while
// camera names, notes, paths, currVert and vecInfo must survive.
TEST(ProjectData, SetDefaultsRestoresSettingsButKeepsIdentityAndPaths)
{
    ProjectData data;
    data.iZnak = 5;
    data.nodeSizeP = 0.2;
    data.bPlanNodeSizeSet = true;
    data.zAngRot = 45.0;
    data.ivtoch = 7;
    data.marka = "Canon";
    data.noteText = "Заметка";
    data.lastPhotoPath = "/photos/a.jpg";
    data.projectPath = "/projects/p.tri";
    data.currVert = {1, 2};
    data.vecInfo = {"row"};

    data.SetDefaults();

    EXPECT_EQ(data.iZnak, 2);
    EXPECT_DOUBLE_EQ(data.nodeSizeP, 0.01);
    EXPECT_FALSE(data.bPlanNodeSizeSet);
    EXPECT_EQ(data.zAngRot, 0.0);
    EXPECT_EQ(data.ivtoch, 0u);
    EXPECT_EQ(data.marka, "Canon");
    EXPECT_EQ(data.noteText, "Заметка");
    EXPECT_EQ(data.lastPhotoPath, "/photos/a.jpg");
    EXPECT_EQ(data.projectPath, "/projects/p.tri");
    EXPECT_EQ(data.currVert, (std::vector<int>{1, 2}));
    EXPECT_EQ(data.vecInfo.size(), 1u);
}

TEST(ProjectData, PlanNodeSizeIsDerivedOncePerProject)
{
    struct Case
    {
        double sideAB;
        double expected;
    };
    // The numbers fit 0.03 for each 1.7 of AB, rounded to three decimals: 2.0 gives 0.03529 and so
    // 0.035, and 1.0 gives 0.01765 and so 0.018.
    for (const Case& c : {Case{1.7, 0.03}, Case{2.0, 0.035}, Case{1.0, 0.018}})
    {
        ProjectData data;
        data.InitPlanNodeSize(c.sideAB);
        EXPECT_DOUBLE_EQ(data.nodeSizeP, c.expected) << "AB " << c.sideAB;
        EXPECT_TRUE(data.bPlanNodeSizeSet);

        // By the same ratio 10.0 would give 0.176, so an unchanged size shows that the mark
        // stopped the second call.
        data.InitPlanNodeSize(10.0);
        EXPECT_DOUBLE_EQ(data.nodeSizeP, c.expected) << "second call, AB " << c.sideAB;

        // New clears the mark, so the next project derives its own size.
        data.SetDefaults();
        // 3.4 is twice 1.7 and gives 0.06, which none of the cases expects.
        data.InitPlanNodeSize(3.4);
        EXPECT_DOUBLE_EQ(data.nodeSizeP, 0.06) << "after New, AB " << c.sideAB;
    }
}

TEST(ProjectData, PlanNodeSizeRoundingIgnoresTheProcessLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text the pointer leads
    // to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Russian writes a decimal comma, so rounding by way of text in the process locale could lose
    // the digits after it.
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
        GTEST_SKIP() << "ru_RU.UTF-8 is not generated on this machine";
    ProjectData data;
    data.InitPlanNodeSize(2.0);
    // Put back before the check, so that a failure cannot leave the locale changed for other
    // tests.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_DOUBLE_EQ(data.nodeSizeP, 0.035);
}

TEST(ProjectData, ApplyCoordViewSwitchesTheChosenViewOnly)
{
    struct Case
    {
        bool b3dcoord;
        int iRadio3d;
        std::vector<std::string> expected;
    };
    // With b3dcoord on, 1 to 3 pick a view and all three are told, the other two to switch off.
    // Any other number, or b3dcoord off, makes no call at all.
    const Case cases[] = {
        {true, 1, {"left:1", "right:0", "plan:0"}},
        {true, 2, {"left:0", "right:1", "plan:0"}},
        {true, 3, {"left:0", "right:0", "plan:1"}},
        {true, 0, {}},
        {true, 4, {}},
        {false, 1, {}},
        {false, 2, {}},
        {false, 3, {}},
    };
    for (const Case& c : cases)
    {
        // A new shell for each case, so the calls recorded belong to that case alone.
        CoordinateShell views;
        ProjectData data;
        data.b3dcoord = c.b3dcoord;
        data.iRadio3d = c.iRadio3d;
        data.ApplyCoordView();
        EXPECT_EQ(views.calls, c.expected) << "b3dcoord " << c.b3dcoord << " iRadio3d " << c.iRadio3d;
    }

    ProjectData data;
    data.b3dcoord = true;
    data.ApplyCoordView(); // no shell registered: nothing happens, nothing breaks
}

TEST(ProjectData, ProcessWideRecordFallsBackToDefaults)
{
    // Relies on no record being registered at this point; the reference is kept to compare
    // addresses later.
    ProjectSettings& fallback = Project();
    EXPECT_EQ(fallback.iZnak, 2);
    {
        ProjectData own;
        SetProject(&own);
        EXPECT_EQ(&Project(), &own);
        SetProject(nullptr);
        EXPECT_EQ(&Project(), &fallback);
        // Registered again on purpose, so that the end of the block destroys a record still in
        // use.
        SetProject(&own);
    }
    // A destroyed record never stays registered.
    EXPECT_EQ(&Project(), &fallback);
}
