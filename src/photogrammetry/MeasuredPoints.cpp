/*
 * Looks up the camera model and the project's zAngRot at each call and hands them to the functions
 * that do the computing, so a changed setting counts from the next point on.
 */
#include "photogrammetry/MeasuredPoints.h"

#include "photogrammetry/CameraModel.h"
#include "photomath/RayIntersection.h"
#include "settings/ProjectSettings.h"

bool ComputeStereoPoint(Point3D& result, const PhotoOrientation& photo1, const PhotoOrientation& photo2, Point3D image1,
                        Point3D image2, const CameraPose& pose1, const CameraPose& pose2, double& error, double& base)
{
    // Set before the camera test, so the early return leaves both figures defined; result is then
    // untouched.
    error = -1.0;
    base = 0.0;
    const CameraModel* camera = CameraModel::Instance();
    if (!camera)
        return false;
    return StereoPointOf(result, *camera, Project().zAngRot, photo1, photo2, image1, image2, pose1, pose2, error, base);
}

bool ComputeMonoPoint(Point3D& result, const PhotoOrientation& photo, const CameraPose& pose, Point3D image)
{
    const CameraModel* camera = CameraModel::Instance();
    if (!camera)
        return false;
    return MonoPointOf(result, *camera, Project().zAngRot, photo, pose, image);
}

void ApplyPlanRotation(Point3D& point) { TurnByPlanRotation(point, Project().zAngRot); }
