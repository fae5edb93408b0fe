// The fit of every photograph's measuring triangle through the photo set, and the
// recomputation of dragged nodes, on small synthetic photographs.
#include "common/PictureFiles.h"
#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "common/ScopedProject.h"
#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photogrammetry/NodeRecompute.h"
#include "photomath/RayIntersection.h"
#include "photomath/TriangleFit.h"
#include "photomath/Vector3.h"
#include "platform/ScriptedUserService.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <string>

namespace
{
// The frame as the fit sees it: records the calls, keeps the plan points it is
// asked to move, and can pump a request in the middle of a fit.
class EngineShell : public RecordingShell
{
public:
    // openProgress falls back on closing while maxOpenProgress keeps the peak, so two fits one
    // after the other give a peak of 1 and a nested fit gives 2.
    void ShowCalcProgress() override
    {
        calls.push_back("ShowCalcProgress");
        ++openProgress;
        maxOpenProgress = std::max(maxOpenProgress, openProgress);
    }
    void CloseCalcProgress() override
    {
        calls.push_back("CloseCalcProgress");
        --openProgress;
    }
    void PumpMessages() override
    {
        calls.push_back("PumpMessages");
        if (onPump)
        {
            // The request is taken out before it runs: a fit it starts pumps messages again and
            // would otherwise ask for yet another fit, without end. A moved-from std::function has
            // no promised value, hence the explicit null.
            auto pumped = std::move(onPump);
            onPump = nullptr;
            pumped();
        }
    }
    void PumpMessage() override { calls.push_back("PumpMessage"); }
    void ResetOrientir() override { calls.push_back("ResetOrientir"); }
    void RefreshAllPlans() override { calls.push_back("RefreshAllPlans"); }
    void RefreshPhoto(ShellView v) override { calls.push_back(std::string("RefreshPhoto ") + Name(v)); }
    void UpdateCameraStation(Manag&) override { calls.push_back("UpdateCameraStation"); }
    void MoveStereoNode(Manag&, MapNode&, MapNode&, const Point3D& p) override
    {
        calls.push_back("MoveStereoNode");
        moved = p;
    }
    void MoveMonoNode(Manag&, MapNode&, const Point3D& p) override
    {
        calls.push_back("MoveMonoNode");
        moved = p;
    }

    std::function<void()> onPump;
    int openProgress = 0, maxOpenProgress = 0;
    Point3D moved;
};

// A 400 x 300 camera of pixel focal 300 with a barrel lens.
SyntheticCamera SmallLens()
{
    SyntheticCamera lens;
    lens.width = 400;
    lens.height = 300;
    lens.fpix = 300;
    lens.cx = 200;
    lens.cy = 150;
    lens.k1 = -0.2;
    lens.k2 = 0.05;
    return lens;
}

// Builds photographs whose true camera stations are known: the scene projects its triangle through
// the same lens that the camera under test uses, and the fit has to find the station again from
// the marks. Members are destroyed in reverse order, so project, shell and user service outlive
// the camera and the photo set.
class CameraModelFitTest : public ::testing::Test
{
protected:
    CameraModelFitTest() : scene(SmallLens(), 1.7, 1.7, 1.7)
    {
        SmallLens().ApplyTo(camera);
        shell.left = set.At(0);
        shell.right = set.At(1);
    }
    ~CameraModelFitTest() override
    {
        // Shapes are handed to the photographs' lists as plain pointers; they are deleted here,
        // while the members are all still alive.
        for (std::size_t i = 0; i < set.Count(); ++i)
            set.At(i)->DeleteAllShapes();
    }

    // The fit knows the triangle only through set.sides, so they must equal the scene's sides.
    // Call this before AddPhotograph, which takes its marks from the scene as it is at that
    // moment.
    void UseScene(double ab, double bc, double ca)
    {
        scene = SyntheticScene(SmallLens(), ab, bc, ca);
        set.sides[0] = ab;
        set.sides[1] = bc;
        set.sides[2] = ca;
    }

