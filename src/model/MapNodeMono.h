#pragma once

#include "model/MapNode.h"

// A mono point: measured on one photograph only and projected onto the
// ground plane z = 0. A photo mono node lies in its photograph's main list;
// the plan mono node computed from it lies in a plan's node list and keeps a
// link to it (source). Cyan; labelled with its number and a star on the
// photograph. page1, page2, partnerPhoto and ownPhoto stay -1.
class MapNodeMono : public MapNode
{
public:
    MapNodeMono();
    MapNodeMono(const MapNodeMono& other);

    void Draw(Graphics& g, ViewPort& vp) override;
    void OnEditClick(ViewPort& vp) override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void SetPrintLook(bool printing) override;
    void UpdateLabel(bool withCoordinates) override;
    Shape* Clone() const override;
    void SetLineWidth(float w) override;
    DimPoint GetDimPoint() override;

    // Cyan pens 1 and 2 units wide and a red selection pen 3 wide; the second
    // brush, lineWidth and crossHalf stay as they are.
    void InitPens();
    // Renumbering, on photo and plan mono nodes alike: the label "n*".
    void SetNumber(int n);
    // Plan mono node: number and the photograph it was measured on.
    void SetNumberAndPhoto(int n, int m);

    MapNodeMono* source = nullptr; // plan mono node: the photo mono node it came from; not owned
    int managNumber = -1;          // photo number of the photograph it was measured on
};
