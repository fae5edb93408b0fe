#pragma once

#include "geometry/PointD.h"
#include "model/DimPoint.h"

class Graphics;
class MapNode;
class Shape;
class ViewPort;

// The snap search of the plan's drawing kinds while a point is placed or an
// end is dragged: a node or a measuring-object vertex under the mouse first,
// else the end marker of one of the plan's lines. It remembers which of the
// two it found, because only a node gives the point an identity and a tie;
// the snapped record of the shape itself cannot tell them apart (a line-end
// snap leaves the snapped node as an earlier search left it).
class SnapSearch
{
public:
    enum class Found
    {
        Nothing,
        Node,
        LineEnd,
    };

    // Runs the search for the shape's current point and remembers the answer.
    Found Run(Shape& shape, Graphics& g, ViewPort& vp);
    // Only the line ends (the pivot search of the perpendicular tool).
    Found RunLineEnds(Shape& shape, Graphics& g, ViewPort& vp);
    void Forget() { found = Found::Nothing; }

    // The node the last search found, or null (a line end or nothing).
    MapNode* Node(const Shape& shape) const;
    // Where a click or drop lands: the snapped position when the last search
    // found something, else the click; a found node also gives its identity
    // (number with page1 and page2, or a mono node's number with its
    // photograph as page3 and no pages), anything else none. z is 0.
    DimPoint PointAt(const Shape& shape, PointD clickWorld) const;
    // The snapped position when something was found, else the click.
    PointD PositionAt(const Shape& shape, PointD clickWorld) const;

    Found found = Found::Nothing;
};
