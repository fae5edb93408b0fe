// The engine's mathematics with the calibration handed in: this program links
// no camera model at all, so nothing process-wide can stand in for the camera.
#include "common/PinholeScene.h"
#include "photomath/CameraCalibration.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/RayIntersection.h"
#include "photomath/TriangleFit.h"
#include "photomath/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using pinhole::Station;

// A pinhole camera of 4000 x 3000 px without distortion.
CameraCalibration Pinhole() { return pinhole::Camera(4000.0, 3000.0, 3000.0); }

// The measuring triangle A (0, 0, 0), B (3, 0, 0), C (0, 4, 0): sides 3, 5, 4.
const Point3D kA = vec3::Make(0.0, 0.0, 0.0);
const Point3D kB = vec3::Make(3.0, 0.0, 0.0);
const Point3D kC = vec3::Make(0.0, 4.0, 0.0);

struct FittedStation
{
    PhotoOrientation orientation;
    CameraPose pose;
    bool fitted = false;
};

FittedStation Fit(const CameraCalibration& camera, const Station& station)
{
    FittedStation fit;
    const TriangleFitResult result =
        FitTriangle(fit.orientation, camera, station.Mark(camera, kA), station.Mark(camera, kB),
                    station.Mark(camera, kC), camera.width, camera.height, 3.0, 5.0, 4.0, false);
    fit.pose = result.pose;
    fit.fitted = result.Fitted();
    return fit;
}
} // namespace

TEST(PointsFromCalibrationTest, ResectionStereoAndMonoPointsFromTheCalibrationGiven)
{
    const CameraCalibration camera = Pinhole();
    const Point3D target = vec3::Make(1.0, 1.3, 0.0);
    const Station left(vec3::Make(-4.0, -6.0, 5.0), target);
    const Station right(vec3::Make(7.0, -5.0, 4.0), target);
    const FittedStation l = Fit(camera, left);
    const FittedStation r = Fit(camera, right);
    ASSERT_TRUE(l.fitted);
    ASSERT_TRUE(r.fitted);
    EXPECT_LT(vec3::Distance(l.pose.camera, left.centre), 1e-3);
    EXPECT_LT(vec3::Distance(r.pose.camera, right.centre), 1e-3);

    // A pole top seen on both, without and with a plan turned by 90 degrees.
    const Point3D pole = vec3::Make(1.5, 2.5, 0.8);
    const struct
    {
        double planRotationDeg;
        Point3D expected;
    } cases[] = {{0.0, pole}, {90.0, vec3::Make(-2.5, 1.5, 0.8)}};
    for (const auto& c : cases)
    {
        Point3D point;
        double error = 0.0, base = 0.0;
        ASSERT_TRUE(StereoPointOf(point, camera, c.planRotationDeg, l.orientation, r.orientation,
                                  left.Mark(camera, pole), right.Mark(camera, pole), l.pose, r.pose, error, base));
        EXPECT_LT(vec3::Distance(point, c.expected), 1e-3) << c.planRotationDeg;
        EXPECT_LT(std::fabs(error), 1e-4);
        EXPECT_GT(base, 0.1);
    }

    // A mark on the ground from one photograph.
    const Point3D ground = vec3::Make(2.0, 1.0, 0.0);
    Point3D onGround;
    ASSERT_TRUE(MonoPointOf(onGround, camera, 0.0, l.orientation, l.pose, left.Mark(camera, ground)));
    EXPECT_LT(vec3::Distance(onGround, ground), 1e-3);
}

TEST(PointsFromCalibrationTest, AMarkTheLensCannotUndoMeasuresNothing)
{
    CameraCalibration camera = Pinhole();
    const Station station(vec3::Make(-4.0, -6.0, 5.0), vec3::Make(1.0, 1.3, 0.0));
    const FittedStation fit = Fit(camera, station);
    ASSERT_TRUE(fit.fitted);
    // A strong barrel lens folds back near the corner: no undistortion there.
    camera.k1 = -0.6;
    const Point3D corner = vec3::Make(3990.0, 2990.0, 0.0);
    Point3D point = vec3::Make(7.0, 7.0, 7.0);
    double error = 0.0, base = 1.0;
    EXPECT_FALSE(StereoPointOf(point, camera, 0.0, fit.orientation, fit.orientation, corner, corner, fit.pose, fit.pose,
                               error, base));
    EXPECT_EQ(error, -1.0);
    EXPECT_EQ(base, 0.0);
    EXPECT_FALSE(MonoPointOf(point, camera, 0.0, fit.orientation, fit.pose, corner));
    EXPECT_EQ(point, vec3::Make(7.0, 7.0, 7.0)) << "the result is left untouched";
}
