#include "photomath/CameraCalibration.h"

#include <opencv2/calib3d.hpp>

#include <cmath>

namespace
{
// OpenCV's default undistortion stops after five fixed-point iterations, which
// leaves marks of a strongly distorted lens far off (tens of pixels at k1 = -0.3
// near the edge of the picture). Iterate until the re-distorted estimate lies within
// 1e-5 px of the mark: OpenCV measures its error on the distorted side, and near the
// fold of a barrel lens an error there grows about tenfold on the undistorted side,
// so this keeps the undistorted position within a thousandth of a pixel.
constexpr int undistortMaxIterations = 1000;
constexpr double undistortEpsilonPx = 1e-5;
// A result whose re-distortion misses the mark by more than this did not converge
// (the iteration ran out or OpenCV gave up and returned the raw point).
constexpr double convergedTolerancePx = 1e-3;
} // namespace

CameraCalibration::LensMatrices CameraCalibration::MatricesFor(double pictureWidth, double pictureHeight) const
{
    LensMatrices lens;
    lens.distCoeffs = cv::Mat(1, 5, CV_32F);
    lens.distCoeffs.at<float>(0, 0) = static_cast<float>(k1);
    lens.distCoeffs.at<float>(0, 1) = static_cast<float>(k2);
    lens.distCoeffs.at<float>(0, 2) = static_cast<float>(p1);
    lens.distCoeffs.at<float>(0, 3) = static_cast<float>(p2);
    lens.distCoeffs.at<float>(0, 4) = static_cast<float>(k3);

    // A portrait picture was taken with the camera turned a quarter, so its
    // principal point is given with its coordinates swapped.
    const bool portrait = pictureWidth < pictureHeight;
    const double u = portrait ? cy : cx;
    const double v = portrait ? cx : cy;
    lens.cameraMatrix = cv::Mat::zeros(3, 3, CV_32F);
    lens.cameraMatrix.at<float>(0, 0) = static_cast<float>(fpix);
    lens.cameraMatrix.at<float>(0, 2) = static_cast<float>(u);
    lens.cameraMatrix.at<float>(1, 1) = static_cast<float>(fpix);
    lens.cameraMatrix.at<float>(1, 2) = static_cast<float>(v);
    lens.cameraMatrix.at<float>(2, 2) = 1.0f;
    return lens;
}

bool CameraCalibration::UndistortWith(const LensMatrices& lens, PointD& point, double pictureWidth,
                                      double pictureHeight) const
{
    cv::Mat source(1, 1, CV_64FC2);
    source.at<cv::Vec2d>(0, 0) = cv::Vec2d(point.x, pictureHeight - point.y);
    cv::Mat result;
    cv::undistortPoints(
        source, result, lens.cameraMatrix, lens.distCoeffs, cv::noArray(), lens.cameraMatrix,
        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, undistortMaxIterations, undistortEpsilonPx));
    const cv::Vec2d rows = result.at<cv::Vec2d>(0, 0);
    const PointD undistorted(rows[0], pictureHeight - rows[1]);

    const PointD back = DistortPoint(undistorted, pictureWidth, pictureHeight);
    const double miss = std::hypot(back.x - point.x, back.y - point.y);
    if (!(miss <= convergedTolerancePx))
        return false;
    point = undistorted;
    return true;
}

bool CameraCalibration::Undistort(PointD& point, double pictureWidth, double pictureHeight) const
{
    return UndistortWith(MatricesFor(pictureWidth, pictureHeight), point, pictureWidth, pictureHeight);
}

bool CameraCalibration::Undistort(Point3D& point, double pictureWidth, double pictureHeight) const
{
    PointD plane(point.x, point.y);
    if (!Undistort(plane, pictureWidth, pictureHeight))
        return false;
    point.x = plane.x;
    point.y = plane.y;
    return true;
}

PointD CameraCalibration::DistortPoint(PointD undistorted, double pictureWidth, double pictureHeight) const
{
    // The same single-precision values that MatricesFor hands to OpenCV, so that
    // this is the exact forward model of what Undistort inverts.
    const bool portrait = pictureWidth < pictureHeight;
    const double f = static_cast<float>(fpix);
    const double u = static_cast<float>(portrait ? cy : cx);
    const double v = static_cast<float>(portrait ? cx : cy);
    const double c1 = static_cast<float>(k1);
    const double c2 = static_cast<float>(k2);
    const double c3 = static_cast<float>(k3);
    const double t1 = static_cast<float>(p1);
    const double t2 = static_cast<float>(p2);

    const double x = (undistorted.x - u) / f;
    const double y = ((pictureHeight - undistorted.y) - v) / f;
    const double r2 = x * x + y * y;
    const double radial = 1.0 + ((c3 * r2 + c2) * r2 + c1) * r2;
    const double xd = x * radial + 2.0 * t1 * x * y + t2 * (r2 + 2.0 * x * x);
    const double yd = y * radial + t1 * (r2 + 2.0 * y * y) + 2.0 * t2 * x * y;
    return PointD(xd * f + u, pictureHeight - (yd * f + v));
}
