#include "model/ManagPlanTriangle.h"

#include <algorithm>
#include <cmath>

bool SidesFormTriangle(double ab, double bc, double ca)
{
    const bool usable = std::isfinite(ab) && std::isfinite(bc) && std::isfinite(ca) && ab > 0.0 && bc > 0.0 && ca > 0.0;
    return usable && ab < bc + ca && bc < ab + ca && ca < ab + bc;
}

bool PlanTriangleFromSides(double ab, double bc, double ca, PlanTriangle& out)
{
    if (!SidesFormTriangle(ab, bc, ca))
        return false;
    const double cosB = (bc * bc + ab * ab - ca * ca) * 0.5 / ab / bc;
    // For sides that close, 1 - cos^2 B and CA^2 - h^2 are never negative; a
    // right angle at A (CA^2 = h^2) can still come out a few ulps below 0 and
    // must not turn into a not-a-number vertex.
    const double h = bc * std::sqrt(std::max(0.0, 1.0 - cosB * cosB));
    double cx = std::sqrt(std::max(0.0, ca * ca - h * h));
    if (!std::isfinite(h) || !std::isfinite(cx))
        return false;
    // The square root lands on the positive side; a triangle obtuse at A has its
    // C left of the y axis, where the resection puts it and the measured points
    // lie. Its mirror image would misplace C and every dimension line ending there.
    // (A right angle whose squares round a hair below 0 keeps its x of +0, not -0.)
    if (ab * ab + ca * ca - bc * bc < 0.0 && cx > 0.0)
        cx = -cx;
    out.a = PointD(0.0, 0.0);
    out.b = PointD(ab, 0.0);
    out.c = PointD(cx, h);
    return true;
}
