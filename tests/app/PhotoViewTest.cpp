#include "StartedFrame.h"
#include "TwoPhotoScene.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/PlanView.h"
#include "model/EditShape.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "model/TsNode.h"
#include "photomath/Vector3.h"

#include <QImage>

#include <functional>
#include <set>

namespace
{
// The plan nodes that were measured (not the stations), of one plan.
std::vector<const MapNode*> MeasuredNodes(const ManagPlan& plan)
{
    std::vector<const MapNode*> nodes;
    for (const Shape* s : plan.NodeList())
        if (const auto* node = dynamic_cast<const MapNode*>(s); node && !dynamic_cast<const TsNode*>(s))
            nodes.push_back(node);
    return nodes;
}
} // namespace

TEST(PhotoViewTest, EveryRowOfTheClickTableRuns)
{
    StartedFrame started("photo_clicks");
    ASSERT_TRUE(started.started);
    CPraxaDoc& doc = *started.document;
    Bmp1View& view = *Bmp1View::Instance();
    Manag& photo = *doc.ViewManag(ShellView::Left);
    const std::string picture = started.environment.root + "снимок.png";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(400, 300), "PNG"));
    ASSERT_TRUE(view.LoadPhoto(picture));
    EXPECT_EQ(photo.Photo().Title(), "снимок.png");
    EXPECT_FALSE(view.LoadPhoto(started.environment.root + "нет такого.png")) << "a refused file changes nothing";
    EXPECT_TRUE(photo.Photo().HasImage());
    view.FitToPhoto();
    const QPointF at = DeviceOf(view, PointD(120.0, 80.0));

    const struct Row
    {
        int tool;
        std::function<void()> before;
        std::vector<std::string> messages;
        std::function<void()> check;
    } rows[] = {
        {3, [] {}, {"Установите мерный объект на снимок"}, [&] { EXPECT_FALSE(photo.HasMapNode()); }},
        {4, [] {}, {"Установите мерный объект на снимок"}, [&] { EXPECT_EQ(photo.CountMapNodeMonos(), 0); }},
        {6,
         [&] { started.frame->StartOrientirOnLeft(); },
         {},
         [&]
         {
             const Orientir* triangle = dynamic_cast<const Orientir*>(photo.ShapeBeingCreated());
             ASSERT_NE(triangle, nullptr);
             EXPECT_EQ(triangle->Vertices().size(), 1u) << "the first vertex is placed";
             photo.EndTool();
         }},
        // A photo dimension line needs a node under the first click.
        {12, [&] { photo.StartNewShape(12); }, {"Укажите точку"}, [&] { photo.EndTool(); }},
        {15, [&] { photo.SetCurrentMode(photo.EditShapeMode()); }, {}, [&] { photo.EndTool(); }},
        // The property tool with nothing under the click.
        {26, [&] { photo.StartNewShape(26); }, {"Укажите объект для редактирования."}, [&] { photo.EndTool(); }},
        {13, [] {}, {}, [&] { EXPECT_TRUE(photo.MainList().empty()); }},
        // With the calibration flag a stereo point needs no measuring object.
        {3,
         [] { Project().bCalib = true; },
         {},
         [&]
         {
             EXPECT_EQ(photo.CountMapNodes(), 1);
             EXPECT_EQ(view.lastStereoNumber, 1);
             Project().bCalib = false;
         }},
        {0, [] {}, {}, [&] { EXPECT_EQ(doc.selectedNode.number, 1) << "the pick finds the node under the click"; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.tool);
        started.user.ClearRecords();
        doc.toolMode = row.tool;
        row.before();
        mouse::Click(&view, at);
        EXPECT_EQ(started.user.Texts(), row.messages);
        row.check();
    }
    started.frame->CloseTools(false);

    // The right view shows an empty slot: the measuring object asks for a photograph.
    started.user.ClearRecords();
    doc.toolMode = 6;
    mouse::Click(Bmp2View::Instance(), QPointF(50, 50));
    EXPECT_EQ(started.user.Texts(), (std::vector<std::string>{"Для установки мерного объекта загрузите снимок."}));
}

