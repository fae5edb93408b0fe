/*
 * Geometry, hover and click helpers for figures laid over four corners, working on the figure and
 * view passed in and keeping no state of their own.
 */
#include "plan/QuadFigure.h"

#include "geometry/GeometryHelpers.h"
#include "model/MapNode.h"
#include "model/Shape.h"
#include "model/ViewPort.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Pen.h"
#include "settings/ProjectSettings.h"

#include <cmath>

bool Direction(PointD a, PointD b, PointD& dir)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::hypot(dx, dy);
    // Equal points would mean dividing by zero; dir is left untouched. From (0, 0) to (3, 4) the
    // length is 5 and dir becomes (0.6, 0.8).
    if (d == 0.0)
        return false;
    dir = PointD(dx / d, dy / d);
    return true;
}

bool HoverQuad(Shape& figure, const PointD* corners, Graphics& graphics, ViewPort& view)
{
    // Returns before hovered is written, so the flag keeps its value during an edit.
    if (figure.editState != 0)
        return false;
    if (!PointInQuad(view.mouseWorld, corners[0], corners[1], corners[2], corners[3]))
    {
        figure.hovered = false;
        return false;
    }
    figure.hovered = true;
    view.Apply(graphics);
    graphics.DrawPolygon(Pen(Color(0xFFFF0000u), Project().dimWid),
                         {Drawing(corners[0]), Drawing(corners[1]), Drawing(corners[2]), Drawing(corners[3])});
    return true;
}

DimPoint ClickedNodePoint(const Shape& figure, const ViewPort& view, MapNode*& node)
{
    // A snapped object that is not a MapNode casts to null, and the click then falls back to the
    // cursor.
    node = figure.snapped ? dynamic_cast<MapNode*>(figure.snappedNode) : nullptr;
    if (node)
        return node->GetDimPoint();
    return DimPoint(view.mouseWorld);
}
