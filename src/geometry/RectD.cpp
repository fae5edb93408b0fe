/*
 * Builds a rectangle whose bounds and corner points agree, once the minima and maxima have been
 * checked.
 */
#include "geometry/RectD.h"

#include "platform/Err.h"

RectD::RectD(double xMin, double yMin, double xMax, double yMax)
{
    if (xMin > xMax || yMin > yMax)
        throw Err("Incorrect max min values in RectD");
    xmin = xMin;
    xmax = xMax;
    ymin = yMin;
    ymax = yMax;
    corners = {PointD(xMin, yMin), PointD(xMax, yMin), PointD(xMax, yMax), PointD(xMin, yMax)};
}
