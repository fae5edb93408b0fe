#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/RayIntersection.h"
#include "photomath/TriangleFit.h"
#include "photomath/Vector3.h"
#include "settings/ProjectSettings.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct FitScene
{
    SyntheticCamera lens;
    double ab, bc, ca;
    double distance, elevation, azimuth;
};

TriangleFitResult FitOnce(const FitScene& f, CameraModel& camera, PhotoOrientation& o, Point3D& a, Point3D& b,
                          Point3D& c)
{
    f.lens.ApplyTo(camera);
    SyntheticScene scene(f.lens, f.ab, f.bc, f.ca);
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), f.distance, f.elevation, f.azimuth);
    EXPECT_TRUE(scene.TriangleMarks(shot, a, b, c));
    return FitTriangle(o, camera, a, b, c, f.lens.width, f.lens.height, f.ab, f.bc, f.ca, Project().bVert);
}

SyntheticCamera Barrel()
{
    SyntheticCamera lens;
    lens.k1 = -0.2;
    lens.k2 = 0.05;
    return lens;
}
} // namespace

TEST(TriangleFitTest, FirstPassKeepsTheMarksExactly)
{
    Registered<CameraModel> camera;
    PhotoOrientation o;
    Point3D a, b, c;
    const TriangleFitResult fit = FitOnce({Barrel(), 1.7, 1.7, 1.7, 8.0, 30.0, 120.0}, camera, o, a, b, c);
    EXPECT_EQ(fit.outcome, TriangleFitResult::Outcome::FirstPass);
    EXPECT_EQ(fit.refinementPasses, 0);
    EXPECT_TRUE(fit.pose.computed);
    EXPECT_EQ(fit.rawA, a);
    EXPECT_EQ(fit.rawB, b);
    EXPECT_EQ(fit.rawC, c);
}

// Marks given clockwise as seen from the camera have no valid pose: all 21 retries
// fail, the marks stay where they were and the pose is the last pass's, not computed.
TEST(TriangleFitTest, TriangleThatCannotBeFittedStaysUnfitted)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 1.7, 1.7, 1.7);
    Point3D a, c, b; // B's and C's marks swapped
    ASSERT_TRUE(scene.TriangleMarks(SyntheticShot::Around(scene.Centroid(), 10.0, 40.0, 200.0), a, c, b));
    PhotoOrientation o;
    const TriangleFitResult fit =
        FitTriangle(o, camera, a, b, c, lens.width, lens.height, 1.7, 1.7, 1.7, Project().bVert);
    EXPECT_EQ(fit.outcome, TriangleFitResult::Outcome::Failed);
    EXPECT_FALSE(fit.Fitted());
    EXPECT_EQ(fit.refinementPasses, 21);
    EXPECT_FALSE(fit.pose.computed);
    EXPECT_EQ(fit.rawA, a);
    EXPECT_EQ(fit.rawB, b);
    EXPECT_EQ(fit.rawC, c);
    EXPECT_EQ(FitFailureText(2),
              "Треугольник на снимке 2 не подогнан.\nПопробуйте чуть изменить положение мерного объекта.");
}

TEST(TriangleFitTest, VertexWhereTheLensHasNoInverseLeavesThePhotographUnfitted)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens;
    lens.k1 = -0.3;
    lens.ApplyTo(camera);
    PhotoOrientation o;
    const TriangleFitResult fit =
        FitTriangle(o, camera, MakePoint(3990, 2990, 0), MakePoint(2000, 1000, 0), MakePoint(1500, 1800, 0), lens.width,
                    lens.height, 1.7, 1.7, 1.7, Project().bVert);
    EXPECT_EQ(fit.outcome, TriangleFitResult::Outcome::NotUndistorted);
    EXPECT_FALSE(fit.pose.computed);
    EXPECT_EQ(fit.rawA, MakePoint(3990, 2990, 0));
}

