/*
 * Checks CameraModel's lens correction against OpenCV's projection, used as an independent
 * reference, and then the values SetFocal derives. A SyntheticCamera describes a lens and ApplyTo
 * loads it into the registered model, which has to happen before points are moved. From one
 * normalised point, Projected gives the distorted mark and Pinhole the ideal position:
 * UndistortPoint must lead from the first to the second, and DistortPoint back. Photograph
 * coordinates have y pointing up, while OpenCV counts rows down, so both helpers subtract the row
 * from the height.
 */
#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <cmath>
#include <vector>

namespace
{
// A 4000 x 3000 camera of pixel focal 3000 with the given lens.
SyntheticCamera Lens(double k1, double k2 = 0.0, double k3 = 0.0, double p1 = 0.0, double p2 = 0.0)
{
    // The principal point is 12.5 px right of and 9.75 px above the centre (2000, 1500), so code
    // that used the picture's centre instead would give visibly different results.
    SyntheticCamera lens;
    lens.cx = 2012.5;
    lens.cy = 1490.25;
    lens.k1 = k1;
    lens.k2 = k2;
    lens.k3 = k3;
    lens.p1 = p1;
    lens.p2 = p2;
    return lens;
}

// Where cv::projectPoints puts the normalised point (xn, yn), photograph frame.
PointD Projected(const SyntheticCamera& lens, double xn, double yn)
{
    // Depth 1 with zero rotation and translation makes the object point equal to its normalised
    // coordinates, so only the lens and the camera matrix act on it.
    std::vector<cv::Point3d> objects{cv::Point3d(xn, yn, 1.0)};
    std::vector<cv::Point2d> images;
    cv::projectPoints(objects, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), cv::Mat(lens.Matrix()), lens.Distortion(),
                      images);
    return PointD(images[0].x, lens.height - images[0].y);
}

// The pinhole position of the same point, photograph frame.
PointD Pinhole(const SyntheticCamera& lens, double xn, double yn)
{
    const cv::Matx33d k = lens.Matrix();
    return PointD(k(0, 0) * xn + k(0, 2), lens.height - (k(1, 1) * yn + k(1, 2)));
}
} // namespace

TEST(CameraModelTest, InstanceIsTheLiveModelOrNull)
{
    // Holds only while no other CameraModel is registered; the inner block ends the camera's
    // lifetime before the last check.
    EXPECT_EQ(CameraModel::Instance(), nullptr);
    {
        Registered<CameraModel> camera;
        EXPECT_EQ(CameraModel::Instance(), &camera);
        EXPECT_EQ(camera.diag, 0.007);
        EXPECT_EQ(camera.focal, 0.006);
        EXPECT_EQ(camera.fmod, -1.0);
        EXPECT_FALSE(camera.bfmod);
    }
    EXPECT_EQ(CameraModel::Instance(), nullptr);
}

TEST(CameraModelTest, WithoutDistortionPointsStayWithinSinglePrecision)
{
    Registered<CameraModel> camera;
    SyntheticCamera lens = Lens(0.0);
    lens.ApplyTo(camera);
    // The second point is the principal point in the photograph frame: 3000 - 1490.25 = 1509.75.
    const PointD points[] = {{0.0, 0.0}, {2012.5, 1509.75}, {3999.0, 3000.0}, {17.25, 2999.5}};
    for (PointD p : points)
    {
        // UndistortPoint changes its argument in place, so a copy is passed and p stays available
        // for comparison.
        PointD moved = p;
        ASSERT_TRUE(camera.UndistortPoint(moved, lens.width, lens.height));
        EXPECT_NEAR(moved.x, p.x, 1e-9);
        EXPECT_NEAR(moved.y, p.y, 1e-9) << "the top edge y = height is row 0 and must come back";
    }
}

