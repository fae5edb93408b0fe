#pragma once

#include "model/MapNode.h"

#include <string>

class ShapeList;

// The camera station of a photograph, shown on a plan at the camera position
// of that photograph's pose: orange, labelled with the photograph's number,
// bold while the photograph is one of the two on screen. Made only by the
// plan manager; it cannot be dragged and is never written to XML.
class TsNode : public MapNode
{
public:
    TsNode();
    // The node part as the MapNode copy makes it, then mark and stationList.
    TsNode(const TsNode& other);

    void Draw(Graphics& g, ViewPort& vp) override;
    // A camera station cannot be dragged: the base click does nothing.
    void OnEditClick(ViewPort& vp) override { Shape::OnEditClick(vp); }
    std::vector<PointD> GetBoundPoints() const override;
    void SetPrintLook(bool printing) override;
    void UpdateLabel(bool withCoordinates) override;
    void SetLineWidth(float w) override;

    // Only the exact name "Orange" changes anything: the cross and the label
    // orange, the second brush (the label while marked) red.
    void SetColorByName(const std::string& name);

    int mark = 0;                     // nonzero while the station's photograph is on screen
    ShapeList* stationList = nullptr; // main list of the station's photograph; not owned
};
