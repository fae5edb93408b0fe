/*
 * Keeps the pointer to the camera model in use and turns calibration fields into the figures the
 * rest of the model needs. Register sets that pointer and the engine together. SetFocal fixes the
 * pixel scale from which the principal-point offsets follow, while the point and node calls hand
 * this camera and the current project settings to the shared photogrammetry functions.
 */
#include "photogrammetry/CameraModel.h"

#include "photogrammetry/NodeRecompute.h"
#include "photomath/RayIntersection.h"
#include "settings/ProjectSettings.h"

namespace
{
CameraModel* instance = nullptr;
} // namespace

CameraModel::CameraModel() = default;

CameraModel::~CameraModel()
{
    if (instance == this)
        instance = nullptr;
    // Checked apart from the pointer above, so an engine registered by someone else stays in
    // place.
    if (&Engine() == this)
        RegisterEngine(nullptr);
}

CameraModel* CameraModel::Instance() { return instance; }

void CameraModel::Register(CameraModel* camera)
{
    instance = camera;
    RegisterEngine(camera);
}

bool CameraModel::UndistortPoint(PointD& point, double pictureWidth, double pictureHeight)
{
    // The matrices are stored before the undistortion runs, so they change even when it returns
    // false.
    const LensMatrices lens = MatricesFor(pictureWidth, pictureHeight);
    // The matrices of the last undistortion stay on the model, as before.
    distCoeffs = lens.distCoeffs;
    cameraMatrix = lens.cameraMatrix;
    return UndistortWith(lens, point, pictureWidth, pictureHeight);
}

bool CameraModel::UndistortPoint(Point3D& point, double pictureWidth, double pictureHeight)
{
    // Working on a copy leaves the point untouched on failure; z is never changed.
    PointD plane(point.x, point.y);
    if (!UndistortPoint(plane, pictureWidth, pictureHeight))
        return false;
    point.x = plane.x;
    point.y = plane.y;
    return true;
}

void CameraModel::StoreLensMatrices()
{
    // Any picture no narrower than high gives the calibrated principal point.
    const LensMatrices lens = MatricesFor(1.0, 0.0);
    distCoeffs = lens.distCoeffs;
    cameraMatrix = lens.cameraMatrix;
}

void CameraModel::SetFocal(double focalMetres, bool useProjectFocus)
{
    focal = focalMetres;
    if (useProjectFocus && bfmod)
        focal = fmod;
    // Must precede the offsets, which are scaled by it: 0.05 m over an fpix of 5000 gives 0.00001
    // m per pixel.
    metresPerPixel = focal / fpix;
    UpdatePrincipalOffsets();
}

void CameraModel::UpdatePrincipalOffsets()
{
    principalOffsetX = (cx - width * 0.5) * metresPerPixel;
    // The sign is flipped for y only: at 0.00001 m per pixel, cy 1510 with height 3000 gives
    // -0.0001 m.
    principalOffsetY = -((cy - height * 0.5) * metresPerPixel);
}

bool CameraModel::StereoPoint(Point3D& result, const PhotoOrientation& photo1, const PhotoOrientation& photo2,
                              Point3D image1, Point3D image2, const CameraPose& pose1, const CameraPose& pose2,
                              double& error, double& base)
{
    return StereoPointOf(result, *this, Project().zAngRot, photo1, photo2, image1, image2, pose1, pose2, error, base);
}

bool CameraModel::MonoPoint(Point3D& result, const PhotoOrientation& photo, const CameraPose& pose, Point3D image)
{
    return MonoPointOf(result, *this, Project().zAngRot, photo, pose, image);
}

void CameraModel::StereoNodeDropped(MapNode& node, ShapeList* ownerList) { UpdateStereoNode(node, ownerList); }

void CameraModel::MonoNodeDropped(MapNodeMono& node, ShapeList* ownerList) { UpdateMonoNode(node, ownerList); }
