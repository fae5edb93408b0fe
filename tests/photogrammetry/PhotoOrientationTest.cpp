#include "common/Registered.h"
#include "common/ScopedProject.h"
#include "photogrammetry/CameraModel.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/Vector3.h"
#include "platform/ScriptedUserService.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>

namespace
{
// A candidate told apart by its closing side; its vertex a sits at (ax, 0, 0).
TriangleCandidate Candidate(double id, double ax, double deviation, bool preferred)
{
    TriangleCandidate t;
    t.a = MakePoint(ax, 0.0, -10.0);
    t.b = MakePoint(1.0, 0.0, -10.0);
    t.c = MakePoint(0.5, 1.0, -10.0);
    t.closing = id;
    t.found = true;
    t.deviation = deviation;
    t.preferred = preferred;
    return t;
}

TriangleCandidate None() { return TriangleCandidate(); }

// The triangle's vertices in this system's camera frame (x right, y up, scene at
// negative z, the camera centre at cameraCentre) as seen from the shot.
Point3D InCameraFrame(const SyntheticShot& shot, const Point3D& world, const Point3D& cameraCentre)
{
    const cv::Vec3d v =
        shot.worldToCamera * cv::Vec3d(world.x - shot.centre.x, world.y - shot.centre.y, world.z - shot.centre.z);
    return MakePoint(cameraCentre.x + v[0], cameraCentre.y - v[1], cameraCentre.z - v[2]);
}

void ExpectNear(const Point3D& p, const Point3D& q, double tol, const char* what)
{
    EXPECT_NEAR(p.x, q.x, tol) << what;
    EXPECT_NEAR(p.y, q.y, tol) << what;
    EXPECT_NEAR(p.z, q.z, tol) << what;
}
} // namespace

// With sides 1.7, 1.7, 1.7 candidates within a fifth of the mean side (just below
// 0.34 in double arithmetic) agree.
TEST(PhotoOrientationTest, ChooseCandidateFollowsAgreementPreferenceAndDeviation)
{
    PhotoOrientation o;
    o.sideAB = o.sideBC = o.sideCA = 1.7;
    struct Case
    {
        const char* what;
        TriangleCandidate r1, r2, r3;
        std::optional<double> expectedId; // none: the empty candidate
    };
    const Case cases[] = {
        {"nothing found", None(), None(), None(), std::nullopt},
        {"one found", None(), Candidate(2, 0, 0.5, false), None(), 2},
        {"two agree: least deviation", Candidate(1, 0, 0.1, false), Candidate(2, 0.3, 0.2, true), None(), 1},
        {"two agree, equal deviations: the second", Candidate(1, 0, 0.1, true), None(), Candidate(3, 0.3, 0.1, false),
         3},
        {"two disagree: the first when preferred", Candidate(1, 0, 0.9, true), Candidate(2, 2, 0.1, false), None(), 1},
        {"two disagree: else the second", Candidate(1, 0, 0.1, false), None(), Candidate(3, 2, 0.9, false), 3},
        {"0.34 apart is a disagreement", Candidate(1, 0, 0.1, false), Candidate(2, 0.34, 0.9, false), None(), 2},
        {"three: a far one is left out whatever its deviation", Candidate(1, 3, 0.0, false), Candidate(2, 0, 0.2, true),
         Candidate(3, 0.1, 0.3, false), 2},
        {"three: a near one with less deviation wins", Candidate(1, 3, 0.0, false), Candidate(2, 0, 0.2, true),
         Candidate(3, 0.1, 0.1, false), 3},
        {"three: the preferred one wins ties", Candidate(1, 0.2, 0.2, false), Candidate(2, 0, 0.2, false),
         Candidate(3, 0.1, 0.2, true), 3},
        {"three: ties with near ones go to the preferred", Candidate(1, 0.2, 0.2, true), Candidate(2, 0, 0.2, false),
         Candidate(3, 0.1, 0.2, false), 1},
    };
    for (const Case& c : cases)
    {
        const TriangleCandidate chosen = o.ChooseCandidate(c.r1, c.r2, c.r3);
        if (!c.expectedId)
        {
            EXPECT_FALSE(chosen.found) << c.what;
            continue;
        }
        EXPECT_TRUE(chosen.found) << c.what;
        EXPECT_EQ(chosen.closing, *c.expectedId) << c.what;
    }
}

