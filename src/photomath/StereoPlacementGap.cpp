/*
 * Measures how far the ray of a trial mark passes from the ray of one fixed mark. The constructor
 * prepares the fixed ray and the trial photograph's lens data, and sets valid as its last act.
 * Each call then builds just the trial ray and intersects the two. The calibration pointer is kept
 * and used by those calls, so the calibration must outlive this object.
 */
#include "photomath/StereoPlacementGap.h"

#include "photomath/PhotoOrientation.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

StereoPlacementGap::StereoPlacementGap(const CameraCalibration* cameraValue, const PhotoOrientation& left,
                                       const PhotoOrientation& right, const CameraPose& leftPose,
                                       const CameraPose& rightPose, Point3D fixedMark, bool fixedOnLeftValue)
    : camera(cameraValue), fixedOnLeft(fixedOnLeftValue)
{
    if (!camera)
        return;
    const PhotoOrientation& fixedPhoto = fixedOnLeft ? left : right;
    const PhotoOrientation& trialPhoto = fixedOnLeft ? right : left;
    trialWidth = trialPhoto.width;
    trialHeight = trialPhoto.height;
    trialPose = fixedOnLeft ? rightPose : leftPose;
    // Both photographs come from the one camera: one pixel scale, that of the left one.
    scale = camera->diag / std::sqrt(left.width * left.width + left.height * left.height);
    // The mark is corrected in place, in this constructor's own copy, so the ray below starts from
    // the undistorted position.
    if (!camera->Undistort(fixedMark, fixedPhoto.width, fixedPhoto.height))
        return;
    fixedRay = StereoRayOf(fixedMark, fixedPhoto.width, fixedPhoto.height, scale, fixedOnLeft ? leftPose : rightPose);

    trialLens = camera->MatricesFor(trialWidth, trialHeight);
    valid = true;
}

double StereoPlacementGap::operator()(double x, double y) const
{
    if (!valid)
        return kNotANumber;
    PointD mark(x, y);
    if (!camera->UndistortWith(trialLens, mark, trialWidth, trialHeight))
        return kNotANumber;
    Point3D trial;
    trial.x = mark.x;
    trial.y = mark.y;
    const Ray3 trialRay = StereoRayOf(trial, trialWidth, trialHeight, scale, trialPose);
    Point3D point;
    double gap = 0.0;
    // The left ray goes first whichever side is fixed, since the argument order bears on the sign
    // of the gap.
    const bool met =
        fixedOnLeft ? ClosestApproach(point, fixedRay, trialRay, gap) : ClosestApproach(point, trialRay, fixedRay, gap);
    return met ? gap : kNotANumber;
}
