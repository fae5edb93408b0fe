#pragma once

#include "geometry/PointD.h"
#include "photogrammetry/DeferredRunner.h"

#include <opencv2/core.hpp>

// The calibrated camera with which every photograph of the open project was taken,
// with the lens model that maps marks on a photograph to where a pinhole camera
// would have put them. One instance, owned by the main frame and reached through
// Instance(); with none, Instance() is null and callers skip their work.
//
// Photograph points are in the photograph's world frame: pixels, origin at the
// bottom-left corner of the picture, y up. OpenCV works in pixel rows (y down).
class CameraModel
{
public:
    CameraModel();
    ~CameraModel();
    CameraModel(const CameraModel&) = delete;
    CameraModel& operator=(const CameraModel&) = delete;

    static CameraModel* Instance();

    // Moves a photograph point to its undistorted position, in pixels of the same
    // camera. width and height are the picture's own size (portrait pictures swap
    // the principal point). Returns false, leaving the point as it was, when the
    // undistortion does not converge: towards the corners of a strongly distorted
    // picture the lens model has no inverse, and such a mark must not be measured.
    bool UndistortPoint(PointD& point, double pictureWidth, double pictureHeight);
    bool UndistortPoint(Point3D& point, double pictureWidth, double pictureHeight);

    // The lens model applied forward: the raw photograph position whose
    // undistortion is the given point (same camera matrix and coefficients as
    // UndistortPoint, so the two are inverse to each other where both are defined).
    PointD DistortPoint(PointD undistorted, double pictureWidth, double pictureHeight) const;

    // The OpenCV form of the lens model for one picture size, as UndistortPoint
    // hands it to OpenCV. A caller that undistorts many marks of one picture
    // builds it once and undistorts with UndistortWith: the same iteration and
    // the same convergence test, so the results are those of UndistortPoint bit
    // for bit.
    struct LensMatrices
    {
        cv::Mat cameraMatrix;   // 3 x 3 CV_32F
        cv::Mat distCoeffs;     // 1 x 5 CV_32F: k1, k2, p1, p2, k3
    };
    LensMatrices MatricesFor(double pictureWidth, double pictureHeight) const;
    bool UndistortWith(const LensMatrices& lens, PointD& point, double pictureWidth, double pictureHeight) const;

    // focal in metres; with useProjectFocus the project's own focal length wins
    // when it has one.
    void SetFocal(double focalMetres, bool useProjectFocus);

    // Principal-point offsets from the image centre on the sensor, from the
    // calibration fields as they stand now.
    void UpdatePrincipalOffsets();

    // Fits the measuring triangle of every photograph that has one, reports those
    // that cannot be fitted, reorders the photographs and recomputes their plan
    // nodes. Asked for while a fit runs (its message pumping re-enters), it runs
    // once more when that fit ends instead of nesting.
    void FitAllPhotos();
    // After anything the poses or the measured points depend on changed: the
    // principal-point offsets, with refit the fit of every triangle, then the
    // figures of the plans and the redraw.
    void Recompute(bool refit);

    double defaultFocal = 0.0;       // m
    double principalOffsetX = 0.0;   // m, sensor x right
    double principalOffsetY = 0.0;   // m, sensor y up
    double width = 0.0;              // px, camera's image size
    double height = 0.0;             // px
    double fpix = 0.0;               // px, focal length
    double cx = 0.0;                 // px, pixel rows (y down from the top-left corner)
    double cy = 0.0;                 // px
    double k1 = 0.0;
    double k2 = 0.0;
    double k3 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    double diag = 0.007;             // m, sensor diagonal
    double metresPerPixel = 0.0;     // m/px on the sensor
    bool bfmod = false;
    double fmod = -1.0;              // m
    cv::Mat distCoeffs;              // 1 x 5 CV_32F: k1, k2, p1, p2, k3
    cv::Mat cameraMatrix;            // 3 x 3 CV_32F
    double focal = 0.006;            // m

private:
    void FitAllPhotosNow();

    DeferredRunner fitRunner;
};
