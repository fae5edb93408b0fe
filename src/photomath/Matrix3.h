#pragma once

#include "geometry/PointD.h"

#include <array>

// A 3 x 3 matrix of doubles, row-major: m[row][column].
using Matrix3 = std::array<std::array<double, 3>, 3>;

// M x v: element i = M(i,0) v.x + M(i,1) v.y + M(i,2) v.z.
Point3D MultiplyMatrix3(const Matrix3& m, const Point3D& v);
// X x Y.
Matrix3 MultiplyMatrix3x3(const Matrix3& x, const Matrix3& y);
// Builds the three-angle turn (a about y, b about x, c about z, radians), replaces
// the point by matrix x point and returns the matrix.
Matrix3 RotatePoint3(double a, double b, double c, Point3D& point);
