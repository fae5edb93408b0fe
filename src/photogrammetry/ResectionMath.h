#pragma once

#include "model/PointD.h"
#include "photogrammetry/SensorRay.h"

// Direction angle of the vector (b, a): atan(a / b), plus pi when b < 0; 0 when
// a = 0. b = 0 tells the user that the result is undefined and still answers
// +-pi/2.
double AtanQuadrant(double a, double b);

// The sign that C's x must have in the triangle frame of a candidate of the
// triangle with these sides (metres): +1 when the angle at A is acute, -1 when it
// is obtuse, 0 for a right angle at A. The known x of C is
// (AB^2 + CA^2 - BC^2) / (2 AB); within 1e-5 of the longest side of 0 it counts as
// a right angle, because a refined root's own x then lies a few 1e-7 m either side
// of 0 and no tape tells such a triangle from a right-angled one. Sides that give no
// number (unset, zero) answer +1, the acute test.
int ExpectedSignOfCx(double sideAB, double sideBC, double sideCA);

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
