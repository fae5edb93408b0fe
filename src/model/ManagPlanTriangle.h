#pragma once

#include "model/PointD.h"

// The plan's measuring triangle from its three sides: A at the origin, B on the
// positive x axis, C above it (y > 0), left of the y axis exactly when the angle
// at A is obtuse, as the space resection finds it.
struct PlanTriangle
{
    PointD a;
    PointD b;
    PointD c;
};

// Whether three side lengths (metres) close into a triangle: all finite and
// above 0, and each strictly shorter than the other two together. Sides that do
// not close used to reach the plans as not-a-number vertices; the plan manager
// and the measuring-object dialog ask this first.
bool SidesFormTriangle(double ab, double bc, double ca);

// The vertices for sides AB, BC, CA: cos B = (BC^2 + AB^2 - CA^2) / (2 AB BC),
// h = BC sin B, Cx = sqrt(CA^2 - h^2), negated when AB^2 + CA^2 < BC^2. False,
// with `out` untouched, when the sides do not form a triangle or a coordinate
// comes out not finite.
bool PlanTriangleFromSides(double ab, double bc, double ca, PlanTriangle& out);
