// The main road through the four dialogs, as a user walks it with the mouse
// and the keyboard: camera and photographs, measuring triangles, stereo
// points, mono points. The project-file tests go on from its end.
#include "MainRoad.h"

#include "app/CMyListCtrl.h"
#include "photomath/Vector3.h"
#include "platform/ReportList.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cstdlib>

namespace
{
constexpr double kEngineBound = 1e-3; // m: the engine's accuracy on synthetic scenes

// Under a real X display (the screenshot script) the main window as the
// screen shows it is saved where VISTRAB_MAIN_ROAD_SCREENSHOT says.
void SaveScreenshotIfAsked(CMainFrame& frame)
{
    const char* path = std::getenv("VISTRAB_MAIN_ROAD_SCREENSHOT");
    if (!path || !*path)
        return;
    frame.raise();
    frame.repaint();
    QTest::qWait(300);
    QPixmap shot;
    if (QScreen* screen = frame.screen(); screen && QGuiApplication::platformName() == "xcb")
        shot = screen->grabWindow(frame.winId());
    else
        shot = frame.grab();
    EXPECT_TRUE(shot.save(QString::fromUtf8(path), "PNG")) << path;
}
} // namespace

TEST(MainRoadTest, PhotographsTrianglesStereoAndMonoPointsThroughTheDialogs)
{
    StartedFrame started("main_road", 1400, 1000);
    ASSERT_TRUE(started.started);
    MainRoad road(started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    ASSERT_TRUE(road.InstallCamera());

    // 32776: the camera chosen, two photographs loaded, no size message.
    ASSERT_TRUE(road.LoadPhotos());
    EXPECT_TRUE(started.user.Texts().empty()) << started.user.Texts().front();
    EXPECT_EQ(doc.project.marka + "/" + doc.project.model + "/" + doc.project.nomer,
              std::string(MainRoad::kMake) + "/" + MainRoad::kModel + "/" + MainRoad::kNumber);
    EXPECT_EQ(doc.camera.width, 1200.0);
    EXPECT_EQ(doc.camera.k1, road.camera.k1);
    EXPECT_EQ(doc.ViewManag(ShellView::Left)->Photo().filePath, road.paths[0]);
    EXPECT_EQ(doc.ViewManag(ShellView::Right)->Photo().filePath, road.paths[1]);

    // 32775: the statuses change as the triangles are placed; closing refits.
    frame.OnCommand(32775);
    QWidget* orient = frame.orientDlg;
    ASSERT_NE(orient, nullptr);
    auto status = [&](const char* id) { return mainroad::Control<QLabel>(orient, id)->text().toStdString(); };
    EXPECT_EQ(status("1054"), OrientDlg::kNotPlaced);
    EXPECT_EQ(status("1055"), OrientDlg::kNotPlaced);
    EXPECT_EQ(doc.toolMode, 6);
    ASSERT_TRUE(mainroad::ChooseInCombo(mainroad::Control<QComboBox>(orient, "10153"),
                                        QString::fromUtf8("Треугольник прямоугольный")));
    EXPECT_TRUE(mainroad::Control<NumberField>(orient, "1038")->isHidden());
    mainroad::TypeInto(mainroad::Control<NumberField>(orient, "1036"), "3");
    mainroad::TypeInto(mainroad::Control<NumberField>(orient, "1037"), "4");
    for (const Point3D& corner : {road.scene.A(), road.scene.B(), road.scene.C()})
        ASSERT_TRUE(road.ClickOn(ShellView::Left, corner));
    EXPECT_EQ(status("1054"), OrientDlg::kPlaced);
    EXPECT_EQ(status("1055"), OrientDlg::kNotPlaced);
    for (const Point3D& corner : {road.scene.A(), road.scene.B(), road.scene.C()})
        ASSERT_TRUE(road.ClickOn(ShellView::Right, corner));
    EXPECT_EQ(status("1055"), OrientDlg::kPlaced);
    frame.OnCommand(32775);
    EXPECT_EQ(frame.orientDlg, nullptr);
    EXPECT_TRUE(started.user.Texts().empty());
    EXPECT_EQ(doc.photos.sides[2], 5.0) << "the right angle's third side";
    for (ShellView side : {ShellView::Left, ShellView::Right})
    {
        const Manag* photo = doc.ViewManag(side);
        ASSERT_TRUE(photo->currentPose.computed);
        EXPECT_GE(photo->photoNumber, 1);
    }

    // 32774: three points clicked on both photographs give rows with a base
    // and a gap, and plan nodes within the engine's bound.
    const std::vector<Point3D> points = MainRoad::StereoPoints();
    ASSERT_TRUE(road.PlaceStereoPoints(points));
    EXPECT_EQ(doc.toolMode, 3);
    const ReportList& list = *frame.mapNodeDlg->List();
    ASSERT_EQ(list.RowCount(), 3);
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ(list.Text(row, 0), std::to_string(row + 1));
        EXPECT_EQ(list.Text(row, 1) + list.Text(row, 2), " + +");
        EXPECT_GT(std::stod(list.Text(row, 3)), 0.15) << "a base ratio of two stations about 11 m apart";
        EXPECT_LT(std::abs(std::stod(list.Text(row, 4))), 0.01) << "the gap of two exact marks";
        EXPECT_EQ(list.CellTextColor(row, 4), QColor(0, 0, 0));
    }
    const ManagPlan& plan = *doc.plans[1];
    const int left = doc.ViewManag(ShellView::Left)->photoNumber;
    const int right = doc.ViewManag(ShellView::Right)->photoNumber;
    for (int n = 1; n <= 3; ++n)
    {
        const MapNode* node = plan.FindMapNode(n, left, right);
        ASSERT_NE(node, nullptr) << n;
        EXPECT_LT(vec3::Distance(node->point3D, points[n - 1]), kEngineBound) << n;
    }
    frame.OnCommand(32774);
    EXPECT_EQ(frame.mapNodeDlg, nullptr);

    // 32816: two mono points; deleting the last removes its plan node.
    const std::vector<Point3D> ground = MainRoad::MonoPoints();
    ASSERT_TRUE(road.PlaceMonoPoints(ground));
    EXPECT_EQ(doc.toolMode, 4);
    auto monoNodes = [&]
    {
        std::vector<const MapNodeMono*> nodes;
        for (const MapNode* node : mainroad::MeasuredNodes(plan))
            if (const auto* mono = dynamic_cast<const MapNodeMono*>(node))
                nodes.push_back(mono);
        return nodes;
    };
    ASSERT_EQ(monoNodes().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_LT(vec3::Distance(monoNodes()[i]->point3D, ground[i]), kEngineBound) << i;
    QTest::mouseClick(mainroad::Control<ImageButton>(frame.mapNodeMonoDlg, "10223"), Qt::LeftButton);
    EXPECT_EQ(doc.ViewManag(ShellView::Left)->CountMapNodeMonos(), 1);
    ASSERT_EQ(monoNodes().size(), 1u);
    EXPECT_LT(vec3::Distance(monoNodes()[0]->point3D, ground[0]), kEngineBound);
    EXPECT_TRUE(started.user.Texts().empty());

    // The last mono point again, so the picture shows both.
    ASSERT_TRUE(road.PlaceMonoPoints({ground[1]}));
    frame.OnCommand(32816);
    EXPECT_EQ(doc.toolMode, 0);
    frame.OnDefaultLayout();
    SaveScreenshotIfAsked(frame);
}
