#pragma once

#include "geometry/PointD.h"
#include "photomath/CameraPose.h"

#include <vector>

struct CameraCalibration;
class PhotoOrientation;

// A ray in the triangle frame: origin O, a second point P on it, direction d.
struct Ray3
{
    Point3D origin;
    Point3D second;
    Point3D direction;
};

// The scene point of a mark seen on two photographs taken with `camera`: the
// midpoint of the two rays' closest approach in the triangle frame, turned by the
// plan rotation (degrees, the project's "zAngRot"). error is the signed gap between
// the rays, base the figure 2 sin(theta / 2) of the angle theta at the point
// between the two cameras. Returns false (result untouched, error -1, base 0) when
// the point cannot be computed: a mark whose undistortion does not converge, or
// parallel rays. Image points: photograph frame (px, y up), z = 0.
bool StereoPointOf(Point3D& result, const CameraCalibration& camera, double planRotationDeg,
                   const PhotoOrientation& photo1, const PhotoOrientation& photo2, Point3D image1, Point3D image2,
                   const CameraPose& pose1, const CameraPose& pose2, double& error, double& base);

// The ground point (z = 0) of a mark on one photograph, turned by the plan rotation
// (degrees). Returns false (result untouched) when the undistortion does not
// converge or the ray does not come down to the ground in front of the camera
// (parallel to the ground or pointing upward).
bool MonoPointOf(Point3D& result, const CameraCalibration& camera, double planRotationDeg,
                 const PhotoOrientation& photo, const CameraPose& pose, Point3D image);

// The ray from the camera centre through an undistorted mark (photograph frame,
// px, y up), triangle frame; metresPerPixel is the sensor's pixel scale.
Ray3 StereoRayOf(const Point3D& mark, double pictureWidth, double pictureHeight, double metresPerPixel,
                 const CameraPose& pose);

// Midpoint of the feet of the common perpendicular of the two rays' lines; gap is
// ((P1 - P2) . n) / |n| with n = d1 x d2 (signed). Returns false for parallel rays,
// which have no single closest approach (result untouched, gap 0).
bool ClosestApproach(Point3D& result, const Ray3& ray1, const Ray3& ray2, double& gap);

double StereoBaseRatio(const Point3D& camera1, const Point3D& camera2, const Point3D& point);
// The two points at distance r from point along the ray's direction, the first with the smaller z.
std::vector<Point3D> PointsOnRayAtDistance(const Ray3& ray, const Point3D& point, double distance);
Point3D Midpoint3(const Point3D& a, const Point3D& b);

// Turns point about centre by angle (radians) in x and y; z never changes.
void RotatePointAbout(Point3D& point, const Point3D& centre, double angle);

// Turns a point the engine places on a plan by the plan rotation (degrees about
// the vertical through A; 0 leaves it untouched).
void TurnByPlanRotation(Point3D& point, double planRotationDeg);
