/*
 * Builds, draws and picks the circles shown over a spline's points. Rebuild makes them afresh from
 * points and width; the picking methods then compare the cursor with the stored corners in drawing
 * coordinates, and the colour they set decides the pen of the next Draw.
 */
#include "plan/SplineMarkerList.h"

#include "model/ViewPort.h"
#include "platform/Graphics.h"

#include <cmath>

namespace
{
const Color kGreen(0xFF00FF00u);
const Color kRed(0xFFFF0000u);
} // namespace

bool SplineMarkerList::Marker::Catches(PointD pointDrawing) const
{
    // The comparison is strict, so a marker of zero size catches nothing.
    return std::hypot(double(x) - pointDrawing.x, double(y) - pointDrawing.y) < double(size);
}

void SplineMarkerList::Rebuild(const std::vector<DimPoint>& points, double width)
{
    markers.clear();
    markers.reserve(points.size());
    for (const DimPoint& p : points)
    {
        Marker m;
        // The offset is half the side, which centres the circle on its point: width 0.02 puts the
        // corner for (10, 5) at (9.966, -5.034) with side 0.068.
        m.x = float(p.x - 1.7 * width);
        m.y = float(-p.y - 1.7 * width);
        m.size = float(3.4 * width);
        m.width = width;
        m.green = Pen(kGreen, float(0.8 * width));
        m.red = Pen(kRed, float(0.8 * width));
        markers.push_back(m);
    }
}

void SplineMarkerList::Draw(Graphics& graphics, ViewPort& view) const
{
    for (const Marker& m : markers)
    {
        view.Apply(graphics);
        graphics.DrawEllipse(m.CurrentPen(), m.x, m.y, m.size, m.size);
    }
}

int SplineMarkerList::FirstCatching(PointD pointDrawing) const
{
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (markers[i].Catches(pointDrawing))
            return int(i);
    return -1;
}

void SplineMarkerList::HighlightFirstCatching(PointD pointDrawing)
{
    for (Marker& m : markers)
    {
        if (m.Catches(pointDrawing))
        {
            m.redCurrent = true;
            return;
        }
        m.redCurrent = false;
    }
}

void SplineMarkerList::SetRed(int index)
{
    // An index out of range is ignored, and markers that are already red stay so.
    if (index >= 0 && std::size_t(index) < markers.size())
        markers[std::size_t(index)].redCurrent = true;
}
