#pragma once

#include "platform/PointF.h"

#include <vector>

// A line end made from an open polyline in pen-width units. The cap's frame has
// its origin at the line's end point, +y along the line's direction at that end
// (pointing out of the line) and +x to its right; the polyline is stroked with
// the line's pen, solid. A dimension arrowhead is the stroke (-2, -8), (0, -1),
// (2, -8): two barbs meeting one pen width short of the end.
class CustomLineCap
{
public:
    CustomLineCap() = default;
    // The system's caps all have a flat base and no inset: the line itself
    // runs to its end point under the cap.
    explicit CustomLineCap(std::vector<PointF> strokePolyline) : stroke_(std::move(strokePolyline)) {}

    const std::vector<PointF>& StrokePolyline() const { return stroke_; }
    bool IsEmpty() const { return stroke_.size() < 2; }

private:
    std::vector<PointF> stroke_;
};
