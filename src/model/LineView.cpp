/*
 * Keeps a two-point segment and the pen that strokes it. Both constructors set the pen through
 * SetColor, and Draw does nothing unless exactly two points are stored.
 */
#include "model/LineView.h"

#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

namespace
{
constexpr int kGuideAlpha = 180;
} // namespace

LineView::LineView() { SetColor(0, 0, 0); }

LineView::LineView(PointD a, PointD b, int nodeNumberValue, bool grey) : nodeNumber(nodeNumberValue)
{
    if (grey)
        SetColor(50, 50, 50);
    else
        SetColor(0, 255, 0);
    SetPoints(a, b);
}

void LineView::SetColor(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
    // The width is read here, so a changed setting reaches an existing line only at its next
    // SetColor.
    pen = Pen(Color::FromArgb(kGuideAlpha, r, g, b), Project().dimWid);
}

void LineView::SetPoints(PointD a, PointD b)
{
    points.clear();
    undonePoints.clear();
    points.push_back(DimPoint(a));
    points.push_back(DimPoint(b));
}

void LineView::Draw(Graphics& graphics, ViewPort& view)
{
    if (points.size() != 2)
        return;
    view.Apply(graphics);
    graphics.DrawLine(pen, float(points[0].x), float(-points[0].y), float(points[1].x), float(-points[1].y));
}
