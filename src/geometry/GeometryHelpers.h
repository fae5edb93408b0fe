#pragma once

#include "geometry/PointD.h"

#include <string>
#include <vector>

// Pi as the system has always used it: the engine's and the plan's angles are
// computed with these values, not the full-precision ones.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// Whether P lies strictly inside the quadrilateral c1-c2-c3-c4 (corners in order
// around it; a point on an edge is outside). An edge c4-c1 that is vertical or
// horizontal makes it an axis-parallel rectangle.
bool PointInQuad(const PointD& p, const PointD& c1, const PointD& c2, const PointD& c3, const PointD& c4);

// 1 when v > 0, else -1 (0 gives -1).
int Sign(double v);

// Where the line y = a x + b meets the circle about `centre` of radius r: two
// points, the "+ sqrt" root first. A line that misses gives not-a-number points.
std::vector<PointD> LineCircleIntersections(double a, double b, const PointD& centre, double r);

// Meeting point of y = a1 x + b1 and y = a2 x + b2; parallel lines give infinities.
PointD LineIntersection(double a1, double b1, double a2, double b2);

double RadToDeg(double radians);
double DegToRad(double degrees);

// The angle at `vertex` between the directions to p1 and p2, 0 .. pi (radians).
// A zero-length direction gives not-a-number.
double AngleBetween(const PointD& vertex, const PointD& p1, const PointD& p2);

// Direction from `from` to `to`, counter-clockwise from +x, in [0, 2 pi) radians;
// 0 when the points are equal.
double DirectionAngle(const PointD& from, const PointD& to);

// Turns `point` about `centre` by `angle` radians (counter-clockwise, y up).
void RotatePointDAbout(PointD& point, const PointD& centre, double angle);

// The file name of a path: the text after the last "/" or "\".
std::string StripFolder(const std::string& path);

// The number at the start of the text (leading white space skipped, "." as the
// decimal point whatever the locale, the rest ignored); 0 when there is none.
double TextToDouble(const std::string& text);
// The same for a number typed into a dialog.
double CStringToDouble(const std::string& text);
