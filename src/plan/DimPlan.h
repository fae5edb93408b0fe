#pragma once

#include "model/MapNode.h"
#include "model/Shape.h"

// Plan dimension between two plan points (kind 13).
class DimPlan : public Shape
{
public:
    DimPlan()
    {
        pickOrder = 100;
        layer = 90;
        beginMarker.number = endMarker.number = -1000;
    }
    std::vector<PointD> GetBoundPoints() const override { return {}; }

    // The end nodes, of the line's end-marker kind, which other shapes snap to.
    MapNode beginMarker;
    MapNode endMarker;

    // Recomputes the dimension from the linked nodes (after an undo restored a copy).
    void UpdateFromNodes() override {}

    bool RefersToNode(const MapNode* node) const override { return linkedBeginNode == node || linkedEndNode == node; }
    bool FollowsDimensionColour() const override { return true; }
    MapNode* EndMarker(EndMarkerKind kind, int end) override
    {
        if (kind != EndMarkerKind::Dimension)
            return nullptr;
        return end == 0 ? &beginMarker : &endMarker;
    }
};
