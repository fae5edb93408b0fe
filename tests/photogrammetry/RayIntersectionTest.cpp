#include "common/Registered.h"
#include "common/ScopedProject.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/RayIntersection.h"
#include "photomath/Vector3.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Ray3 RayThrough(const Point3D& origin, const Point3D& direction)
{
    Ray3 r;
    r.origin = origin;
    r.direction = direction;
    r.second = vec3::Add(origin, direction);
    return r;
}

void ExpectNear(const Point3D& p, const Point3D& q, double tol)
{
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

class PlanRotation : public ::testing::Test
{
protected:
    ScopedProject project;
};

// A camera and one photograph of a scene with a true pose, for the point computations.
struct Station
{
    SyntheticShot shot;
    PhotoOrientation orientation;
    CameraPose pose;
};

bool Fit(const SyntheticScene& scene, CameraModel& camera, Station& s)
{
    Point3D a, b, c;
    if (!scene.TriangleMarks(s.shot, a, b, c) || !scene.PrepareOrientation(s.orientation, camera, a, b, c))
        return false;
    s.pose = s.orientation.Resect(camera.principalOffsetX, camera.principalOffsetY);
    return s.pose.computed && vec3::Distance(s.pose.camera, s.shot.centre) < 1e-3;
}
} // namespace

// Rays passing each other at a distance g: the gap is +g or -g by their orientation,
// the point the middle of the connecting segment.
TEST(RayIntersectionTest, ClosestApproachGivesSignedGapAndMidpoint)
{
    // Feet F1, F2 of a common perpendicular u of length 2.2; both directions normal to u.
    const Point3D u = MakePoint(0, 0.6, 0.8);
    const Point3D f1 = MakePoint(2, 0, 2.5);
    const Point3D f2 = vec3::Sub(f1, vec3::Scale(u, 2.2));
    const Point3D d1 = MakePoint(1, 0, 0);
    const Point3D d2 = MakePoint(0.5, 0.8, -0.6);
    const Ray3 r1 = RayThrough(vec3::Sub(f1, vec3::Scale(d1, 3)), d1);
    const Ray3 r2 = RayThrough(vec3::Sub(f2, vec3::Scale(d2, 4)), d2);
    Point3D point;
    double gap = 0;
    ASSERT_TRUE(ClosestApproach(point, r1, r2, gap));
    EXPECT_NEAR(std::fabs(gap), 2.2, 1e-12);
    ExpectNear(point, Midpoint3(f1, f2), 1e-12);

    // The other orientation of one ray gives the other sign, the same point.
    const Ray3 r2Reversed = RayThrough(vec3::Add(f2, vec3::Scale(d2, 4)), vec3::Scale(d2, -1));
    double reversedGap = 0;
    ASSERT_TRUE(ClosestApproach(point, r1, r2Reversed, reversedGap));
    EXPECT_NEAR(reversedGap, -gap, 1e-12);
    ExpectNear(point, Midpoint3(f1, f2), 1e-12);
}

// Rays that meet exactly used to leave the result unwritten.
TEST(RayIntersectionTest, ClosestApproachOfMeetingRaysIsTheirCommonPoint)
{
    const Point3D meet = MakePoint(1.25, -0.5, 0.0);
    const Ray3 r1 = RayThrough(MakePoint(4, 2, 3), vec3::Sub(meet, MakePoint(4, 2, 3)));
    const Ray3 r2 = RayThrough(MakePoint(-2, 1, 6), vec3::Sub(meet, MakePoint(-2, 1, 6)));
    Point3D point = MakePoint(99, 99, 99);
    double gap = 1;
    ASSERT_TRUE(ClosestApproach(point, r1, r2, gap));
    EXPECT_NEAR(gap, 0.0, 1e-12);
    ExpectNear(point, meet, 1e-12);

    // Level rays (direction z = 0) are fine too.
    const Ray3 level1 = RayThrough(MakePoint(0, 0, 1), MakePoint(1, 0, 0));
    const Ray3 level2 = RayThrough(MakePoint(3, -2, 1), MakePoint(0, 1, 0));
    ASSERT_TRUE(ClosestApproach(point, level1, level2, gap));
    ExpectNear(point, MakePoint(3, 0, 1), 1e-12);
}