// A right-angled-at-A triangle seen so that the first pass finds no pose: the
// refinement finds one on a displaced triangle. The marks then move to the raw
// positions whose undistortion is that triangle, so the next fit succeeds at its
// first pass with the same pose and the marks stay put.
TEST(TriangleFitTest, AfterRefinementTheNextFitSucceedsAtOnceWithTheSamePose)
{
    Registered<CameraModel> camera;
    PhotoOrientation o;
    Point3D a, b, c;
    const FitScene f{Barrel(), 1.5, 2.119468334831511, 1.5, 3.0, 15.0, 350.0};
    const TriangleFitResult refined = FitOnce(f, camera, o, a, b, c);
    ASSERT_EQ(refined.outcome, TriangleFitResult::Outcome::Refined);
    ASSERT_TRUE(refined.pose.computed);
    EXPECT_NE(refined.rawA, a) << "the first pass displaces A";

    Point3D undistorted = refined.rawA;
    ASSERT_TRUE(camera.UndistortPoint(undistorted, f.lens.width, f.lens.height));
    EXPECT_NEAR(undistorted.x, o.vertexSearch.currentA.x, 1e-3);
    EXPECT_NEAR(undistorted.y, o.vertexSearch.currentA.y, 1e-3);

    const TriangleFitResult again = FitTriangle(o, camera, refined.rawA, refined.rawB, refined.rawC, f.lens.width,
                                                f.lens.height, f.ab, f.bc, f.ca, Project().bVert);
    EXPECT_EQ(again.outcome, TriangleFitResult::Outcome::FirstPass);
    EXPECT_LT(vec3::Distance(again.pose.camera, refined.pose.camera), 1e-6);
    EXPECT_EQ(again.rawA, refined.rawA);
    EXPECT_EQ(again.rawB, refined.rawB);
    EXPECT_EQ(again.rawC, refined.rawC);
}

// A portrait picture (the camera turned a quarter) with the principal point off
// the centre: its marks are undistorted about the swapped principal point, and the
// camera centre of the resection must stand over that same point. With the
// landscape offsets these cameras missed by about 1.5 cm and the ground point by
// several millimetres.
TEST(TriangleFitTest, PortraitPictureCentresTheCameraOverItsSwappedPrincipalPoint)
{
    SyntheticCamera landscape;
    landscape.cx = 2020.0;
    landscape.cy = 1480.0;
    landscape.k1 = -0.05;
    SyntheticCamera portrait = landscape;
    portrait.width = landscape.height;
    portrait.height = landscape.width;
    portrait.cx = landscape.cy;
    portrait.cy = landscape.cx;
    Registered<CameraModel> camera;
    landscape.ApplyTo(camera);
    SyntheticScene scene(portrait, 1.7, 1.7, 1.7);
    const Point3D ground = MakePoint(2.5, 1.5, 0.0);

    const double shots[][3] = {{5.0, 30.0, 40.0}, {8.0, 45.0, 170.0}, {12.0, 60.0, 250.0}, {6.0, 25.0, 320.0}};
    for (const auto& s : shots)
    {
        const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), s[0], s[1], s[2]);
        Point3D a, b, c, mark, measured;
        ASSERT_TRUE(scene.TriangleMarks(shot, a, b, c));
        ASSERT_TRUE(scene.Mark(shot, ground, mark));
        PhotoOrientation o;
        const TriangleFitResult fit =
            FitTriangle(o, camera, a, b, c, portrait.width, portrait.height, 1.7, 1.7, 1.7, Project().bVert);
        ASSERT_TRUE(fit.Fitted()) << s[0] << " " << s[1] << " " << s[2];
        EXPECT_LT(vec3::Distance(fit.pose.camera, shot.centre), 1e-3) << s[0] << " " << s[1] << " " << s[2];
        ASSERT_TRUE(ComputeMonoPoint(measured, o, fit.pose, mark));
        EXPECT_LT(vec3::Distance(measured, ground), 1e-3) << s[0] << " " << s[1] << " " << s[2];
    }
}
