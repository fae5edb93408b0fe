/*
 * Measures how far the viewing ray of a trial mark on one photograph passes from the ray of a
 * fixed mark on the other. The constructor does the work that does not depend on the trial mark:
 * it undistorts the fixed mark, builds its ray and prepares the lens matrices of the trial
 * picture. Each call then undistorts one trial mark, casts its ray and intersects the two.
 * Failures come out as not-a-number, so a caller tracing a line has to expect gaps in the values.
 */
#include "photogrammetry/StereoPlacementGap.h"

#include "photogrammetry/CameraModel.h"
#include "photogrammetry/Matrix3.h"
#include "photogrammetry/PhotoOrientation.h"
#include "photogrammetry/Vector3.h"

#include <opencv2/calib3d.hpp>

#include <cmath>
#include <limits>

namespace
{
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr int kUndistortMaxIterations = 1000;
constexpr double kUndistortEpsilonPx = 1e-5;
constexpr double kConvergedTolerancePx = 1e-3;
} // namespace

// The mark must already be undistorted, since the ray is a straight line from the camera centre
// through the picture point.
Ray3 StereoRayOf(const Point3D& mark, double pictureWidth, double pictureHeight, double metresPerPixel,
                 const CameraPose& pose)
{
    const Point3D& a = pose.candidate.a;
    // Pixels are centred on the picture and scaled to metres before the shift by a. In a picture
    // 4000 wide at 0.000001 m per pixel, mark.x = 3000 gives 0.001 m, less a.x. The picture lies
    // in the plane z = 0.
    const Point3D pointInCamera = vec3::Make((mark.x - pictureWidth / 2.0) * metresPerPixel - a.x,
                                             (mark.y - pictureHeight / 2.0) * metresPerPixel - a.y, 0.0 - a.z);
    const Point3D pointInTriangle = MultiplyMatrix3(pose.rotation, pointInCamera);
    Ray3 ray;
    ray.origin = pose.camera;
    ray.second = pointInTriangle;
    // Not normalised: its length is the distance from the camera centre to the picture point.
    ray.direction = vec3::Sub(pointInTriangle, pose.camera);
    return ray;
}

StereoPlacementGap::StereoPlacementGap(const PhotoOrientation& left, const PhotoOrientation& right,
                                       const CameraPose& leftPose, const CameraPose& rightPose, Point3D fixedMark,
                                       bool fixedOnLeftValue)
    : camera(CameraModel::Instance()), fixedOnLeft(fixedOnLeftValue)
{
    // Both early returns leave before valid is set, so a later call yields not-a-number instead of
    // using half-built members.
    if (!camera)
        return;
    const PhotoOrientation& fixedPhoto = fixedOnLeft ? left : right;
    const PhotoOrientation& trialPhoto = fixedOnLeft ? right : left;
    trialWidth = trialPhoto.width;
    trialHeight = trialPhoto.height;
    trialPose = fixedOnLeft ? rightPose : leftPose;
    // Both photographs come from the one camera: one pixel scale, that of the left one.
    scale = camera->diag / std::sqrt(left.width * left.width + left.height * left.height);
    if (!camera->UndistortPoint(fixedMark, fixedPhoto.width, fixedPhoto.height))
        return;
    fixedRay = StereoRayOf(fixedMark, fixedPhoto.width, fixedPhoto.height, scale, fixedOnLeft ? leftPose : rightPose);

    // The matrices CameraModel::UndistortPoint builds for the trial picture.
    distCoeffs = cv::Mat(1, 5, CV_32F);
    distCoeffs.at<float>(0, 0) = static_cast<float>(camera->k1);
    distCoeffs.at<float>(0, 1) = static_cast<float>(camera->k2);
    distCoeffs.at<float>(0, 2) = static_cast<float>(camera->p1);
    distCoeffs.at<float>(0, 3) = static_cast<float>(camera->p2);
    // OpenCV's order puts k3 last, after the tangential pair.
    distCoeffs.at<float>(0, 4) = static_cast<float>(camera->k3);
    const bool portrait = trialWidth < trialHeight;
    cameraMatrix = cv::Mat::zeros(3, 3, CV_32F);
    cameraMatrix.at<float>(0, 0) = static_cast<float>(camera->fpix);
    cameraMatrix.at<float>(0, 2) = static_cast<float>(portrait ? camera->cy : camera->cx);
    cameraMatrix.at<float>(1, 1) = static_cast<float>(camera->fpix);
    cameraMatrix.at<float>(1, 2) = static_cast<float>(portrait ? camera->cx : camera->cy);
    cameraMatrix.at<float>(2, 2) = 1.0f;
    valid = true;
}

bool StereoPlacementGap::UndistortTrial(PointD& mark) const
{
    // CameraModel::UndistortPoint on the prepared matrices: the same iteration
    // and the same convergence test.
    cv::Mat source(1, 1, CV_64FC2);
    // OpenCV counts rows downwards: with a height of 3000, y = 1000 becomes row 2000. The result
    // is flipped back the same way.
    source.at<cv::Vec2d>(0, 0) = cv::Vec2d(mark.x, trialHeight - mark.y);
    cv::Mat result;
    // The camera matrix is passed again as the output projection, which keeps the result in
    // pixels; without it OpenCV returns normalised coordinates.
    cv::undistortPoints(source, result, cameraMatrix, distCoeffs, cv::noArray(), cameraMatrix,
                        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS,
                                         kUndistortMaxIterations, kUndistortEpsilonPx));
    const cv::Vec2d rows = result.at<cv::Vec2d>(0, 0);
    const PointD undistorted(rows[0], trialHeight - rows[1]);
    const PointD back = camera->DistortPoint(undistorted, trialWidth, trialHeight);
    // Written as a negated comparison so that a not-a-number distance also counts as not
    // converged. The mark is unchanged on failure.
    if (!(std::hypot(back.x - mark.x, back.y - mark.y) <= kConvergedTolerancePx))
        return false;
    mark = undistorted;
    return true;
}

double StereoPlacementGap::operator()(double x, double y) const
{
    if (!valid)
        return kNotANumber;
    PointD mark(x, y);
    if (!UndistortTrial(mark))
        return kNotANumber;
    Point3D trial;
    trial.x = mark.x;
    trial.y = mark.y;
    const Ray3 trialRay = StereoRayOf(trial, trialWidth, trialHeight, scale, trialPose);
    Point3D point;
    double gap = 0.0;
    // The left photograph's ray goes first whichever side is fixed, matching the left-to-right
    // order of the pair.
    const bool met = fixedOnLeft ? ClosestApproach(point, fixedRay, trialRay, gap)
                                 : ClosestApproach(point, trialRay, fixedRay, gap);
    return met ? gap : kNotANumber;
}
