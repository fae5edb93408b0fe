#pragma once

#include "geometry/PointD.h"

#include <array>

// A rectangle of doubles in world coordinates (y up), in which bounds are handed
// to the fits of a view.
struct RectD
{
    // (xmin, ymin), (xmax, ymin), (xmax, ymax), (xmin, ymax), in this order.
    std::array<PointD, 4> corners{};
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;

    // Raises Err "Incorrect max min values in RectD" when a minimum is above its
    // maximum; equal values (a line or a point) are accepted.
    RectD(double xMin, double yMin, double xMax, double yMax);
};