TEST(PhotoOrientationTest, FilterKeepsClosingSidesStrictlyWithinThreePercent)
{
    PhotoOrientation o;
    CandidateList list;
    for (double closing : {1.7, 0.97 * 1.7, 1.03 * 1.7, 1.6, 1.69, 1.75, 1.8})
    {
        TriangleCandidate t;
        t.closing = closing;
        list.push_back(t);
    }
    o.FilterCandidates(list, 1.7);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].closing, 1.7);
    EXPECT_EQ(list[1].closing, 1.69);
    EXPECT_EQ(list[2].closing, 1.75);
}

// MakePose carries the candidate into the triangle frame: A at the origin, B on the
// positive x axis, C in z = 0, and the camera where it stood.
TEST(PhotoOrientationTest, MakePoseRecoversTheTriangleFrame)
{
    SyntheticScene scene(SyntheticCamera(), 2.0, 1.8, 1.5);
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 7.0, 35.0, 250.0);
    PhotoOrientation o;
    o.cameraCentre = MakePoint(0.0004, -0.0002, 0.006);
    TriangleCandidate t;
    t.a = InCameraFrame(shot, scene.A(), o.cameraCentre);
    t.b = InCameraFrame(shot, scene.B(), o.cameraCentre);
    t.c = InCameraFrame(shot, scene.C(), o.cameraCentre);
    t.found = true;

    const CameraPose pose = o.MakePose(t);
    EXPECT_TRUE(pose.computed);
    EXPECT_FALSE(pose.invalid);
    ExpectNear(pose.a, MakePoint(0, 0, 0), 0.0, "a");
    ExpectNear(pose.b, scene.B(), 1e-12, "b");
    ExpectNear(pose.c, scene.C(), 1e-12, "c");
    ExpectNear(pose.camera, shot.centre, 1e-12, "camera");
    ExpectNear(pose.position, shot.centre, 1e-12, "position");

    // rotation x (P - a) takes any camera-frame point to the triangle frame.
    const Point3D elsewhere = MakePoint(0.7, -1.3, 0.4);
    const Point3D inCamera = InCameraFrame(shot, elsewhere, o.cameraCentre);
    ExpectNear(MultiplyMatrix3(pose.rotation, vec3::Sub(inCamera, t.a)), elsewhere, 1e-12, "rotation");

    const CameraPose bare = o.MakeCandidatePose(t);
    EXPECT_TRUE(bare.computed);
    EXPECT_EQ(bare.rotation, Matrix3{});
    EXPECT_EQ(bare.position, Point3D());
}

TEST(PhotoOrientationTest, MakePoseMarksClockwiseTrianglesInvalid)
{
    const SyntheticShot shot = SyntheticShot::Around(MakePoint(0.5, 0.3, 0), 6.0, 40.0, 20.0);
    PhotoOrientation o;
    o.cameraCentre = MakePoint(0, 0, 0.006);
    o.sideAB = 1.0;
    o.sideBC = std::hypot(0.6, 1.0);
    o.sideCA = std::hypot(0.4, 1.0);
    auto poseOf = [&](const Point3D& a, const Point3D& b, const Point3D& c)
    {
        TriangleCandidate t;
        t.a = InCameraFrame(shot, a, o.cameraCentre);
        t.b = InCameraFrame(shot, b, o.cameraCentre);
        t.c = InCameraFrame(shot, c, o.cameraCentre);
        t.found = true;
        return o.MakeCandidatePose(t);
    };
    EXPECT_FALSE(poseOf(MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(0.4, 1, 0)).invalid);
    const CameraPose clockwise = poseOf(MakePoint(0, 0, 0), MakePoint(1, 0, 0), MakePoint(0.4, -1, 0));
    EXPECT_TRUE(clockwise.invalid);
    EXPECT_LT(clockwise.camera.z, 0.0);
}