    // A photograph taken from the shot, with its measuring triangle marked.
    Manag* AddPicture()
    {
        const std::string path = (dir.path() + "/").toStdString() + std::to_string(set.Count()) + ".png";
        testpictures::WriteFile(path, testpictures::Encode(testpictures::Quadrants(400, 300), "PNG"));
        EXPECT_TRUE(set.AddPhoto(path));
        return set.At(set.Count() - 1);
    }

    Manag* AddPhotograph(const SyntheticShot& shot, bool clockwise = false)
    {
        Manag* m = AddPicture();
        Point3D a, b, c;
        EXPECT_TRUE(scene.TriangleMarks(shot, a, b, c));
        // Only the positions change places while the labels stay A, B, C, which reverses the
        // turning direction of the triangle.
        if (clockwise)
            std::swap(b, c);
        auto* orientir = new Orientir;
        orientir->corners.AddVertex(MapNodeOrient(PointD(a.x, a.y), "A"));
        orientir->corners.AddVertex(MapNodeOrient(PointD(b.x, b.y), "B"));
        orientir->corners.AddVertex(MapNodeOrient(PointD(c.x, c.y), "C"));
        orientir->UpdateComplete();
        m->MainList().Add(orientir);
        return m;
    }

    static PointD Vertex(Manag* m, std::size_t i) { return m->FindOrientir()->Vertices()[i].position; }

    ScopedProject project;
    EngineShell shell;
    ScriptedUserService user;
    Registered<CameraModel> camera;
    Registered<PhotoSet> set;
    SyntheticScene scene;
    QTemporaryDir dir;
};

// Makes one half of a stereo pair. The halves belong together by equal number in each other's
// list, so a pair needs two calls with the photographs swapped. The node is handed over to the
// list of its photograph.
MapNode* StereoNode(Manag& on, Manag& partner, int number, const Point3D& mark)
{
    auto* node = new MapNode;
    node->number = number;
    node->partnerList = &partner.MainList();
    node->position = PointD(mark.x, mark.y);
    node->point3D = Point3D{mark.x, mark.y, 0.0};
    on.MainList().Add(node);
    return node;
}
} // namespace

TEST_F(CameraModelFitTest, FitsEveryTriangleAndReportsTheOneThatCannotBeFitted)
{
    const SyntheticShot first = SyntheticShot::Around(scene.Centroid(), 8.0, 35.0, 250.0);
    const SyntheticShot third = SyntheticShot::Around(scene.Centroid(), 10.0, 30.0, 320.0);
    Manag* good1 = AddPhotograph(first);
    // Marked clockwise as seen from the camera: no pose sees the triangle so.
    Manag* bad = AddPhotograph(SyntheticShot::Around(scene.Centroid(), 9.0, 40.0, 280.0), true);
    Manag* good2 = AddPhotograph(third);
    const PointD badA = Vertex(bad, 0);

    camera.FitAllPhotos();

    EXPECT_TRUE(good1->currentPose.computed);
    EXPECT_TRUE(good2->currentPose.computed);
    EXPECT_LT(vec3::Distance(good1->currentPose.camera, first.centre), 1e-3);
    EXPECT_LT(vec3::Distance(good2->currentPose.camera, third.centre), 1e-3);
    // A successful pose is kept in two places, on the photograph and on its triangle, and they
    // have to agree.
    EXPECT_EQ(good1->FindOrientir()->poseRotation, good1->currentPose.rotation);
    EXPECT_EQ(good1->FindOrientir()->cameraPosition, good1->currentPose.position);
    EXPECT_FALSE(bad->currentPose.computed);
    EXPECT_EQ(Vertex(bad, 0), badA) << "a failed fit leaves the marks";
    ASSERT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(user.Texts()[0], FitFailureText(2)) << "its number among the photographs with a triangle";
    EXPECT_EQ(user.Messages()[0].buttons, MsgButtons::Ok);

    // Two station updates for three photographs: the failed fit gives none. Messages are pumped
    // after the progress opens and before any station is updated, and the progress closes last,
    // after both views are refreshed.
    const std::vector<std::string> expected = {"ShowCalcProgress",    "PumpMessages",        "ResetOrientir",
                                               "UpdateCameraStation", "UpdateCameraStation", "PumpMessage",
                                               "RefreshPhoto Left",   "RefreshPhoto Right",  "CloseCalcProgress"};
    std::vector<std::string> fitCalls;
    for (const std::string& call : shell.calls)
        if (std::find(expected.begin(), expected.end(), call) != expected.end())
            fitCalls.push_back(call);
    EXPECT_EQ(fitCalls, expected);
}

