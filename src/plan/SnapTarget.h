#pragma once

#include "geometry/PointD.h"
#include "model/DimPoint.h"

class MapNode;
class Shape;

// What the last snap search of a plan figure being placed found under the
// cursor: a node (a measured point or a vertex of the measuring object), the
// end of a line or of a plan dimension, or nothing. The figures keep it
// themselves: the snap searches leave the shape's snapped record as the last
// of them found it, which does not tell a node from an end.
enum class SnapTarget
{
    None,
    Node,
    End,
};

// The point a click gives the figure after a search found `target`:
// - a node: the node's plan position with its keys (its number, and page1 and
//   page2 of a stereo point, or page3 of a mono point with the pages -1000 -
//   the key a mono point is found by again), and `link` the node;
// - an end: its position alone, tied to nothing;
// - nothing: the click (world), tied to nothing.
// z is 0 in every case.
DimPoint SnappedDimPoint(const Shape& shape, SnapTarget target, PointD clickWorld, MapNode*& link);

// The point tied to nothing: the node keys -1000, the position kept.
void UntieDimPoint(DimPoint& point);