// A candidate is told by the sign of its C's x only, against the known triangle:
// acute at A wants x >= 0, obtuse at A x <= 0, and a right angle at A asks nothing
// (its roots' x of C fall a few 1e-7 m either side of 0).
TEST(PhotoOrientationTest, CandidatesCOnTheOtherSideOfTheKnownTriangleAreInvalid)
{
    const SyntheticShot shot = SyntheticShot::Around(MakePoint(0.5, 1.0, 0), 8.0, 30.0, 250.0);
    const double candidateX[] = {0.1, 1e-7, -1e-7, -0.1};
    const struct
    {
        const char* what;
        double ab, bc, ca;
        bool invalid[4]; // for each x of candidateX
    } rows[] = {
        {"acute at A", 1.7, 1.7, 1.7, {false, false, true, true}},
        {"right angle at A", 3.0, 5.0, 4.0, {false, false, false, false}},
        {"obtuse at A", 2.0, 3.5, 2.0, {true, true, false, false}},
    };
    for (const auto& row : rows)
    {
        PhotoOrientation o;
        o.cameraCentre = MakePoint(0.0003, 0.0001, 0.006);
        o.sideAB = row.ab;
        o.sideBC = row.bc;
        o.sideCA = row.ca;
        for (std::size_t i = 0; i < std::size(candidateX); ++i)
        {
            TriangleCandidate t;
            t.a = InCameraFrame(shot, MakePoint(0, 0, 0), o.cameraCentre);
            t.b = InCameraFrame(shot, MakePoint(row.ab, 0, 0), o.cameraCentre);
            t.c = InCameraFrame(shot, MakePoint(candidateX[i], 1.5, 0), o.cameraCentre);
            t.found = true;
            const CameraPose bare = o.MakeCandidatePose(t);
            ASSERT_NEAR(bare.c.x, candidateX[i], 1e-12) << row.what;
            EXPECT_EQ(bare.invalid, row.invalid[i]) << row.what << ", c.x " << candidateX[i];
            EXPECT_EQ(o.MakePose(t).invalid, row.invalid[i]) << row.what << ", c.x " << candidateX[i];
        }
    }
}

class VerticalCase : public ::testing::Test
{
protected:
    void SetUp() override { project->bVert = true; }
    ScopedProject project;
    ScriptedUserService user;
};

// An upright measuring object keeps every distinct candidate for the user to pick;
// an index outside the list becomes its last entry and stays so.
TEST_F(VerticalCase, PassKeepsDistinctCandidatesAndBoundsTheChosenIndex)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 1.7, 1.7, 1.7);
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 8.0, 30.0, 200.0);
    Point3D a, b, c;
    ASSERT_TRUE(scene.TriangleMarks(shot, a, b, c));
    PhotoOrientation o;
    ASSERT_TRUE(scene.PrepareOrientation(o, camera, a, b, c));

    for (int index : {7, -1})
    {
        o.chosenIndex = index;
        const CameraPose pose = o.Resect(camera.principalOffsetX, camera.principalOffsetY);
        ASSERT_FALSE(o.candidatePoses.empty());
        EXPECT_LE(o.candidatePoses.size(), 6u);
        EXPECT_EQ(o.chosenIndex, static_cast<int>(o.candidatePoses.size()) - 1);
        EXPECT_TRUE(pose.computed);
        EXPECT_EQ(pose.candidate.a, o.candidatePoses.back().candidate.a);
        for (std::size_t i = 1; i < o.candidatePoses.size(); ++i)
        {
            const TriangleCandidate& p = o.candidatePoses[i - 1].candidate;
            const TriangleCandidate& q = o.candidatePoses[i].candidate;
            EXPECT_LE(vec3::Norm(p.a) + vec3::Norm(p.b) + vec3::Norm(p.c),
                      vec3::Norm(q.a) + vec3::Norm(q.b) + vec3::Norm(q.c));
            EXPECT_FALSE(SameRoundedPoint(p.a, q.a) && SameRoundedPoint(p.b, q.b) && SameRoundedPoint(p.c, q.c));
        }
    }
    // The true pose is among those offered.
    bool trueOffered = false;
    for (const CameraPose& candidatePose : o.candidatePoses)
        trueOffered = trueOffered || vec3::Distance(candidatePose.camera, shot.centre) < 1e-3;
    EXPECT_TRUE(trueOffered);
}

