#pragma once

#include "model/PointD.h"
#include "photogrammetry/SensorRay.h"

// Direction angle of the vector (b, a): atan(a / b), plus pi when b < 0; 0 when
// a = 0. b = 0 tells the user that the result is undefined and still answers
// +-pi/2.
double AtanQuadrant(double a, double b);

// The two points of the ray's line at distance radius from centre, parametrised by
// their z coordinate; first has the larger z. real is false when the sphere does
// not reach the line (the points are then not to be used).
struct RaySphereHits
{
    Point3D first;
    Point3D second;
    bool real = false;
};
RaySphereHits IntersectRaySphere(const SensorRay& ray, const Point3D& centre, double radius);
