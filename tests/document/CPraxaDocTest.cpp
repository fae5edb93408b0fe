// The document without windows: this test program does not link the shell, so
// no frame and no view can stand in for anything the document holds.
#include "document/CPraxaDoc.h"

#include "app/AppTestEnvironment.h"
#include "common/PictureFiles.h"
#include "common/PlanDimension.h"
#include "common/PinholeScene.h"
#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/EngineService.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/ManagPlanSum.h"
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/TsNode.h"
#include "photogrammetry/StereoPlacement.h"
#include "platform/Err.h"
#include "platform/ScriptedUserService.h"
#include "project/CameraDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
// The measuring triangle A (0, 0, 0), B (3, 0, 0), C (0, 4, 0): sides 3, 5, 4.
const Point3D kA = vec3::Make(0.0, 0.0, 0.0);
const Point3D kB = vec3::Make(3.0, 0.0, 0.0);
const Point3D kC = vec3::Make(0.0, 4.0, 0.0);

// The triangle as the measuring-object tool leaves it on a photograph.
void MarkTriangle(Manag& photo, const CameraCalibration& camera, const pinhole::Station& station)
{
    auto* triangle = new Orientir;
    const char* names[] = {"A", "B", "C"};
    const Point3D vertices[] = {kA, kB, kC};
    for (int i = 0; i < 3; ++i)
    {
        const Point3D mark = station.Mark(camera, vertices[i]);
        triangle->corners.AddVertex(MapNodeOrient(PointD(mark.x, mark.y), names[i]));
    }
    photo.MainList().Add(triangle);
}

// A stereo node as the stereo tool leaves it on a photograph, paired with the other.
void MarkNode(Manag& photo, Manag& partner, int number, const Point3D& mark)
{
    auto* node = new MapNode;
    node->SetNumberOnPhoto(number, &partner.MainList(), photo.photoNumber);
    node->position = PointD(mark.x, mark.y);
    node->point3D = Point3D{mark.x, mark.y, 0.0};
    photo.MainList().Add(node);
}
} // namespace

TEST(CPraxaDocTest, StereoPointsOfTwoPhotographsReachTheDocumentsPlan)
{
    AppTestEnvironment environment("document");
    ScriptedUserService user;
    CPraxaDoc doc;
    ASSERT_TRUE(doc.project.cameraDatabase->IsLoaded());

    // A synthetic camera of 400 x 300 px, and two photographs of that size.
    const CameraCalibration lens = pinhole::Camera(400.0, 300.0, 300.0);
    static_cast<CameraCalibration&>(doc.camera) = lens;
    doc.camera.SetFocal(lens.focal, false);
    const std::string picture = environment.root + "снимок.png";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(400, 300), "PNG"));
    const Point3D target = vec3::Make(1.0, 1.3, 0.0);
    const pinhole::Station stations[] = {{vec3::Make(-4.0, -6.0, 5.0), target}, {vec3::Make(7.0, -5.0, 4.0), target}};
    std::map<const Manag*, const pinhole::Station*> stationOf;
    for (std::size_t i = 0; i < 2; ++i)
    {
        Manag& photo = *doc.photos.At(i);
        ASSERT_TRUE(photo.Photo().LoadPhotoFile(picture));
        MarkTriangle(photo, lens, stations[i]);
        stationOf[&photo] = &stations[i];
    }
    doc.photos.sides[0] = 3.0;
    doc.photos.sides[1] = 5.0;
    doc.photos.sides[2] = 4.0;

    // The fit poses both photographs, numbers them and puts their stations on plan 1.
    doc.camera.FitAllPhotos();
    Manag* left = doc.ViewManag(ShellView::Left);
    Manag* right = doc.ViewManag(ShellView::Right);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(left->currentPose.computed);
    ASSERT_TRUE(right->currentPose.computed);
    EXPECT_EQ(left->photoNumber, 1);
    EXPECT_EQ(right->photoNumber, 2);
    EXPECT_LT(vec3::Distance(left->currentPose.camera, stationOf[left]->centre), 1e-3);

    // Three points marked on both photographs, each computed as it is placed.
    const Point3D points[] = {vec3::Make(1.5, 2.5, 0.8), vec3::Make(2.0, 1.0, 0.0), vec3::Make(0.5, 0.5, 1.2)};
    for (int n = 1; n <= 3; ++n)
    {
        const Point3D& world = points[n - 1];
        MarkNode(*left, *right, n, stationOf[left]->Mark(lens, world));
        MarkNode(*right, *left, n, stationOf[right]->Mark(lens, world));
        PlaceStereoNode(n);
    }

    // The plan nodes, read from the document.
    ASSERT_EQ(doc.CurrentPlan(), doc.plans[1].get());
    for (int n = 1; n <= 3; ++n)
    {
        const MapNode* planNode = doc.FindPlanMapNode(n, 1, 2);
        ASSERT_NE(planNode, nullptr) << n;
        EXPECT_LT(vec3::Distance(planNode->point3D, points[n - 1]), 1e-3) << n;
    }
    int stationCount = 0;
    for (const Shape* s : doc.plans[1]->NodeList())
        if (const auto* station = dynamic_cast<const TsNode*>(s))
        {
            ++stationCount;
            const double nearest = std::min(vec3::Distance(station->point3D, stations[0].centre),
                                            vec3::Distance(station->point3D, stations[1].centre));
            EXPECT_LT(nearest, 1e-3);
        }
    EXPECT_EQ(stationCount, 2);
    EXPECT_TRUE(user.Messages().empty());
}

