#pragma once

#include "geometry/PointD.h"

#include <opencv2/core.hpp>

// The calibration of the camera the photographs were taken with, as a value:
// image size, focal length in pixels, principal point and lens distortion, the
// sensor's diagonal and the focal length in metres, and what follows from them
// (the size of a pixel on the sensor, the principal point's offset from the
// picture's centre). The engine's mathematics takes it as a parameter; the
// camera model in use (CameraModel) is one, with its recomputation on top.
//
// Photograph points are in the photograph's world frame: pixels, origin at the
// bottom-left corner of the picture, y up. OpenCV works in pixel rows (y down).
struct CameraCalibration
{
    // The OpenCV form of the lens model for one picture size, as the
    // undistortion hands it to OpenCV. A caller that undistorts many marks of
    // one picture builds it once and undistorts with UndistortWith: the same
    // iteration and the same convergence test, so the results are those of
    // Undistort bit for bit.
    struct LensMatrices
    {
        cv::Mat cameraMatrix; // 3 x 3 CV_32F
        cv::Mat distCoeffs;   // 1 x 5 CV_32F: k1, k2, p1, p2, k3
    };
    // width and height are the picture's own size: a portrait picture was taken
    // with the camera turned a quarter, so its principal point is (cy, cx).
    LensMatrices MatricesFor(double pictureWidth, double pictureHeight) const;
    bool UndistortWith(const LensMatrices& lens, PointD& point, double pictureWidth, double pictureHeight) const;

    // Moves a photograph point to its undistorted position, in pixels of the same
    // camera. Returns false, leaving the point as it was, when the undistortion
    // does not converge: towards the corners of a strongly distorted picture the
    // lens model has no inverse, and such a mark must not be measured.
    bool Undistort(PointD& point, double pictureWidth, double pictureHeight) const;
    bool Undistort(Point3D& point, double pictureWidth, double pictureHeight) const;

    // The lens model applied forward: the raw photograph position whose
    // undistortion is the given point (same camera matrix and coefficients as
    // Undistort, so the two are inverse to each other where both are defined).
    PointD DistortPoint(PointD undistorted, double pictureWidth, double pictureHeight) const;

    double principalOffsetX = 0.0; // m, sensor x right
    double principalOffsetY = 0.0; // m, sensor y up
    double width = 0.0;            // px, camera's image size
    double height = 0.0;           // px
    double fpix = 0.0;             // px, focal length
    double cx = 0.0;               // px, pixel rows (y down from the top-left corner)
    double cy = 0.0;               // px
    double k1 = 0.0;
    double k2 = 0.0;
    double k3 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    double diag = 0.007;         // m, sensor diagonal
    double metresPerPixel = 0.0; // m/px on the sensor
    double focal = 0.006;        // m
};
