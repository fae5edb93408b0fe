#include "photogrammetry/CameraModel.h"

namespace
{
CameraModel* instance = nullptr;
} // namespace

CameraModel::CameraModel()
{
    instance = this;
}

CameraModel::~CameraModel()
{
    if (instance == this)
        instance = nullptr;
}

CameraModel* CameraModel::Instance()
{
    return instance;
}

bool CameraModel::UndistortPoint(PointD& point, double pictureWidth, double pictureHeight)
{
    const LensMatrices lens = MatricesFor(pictureWidth, pictureHeight);
    // The matrices of the last undistortion stay on the model, as before.
    distCoeffs = lens.distCoeffs;
    cameraMatrix = lens.cameraMatrix;
    return UndistortWith(lens, point, pictureWidth, pictureHeight);
}

bool CameraModel::UndistortPoint(Point3D& point, double pictureWidth, double pictureHeight)
{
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
    metresPerPixel = focal / fpix;
    UpdatePrincipalOffsets();
}

void CameraModel::UpdatePrincipalOffsets()
{
    principalOffsetX = (cx - width * 0.5) * metresPerPixel;
    principalOffsetY = -((cy - height * 0.5) * metresPerPixel);
}