TEST(CPraxaDocTest, TheAccessorsAnswerTheDocumentThatLives)
{
    AppTestEnvironment environment("documents");
    ScriptedUserService user;
    {
        CPraxaDoc first;
        EXPECT_EQ(&Project(), &first.project);
        EXPECT_EQ(CameraModel::Instance(), &first.camera);
        EXPECT_EQ(&Engine(), static_cast<EngineService*>(&first.camera));
        EXPECT_EQ(PhotoSet::Instance(), &first.photos);
        EXPECT_EQ(&Document(), static_cast<DocumentService*>(&first));
        first.project.iZnak = 5;
        first.SetToolMode(16);
    }
    // Without a document: the defaults, null, no-op.
    EXPECT_EQ(Project().iZnak, 2);
    EXPECT_EQ(CameraModel::Instance(), nullptr);
    EXPECT_EQ(PhotoSet::Instance(), nullptr);
    EXPECT_EQ(Document().ToolMode(), 0);
    EXPECT_EQ(Document().CurrentPlan(), nullptr);

    CPraxaDoc second;
    EXPECT_EQ(&Project(), &second.project);
    EXPECT_EQ(Project().iZnak, 2);
    EXPECT_EQ(CameraModel::Instance(), &second.camera);
    EXPECT_EQ(PhotoSet::Instance(), &second.photos);
    EXPECT_EQ(Document().ToolMode(), 0);
    EXPECT_EQ(Document().CurrentPlan(), second.plans[1].get()) << "plan 1 is shown at start";
    second.SelectPlan(7);
    EXPECT_EQ(second.CurrentPlanIndex(), 1) << "an index outside the plans is refused";
    second.SelectPlan(0);
    EXPECT_TRUE(Document().IsSummaryPlan());
}

namespace
{
// A figure whose writing fails as the XML layer fails.
class UnwritableFigure : public Shape
{
public:
    std::vector<PointD> GetBoundPoints() const override { return {}; }
    XmlElement SaveXml(XmlDoc&) override { throw Err("Failed WriteStream"); }
};
} // namespace

TEST(CPraxaDocTest, ThePlanTextOfSevenPlansRoundTripsAndNewEmptiesThemKeepingTheirNumbers)
{
    AppTestEnvironment environment("document_plans");
    ScriptedUserService user;
    CPraxaDoc doc;
    // Each plan: two nodes of its own, numbered by the plan, and one dimension
    // line between them as long as the plan's index (in metres) plus 1.
    for (int i = 0; i < CPraxaDoc::kPlanCount; ++i)
    {
        ManagPlan& plan = *doc.plans[i];
        plan.AddStereoNode(Point3D{0.0, 0.0, 0.0}, 1, 10 + i, 20 + i, nullptr, nullptr);
        plan.AddStereoNode(Point3D{i + 1.0, 0.0, 0.0}, 2, 10 + i, 20 + i, nullptr, nullptr);
        PlanDimension(plan, plan.FindMapNode(1, 10 + i, 20 + i), plan.FindMapNode(2, 10 + i, 20 + i));
    }
    doc.SelectPlan(4); // the text does not depend on the plan shown
    const std::string text = doc.SavePlans();
    EXPECT_NE(text.find("<name>"), std::string::npos);

    for (const auto& plan : doc.plans)
        plan->FigureList().Clear();
    doc.LoadPlans(text);
    for (int i = 0; i < CPraxaDoc::kPlanCount; ++i)
    {
        SCOPED_TRACE(i);
        ManagPlan& plan = *doc.plans[i];
        ASSERT_EQ(plan.FigureList().size(), 1u);
        const auto* line = dynamic_cast<const DimLine*>(plan.FigureList().front());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->orientNumber, i);
        EXPECT_EQ(line->linkedBeginNode, plan.FindMapNode(1, 10 + i, 20 + i)) << "tied in its own plan";
        EXPECT_EQ(line->linkedEndNode, plan.FindMapNode(2, 10 + i, 20 + i));
        EXPECT_DOUBLE_EQ(line->GetLength(), i + 1.0);
    }

    // An error of the XML layer reaches the caller: no empty text to write.
    doc.plans[2]->FigureList().PushBack(new UnwritableFigure);
    EXPECT_THROW(doc.SavePlans(), Err);
    EXPECT_TRUE(user.Messages().empty());

    // New: every plan empty and of its own number; the summary plan's own
    // lists and history go too; plan 1 is shown.
    doc.plans[0]->CommitUndo();
    doc.plans[0]->AddPlan(doc.plans[3].get(), PointD(0.0, 0.0));
    doc.ClearPlans();
    EXPECT_EQ(doc.CurrentPlanIndex(), 1);
    for (int i = 0; i < CPraxaDoc::kPlanCount; ++i)
    {
        SCOPED_TRACE(i);
        ManagPlan& plan = *doc.plans[i];
        EXPECT_EQ(plan.orientNumber, i);
        EXPECT_TRUE(plan.NodeList().empty());
        EXPECT_TRUE(plan.FigureList().empty());
        EXPECT_EQ(plan.History().Count(), 1u);
    }
    EXPECT_TRUE(static_cast<ManagPlanSum&>(*doc.plans[0]).SubPlans().empty());
    // What a plan reads back is then its own again.
    doc.LoadPlans(text);
    for (const auto& plan : doc.plans)
        EXPECT_TRUE(plan->FigureList().empty()) << "the dimension lines' nodes are gone";
}
