// The main road goes on: the project measured through the dialogs gets a
// dimension line on a photograph and one on the plan, is saved with "Сохранить
// как", emptied with New and opened again with Open - all as the user does it -
// and comes back whole; the file is checked by the independent olefile reader.
#include "MainRoad.h"

#include "app/PlanView.h"
#include "common/ProjectFileChecks.h"
#include "model/DimLine.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/XmlStorage.h"
#include "photomath/Vector3.h"

#include <cmath>
#include <filesystem>

namespace
{
// What the reopened project must show as it was saved.
struct Measured
{
    std::vector<std::string> paths;                   // of the photographs, in set order
    std::vector<std::map<std::string, PointD>> marks; // per photograph: node or vertex name -> image point
    std::map<std::string, Point3D> planNodes;         // "n/page1/page2" or "mono n/page3" -> plan point
    std::vector<double> photoLines, planLines;        // lengths of the dimension lines
    std::string camera;
    double sides[3] = {0, 0, 0};

    static Measured Of(const CPraxaDoc& doc)
    {
        Measured m;
        for (std::size_t i = 0; i < doc.photos.Count(); ++i)
        {
            Manag& photo = *doc.photos.At(i);
            if (!photo.Photo().HasImage())
                continue;
            m.paths.push_back(photo.Photo().filePath);
            std::map<std::string, PointD> marks;
            for (const Shape* s : photo.MainList())
            {
                if (const auto* triangle = dynamic_cast<const Orientir*>(s))
                    for (std::size_t v = 0; v < triangle->Vertices().size(); ++v)
                        marks["vertex " + std::to_string(v)] = triangle->Vertices()[v].position;
                else if (const auto* mono = dynamic_cast<const MapNodeMono*>(s))
                    marks["mono " + std::to_string(mono->number)] = mono->position;
                else if (const auto* node = dynamic_cast<const MapNode*>(s))
                    marks["stereo " + std::to_string(node->number)] = node->position;
                else if (const auto* line = dynamic_cast<const DimLine*>(s))
                    m.photoLines.push_back(line->GetLength());
            }
            m.marks.push_back(marks);
        }
        for (const MapNode* node : mainroad::MeasuredNodes(*doc.plans[1]))
        {
            if (const auto* mono = dynamic_cast<const MapNodeMono*>(node))
                m.planNodes["mono " + std::to_string(mono->number) + "/" + std::to_string(mono->managNumber)] =
                    mono->point3D;
            else if (node->number > 0)
                m.planNodes[std::to_string(node->number) + "/" + std::to_string(node->page1) + "/"
                            + std::to_string(node->page2)] = node->point3D;
        }
        for (const Shape* s : doc.plans[1]->FigureList())
            if (const auto* line = dynamic_cast<const DimLine*>(s))
                m.planLines.push_back(line->GetLength());
        m.camera = doc.project.marka + "/" + doc.project.model + "/" + doc.project.nomer;
        for (int i = 0; i < 3; ++i)
            m.sides[i] = doc.photos.sides[i];
        return m;
    }
};

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The leaf keys of "commonData" in the writer's order.
const std::vector<std::string> kSettingsKeys = {
    "ManagCount", "dABi",      "dBCi",      "dCAi",        "b2dPlan",     "iZnak",       "marka",        "model",
    "nomer",      "path1",     "path2",     "bShowOrient", "bShowNode",   "bShowTsNode", "bShowDimLine", "bShowText",
    "bShowLine",  "iPageTab1", "iBaseLine", "dxfText",     "b3dcoord",    "iRadio3d",    "vidPlan",      "rDimLine",
    "gDimLine",   "bDimLine",  "rDimLineP", "gDimLineP",   "bDimLineP",   "bCalib",      "bLine1Pic",    "vidPlan",
    "bVert",      "nodeSize",  "nodeSizeP", "dimFontPlan", "dimFontView", "dimWid",      "progVersion",  "bDeltaNode",
    "xAngRot",    "yAngRot",   "zAngRot",   "zMoLeg",      "bfmod",       "fmod",        "iMoType",      "ivtoch"};
} // namespace

