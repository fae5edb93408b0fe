#pragma once

#include "model/MapNode.h"

#include <string>

// A vertex A, B or C of a measuring triangle, numbered -1, -2, -3: the rest
// of the system names the vertices by these numbers (a DimPoint whose
// nodeNumber is -1, -2 or -3). Dragging a vertex on a photograph moves the
// triangle's image point and refits every photograph; the triangle that owns
// it decides whether a drop may happen.
class MapNodeOrient : public MapNode
{
public:
    // At p, labelled with the name; "A", "B", "C" number it -1, -2, -3, any
    // other name leaves -1.
    MapNodeOrient(PointD p, const std::string& name);
    // The MapNode copy of the node part.
    MapNodeOrient(const MapNodeOrient& other) = default;
    MapNodeOrient& operator=(const MapNodeOrient& other) = default;

    void Draw(Graphics& g, ViewPort& vp) override;
    void OnEditClick(ViewPort& vp) override;
    void SetPrintLook(bool printing) override;
};
