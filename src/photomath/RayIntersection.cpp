#include "photomath/RayIntersection.h"

#include "geometry/GeometryHelpers.h"
#include "photomath/CameraCalibration.h"
#include "photomath/Matrix3.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/Vector3.h"

#include <cmath>

namespace
{
// Rays closer to parallel than this (sine of the angle between them) are parallel
// up to rounding: their "closest approach" would lie more than a billion camera
// baselines away and say nothing about the scene.
constexpr double parallelSine = 1e-9;
} // namespace

Ray3 StereoRayOf(const Point3D& mark, double pictureWidth, double pictureHeight, double metresPerPixel,
                 const CameraPose& pose)
{
    const Point3D& a = pose.candidate.a;
    const Point3D pointInCamera = vec3::Make((mark.x - pictureWidth / 2.0) * metresPerPixel - a.x,
                                             (mark.y - pictureHeight / 2.0) * metresPerPixel - a.y, 0.0 - a.z);
    const Point3D pointInTriangle = MultiplyMatrix3(pose.rotation, pointInCamera);
    Ray3 ray;
    ray.origin = pose.camera;
    ray.second = pointInTriangle;
    ray.direction = vec3::Sub(pointInTriangle, pose.camera);
    return ray;
}

bool StereoPointOf(Point3D& result, const CameraCalibration& camera, double planRotationDeg,
                   const PhotoOrientation& photo1, const PhotoOrientation& photo2, Point3D image1, Point3D image2,
                   const CameraPose& pose1, const CameraPose& pose2, double& error, double& base)
{
    error = -1.0;
    base = 0.0;
    if (!camera.Undistort(image1, photo1.width, photo1.height)
        || !camera.Undistort(image2, photo2.width, photo2.height))
        return false;

    // Both photographs come from the one camera: one pixel scale, that of photo 1.
    const double s = camera.diag / std::sqrt(photo1.width * photo1.width + photo1.height * photo1.height);
    const Ray3 ray1 = StereoRayOf(image1, photo1.width, photo1.height, s, pose1);
    const Ray3 ray2 = StereoRayOf(image2, photo2.width, photo2.height, s, pose2);

    Point3D point;
    double gap = 0.0;
    if (!ClosestApproach(point, ray1, ray2, gap))
        return false;
    error = gap;
    base = StereoBaseRatio(pose1.camera, pose2.camera, point);
    TurnByPlanRotation(point, planRotationDeg);
    result = point;
    return true;
}

bool MonoPointOf(Point3D& result, const CameraCalibration& camera, double planRotationDeg,
                 const PhotoOrientation& photo, const CameraPose& pose, Point3D image)
{
    if (!camera.Undistort(image, photo.width, photo.height))
        return false;
    const double s = camera.diag / std::sqrt(photo.width * photo.width + photo.height * photo.height);
    const Ray3 ray = StereoRayOf(image, photo.width, photo.height, s, pose);
    const Point3D& c = ray.origin;
    const Point3D& q = ray.second;

    // The ground is reached at c + t (q - c) with t = -c.z / (q.z - c.z): a ray
    // parallel to the ground (up to rounding, as for parallel stereo rays) never
    // reaches it, and t <= 0 lies behind the camera.
    const Point3D direction = vec3::Sub(q, c);
    if (!(std::fabs(direction.z) > parallelSine * vec3::Norm(direction)))
        return false;
    const double t = (0.0 - c.z) / direction.z;
    if (!(t > 0.0) || !std::isfinite(t))
        return false;
    Point3D point =
        vec3::Make(c.x + (q.x - c.x) / (q.z - c.z) * (0.0 - c.z), c.y + (q.y - c.y) / (q.z - c.z) * (0.0 - c.z), 0.0);
    TurnByPlanRotation(point, planRotationDeg);
    result = point;
    return true;
}

