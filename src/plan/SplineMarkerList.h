#pragma once

#include "model/DimPoint.h"
#include "platform/Pen.h"

#include <vector>

class Graphics;
class ViewPort;

// The circles that mark a spline's points while one of them is edited, one
// per point, built from the points and the spline's width w: each holds the
// top-left corner of its square in drawing coordinates (x - 1.7 w, -y - 1.7 w),
// the square's side 3.4 w (the circle's diameter), and a green and a red pen
// 0.8 w wide; the green one is current after every rebuild.
class SplineMarkerList
{
public:
    struct Marker
    {
        float x = 0.0f; // top-left corner of the square, drawing coordinates
        float y = 0.0f;
        float size = 0.0f;
        double width = 0.0;
        Pen green;
        Pen red;
        bool redCurrent = false;

        const Pen& CurrentPen() const { return redCurrent ? red : green; }
        // The choice rule of the point edit: the square's top-left corner lies
        // closer to the point (drawing coordinates) than the marker's size.
        bool Catches(PointD pointDrawing) const;
    };

    void Rebuild(const std::vector<DimPoint>& points, double width);
    // Each marker's circle with its current pen, under the view's transform.
    void Draw(Graphics& graphics, ViewPort& view) const;

    // The first marker (in point order) that catches the point, or -1.
    int FirstCatching(PointD pointDrawing) const;
    // The hover look of the point edit: the first marker that catches the
    // point turns red and the search stops; the markers before it turn green,
    // the later ones keep their pen.
    void HighlightFirstCatching(PointD pointDrawing);
    void SetRed(int index);

    const std::vector<Marker>& Markers() const { return markers; }
    std::size_t size() const { return markers.size(); }

private:
    std::vector<Marker> markers;
};