TEST_F(CameraModelFitTest, CalibrationModeAndTheClosedGateOpenNoProgress)
{
    AddPhotograph(SyntheticShot::Around(scene.Centroid(), 8.0, 35.0, 250.0));
    // Calibration mode hides the progress but still pumps messages; the closed gate turns off
    // both, and the reset too. The camera station is updated even then, since the fit itself runs.
    project->bCalib = true;
    camera.FitAllPhotos();
    EXPECT_EQ(shell.Count("ShowCalcProgress"), 0);
    EXPECT_EQ(shell.Count("PumpMessages"), 1);

    shell.calls.clear();
    project->bCalib = false;
    shell.redrawGate = false; // the vertical-object search fits silently
    camera.FitAllPhotos();
    EXPECT_EQ(shell.Count("ShowCalcProgress"), 0);
    EXPECT_EQ(shell.Count("PumpMessages"), 0);
    EXPECT_EQ(shell.Count("ResetOrientir"), 0);
    EXPECT_EQ(shell.Count("PumpMessage"), 0);
    EXPECT_EQ(shell.Count("UpdateCameraStation"), 1);
}

TEST_F(CameraModelFitTest, WithoutPicturesNothingIsFitted)
{
    // Returns without any shell call, unlike photographs without a triangle, which still refresh
    // both views.
    camera.FitAllPhotos();
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(CameraModelFitTest, PhotographsWithoutTriangleFitNothingButRefreshTheViews)
{
    AddPicture();
    Manag* m = AddPicture();
    auto* started = new Orientir; // a triangle still being placed: two vertices
    started->corners.AddVertex(MapNodeOrient(PointD(10, 10), "A"));
    started->corners.AddVertex(MapNodeOrient(PointD(60, 10), "B"));
    m->MainList().Add(started);

    camera.FitAllPhotos();
    EXPECT_EQ(shell.Count("UpdateCameraStation"), 0);
    EXPECT_FALSE(m->currentPose.computed);
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_EQ(shell.Count("RefreshPhoto Left"), 1);
    EXPECT_EQ(shell.Count("RefreshPhoto Right"), 1);
}

// Input pumped in the middle of a fit asks for another fit: it runs after the
// running one, never inside it.
TEST_F(CameraModelFitTest, AFitAskedForDuringAFitRunsAfterIt)
{
    AddPhotograph(SyntheticShot::Around(scene.Centroid(), 8.0, 35.0, 250.0));
    // Runs from PumpMessages, with the first fit still under way. Both fits are over when
    // FitAllPhotos returns: two progress openings, at most one at a time and none left.
    shell.onPump = [this] { camera.Recompute(true); };
    camera.FitAllPhotos();
    EXPECT_EQ(shell.Count("ShowCalcProgress"), 2);
    EXPECT_EQ(shell.maxOpenProgress, 1);
    EXPECT_EQ(shell.openProgress, 0);
}

// The refinement's successful triangle is written back as the raw marks whose
// undistortion it is: the next fit succeeds at once with the same pose and the
// marks stay put.
TEST_F(CameraModelFitTest, AfterARefinedFitTheNextFitKeepsPoseAndMarks)
{
    // These sides give an angle just under 90 degrees at A: (2.25 + 2.25 - 4.492) / 4.5 is about
    // 0.0017, the cosine of 89.9 degrees.
    UseScene(1.5, 2.119468334831511, 1.5);
    Manag* m = AddPhotograph(SyntheticShot::Around(scene.Centroid(), 3.0, 15.0, 350.0));
    const PointD markedA = Vertex(m, 0);
    camera.FitAllPhotos();
    ASSERT_TRUE(m->currentPose.computed);
    const PointD refined[3] = {Vertex(m, 0), Vertex(m, 1), Vertex(m, 2)};
    // Without this check the test would prove little: marks that the first fit had not moved would
    // be expected to stay put anyway.
    ASSERT_NE(refined[0], markedA) << "this view needs the refinement";
    const Point3D station = m->currentPose.camera;

    camera.FitAllPhotos();
    EXPECT_TRUE(m->currentPose.computed);
    EXPECT_LT(vec3::Distance(m->currentPose.camera, station), 1e-6);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Vertex(m, i), refined[i]);
    EXPECT_TRUE(user.Texts().empty());
}

