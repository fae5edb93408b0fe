#pragma once

// A pinhole scene made by code, for the tests that need marks without a lens:
// a camera of a given picture size with the principal point in the middle,
// stations that look at a target, and the marks they see of a point
// (photograph frame: px, origin bottom-left, y up).
#include "photomath/CameraCalibration.h"
#include "photomath/Vector3.h"

#include <cmath>

namespace pinhole
{

// No distortion; the sensor's diagonal agrees with the pixel size.
inline CameraCalibration Camera(double width, double height, double fpix, double focalMetres = 0.006)
{
    CameraCalibration camera;
    camera.width = width;
    camera.height = height;
    camera.fpix = fpix;
    camera.cx = width / 2.0;
    camera.cy = height / 2.0;
    camera.focal = focalMetres;
    camera.metresPerPixel = camera.focal / camera.fpix;
    camera.diag = camera.metresPerPixel * std::hypot(camera.width, camera.height);
    return camera;
}

// A camera standing at `centre` (triangle frame, metres) looking at `target`,
// the picture's x axis level.
struct Station
{
    Point3D centre, right, up, forward;

    Station(const Point3D& at, const Point3D& target) : centre(at)
    {
        forward = Unit(vec3::Sub(target, at));
        right = Unit(vec3::Cross(forward, vec3::Make(0.0, 0.0, 1.0)));
        up = vec3::Cross(right, forward);
    }

    // Where the camera sees a point of the triangle frame.
    Point3D Mark(const CameraCalibration& camera, const Point3D& world) const
    {
        const Point3D v = vec3::Sub(world, centre);
        const double depth = vec3::Dot(v, forward);
        return vec3::Make(camera.cx + camera.fpix * vec3::Dot(v, right) / depth,
                          (camera.height - camera.cy) + camera.fpix * vec3::Dot(v, up) / depth, 0.0);
    }

    static Point3D Unit(const Point3D& v) { return vec3::Scale(v, 1.0 / vec3::Norm(v)); }
};

} // namespace pinhole
