#pragma once

#include "model/EngineService.h"
#include "photogrammetry/DeferredRunner.h"
#include "photomath/CameraCalibration.h"

#include <opencv2/core.hpp>

// The calibrated camera with which every photograph of the open project was taken:
// its calibration, with the lens model that maps marks on a photograph to where a
// pinhole camera would have put them, the project's own focal length, and the fit
// and recomputation of everything that depends on the camera. One instance, owned
// by the document and reached through Instance(); with none, Instance() is null
// and callers skip their work. It is also the engine the model asks for points
// and recomputations (EngineService).
class CameraModel : public CameraCalibration, public EngineService
{
public:
    CameraModel();
    // A registered camera model is forgotten as it goes.
    ~CameraModel() override;
    CameraModel(const CameraModel&) = delete;
    CameraModel& operator=(const CameraModel&) = delete;

    // The camera model in use (the document's), or null when none is registered.
    static CameraModel* Instance();
    // Registers the camera model in use, also as the model's engine; null forgets both.
    static void Register(CameraModel* camera);

    // CameraCalibration::Undistort, keeping the lens matrices of this
    // undistortion on the model (distCoeffs, cameraMatrix) as it always has.
    bool UndistortPoint(PointD& point, double pictureWidth, double pictureHeight);
    bool UndistortPoint(Point3D& point, double pictureWidth, double pictureHeight);

    // The camera database's matrices after loading a camera: the lens model of a
    // landscape picture, the principal point (cx, cy) as calibrated.
    void StoreLensMatrices();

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
    void Recompute(bool refit) override;

    // ---- EngineService: the model's questions, answered with this camera ----
    bool StereoPoint(Point3D& result, const PhotoOrientation& photo1, const PhotoOrientation& photo2, Point3D image1,
                     Point3D image2, const CameraPose& pose1, const CameraPose& pose2, double& error,
                     double& base) override;
    bool MonoPoint(Point3D& result, const PhotoOrientation& photo, const CameraPose& pose, Point3D image) override;
    void StereoNodeDropped(MapNode& node, ShapeList* ownerList) override;
    void MonoNodeDropped(MapNodeMono& node, ShapeList* ownerList) override;

    double defaultFocal = 0.0; // m
    bool bfmod = false;
    double fmod = -1.0;   // m
    cv::Mat distCoeffs;   // 1 x 5 CV_32F: k1, k2, p1, p2, k3
    cv::Mat cameraMatrix; // 3 x 3 CV_32F

private:
    void FitAllPhotosNow();

    DeferredRunner fitRunner;
};
