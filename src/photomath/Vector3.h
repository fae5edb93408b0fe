/*
 * Gives points the usual vector operations, each returning a new value and leaving its operands
 * unchanged. Norm and Distance are built on Dot and Sub.
 */
#pragma once

#include "geometry/PointD.h"

#include <cmath>

// Small vector arithmetic on Point3D for the engine (Point3D itself stays a plain record).
namespace vec3
{
inline Point3D Make(double x, double y, double z)
{
    Point3D p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}
inline Point3D Add(const Point3D& a, const Point3D& b) { return Make(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Point3D Sub(const Point3D& a, const Point3D& b) { return Make(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Point3D Scale(const Point3D& a, double s) { return Make(a.x * s, a.y * s, a.z * s); }
inline double Dot(const Point3D& a, const Point3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the operands matters: x cross y gives z, y cross x gives -z. Parallel vectors give
// zero, which has no direction to normalise.
inline Point3D Cross(const Point3D& a, const Point3D& b)
{
    return Make(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline double Norm(const Point3D& a) { return std::sqrt(Dot(a, a)); }
inline double Distance(const Point3D& a, const Point3D& b) { return Norm(Sub(a, b)); }
} // namespace vec3