// The candidate list comes from the scans, so a right or an obtuse angle at A is
// offered like any other triangle.
TEST_F(VerticalCase, RightAndObtuseAnglesAtAAreOffered)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    const double triangles[][3] = {{3.0, 5.0, 4.0}, {2.0, 3.5, 2.0}};
    for (const auto& sides : triangles)
        for (double azimuth : {60.0, 160.0, 290.0})
        {
            SyntheticScene scene(lens, sides[0], sides[1], sides[2]);
            const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 9.0, 15.0, azimuth);
            Point3D a, b, c;
            ASSERT_TRUE(scene.TriangleMarks(shot, a, b, c));
            PhotoOrientation o;
            ASSERT_TRUE(scene.PrepareOrientation(o, camera, a, b, c));
            o.Resect(camera.principalOffsetX, camera.principalOffsetY);
            bool trueOffered = false;
            for (const CameraPose& candidatePose : o.candidatePoses)
                trueOffered = trueOffered || vec3::Distance(candidatePose.camera, shot.centre) < 1e-3;
            EXPECT_TRUE(trueOffered) << sides[0] << " " << sides[1] << " " << sides[2] << ", azimuth " << azimuth;
        }
}

// Sensor points with equal x on every side: each solver refuses its vertical start
// side, and the pass gives the empty pose and an empty candidate list.
TEST_F(VerticalCase, NoCandidateGivesTheEmptyPose)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    PhotoOrientation o;
    o.width = lens.width;
    o.height = lens.height;
    o.focal = camera.focal;
    o.diag = camera.diag;
    o.imageA = MakePoint(1000, 1000, 0);
    o.imageB = MakePoint(1000, 1500, 0);
    o.imageC = MakePoint(1000, 2000, 0);
    o.sideAB = o.sideBC = o.sideCA = 1.7;
    o.candidatePoses.resize(2);
    const CameraPose pose = o.Resect(camera.principalOffsetX, camera.principalOffsetY);
    EXPECT_TRUE(o.candidatePoses.empty());
    EXPECT_FALSE(pose.computed);
    EXPECT_FALSE(pose.candidate.found);
    const std::string refusal = "Треугольник не подогнан.\nОдна из сторон строго вертикальна.\n"
                                "Попробуйте чуть изменить положение точек мерного обекта.";
    EXPECT_EQ(user.Texts(), std::vector<std::string>(6, refusal)) << "six solvers, each refuses once";
}

// A start side vertical on the sensor stops its own solver only.
TEST(PhotoOrientationTest, VerticalStartSideStopsOnlyItsSolver)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 1.7, 1.7, 1.7);
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 6.0, 45.0, 300.0);
    Point3D a, b, c;
    ASSERT_TRUE(scene.TriangleMarks(shot, a, b, c));
    b.x = a.x; // exactly above one another: AB is vertical on the sensor
    PhotoOrientation o;
    ASSERT_TRUE(scene.PrepareOrientation(o, camera, a, b, c));
    o.imageB.x = o.imageA.x;
    ScriptedUserService user;
    const CameraPose pose = o.Resect(camera.principalOffsetX, camera.principalOffsetY);
    ASSERT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(user.Messages()[0].buttons, MsgButtons::Ok);
    EXPECT_FALSE(o.SolveFromAB(false).found);
    EXPECT_TRUE(o.SolveFromBC(false).found || o.SolveFromCA(false).found);
    EXPECT_TRUE(pose.computed);
    EXPECT_FALSE(pose.candidate.fromAB);
}

