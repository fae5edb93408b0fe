#pragma once

#include "geometry/PointD.h"
#include "model/DimPoint.h"
#include "platform/PointF.h"

class Graphics;
class MapNode;
class Shape;
class ViewPort;

// What the picture fragment and the car share: both are laid over four
// corners along the direction from their first point to their second.

// The unit vector from a to b; false when the points are equal.
bool Direction(PointD a, PointD b, PointD& dir);

// The direction turned a quarter turn counter-clockwise (world y up).
inline PointD Across(PointD dir) { return PointD(-dir.y, dir.x); }

// A world point in drawing coordinates (y downwards, as the view draws).
inline PointF Drawing(PointD world) { return PointF(static_cast<float>(world.x), static_cast<float>(-world.y)); }

inline PointD PlanePoint(const DimPoint& p) { return PointD(p.x, p.y); }

// Moves the point in the plane; its node keys and height stay.
inline void MoveTo(DimPoint& p, PointD to)
{
    p.x = to.x;
    p.y = to.y;
}

// The hover over the four corners: never while the figure is dragged;
// otherwise `hovered` says whether the mouse lies inside them, and a hit is
// outlined in red.
bool HoverQuad(Shape& figure, const PointD* corners, Graphics& graphics, ViewPort& view);

// Where a placing or editing click puts a point: the snapped node's own point
// (its number and photo pages, or a mono node's photograph as page3) with
// `node` set, else the cursor with `node` null.
DimPoint ClickedNodePoint(const Shape& figure, const ViewPort& view, MapNode*& node);