TEST(MainRoadProjectTest, TheMeasuredProjectIsSavedEmptiedAndOpenedAgainWhole)
{
    StartedFrame started("main_road_project", 1400, 1000);
    ASSERT_TRUE(started.started);
    MainRoad road(started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    ASSERT_TRUE(road.Walk());
    ASSERT_TRUE(started.user.Texts().empty());

    // "Установка размеров": stereo points 1 and 2 on the left photograph, a
    // click for the leg; then points 1 and 3 on the plan, and its leg.
    frame.OnCommand(32777);
    ASSERT_EQ(doc.toolMode, 12);
    const std::vector<Point3D> points = MainRoad::StereoPoints();
    PointD one, two;
    ASSERT_TRUE(road.MarkOn(ShellView::Left, points[0], one));
    ASSERT_TRUE(road.MarkOn(ShellView::Left, points[1], two));
    PhotoView& leftView = *road.View(ShellView::Left);
    mouse::Click(&leftView, DeviceOf(leftView, one));
    mouse::Click(&leftView, DeviceOf(leftView, two));
    mouse::Click(&leftView, DeviceOf(leftView, PointD((one.x + two.x) / 2 + 15, (one.y + two.y) / 2)));
    // The plan view made the active one first: a view follows the mouse only
    // while it has the keyboard, and the frame has it again once the
    // dialogs of the road have closed.
    PlanView& planView = *PlanView::Instance();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.SetActiveView(ShellView::Plan);
    ASSERT_TRUE(planView.hasFocus());
    planView.FitToPlan();
    const int left = doc.ViewManag(ShellView::Left)->photoNumber, right = doc.ViewManag(ShellView::Right)->photoNumber;
    const PointD first = doc.plans[1]->FindMapNode(1, left, right)->position;
    const PointD third = doc.plans[1]->FindMapNode(3, left, right)->position;
    mouse::Click(&planView, DeviceOf(planView, first));
    mouse::Click(&planView, DeviceOf(planView, third));
    mouse::Click(&planView, DeviceOf(planView, PointD((first.x + third.x) / 2, (first.y + third.y) / 2 + 0.3)));
    frame.OnCommand(32777);
    ASSERT_EQ(doc.toolMode, 0);
    const Measured before = Measured::Of(doc);
    ASSERT_EQ(before.photoLines.size(), 1u) << "the photograph's dimension line";
    ASSERT_EQ(before.planLines.size(), 1u) << "the plan's dimension line";
    EXPECT_LT(std::abs(before.planLines[0] - vec3::Distance(points[0], points[2])), 1e-3);
    ASSERT_EQ(before.planNodes.size(), 5u) << "three stereo and two mono points";
    ASSERT_TRUE(frame.bModified);

    // "Сохранить как" into a *.tri.
    const std::string path = started.environment.root + "Дорога.tri";
    started.user.ScriptFile(path);
    frame.OnCommand(32817);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(frame.windowTitle().toStdString(), "Дорога.tri");
    EXPECT_FALSE(frame.bModified);
    EXPECT_TRUE(started.user.Texts().empty());

    // The file as olefile reads it: the project's streams and nothing else,
    // each holding what the project writes; the pictures the JPEG files.
    if (projectfiles::OlefileAvailable())
    {
        const projectfiles::OleView ole = projectfiles::ReadWithOlefile(path);
        std::map<std::string, std::string> expected = {
            {"commonData", projectfiles::Md5(TextCodec::Utf8ToCp1251(doc.project.WriteCommonData()))},
            {"Plan", projectfiles::Md5(TextCodec::Utf8ToCp1251(doc.SavePlans()))},
            {"info", projectfiles::Md5(TextCodec::Utf8ToCp1251(doc.project.noteText))},
        };
        for (std::size_t i = 0; i < 2; ++i)
        {
            Manag& photo = *doc.photos.At(i);
            expected["xml" + std::to_string(i + 1)] =
                projectfiles::Md5(TextCodec::Utf8ToCp1251(photo.xmlDoc.ToString()));
            expected[photo.Photo().name] = projectfiles::Md5(projectfiles::FileBytes(photo.Photo().filePath));
        }
        EXPECT_EQ(ole.digests, expected);
        std::vector<std::string> keys = kSettingsKeys;
        keys.insert(keys.end(), doc.project.vecInfo.size(), "str");
        keys.insert(keys.end(), doc.project.currVert.size(), "value");
        EXPECT_EQ(ole.commonDataKeys, keys) << "\"vidPlan\" twice, then the lists";
        XmlStorage storage;
        storage.OpenStorage(path);
        const std::string settings = storage.OpenWXmlStream("commonData");
        EXPECT_NE(settings.find("<progVersion>2</progVersion>"), std::string::npos);
        EXPECT_NE(settings.find("<ManagCount>2</ManagCount>"), std::string::npos);
    }

    // New: nothing to ask of a saved project; the photo-loading dialog opens.
    frame.OnCommand(57600);
    EXPECT_TRUE(started.user.Texts().empty());
    EXPECT_FALSE(frame.IsPhotoLoaded());
    EXPECT_TRUE(mainroad::MeasuredNodes(*doc.plans[1]).empty());
    EXPECT_EQ(frame.windowTitle().toStdString(), "Без Имени.tri");
    EXPECT_NE(frame.bmpPathDlg, nullptr);

    // Open, the file chosen in the dialog: everything is back.
    started.user.ScriptFile(path);
    frame.OnCommand(57601);
    EXPECT_EQ(frame.bmpPathDlg, nullptr);
    EXPECT_TRUE(started.user.Texts().empty()) << started.user.Texts().front();
    EXPECT_EQ(frame.windowTitle().toStdString(), "Дорога.tri");
    EXPECT_EQ(doc.project.projectPath, path);
    const Measured after = Measured::Of(doc);
    EXPECT_EQ(after.paths, before.paths);
    EXPECT_EQ(after.camera, before.camera);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after.sides[i], before.sides[i]);
    ASSERT_EQ(after.marks.size(), before.marks.size());
    for (std::size_t i = 0; i < before.marks.size(); ++i)
    {
        ASSERT_EQ(after.marks[i].size(), before.marks[i].size()) << i;
        // Image points are stored with six decimals of a pixel.
        for (const auto& [name, mark] : before.marks[i])
            EXPECT_LT(Distance(after.marks[i].at(name), mark), 1e-6) << i << " " << name;
    }
    ASSERT_EQ(after.planNodes.size(), before.planNodes.size());
    for (const auto& [name, point] : before.planNodes)
    {
        ASSERT_EQ(after.planNodes.count(name), 1u) << name;
        EXPECT_LT(vec3::Distance(after.planNodes.at(name), point), 1e-6) << name;
    }
    ASSERT_EQ(after.photoLines.size(), 1u);
    EXPECT_NEAR(after.photoLines[0], before.photoLines[0], 1e-6);
    ASSERT_EQ(after.planLines.size(), 1u);
    EXPECT_NEAR(after.planLines[0], before.planLines[0], 1e-6);
    EXPECT_FALSE(frame.bModified);
}