TEST(PhotoViewTest, StereoPointsLandOnThePlanOfTheirPhotographs)
{
    StartedFrame started("photo_stereo");
    ASSERT_TRUE(started.started);
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    Bmp1View& leftView = *Bmp1View::Instance();
    Bmp2View& rightView = *Bmp2View::Instance();
    leftView.FitToPhoto();
    rightView.FitToPhoto();
    Manag* left = doc.ViewManag(ShellView::Left);
    Manag* right = doc.ViewManag(ShellView::Right);
    ASSERT_TRUE(left->currentPose.computed && right->currentPose.computed);
    EXPECT_EQ(leftView.Caption(), "1");
    EXPECT_EQ(rightView.Caption(), "2");
    leftView.ClearCaption();
    EXPECT_EQ(leftView.Caption(), "");
    left->photoNumber = 3;
    EXPECT_EQ(leftView.Caption(), "3") << "until another number is shown";
    left->photoNumber = 1;

    // The stereo point list sets toolMode 3; each scene point is clicked on
    // the left photograph, then on the right one.
    const Point3D points[] = {vec3::Make(1.5, 2.5, 0.8), vec3::Make(2.0, 1.0, 0.0), vec3::Make(0.5, 0.5, 1.2)};
    doc.toolMode = 3;
    for (int n = 1; n <= 3; ++n)
    {
        // The second point is placed while the summary plan is shown.
        doc.SelectPlan(n == 2 ? 0 : 1);
        mouse::Click(&leftView, DeviceOf(leftView, scene.MarkOn(left, points[n - 1])));
        EXPECT_TRUE(right->HasLineView()) << "the guide line of the first click";
        mouse::Click(&rightView, DeviceOf(rightView, scene.MarkOn(right, points[n - 1])));
        EXPECT_EQ(rightView.lastStereoNumber, n);
    }
    EXPECT_TRUE(started.user.Messages().empty());
    const std::vector<const MapNode*> nodes = MeasuredNodes(*doc.plans[1]);
    ASSERT_EQ(nodes.size(), 3u);
    for (int n = 1; n <= 3; ++n)
    {
        const MapNode* node = doc.plans[1]->FindMapNode(n, 1, 2);
        ASSERT_NE(node, nullptr) << n;
        EXPECT_LT(vec3::Distance(node->point3D, points[n - 1]), 1e-3) << n;
    }
    EXPECT_TRUE(doc.plans[0]->NodeList().empty()) << "nothing on the summary plan's own list";

    // A mono point on the left photograph reaches plan 1 too.
    doc.toolMode = 4;
    mouse::Click(&leftView, DeviceOf(leftView, scene.MarkOn(left, vec3::Make(2.5, 3.0, 0.0))));
    ASSERT_EQ(MeasuredNodes(*doc.plans[1]).size(), 4u);
    doc.toolMode = 0;

    // The left photograph removed while the summary plan is shown, and every
    // photograph fitted again as the photo list does: no plan node is left
    // tied to one of its nodes.
    std::set<const Shape*> removed(left->MainList().begin(), left->MainList().end());
    doc.SelectPlan(0);
    doc.photos.RemovePhoto(0);
    doc.camera.Recompute(true);
    for (const auto& plan : doc.plans)
        for (const Shape* s : plan->NodeList())
        {
            EXPECT_EQ(removed.count(s->linkedBeginNode), 0u);
            EXPECT_EQ(removed.count(s->linkedEndNode), 0u);
            if (const auto* mono = dynamic_cast<const MapNodeMono*>(s))
            {
                EXPECT_EQ(removed.count(mono->source), 0u);
            }
        }
    EXPECT_TRUE(MeasuredNodes(*doc.plans[1]).empty());
}

TEST(PhotoViewTest, KeyDRefitsAndTheFrameMarksTheActiveFocusedView)
{
    StartedFrame started("photo_keys");
    ASSERT_TRUE(started.started);
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    Bmp1View& leftView = *Bmp1View::Instance();
    Bmp2View& rightView = *Bmp2View::Instance();

    doc.ViewManag(ShellView::Left)->currentPose.computed = false;
    QTest::keyClick(&leftView, Qt::Key_D);
    EXPECT_TRUE(doc.ViewManag(ShellView::Left)->currentPose.computed) << "D refits every measuring object";

    // The left view was clicked: it is the active view and has the focus.
    mouse::Click(&leftView, QPointF(5, 5));
    EXPECT_TRUE(leftView.bActive && leftView.bFocused);
    EXPECT_FALSE(rightView.bActive);
    const auto frameAt = [](DrawingView& view)
    {
        const QImage shot = view.grab().toImage();
        return QColor(shot.pixel(shot.width() / 2, 0));
    };
    EXPECT_NE(frameAt(leftView), QColor(0xFF929BC9u));
    EXPECT_EQ(frameAt(rightView), QColor(0xFF929BC9u)) << "only the active view is framed";
    // The active view without the focus is not framed either.
    PlanView::Instance()->setFocus();
    EXPECT_FALSE(leftView.bFocused);
    leftView.OnActivateView(true);
    EXPECT_EQ(frameAt(leftView), QColor(0xFF929BC9u));
}
