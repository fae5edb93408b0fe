#pragma once

#include "platform/Matrix.h"
#include "platform/PointF.h"

#include <cstdint>
#include <vector>

class Graphics;
class Pen;
class QPainterPath;

// A path of figures made of lines and cubic Bezier pieces, with the conventions
// of the drawing library the shapes were written for:
// - consecutive additions join the current figure (a line is drawn from its last
//   point to the start of what is added) until StartFigure or CloseFigure;
// - arc angles are degrees, measured from +x towards +y (clockwise on a device
//   whose y points down), and name the direction from the ellipse's centre, not
//   the ellipse parameter;
// - cardinal curves put the Bezier control points at tension / 3 of the chord
//   between the neighbours of each point (tension 0 gives straight segments,
//   0.5 the default curve);
// - fills use the alternate (even-odd) rule.
class GraphicsPath
{
public:
    enum PointType : std::uint8_t
    {
        Start = 0,
        Line = 1,
        Bezier = 3
    };

    struct Figure
    {
        std::vector<PointF> points;
        std::vector<PointType> types;
        bool closed = false;
    };

    GraphicsPath() = default;

    void Reset();
    void StartFigure();
    void CloseFigure();
    void CloseAllFigures();

    void AddLine(PointF from, PointF to);
    void AddLine(float x1, float y1, float x2, float y2) { AddLine(PointF(x1, y1), PointF(x2, y2)); }
    void AddLines(const std::vector<PointF>& points);
    void AddBezier(PointF p1, PointF p2, PointF p3, PointF p4);
    void AddArc(const RectF& rect, float startAngle, float sweepAngle);
    void AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
    {
        AddArc(RectF(x, y, width, height), startAngle, sweepAngle);
    }
    // Open cardinal curve through the points (fewer than two: nothing).
    void AddCurve(const std::vector<PointF>& points, float tension = 0.5f);
    // Closed cardinal curve through the points, a figure of its own.
    void AddClosedCurve(const std::vector<PointF>& points, float tension = 0.5f);
    void AddPolygon(const std::vector<PointF>& points);
    void AddRectangle(const RectF& rect);
    void AddEllipse(const RectF& rect);
    void AddPath(const GraphicsPath& other);

    void Transform(const Matrix& matrix);

    const std::vector<Figure>& Figures() const { return figures_; }
    int GetPointCount() const;
    bool IsEmpty() const { return GetPointCount() == 0; }
    // Tight bounds of the drawn outline (not of the control points); empty at (0, 0)
    // for an empty path.
    RectF GetBounds() const;

    // Fill test of a point in the path's own coordinates.
    bool IsVisible(PointF point) const;
    // Whether the point (in the path's coordinates) lies on the outline that the
    // pen would stroke under the transform: the test runs in device space, so the
    // pen's dashes and caps count and a pen narrower than a pixel (or of width 0)
    // catches one device pixel, the width it is drawn with.
    bool IsOutlineVisible(PointF point, const Pen& pen, const Matrix& worldToDevice = Matrix()) const;
    // The same under the graphics' current world transform.
    bool IsOutlineVisible(PointF point, const Pen& pen, const Graphics& graphics) const;

    // The cap polylines the pen puts on the ends of the open figures, in the
    // path's coordinates; unitLength is the length of one pen width there.
    std::vector<std::vector<PointF>> CapPolylines(const Pen& pen, float unitLength) const;

    // Painting code only.
    QPainterPath ToQPainterPath() const;

private:
    Figure& OpenFigure(PointF start);

    std::vector<Figure> figures_;
    bool startNewFigure_ = true;
};

// Bezier control points of a cardinal curve through points: for n points, the
// 3 (n - 1) points after the first (open) or 3 n (closed), in drawing order.
std::vector<PointF> CardinalBezierPoints(const std::vector<PointF>& points, float tension, bool closed);