TEST(PhotoOrientationTest, ScansOfferAtMostFourValidStartCandidates)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 2.0, 1.6, 1.4);
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 12.0, 25.0, 130.0);
    Point3D a, b, c;
    ASSERT_TRUE(scene.TriangleMarks(shot, a, b, c));
    PhotoOrientation o;
    ASSERT_TRUE(scene.PrepareOrientation(o, camera, a, b, c));
    o.Resect(camera.principalOffsetX, camera.principalOffsetY); // sets up the rays
    for (int dir : {1, -1})
    {
        CandidateList startList;
        const CandidateList found = o.ScanBC(30.0, dir, startList);
        EXPECT_LE(startList.size(), 4u);
        for (const TriangleCandidate& t : startList)
            EXPECT_FALSE(o.MakeCandidatePose(t).invalid);
        for (const TriangleCandidate& t : found)
        {
            EXPECT_FALSE(o.MakeCandidatePose(t).invalid);
            // Within one fine step of a root of the closing side's residual.
            EXPECT_NEAR(t.closing, o.sideAB, 1e-5);
        }
    }
}

TEST(PhotoOrientationTest, RefineResectKeepsTheMarkedVerticesAndTheLastCandidate)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 1.7, 1.7, 1.7);
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 9.0, 30.0, 45.0);
    Point3D a, b, c;
    ASSERT_TRUE(scene.TriangleMarks(shot, a, b, c));
    PhotoOrientation o;
    ASSERT_TRUE(scene.PrepareOrientation(o, camera, a, b, c));
    o.vertexSearch.Start(o.imageA, o.imageB, o.imageC);
    o.Resect(camera.principalOffsetX, camera.principalOffsetY);
    const TriangleCandidate last = o.lastCandidate;
    const Point3D imageA = o.imageA;
    o.RefineResect(camera.principalOffsetX, camera.principalOffsetY);
    EXPECT_EQ(o.lastCandidate.a, last.a);
    EXPECT_EQ(o.imageA, imageA);
    EXPECT_NE(o.vertexSearch.currentA, imageA);
}

TEST(PhotoOrientationTest, WithoutCameraModelAPassGivesTheEmptyPose)
{
    PhotoOrientation o;
    o.sideAB = o.sideBC = o.sideCA = 1.0;
    EXPECT_FALSE(o.Resect(0, 0).computed);
    EXPECT_FALSE(o.RefineResect(0, 0).computed);
}

// Marks a user can produce by mistake end the pass (no hang, no crash) and give no
// pose where no triangle fits.
TEST(PhotoOrientationTest, DegenerateMarksEndThePass)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    ScriptedUserService user;
    const struct
    {
        const char* what;
        Point3D a, b, c;
        double side;
        bool mayFit;
    } cases[] = {
        {"one point three times", MakePoint(2000, 1500, 0), MakePoint(2000, 1500, 0), MakePoint(2000, 1500, 0), 1.7,
         false},
        // A and B one behind the other on one line of sight: a real triangle fits.
        {"two equal marks", MakePoint(1500, 1200, 0), MakePoint(1500, 1200, 0), MakePoint(2500, 1900, 0), 1.7, true},
        {"on one line", MakePoint(1000, 1500, 0), MakePoint(2000, 1500.5, 0), MakePoint(3000, 1501, 0), 1.7, true},
        {"sides of zero", MakePoint(1000, 1000, 0), MakePoint(3000, 1100, 0), MakePoint(2000, 2200, 0), 0.0, false},
    };
    for (const auto& c : cases)
    {
        PhotoOrientation o;
        o.width = lens.width;
        o.height = lens.height;
        o.focal = camera.focal;
        o.diag = camera.diag;
        o.imageA = c.a;
        o.imageB = c.b;
        o.imageC = c.c;
        o.sideAB = o.sideBC = o.sideCA = c.side;
        const CameraPose pose = o.Resect(camera.principalOffsetX, camera.principalOffsetY);
        if (!c.mayFit)
        {
            EXPECT_FALSE(pose.computed) << c.what;
        }
    }
}