// The default undistortion stops after five iterations: 0.02 px off at k1 = -0.1,
// 0.25 px at +0.3 and 52 px at -0.3 on marks inside the picture. Every mark where the
// lens model is one-to-one must now come back to a thousandth of a pixel.
TEST(CameraModelTest, UndistortionConvergesForStrongLenses)
{
    struct Case
    {
        SyntheticCamera lens;
        double xn, yn; // normalised pinhole point
    };
    // With k1 alone the distorted radius is r(1 + k1 r²), which stops growing where 1 + 3 k1 r² =
    // 0. For -0.3 that is r = 1.054, and 95 % of it is about 1.001. The factors 0.8 and 0.6 below
    // split this radius into x and y without changing its length.
    const double nearFold = 0.95 / std::sqrt(3.0 * 0.3); // 95 % of the radius where k1 = -0.3 folds
    const Case cases[] = {
        {Lens(-0.1), 0.62, 0.45},
        {Lens(0.3), 0.5, 0.38},
        {Lens(-0.3), nearFold * 0.8, nearFold * 0.6},
        {Lens(-0.3), -0.55, 0.4},
        {Lens(0.12, -0.05, 0.01, 0.001, -0.0007), 0.6, -0.45},
    };
    Registered<CameraModel> camera;
    for (const Case& c : cases)
    {
        c.lens.ApplyTo(camera);
        PointD mark = Projected(c.lens, c.xn, c.yn);
        // Guards the case table: a mark outside the picture would not be a realistic input.
        ASSERT_GE(mark.x, 0.0);
        ASSERT_LE(mark.x, c.lens.width);
        ASSERT_GE(mark.y, 0.0);
        ASSERT_LE(mark.y, c.lens.height);
        const PointD truth = Pinhole(c.lens, c.xn, c.yn);
        ASSERT_TRUE(camera.UndistortPoint(mark, c.lens.width, c.lens.height)) << c.lens.k1;
        EXPECT_NEAR(mark.x, truth.x, 1e-3) << c.lens.k1 << " " << c.xn;
        EXPECT_NEAR(mark.y, truth.y, 1e-3) << c.lens.k1 << " " << c.xn;
    }
}

TEST(CameraModelTest, MarkBeyondTheFoldOfABarrelLensIsNotUndistorted)
{
    Registered<CameraModel> camera;
    const SyntheticCamera lens = Lens(-0.3);
    lens.ApplyTo(camera);
    // The picture's corner: no pinhole point of this lens maps there.
    for (PointD corner : {PointD(0.0, 0.0), PointD(4000.0, 3000.0), PointD(3950.0, 80.0)})
    {
        // At the fold, r = 1.054, the distorted radius peaks at 1.054 * 2/3 = 0.703. These marks
        // lie further out: (3950, 80) is (0.646, 0.477) from the principal point in focal lengths,
        // a radius of about 0.80.
        PointD mark = corner;
        EXPECT_FALSE(camera.UndistortPoint(mark, lens.width, lens.height));
        EXPECT_EQ(mark, corner) << "a mark that is not undistorted is left as it was";
    }
}

TEST(CameraModelTest, DistortPointAgreesWithProjectPointsAndInvertsUndistortion)
{
    Registered<CameraModel> camera;
    const SyntheticCamera lenses[] = {Lens(-0.1), Lens(0.3), Lens(0.08, -0.03, 0.02, 0.0015, -0.001)};
    const double normalised[][2] = {{0.0, 0.0}, {0.4, -0.3}, {-0.5, 0.35}, {0.61, 0.44}};
    for (const SyntheticCamera& lens : lenses)
    {
        lens.ApplyTo(camera);
        for (const auto& n : normalised)
        {
            const PointD expected = Projected(lens, n[0], n[1]);
            const PointD distorted = camera.DistortPoint(Pinhole(lens, n[0], n[1]), lens.width, lens.height);
            EXPECT_NEAR(distorted.x, expected.x, 1e-7);
            EXPECT_NEAR(distorted.y, expected.y, 1e-7);

            // The round trip is compared among distorted positions, so it tests that the two
            // methods invert each other without using the pinhole point.
            PointD back = distorted;
            ASSERT_TRUE(camera.UndistortPoint(back, lens.width, lens.height));
            const PointD again = camera.DistortPoint(back, lens.width, lens.height);
            EXPECT_NEAR(again.x, distorted.x, 1e-3);
            EXPECT_NEAR(again.y, distorted.y, 1e-3);
        }
    }
}

