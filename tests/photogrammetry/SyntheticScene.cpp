/*
 * Makes photograph marks whose true answer is known, by projecting world points through a known
 * camera. A SyntheticShot holds the station, SyntheticScene::Mark projects a point through it with
 * OpenCV, and NoisyMark and TriangleMarks build on Mark. ApplyTo hands the same lens to the
 * CameraModel, and has to run before PrepareOrientation, which undistorts with that model and
 * copies its focal length and diagonal.
 */
#include "SyntheticScene.h"

#include "photogrammetry/CameraModel.h"
#include "photomath/PhotoOrientation.h"

#include <opencv2/calib3d.hpp>

#include <cmath>
#include <vector>

Point3D MakePoint(double x, double y, double z)
{
    Point3D p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

namespace
{
// Rounds to float and widens again, so the double carries the float's rounding error.
double Single(double v) { return static_cast<float>(v); }
} // namespace

void SyntheticCamera::ApplyTo(CameraModel& camera) const
{
    camera.width = width;
    camera.height = height;
    camera.fpix = fpix;
    camera.cx = cx;
    camera.cy = cy;
    camera.k1 = k1;
    camera.k2 = k2;
    camera.k3 = k3;
    camera.p1 = p1;
    camera.p2 = p2;
    // Metres per pixel times the diagonal in pixels: with the default lens 0.006 / 3000 * 5000 =
    // 0.01 m.
    camera.diag = focalMetres / fpix * std::sqrt(width * width + height * height);
    camera.SetFocal(focalMetres, false);
}

cv::Matx33d SyntheticCamera::Matrix() const
{
    return cv::Matx33d(Single(fpix), 0, Single(cx), 0, Single(fpix), Single(cy), 0, 0, 1);
}

cv::Mat SyntheticCamera::Distortion() const
{
    return (cv::Mat_<double>(1, 5) << Single(k1), Single(k2), Single(p1), Single(p2), Single(k3));
}

SyntheticShot SyntheticShot::LookingAt(const Point3D& centre, const Point3D& target)
{
    const cv::Vec3d forward = cv::normalize(cv::Vec3d(target.x - centre.x, target.y - centre.y, target.z - centre.z));
    const cv::Vec3d up(0, 0, 1);
    // A target straight above or below the centre makes this cross product zero and leaves no
    // rotation, so the view must not be vertical.
    const cv::Vec3d right = cv::normalize(forward.cross(up));
    const cv::Vec3d down = forward.cross(right);
    SyntheticShot shot;
    shot.centre = centre;
    // The rows are the camera's axes in world coordinates, so the product with (world - centre)
    // gives camera coordinates.
    shot.worldToCamera =
        cv::Matx33d(right[0], right[1], right[2], down[0], down[1], down[2], forward[0], forward[1], forward[2]);
    return shot;
}

SyntheticShot SyntheticShot::Around(const Point3D& target, double distance, double elevationDeg, double azimuthDeg)
{
    const double e = elevationDeg * M_PI / 180.0;
    const double az = azimuthDeg * M_PI / 180.0;
    const Point3D centre =
        MakePoint(target.x + distance * std::cos(e) * std::cos(az), target.y + distance * std::cos(e) * std::sin(az),
                  target.z + distance * std::sin(e));
    return LookingAt(centre, target);
}

SyntheticScene::SyntheticScene(SyntheticCamera camera, double sideAB, double sideBC, double sideCA)
    : camera_(camera), sideAB_(sideAB), sideBC_(sideBC), sideCA_(sideCA)
{
    a_ = MakePoint(0, 0, 0);
    b_ = MakePoint(sideAB, 0, 0);
    // C's x by the law of cosines; its y follows from CA. Sides 3, 4, 5 give (9 + 25 - 16) / 6 = 3
    // and sqrt(25 - 9) = 4, so C = (3, 4). Lengths that cannot close a triangle put a negative
    // number under the root and make y NaN.
    const double cxWorld = (sideAB * sideAB + sideCA * sideCA - sideBC * sideBC) / (2.0 * sideAB);
    c_ = MakePoint(cxWorld, std::sqrt(sideCA * sideCA - cxWorld * cxWorld), 0);
}

Point3D SyntheticScene::Centroid() const
{
    return MakePoint((a_.x + b_.x + c_.x) / 3.0, (a_.y + b_.y + c_.y) / 3.0, 0.0);
}

bool SyntheticScene::Mark(const SyntheticShot& shot, const Point3D& world, Point3D& mark) const
{
    const cv::Vec3d inCamera =
        shot.worldToCamera * cv::Vec3d(world.x - shot.centre.x, world.y - shot.centre.y, world.z - shot.centre.z);
    // Dividing by a negative depth would still give a plausible mirrored mark, and zero depth has
    // no projection.
    if (inCamera[2] <= 0.0)
        return false;
    const double xn = inCamera[0] / inCamera[2];
    const double yn = inCamera[1] / inCamera[2];
    // Beyond the first radius where the radial model stops growing it folds back and
    // maps two directions to one mark (for k1 < 0 alone: 1 / sqrt(3 |k1|)); a real
    // lens is not described there.
    const double radius = std::hypot(xn, yn);
    for (int i = 0; i <= 400; ++i)
    {
        const double r2 = std::pow(radius * i / 400.0, 2);
        // Slope of r (1 + k1 r^2 + k2 r^4 + k3 r^6), sampled from the axis out to the point.
        // Testing the whole way matters because the slope can turn positive again farther out,
        // where the mapping has already folded. The tangential terms are left out.
        if (1.0 + r2 * (3.0 * camera_.k1 + r2 * (5.0 * camera_.k2 + r2 * 7.0 * camera_.k3)) <= 0.0)
            return false;
    }

    const cv::Matx33d r = shot.worldToCamera;
    cv::Mat rvec;
    cv::Rodrigues(cv::Mat(r), rvec);
    const cv::Vec3d c(shot.centre.x, shot.centre.y, shot.centre.z);
    // projectPoints computes R X + t, so t = -R C makes it equal to R (X - C).
    const cv::Vec3d t = -(r * c);
    std::vector<cv::Point3d> objects{cv::Point3d(world.x, world.y, world.z)};
    std::vector<cv::Point2d> images;
    cv::projectPoints(objects, rvec, cv::Mat(t), cv::Mat(camera_.Matrix()), camera_.Distortion(), images);
    const cv::Point2d rows = images.front();
    if (rows.x < 0.0 || rows.y < 0.0 || rows.x > camera_.width || rows.y > camera_.height)
        return false;
    // Rows count down from the top, marks count up from the bottom: at height 3000, row 1200
    // becomes y = 1800. The mark is written only here, so a refused point leaves it unchanged.
    mark = MakePoint(rows.x, camera_.height - rows.y, 0.0);
    return true;
}

bool SyntheticScene::NoisyMark(const SyntheticShot& shot, const Point3D& world, Point3D& mark, double noisePx,
                               std::mt19937& random) const
{
    if (!Mark(shot, world, mark))
        return false;
    // The noise comes after the visibility test and may push a mark slightly off the picture. A
    // refused point draws no random numbers, so it does not shift the sequence for later marks.
    std::normal_distribution<double> noise(0.0, noisePx);
    mark.x += noise(random);
    mark.y += noise(random);
    return true;
}

bool SyntheticScene::TriangleMarks(const SyntheticShot& shot, Point3D& a, Point3D& b, Point3D& c) const
{
    // Stops at the first vertex not seen; the vertices before it are already written.
    return Mark(shot, a_, a) && Mark(shot, b_, b) && Mark(shot, c_, c);
}

bool SyntheticScene::PrepareOrientation(PhotoOrientation& orientation, CameraModel& camera, const Point3D& rawA,
                                        const Point3D& rawB, const Point3D& rawC) const
{
    // UndistortPoint changes its argument, so it works on copies. The orientation is filled only
    // after all three succeed.
    Point3D a = rawA, b = rawB, c = rawC;
    if (!camera.UndistortPoint(a, camera_.width, camera_.height)
        || !camera.UndistortPoint(b, camera_.width, camera_.height)
        || !camera.UndistortPoint(c, camera_.width, camera_.height))
        return false;
    orientation.width = camera_.width;
    orientation.height = camera_.height;
    orientation.focal = camera.focal;
    orientation.diag = camera.diag;
    orientation.imageA = a;
    orientation.imageB = b;
    orientation.imageC = c;
    orientation.sideAB = sideAB_;
    orientation.sideBC = sideBC_;
    orientation.sideCA = sideCA_;
    return true;
}
