#pragma once

#include "model/BmpRectStream.h"
#include "model/MapNode.h"

#include <memory>
#include <string>

class CompoundStream;

// The plan's picture fragment (kind 10): a picture at its real size in metres.
// Layer 75 and pick order -1 come from BmpRect.
class BmpRectFrag : public BmpRectStream
{
public:
    // Re-places the fragment from its linked nodes (after an undo restored a copy).
    void UpdateFromNodes() override {}
    bool RefersToNode(const MapNode* node) const override { return linkedBeginNode == node || linkedEndNode == node; }
    // A recomputation moves the nodes a fragment is laid from.
    void RefreshAfterRecompute(ManagPlan*) override { UpdateFromNodes(); }
    BmpRectFrag* AsFragment() override { return this; }

    // The "Object" of type "BmpRect" of the "Plan" stream and of fragment files.
    XmlElement SaveXml(XmlDoc& doc) override;
    Shape* Clone() const override;

    // The picture from a stream of a project or fragment file: the stream is
    // read whole from its start into bytes of the fragment's own, the size
    // follows from the real length and width (millimetres) or the picture's
    // pixels when they are unset, and the fragment is laid from the two points.
    // Err "Failed to load picture." when the bytes do not decode.
    void LoadFromStream(CompoundStream& source, const std::string& pictureName, const DimPoint& beg,
                        const DimPoint& end);
    // The real length divided by the project's unit factor.
    double GetLengthMm() const;
    // The attachment point chosen on the fragment sheet.
    void SetAnchorNode(const MapNode& node);
    // Lays the corners from point 0 and point 1 by the anchor offsets.
    void PlaceFromPoints();

    double scale = 1.0;  // real length; 1 means unset
    double scaley = 1.0; // real width
    double fsc = 1.0;    // factor of the anchor offsets
    MapNode anchor;      // position (smx, smy): offsets from corner c1 along and across, m
    bool anchored = false;

private:
    void LayCorners(PointD from, PointD to);
};
