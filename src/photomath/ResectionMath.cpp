/*
 * Supplies the numeric steps of a resection: an angle from two coordinates, the side on which a
 * vertex must fall, and the points where a vertex ray meets a sphere. The functions keep no state
 * and do not call one another.
 */
#include "photomath/ResectionMath.h"

#include "geometry/GeometryHelpers.h"
#include "photomath/Vector3.h"
#include "platform/UserService.h"

#include <algorithm>
#include <cmath>

double AtanQuadrant(double a, double b)
{
    if (b == 0.0)
        ShowMessage("Одна из координат В = 0. Результат не определен.");
    if (a == 0.0)
        return 0.0;
    // The message above does not end the call: with b zero and a nonzero, the quotient is infinite
    // and the result is plus or minus pi/2.
    double angle = std::atan(a / b);
    if (b < 0.0)
        angle += kPi; // a little below the double nearest to pi, as always
    return angle;
}

int ExpectedSignOfCx(double sideAB, double sideBC, double sideCA)
{
    // Law of cosines with A at the origin and B on the positive x axis. AB = 3, BC = 5, CA = 4
    // gives (9 + 16 - 25) / 6 = 0, a right angle at A.
    const double knownCx = (sideAB * sideAB + sideCA * sideCA - sideBC * sideBC) / (2.0 * sideAB);
    const double rightAngleBand = 1e-5 * std::max({sideAB, sideBC, sideCA});
    if (knownCx < -rightAngleBand)
        return -1;
    if (std::fabs(knownCx) <= rightAngleBand)
        return 0;
    return 1;
}

RaySphereHits IntersectRaySphere(const SensorRay& ray, const Point3D& centre, double radius)
{
    const Point3D& o = ray.origin;
    // Scaling the direction to (e, f, 1) makes the unknown u a plain change in z.
    const double e = ray.direction.x / ray.direction.z;
    const double f = ray.direction.y / ray.direction.z;
    const Point3D d = vec3::Sub(o, centre);
    const double p = 1.0 + e * e + f * f;
    const double q = e * d.x + f * d.y + d.z;
    const double g = vec3::Dot(d, d) - radius * radius;
    // The factor 2 of the linear term is cancelled throughout. When disc is negative, both points
    // come out as not a number, so test hits.real first.
    const double disc = q * q - p * g;

    RaySphereHits hits;
    hits.real = disc >= 0.0;
    const double root = std::sqrt(disc);
    const double u1 = (-q + root) / p;
    const double u2 = (-q - root) / p;
    hits.first = vec3::Make(o.x + e * u1, o.y + f * u1, o.z + u1);
    hits.second = vec3::Make(o.x + e * u2, o.y + f * u2, o.z + u2);
    return hits;
}