TEST(RayIntersectionTest, ParallelRaysHaveNoClosestApproach)
{
    const Ray3 r1 = RayThrough(MakePoint(0, 0, 5), MakePoint(0.2, 0.1, -1));
    const Ray3 r2 = RayThrough(MakePoint(1, 0, 5), MakePoint(0.4, 0.2, -2));
    Point3D point = MakePoint(7, 7, 7);
    double gap = 3;
    EXPECT_FALSE(ClosestApproach(point, r1, r2, gap));
    EXPECT_EQ(point, MakePoint(7, 7, 7));
}

TEST(RayIntersectionTest, StereoBaseRatioIsTwiceTheSineOfHalfTheAngle)
{
    const Point3D x = MakePoint(1, 1, 0);
    const struct
    {
        Point3D c1, c2;
        double expected;
    } cases[] = {
        {MakePoint(4, 1, 3), MakePoint(1, -2, 3), 1.0}, // 60 degrees
        {MakePoint(1, 1, 4), MakePoint(4, 1, 4 - 4 + 0.0), std::sqrt(2.0)},
        {MakePoint(1, 1, 2), MakePoint(4, 1, 0), std::sqrt(2.0)}, // the far camera level with the point
        {MakePoint(3, 1, 4), MakePoint(7, 1, 12), 0.0},           // one behind the other
        {MakePoint(1, 1, 3), MakePoint(1, 1, -5), 2.0},           // opposite
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(StereoBaseRatio(c.c1, c.c2, x), c.expected, 1e-12);
        EXPECT_NEAR(StereoBaseRatio(c.c2, c.c1, x), c.expected, 1e-12);
    }
}

TEST(RayIntersectionTest, RotatePointAboutTurnsXYOnly)
{
    Point3D centre = MakePoint(1, 1, 2);
    Point3D same = centre;
    RotatePointAbout(same, centre, 1.0);
    EXPECT_EQ(same, centre);

    Point3D p = MakePoint(3, 1, 7);
    RotatePointAbout(p, centre, M_PI / 2);
    ExpectNear(p, MakePoint(1, 3, 7), 1e-12);
    Point3D q = MakePoint(-2, 0.5, -1);
    RotatePointAbout(q, centre, 0.0);
    ExpectNear(q, MakePoint(-2, 0.5, -1), 1e-12);
}

// Every point the engine places on a plan is turned by "zAngRot", also points with a
// coordinate exactly 0 and mono points; 0 leaves them as computed.
TEST_F(PlanRotation, TurnsEveryPlacedPoint)
{
    const struct
    {
        double degrees;
        Point3D in, out;
    } cases[] = {
        {90.0, MakePoint(1, 2, 0.5), MakePoint(-2, 1, 0.5)},
        {0.0, MakePoint(1, 2, 0.5), MakePoint(1, 2, 0.5)},
        {90.0, MakePoint(1, 0, 0.5), MakePoint(0, 1, 0.5)},
        {90.0, MakePoint(1, 2, 0), MakePoint(-2, 1, 0)},
        {180.0, MakePoint(0, 0, 3), MakePoint(0, 0, 3)},
        {30.0, MakePoint(2, 0, 0), MakePoint(std::sqrt(3.0), 1, 0)},
    };
    for (const auto& c : cases)
    {
        project->zAngRot = c.degrees;
        Point3D p = c.in;
        ApplyPlanRotation(p);
        ExpectNear(p, c.out, 1e-12);
    }
}

TEST_F(PlanRotation, StereoAndMonoPointsOfASceneAreTurnedAlike)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 1.7, 1.7, 1.7);
    Station left{SyntheticShot::Around(scene.Centroid(), 8.0, 30.0, 250.0), {}, {}};
    Station right{SyntheticShot::Around(scene.Centroid(), 9.0, 35.0, 300.0), {}, {}};
    ASSERT_TRUE(Fit(scene, camera, left));
    ASSERT_TRUE(Fit(scene, camera, right));
    const Point3D pole = MakePoint(1.2, 2.1, 0.8);
    const Point3D ground = MakePoint(-0.4, 1.5, 0.0);
    Point3D poleLeft, poleRight, groundLeft;
    ASSERT_TRUE(scene.Mark(left.shot, pole, poleLeft));
    ASSERT_TRUE(scene.Mark(right.shot, pole, poleRight));
    ASSERT_TRUE(scene.Mark(left.shot, ground, groundLeft));

    project->zAngRot = 90.0;
    Point3D stereo, mono;
    double error = 0, base = 0;
    ASSERT_TRUE(ComputeStereoPoint(stereo, left.orientation, right.orientation, poleLeft, poleRight, left.pose,
                                   right.pose, error, base));
    ASSERT_TRUE(ComputeMonoPoint(mono, left.orientation, left.pose, groundLeft));
    ExpectNear(stereo, MakePoint(-2.1, 1.2, 0.8), 1e-6);
    ExpectNear(mono, MakePoint(-1.5, -0.4, 0.0), 1e-6);
}

