#pragma once

#include "geometry/PointD.h"

// A vertex ray of a resection pass, in the camera frame (metres): from the camera
// centre through the vertex's point on the sensor (z = 0). direction.z is -focal,
// never 0.
struct SensorRay
{
    Point3D origin;
    Point3D through;
    Point3D direction;

    // The point at distance |d| from the camera centre: always on the scene side,
    // so a negative d gives the same point as |d|.
    Point3D PointAt(double d) const;
};
