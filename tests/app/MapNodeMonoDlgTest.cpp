/*
 * Mono points are placed by clicks on the left photograph and deleted with the dialog's button,
 * while the tests compare the photograph's count with the mono nodes of plan 1. Deletion acts on
 * the active view and takes the last point first, so the tests depend on which view is active.
 * Command 32816 opens the dialog, and Esc must run the same closing steps that reset the tool and
 * the selection.
 */
#include "MainRoad.h"
#include "TwoPhotoScene.h"

#include "app/PlanView.h"
#include "photomath/Vector3.h"

namespace
{
// Only the left view is fitted, as the tests click points on no other photograph.
struct MapNodeMonoDlgTest : ::testing::Test
{
    MapNodeMonoDlgTest()
        : started(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          scene(*started.document, started.environment.root)
    {
        EXPECT_TRUE(started.started && scene.ok);
        started.frame->bmp1View->FitToPhoto();
    }

    CPraxaDoc& doc() { return *started.document; }
    CMainFrame& frame() { return *started.frame; }
    MapNodeMonoDlg* Open()
    {
        if (!frame().mapNodeMonoDlg)
            frame().OnCommand(32816);
        return frame().mapNodeMonoDlg;
    }
    // Opens the dialog first if it is closed.
    void PressDelete() { QTest::mouseClick(mainroad::Control<ImageButton>(Open(), "10223"), Qt::LeftButton); }
    // Counts in plan 1 whatever plan is shown; the cast leaves out measured nodes that are not
    // mono points.
    std::size_t PlanMonos()
    {
        std::size_t count = 0;
        for (const MapNode* node : mainroad::MeasuredNodes(*doc().plans[1]))
            count += dynamic_cast<const MapNodeMono*>(node) ? 1 : 0;
        return count;
    }

    StartedFrame started;
    TwoPhotoScene scene;
};
} // namespace

TEST_F(MapNodeMonoDlgTest, TheLastPointOfTheActivePhotographGoesFromThePhotographAndEveryPlan)
{
    MapNodeMonoDlg* dialog = Open();
    EXPECT_TRUE(dialog->isVisible()) << "shown at once, so its controls can be reached";
    EXPECT_EQ(doc().toolMode, 4);
    Manag* left = doc().ViewManag(ShellView::Left);
    PhotoView* view = frame().bmp1View;
    const Point3D ground[] = {vec3::Make(1.0, 1.0, 0.0), vec3::Make(2.0, 1.5, 0.0), vec3::Make(0.5, 3.0, 0.0)};
    for (const Point3D& point : ground)
        mouse::Click(view, DeviceOf(*view, scene.MarkOn(left, point)));
    ASSERT_EQ(left->CountMapNodeMonos(), 3);
    ASSERT_EQ(PlanMonos(), 3u);

    // The summary plan shown: the point still leaves plan 1, its own plan.
    doc().SelectPlan(0);
    PressDelete();
    EXPECT_EQ(left->CountMapNodeMonos(), 2);
    EXPECT_EQ(PlanMonos(), 2u);
    // The removed point lies over 2 m from both others, for example about 2.06 from (1.0, 1.0), so
    // a limit of 0.1 tells them apart.
    for (const MapNode* node : mainroad::MeasuredNodes(*doc().plans[1]))
        EXPECT_GT(vec3::Distance(node->point3D, ground[2]), 0.1) << "point 3 went";
    PressDelete();
    PressDelete();
    EXPECT_EQ(left->CountMapNodeMonos(), 0);
    EXPECT_EQ(PlanMonos(), 0u);
    EXPECT_TRUE(started.user.Texts().empty());
    // A fourth press after three points: nothing is left, and the user gets a message.
    PressDelete();
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Нет сит.точек для удаления на данном снимке."});

    // The plan view active: a photograph must be chosen.
    started.user.ClearRecords();
    // The left photograph is still empty, yet the message asks for a photograph: the active view
    // is checked before the points.
    frame().SetActiveView(ShellView::Plan);
    PressDelete();
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Выберите снимок для удаления узла."});
}

TEST_F(MapNodeMonoDlgTest, EscClosesItAndEnterDoesNothing)
{
    MapNodeMonoDlg* dialog = Open();
    QWidget* button = mainroad::Control<QWidget>(dialog, "10223");
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(frame().mapNodeMonoDlg, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(doc().ViewManag(ShellView::Left)->CountMapNodeMonos(), 0) << "Enter pressed no button";
    // A selection and a cleared modified flag are set up beforehand, so that the changes made by
    // closing can be seen.
    doc().selectedNode = SelectedNode{1, 1, 2, -2};
    frame().bModified = false;
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_EQ(frame().mapNodeMonoDlg, nullptr);
    EXPECT_TRUE(dialog->closed);
    EXPECT_EQ(doc().selectedNode, SelectedNode{}) << "the closing step ran";
    EXPECT_EQ(doc().toolMode, 0);
    EXPECT_TRUE(frame().bModified);
}