// A portrait picture was taken with the camera turned: its principal point is
// (cy, cx); a square or landscape one keeps (cx, cy). Distortion leaves the
// principal point where it is, and only there.
TEST(CameraModelTest, PortraitPicturesSwapThePrincipalPoint)
{
    Registered<CameraModel> camera;
    const SyntheticCamera lens = Lens(0.2);
    lens.ApplyTo(camera);
    struct Case
    {
        double width, height;
        PointD principal; // photograph frame
    };
    // For the portrait case this gives (1490.25, 4000 - 2012.5 = 1987.5); the square and landscape
    // ones both give (2012.5, 1509.75).
    const Case cases[] = {
        {3000.0, 4000.0, PointD(lens.cy, 4000.0 - lens.cx)},
        {3000.0, 3000.0, PointD(lens.cx, 3000.0 - lens.cy)},
        {4000.0, 3000.0, PointD(lens.cx, 3000.0 - lens.cy)},
    };
    for (const Case& c : cases)
    {
        PointD centre = c.principal;
        ASSERT_TRUE(camera.UndistortPoint(centre, c.width, c.height));
        EXPECT_NEAR(centre.x, c.principal.x, 1e-6);
        EXPECT_NEAR(centre.y, c.principal.y, 1e-6);
        // A point off the centre has to move, or a model that did nothing would pass. Here the
        // distorted radius is about 0.38, and k1 = 0.2 brings x inward by roughly 24 px.
        PointD off(c.principal.x + 900.0, c.principal.y + 700.0);
        ASSERT_TRUE(camera.UndistortPoint(off, c.width, c.height));
        EXPECT_GT(std::fabs(off.x - (c.principal.x + 900.0)), 1.0);
    }
}

TEST(CameraModelTest, SetFocalChoosesTheFocalAndDerivesPixelSizeAndOffsets)
{
    struct Case
    {
        bool useProjectFocus, bfmod;
        double expectedFocal;
    };
    // The stored fmod wins only when both flags are set; in the other three cases the focal passed
    // in is kept.
    const Case cases[] = {{true, false, 0.008}, {true, true, 0.0123}, {false, true, 0.008}, {false, false, 0.008}};
    for (const Case& c : cases)
    {
        Registered<CameraModel> camera;
        camera.width = 4000.0;
        camera.height = 3000.0;
        camera.fpix = 2000.0;
        camera.cx = 2000.0;
        camera.cy = 1500.0;
        camera.bfmod = c.bfmod;
        camera.fmod = 0.0123;
        camera.SetFocal(0.008, c.useProjectFocus);
        EXPECT_EQ(camera.focal, c.expectedFocal);
        // For example 0.008 / 2000 = 4e-6 m per pixel, and the offsets are zero because cx and cy
        // are exactly half the width and height.
        EXPECT_EQ(camera.metresPerPixel, c.expectedFocal / 2000.0);
        EXPECT_EQ(camera.principalOffsetX, 0.0);
        EXPECT_EQ(camera.principalOffsetY, 0.0);

        // The offsets are derived inside SetFocal, so a changed principal point needs another
        // call. Moving it 100 px right and 100 rows down gives +0.0004 and -0.0004 m at focal
        // 0.008; y changes sign because rows grow downwards.
        camera.cx = 2100.0;
        camera.cy = 1600.0; // below the centre in pixel rows
        camera.SetFocal(0.008, c.useProjectFocus);
        EXPECT_DOUBLE_EQ(camera.principalOffsetX, 100.0 * camera.metresPerPixel);
        EXPECT_DOUBLE_EQ(camera.principalOffsetY, -100.0 * camera.metresPerPixel);
    }
}