TEST_F(CameraModelFitTest, RecomputeWithoutRefitRenewsOffsetsAndPlans)
{
    Manag* m = AddPhotograph(SyntheticShot::Around(scene.Centroid(), 8.0, 35.0, 250.0));
    // The middle of the frame is at 400 / 2 = 200, so 210 gives an offset of 10 pixels, turned
    // into metres by metresPerPixel.
    camera.cx = 210;
    camera.Recompute(false);
    EXPECT_DOUBLE_EQ(camera.principalOffsetX, 10 * camera.metresPerPixel);
    EXPECT_FALSE(m->currentPose.computed) << "no refit";
    EXPECT_EQ(shell.Count("ShowCalcProgress"), 0);
    EXPECT_EQ(shell.Count("RefreshAllPlans"), 1);
    EXPECT_EQ(shell.Count("RedrawView Left"), 1);

    camera.cx = 200;
    camera.Recompute(true);
    EXPECT_TRUE(m->currentPose.computed);
}

TEST_F(CameraModelFitTest, DraggedStereoNodeIsComputedAgainWithItsPartner)
{
    const SyntheticShot leftShot = SyntheticShot::Around(scene.Centroid(), 8.0, 35.0, 250.0);
    const SyntheticShot rightShot = SyntheticShot::Around(scene.Centroid(), 9.0, 30.0, 310.0);
    Manag* left = AddPhotograph(leftShot);
    Manag* right = AddPhotograph(rightShot);
    // The poses have to exist first: the node's place in space is computed from the poses of the
    // two photographs and the two marks.
    camera.FitAllPhotos();
    shell.left = left;
    shell.right = right;

    const Point3D pole = MakePoint(1.1, 1.9, 0.7);
    Point3D markLeft, markRight;
    ASSERT_TRUE(scene.Mark(leftShot, pole, markLeft));
    ASSERT_TRUE(scene.Mark(rightShot, pole, markRight));
    MapNode* onLeft = StereoNode(*left, *right, 1, markLeft);
    MapNode* onRight = StereoNode(*right, *left, 1, markRight);

    shell.calls.clear();
    // Dragging the right node also updates its partner: both get the same residual, and the point
    // computed from the two marks goes to the plan through the shell.
    UpdateStereoNode(*onRight, &right->MainList());
    ASSERT_EQ(shell.Count("MoveStereoNode"), 1);
    EXPECT_LT(vec3::Distance(shell.moved, pole), 1e-3);
    EXPECT_LT(std::fabs(onLeft->residual), 1e-3);
    EXPECT_EQ(onLeft->residual, onRight->residual);
    EXPECT_GT(onLeft->baseRatio, 0.1);
    EXPECT_EQ(shell.Count("RedrawView Left"), 1);
    EXPECT_EQ(shell.Count("RedrawView Plan"), 1);

    // Dropped in the corner of a lens that has no inverse there: not computed, the
    // plan node stays.
    camera.k1 = -0.5;
    camera.k2 = 0.0;
    // The usual radial model r * (1 - 0.5 * r * r) peaks at 0.544, for r = 0.816. This mark lies
    // 199 and 149 pixels from the centre, which over a focal length of 300 is a radius of 0.83,
    // beyond that peak. The residual -1 then marks both nodes as not computed.
    onRight->position = PointD(399, 299);
    shell.calls.clear();
    UpdateStereoNode(*onRight, &right->MainList());
    EXPECT_EQ(shell.Count("MoveStereoNode"), 0);
    EXPECT_EQ(onLeft->residual, -1.0);
    EXPECT_EQ(onRight->residual, -1.0);

    // A node so far on one photograph only: nothing to compute, nothing touched.
    MapNode* alone = StereoNode(*left, *right, 2, markLeft);
    shell.calls.clear();
    UpdateStereoNode(*alone, &left->MainList());
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(CameraModelFitTest, DraggedMonoNodeMovesItsGroundPoint)
{
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 8.0, 35.0, 250.0);
    Manag* m = AddPhotograph(shot);
    camera.FitAllPhotos();
    // z is 0 because a single photograph fixes only a direction; the point comes from meeting the
    // ground plane.
    const Point3D ground = MakePoint(-0.6, 1.4, 0.0);
    Point3D mark;
    ASSERT_TRUE(scene.Mark(shot, ground, mark));
    auto* node = new MapNodeMono;
    node->position = PointD(mark.x, mark.y);
    m->MainList().Add(node);

    shell.calls.clear();
    UpdateMonoNode(*node, &m->MainList());
    ASSERT_EQ(shell.Count("MoveMonoNode"), 1);
    EXPECT_LT(vec3::Distance(shell.moved, ground), 1e-3);
    EXPECT_EQ(shell.Count("RedrawView Plan"), 1);
}

