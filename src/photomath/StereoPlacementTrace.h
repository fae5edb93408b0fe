#pragma once

#include "geometry/PointD.h"

#include <functional>
#include <vector>

// The epipolar guide line as a search on the other photograph: the curve along
// which the stereo gap between the fixed point's ray and the ray of a trial
// point (x, y) of that photograph (pixels, y up) changes sign. Lens distortion
// bends it, so it is found column by column (or row by row) by bracketing.
//
// A gap that is not a number (the trial point cannot be undistorted) never
// makes a sign change: the guide line does not pass through points that could
// not be measured.
using EpipolarGap = std::function<double(double x, double y)>;

// One piece of the guide line, in the other photograph's world frame.
struct EpipolarSegment
{
    PointD from;
    PointD to;
};

// "%.6lf" and back, as every stored coordinate of the system is rounded.
double RoundTo6Decimals(double x);

// Whether the line crosses the horizontal edge y = edgeY of a picture `width`
// pixels wide, tested in 100 intervals. A picture without width crosses nothing.
bool EpipolarCrossesEdge(const EpipolarGap& gap, double width, double edgeY);

// The guide line traced in 100 columns of a width x height picture: the first
// segment has zero length (the scan restarts in the first column that has a
// crossing), the others join the crossings of consecutive columns, bridging
// columns without one. Nothing for a picture without width or height, or when
// no column has a crossing.
std::vector<EpipolarSegment> TraceEpipolarColumns(const EpipolarGap& gap, double width, double height);
// The same traced in 100 rows: for a line that crosses both the bottom and the
// top edge.
std::vector<EpipolarSegment> TraceEpipolarRows(const EpipolarGap& gap, double width, double height);
