#pragma once

#include "geometry/PointD.h"
#include "photomath/CameraPose.h"

class PhotoOrientation;

// The engine's stereo and mono points as the running program computes them:
// with the camera model in use and the project's plan rotation "zAngRot". The
// mathematics, which takes both as parameters, is StereoPointOf and MonoPointOf
// (photomath/RayIntersection.h).

// StereoPointOf with the camera in use; false (error -1, base 0) while there is
// no camera model.
bool ComputeStereoPoint(Point3D& result, const PhotoOrientation& photo1, const PhotoOrientation& photo2, Point3D image1,
                        Point3D image2, const CameraPose& pose1, const CameraPose& pose2, double& error, double& base);

// MonoPointOf with the camera in use; false while there is no camera model.
bool ComputeMonoPoint(Point3D& result, const PhotoOrientation& photo, const CameraPose& pose, Point3D image);

// Turns a point the engine places on a plan by the project's plan rotation "zAngRot".
void ApplyPlanRotation(Point3D& point);