// A mono ray that runs level or upwards never meets the ground in front of the camera.
TEST(RayIntersectionTest, MonoPointOnOrAboveTheHorizonIsNotComputed)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    PhotoOrientation photo;
    photo.width = lens.width;
    photo.height = lens.height;
    // A camera 1 m above the ground looking level along +x: camera x is world -y,
    // camera y is world z, the camera's back is world -x.
    CameraPose level;
    level.rotation = Matrix3{{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    level.candidate.a = MakePoint(0, -1, camera.focal);
    level.camera = MakePoint(0, 0, 1);
    level.computed = true;

    const double centreX = lens.width / 2, centreY = lens.height / 2;
    Point3D result = MakePoint(5, 5, 5);
    EXPECT_FALSE(ComputeMonoPoint(result, photo, level, MakePoint(centreX, centreY, 0))) << "on the horizon";
    EXPECT_FALSE(ComputeMonoPoint(result, photo, level, MakePoint(centreX, centreY + 300, 0))) << "above it";
    EXPECT_EQ(result, MakePoint(5, 5, 5));
    // 300 px below the centre at pixel focal 3000: the ground 10 m ahead.
    ASSERT_TRUE(ComputeMonoPoint(result, photo, level, MakePoint(centreX, centreY - 300, 0)));
    ExpectNear(result, MakePoint(10, 0, 0), 1e-9);
}

TEST(RayIntersectionTest, MarksThatDoNotUndistortAreNotComputed)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.k1 = -0.3;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 1.7, 1.7, 1.7);
    Station left{SyntheticShot::Around(scene.Centroid(), 8.0, 40.0, 250.0), {}, {}};
    Station right{SyntheticShot::Around(scene.Centroid(), 8.0, 40.0, 290.0), {}, {}};
    ASSERT_TRUE(Fit(scene, camera, left));
    ASSERT_TRUE(Fit(scene, camera, right));
    const Point3D corner = MakePoint(3990, 2990, 0); // beyond the fold of this barrel lens
    Point3D inside;
    ASSERT_TRUE(scene.Mark(right.shot, scene.Centroid(), inside));
    Point3D result = MakePoint(5, 5, 5);
    double error = 0, base = 0;
    EXPECT_FALSE(ComputeStereoPoint(result, left.orientation, right.orientation, corner, inside, left.pose, right.pose,
                                    error, base));
    EXPECT_EQ(error, -1.0);
    EXPECT_FALSE(ComputeMonoPoint(result, left.orientation, left.pose, corner));
    EXPECT_EQ(result, MakePoint(5, 5, 5));
}

TEST(RayIntersectionTest, WithoutCameraOrPoseNothingIsComputed)
{
    PhotoOrientation photo;
    photo.width = 4000;
    photo.height = 3000;
    const CameraPose empty;
    Point3D result;
    double error = 0, base = 0;
    EXPECT_FALSE(ComputeStereoPoint(result, photo, photo, MakePoint(10, 10, 0), MakePoint(20, 20, 0), empty, empty,
                                    error, base));
    EXPECT_FALSE(ComputeMonoPoint(result, photo, empty, MakePoint(10, 10, 0)));

    Registered<CameraModel> camera;
    SyntheticCamera().ApplyTo(camera);
    EXPECT_FALSE(
        ComputeStereoPoint(result, photo, photo, MakePoint(10, 10, 0), MakePoint(20, 20, 0), empty, empty, error, base))
        << "an unfitted photograph has no rays";
    EXPECT_FALSE(ComputeMonoPoint(result, photo, empty, MakePoint(10, 10, 0)));
}
