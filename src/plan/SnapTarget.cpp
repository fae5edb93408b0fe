/*
 * Turns the result of a snap search into the point record a figure stores: the position comes from
 * the shape's snapped point, the keys from the snapped node. The same keys can be cleared again
 * later without moving the point.
 */
#include "plan/SnapTarget.h"

#include "model/MapNode.h"
#include "model/Shape.h"

DimPoint SnappedDimPoint(const Shape& shape, SnapTarget target, PointD clickWorld, MapNode*& link)
{
    link = nullptr;
    if (target == SnapTarget::None)
        return DimPoint::FromPointD(clickWorld);
    DimPoint point = DimPoint::FromPointD(shape.snappedPoint);
    // The shape may still hold a node from an earlier search, so the record is read only when the
    // target says Node.
    auto* node = target == SnapTarget::Node ? dynamic_cast<MapNode*>(shape.snappedNode) : nullptr;
    if (!node)
        return point;
    // The node's own record carries its keys; a mono node's names its
    // photograph in page3.
    const DimPoint keys = node->GetDimPoint();
    point.nodeNumber = keys.nodeNumber;
    point.page1 = keys.page1;
    point.page2 = keys.page2;
    point.page3 = keys.page3;
    link = node;
    return point;
}

void UntieDimPoint(DimPoint& point)
{
    point.nodeNumber = DimPoint::kNone;
    point.page1 = DimPoint::kNone;
    point.page2 = DimPoint::kNone;
    point.page3 = DimPoint::kNone;
}
