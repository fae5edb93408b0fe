/*
 * Plane geometry on doubles for the drawn shapes: hit tests, line and circle crossings, angles and
 * rotation, plus two text helpers. The functions keep no state, so their order of calls is free.
 * AngleBetween is the base of the angle work: DirectionAngle widens its half turn to a full one,
 * and RotatePointDAbout adds the wanted angle to that direction.
 */
#include "geometry/GeometryHelpers.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace
{
// Strictly between two bounds given in either order; equal bounds hold nothing.
bool StrictlyBetween(double v, double bound1, double bound2)
{
    return (bound1 < v && v < bound2) || (bound2 < v && v < bound1);
}

// P lies strictly on the same side of the line through a and b as the reference
// corner does; a vertical edge (infinite slope) or a corner on the line fails.
bool SameSideOfEdge(const PointD& p, const PointD& a, const PointD& b, const PointD& reference)
{
    if (b.x == a.x)
        return false;
    const double m = (b.y - a.y) / (b.x - a.x);
    const double k = a.y - a.x * m;
    const double lineAtReference = m * reference.x + k;
    const double lineAtP = m * p.x + k;
    if (reference.y < lineAtReference)
        return p.y < lineAtP;
    if (reference.y > lineAtReference)
        return p.y > lineAtP;
    return false;
}
}

bool PointInQuad(const PointD& p, const PointD& c1, const PointD& c2, const PointD& c3, const PointD& c4)
{
    // With c4-c1 vertical, the height comes from c1 and c4 and the width from c4 and c3: (0,0),
    // (4,0), (4,2), (0,2) holds (1,1) but not (0,1), which lies on an edge.
    if (c1.x == c4.x)
        return StrictlyBetween(p.y, c1.y, c4.y) && StrictlyBetween(p.x, c4.x, c3.x);
    if (c1.y == c4.y)
        return StrictlyBetween(p.x, c1.x, c4.x) && StrictlyBetween(p.y, c4.y, c3.y);
    return SameSideOfEdge(p, c1, c2, c3) && SameSideOfEdge(p, c2, c3, c1) && SameSideOfEdge(p, c3, c4, c1)
        && SameSideOfEdge(p, c4, c1, c2);
}

int Sign(double v) { return v > 0 ? 1 : -1; }

std::vector<PointD> LineCircleIntersections(double a, double b, const PointD& centre, double r)
{
    const double e = centre.x;
    const double f = centre.y;
    const double l = a * b - f * a - e;
    // Putting the line into the circle gives (1 + a*a)x^2 + 2lx + c = 0, and d is a quarter of its
    // discriminant. For y = 0 and radius 5 about the origin, l = 0 and d = 25, so x is 5 and -5. A
    // tangent has d = 0 and yields the same point twice.
    const double d = a * a * r * r + 2 * f * a * e - 2 * a * b * e + 2 * f * b - f * f - b * b + r * r - a * a * e * e;
    const double s = std::sqrt(d);
    const double x1 = (s - l) / (1 + a * a);
    const double x2 = -(s + l) / (1 + a * a);
    return {PointD(x1, a * x1 + b), PointD(x2, a * x2 + b)};
}

PointD LineIntersection(double a1, double b1, double a2, double b2)
{
    const double x = (b2 - b1) / (a1 - a2);
    return PointD(x, a1 * x + b1);
}

double RadToDeg(double radians) { return radians * 180 / kPi; }

double DegToRad(double degrees) { return degrees * kPi / 180; }

double AngleBetween(const PointD& vertex, const PointD& p1, const PointD& p2)
{
    const double ux = p1.x - vertex.x;
    const double uy = p1.y - vertex.y;
    const double vx = p2.x - vertex.x;
    const double vy = p2.y - vertex.y;
    const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    // Rounding puts the cosine of (nearly) parallel directions just past +-1,
    // where acos gives not-a-number; a zero length still gives not-a-number.
    return std::acos(std::isnan(cosine) ? cosine : std::clamp(cosine, -1.0, 1.0));
}

double DirectionAngle(const PointD& from, const PointD& to)
{
    if (from == to)
        return 0.0;
    const double g = AngleBetween(from, PointD(from.x + 1, from.y), to);
    if (to.y > from.y)
        return g;
    // AngleBetween cannot tell up from down, so a target at or below the start is measured the
    // other way round: straight down gives 2 pi - pi/2. A target due east gives exactly kTwoPi,
    // which becomes 0 to keep the range half open.
    const double angle = kTwoPi - g;
    return angle == kTwoPi ? 0.0 : angle;
}

void RotatePointDAbout(PointD& point, const PointD& centre, double angle)
{
    if (point == centre)
        return;
    const double d = std::hypot(point.x - centre.x, point.y - centre.y);
    const double h = DirectionAngle(centre, point) + angle;
    point = PointD(centre.x + d * std::cos(h), centre.y + d * std::sin(h));
}

std::string StripFolder(const std::string& path)
{
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

double TextToDouble(const std::string& text) { return NumberText::ParseDouble(text); }

double CStringToDouble(const std::string& text) { return NumberText::ParseDouble(text); }
