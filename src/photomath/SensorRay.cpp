/*
 * Divides |d| by the direction's own length, so direction need not be a unit vector.
 */
#include "photomath/SensorRay.h"

#include "photomath/Vector3.h"

#include <cmath>

Point3D SensorRay::PointAt(double d) const
{
    return vec3::Add(origin, vec3::Scale(direction, std::fabs(d) / vec3::Norm(direction)));
}
