/*
 * Remembers what kind of target the last search hit, while the shape itself holds the snapped node
 * and point. A search must therefore run before the results are asked for, and with the same
 * shape.
 */
#include "plan/SnapSearch.h"

#include "model/MapNode.h"
#include "model/Shape.h"
#include "model/Snapping.h"

SnapSearch::Found SnapSearch::Run(Shape& shape, Graphics& g, ViewPort& vp)
{
    // A node wins over a line end; line ends are searched only when no node is found.
    if (SnapToNode(shape, g, vp, true, false))
        found = Found::Node;
    else
        found = SnapToSlineEnd(shape, g, vp) ? Found::LineEnd : Found::Nothing;
    return found;
}

SnapSearch::Found SnapSearch::RunLineEnds(Shape& shape, Graphics& g, ViewPort& vp)
{
    found = SnapToSlineEnd(shape, g, vp) ? Found::LineEnd : Found::Nothing;
    return found;
}

MapNode* SnapSearch::Node(const Shape& shape) const
{
    // Checking found first keeps a node left from an earlier search from being reported.
    return found == Found::Node ? dynamic_cast<MapNode*>(shape.snappedNode) : nullptr;
}

PointD SnapSearch::PositionAt(const Shape& shape, PointD clickWorld) const
{
    return found == Found::Nothing ? clickWorld : shape.snappedPoint;
}

DimPoint SnapSearch::PointAt(const Shape& shape, PointD clickWorld) const
{
    DimPoint point(PositionAt(shape, clickWorld));
    if (MapNode* node = Node(shape))
    {
        // The node's own record: a mono node names its photograph as page3,
        // by which the plan's reader finds it again.
        const DimPoint identity = node->GetDimPoint();
        point.nodeNumber = identity.nodeNumber;
        point.page1 = identity.page1;
        point.page2 = identity.page2;
        point.page3 = identity.page3;
    }
    return point;
}