bool ClosestApproach(Point3D& result, const Ray3& ray1, const Ray3& ray2, double& gap)
{
    const Point3D& d1 = ray1.direction;
    const Point3D& d2 = ray2.direction;
    const Point3D n = vec3::Cross(d1, d2);
    const double nNorm = vec3::Norm(n);
    gap = 0.0;
    if (!(nNorm > parallelSine * vec3::Norm(d1) * vec3::Norm(d2)))
        return false;
    gap = vec3::Dot(vec3::Sub(ray1.second, ray2.second), n) / nNorm;

    // Feet F1 = O1 + t1 d1, F2 = O2 + t2 d2 with F1 - F2 perpendicular to d1 and d2
    // (the general form: it holds whatever the directions' z, and also for rays
    // that meet exactly).
    const Point3D w = vec3::Sub(ray1.origin, ray2.origin);
    const double a = vec3::Dot(d1, d1);
    const double b = vec3::Dot(d1, d2);
    const double c = vec3::Dot(d2, d2);
    const double d = vec3::Dot(d1, w);
    const double e = vec3::Dot(d2, w);
    const double den = nNorm * nNorm; // equals a c - b b, without its cancellation
    const double t1 = (b * e - c * d) / den;
    const double t2 = (a * e - b * d) / den;
    const Point3D f1 = vec3::Add(ray1.origin, vec3::Scale(d1, t1));
    const Point3D f2 = vec3::Add(ray2.origin, vec3::Scale(d2, t2));
    result = Midpoint3(f1, f2);
    return true;
}

double StereoBaseRatio(const Point3D& camera1, const Point3D& camera2, const Point3D& point)
{
    const double r1 = vec3::Distance(camera1, point);
    const double r2 = vec3::Distance(camera2, point);
    const Point3D& nearCamera = r2 >= r1 ? camera1 : camera2;
    const Point3D& farCamera = r2 >= r1 ? camera2 : camera1;
    const double r = r2 >= r1 ? r1 : r2;

    Ray3 towardsFar;
    towardsFar.origin = point;
    towardsFar.second = farCamera;
    towardsFar.direction = vec3::Sub(farCamera, point);
    Point3D kept;
    if (towardsFar.direction.z != 0.0)
    {
        const std::vector<Point3D> both = PointsOnRayAtDistance(towardsFar, point, r);
        kept = vec3::Distance(both[0], farCamera) < vec3::Distance(both[1], farCamera) ? both[0] : both[1];
    }
    else
    {
        // A far camera level with the point: the z-parametrised form has no answer;
        // the point at distance r towards the far camera is the same one.
        kept = vec3::Add(point, vec3::Scale(towardsFar.direction, r / vec3::Norm(towardsFar.direction)));
    }
    return vec3::Distance(kept, nearCamera) / r;
}

std::vector<Point3D> PointsOnRayAtDistance(const Ray3& ray, const Point3D& point, double distance)
{
    const Point3D& d = ray.direction;
    const Point3D unitZ = vec3::Make(d.x / d.z, d.y / d.z, 1.0);
    const double t = std::sqrt(distance * distance / (unitZ.x * unitZ.x + unitZ.y * unitZ.y + 1.0));
    return {vec3::Add(point, vec3::Scale(unitZ, -t)), vec3::Add(point, vec3::Scale(unitZ, t))};
}

Point3D Midpoint3(const Point3D& a, const Point3D& b)
{
    return vec3::Make((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

void RotatePointAbout(Point3D& point, const Point3D& centre, double angle)
{
    if (point == centre)
        return;
    const double r = std::hypot(point.x - centre.x, point.y - centre.y);
    const double a = DirectionAngle(PointD(centre.x, centre.y), PointD(point.x, point.y)) + angle;
    point.x = centre.x + r * std::cos(a);
    point.y = centre.y + r * std::sin(a);
}

void TurnByPlanRotation(Point3D& point, double planRotationDeg)
{
    if (planRotationDeg == 0.0)
        return;
    RotatePointAbout(point, Point3D(), DegToRad(planRotationDeg));
}