// A triangle obtuse at A is fitted with C left of the y axis; the plan's triangle
// must put C there too, or a dimension line to C measures to its mirror image
// (here 2.1 m away).
TEST_F(CameraModelFitTest, ObtuseTrianglesPlanVertexCIsWhereThePhotographSeesIt)
{
    // The cosine at A is (4 + 4 - 12.25) / 8 = -0.53, an angle of about 122 degrees. C then lies
    // 2.0 * 0.53 = 1.06 m behind A along the line AB, and its mirror image 1.06 m in front.
    UseScene(2.0, 3.5, 2.0);
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 8.0, 20.0, 250.0);
    Manag* m = AddPhotograph(shot);
    camera.FitAllPhotos();
    ASSERT_TRUE(m->currentPose.computed);
    ASSERT_LT(vec3::Distance(m->currentPose.camera, shot.centre), 1e-3);

    ManagPlan plan{1};
    // The shell belongs to the fixture and outlives this local plan, so the pointer is set back to
    // null at the end of the test.
    shell.plan = &plan;
    plan.EnsureOrientir();
    // -3 selects vertex C of the plan's triangle, compared here with the C of the fitted pose in
    // the same coordinates.
    const Point3D planC = plan.GetOrientirVertex(-3);
    EXPECT_NEAR(planC.x, m->currentPose.c.x, 1e-6);
    EXPECT_NEAR(planC.y, m->currentPose.c.y, 1e-6);
    EXPECT_LT(planC.x, 0.0);

    const Point3D ground = MakePoint(0.8, 0.6, 0.0);
    Point3D mark, measured;
    ASSERT_TRUE(scene.Mark(shot, ground, mark));
    ASSERT_TRUE(ComputeMonoPoint(measured, m->orientation, m->currentPose, mark));
    plan.AddStereoNode(measured, 1, 1, 2, nullptr, nullptr);
    auto* line = new DimLine;
    // AddStereoNode puts its node at the end of the list, so back() is the one just added.
    line->linkedBeginNode = dynamic_cast<MapNode*>(plan.NodeList().back());
    line->linkedEndNode = plan.FindOrientir()->GetVertex(-3);
    line->onPlan = true;
    line->SetLegFromPoint(PointD(0.0, 2.0));
    plan.FigureList().PushBack(line);
    plan.RefreshFigures();
    // One end comes from the photograph's mark and the other from the plan's triangle; the length
    // matches the true distance only if both use one frame with C on the same side.
    EXPECT_NEAR(line->GetLength(), vec3::Distance(ground, scene.C()), 1e-3);
    plan.Clear();
    shell.plan = nullptr;
}
