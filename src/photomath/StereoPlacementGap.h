#pragma once

#include "geometry/PointD.h"
#include "photomath/CameraCalibration.h"
#include "photomath/CameraPose.h"
#include "photomath/RayIntersection.h"

class PhotoOrientation;

// The stereo gap between a fixed mark on one photograph and trial marks on the
// other, as ComputeStereoPoint gives it (left photograph first), with the work
// that does not depend on the trial mark done once: the fixed mark's
// undistortion and ray, the pixel scale and the lens matrices of the trial
// photograph. Tracing one guide line asks for tens of thousands of gaps; the
// values are those of ComputeStereoPoint, bit for bit.
class StereoPlacementGap
{
public:
    // camera: the calibration both photographs were taken with, kept by
    // reference (null: no camera). fixedOnLeft: the fixed mark lies on the left
    // photograph and the trial marks on the right one; else the other way round.
    StereoPlacementGap(const CameraCalibration* camera, const PhotoOrientation& left, const PhotoOrientation& right,
                       const CameraPose& leftPose, const CameraPose& rightPose, Point3D fixedMark, bool fixedOnLeft);

    // False when there is no camera or the fixed mark does not undistort:
    // every gap is then not a number.
    bool IsValid() const { return valid; }

    // The signed gap between the rays (metres); not a number when the trial
    // mark does not undistort or the rays are parallel.
    double operator()(double x, double y) const;

private:
    const CameraCalibration* camera = nullptr;
    bool valid = false;
    bool fixedOnLeft = true;
    double trialWidth = 0.0; // px, the trial marks' picture
    double trialHeight = 0.0;
    double scale = 0.0; // m/px on the sensor, from the left picture's diagonal
    CameraPose trialPose;
    Ray3 fixedRay;
    CameraCalibration::LensMatrices trialLens;
};
