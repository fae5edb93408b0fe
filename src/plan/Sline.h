#pragma once

#include "model/BaseDraw.h"
#include "model/MapNode.h"

// The plan's straight line (kind 1). Identity only so far: layer, pick order
// and the two fields the modes and pickers test.
class Sline : public BaseDraw
{
public:
    Sline()
    {
        layer = 50;
        beginMarker.number = endMarker.number = -1000;
    }

    // Takes the ends from the linked nodes (after an undo restored a copy).
    void UpdateFromNodes() override {}

    // Gives the line being created the current width for new lines.
    bool ApplyWidthSetting() override { return true; }

    bool RefersToNode(const MapNode* node) const override { return linkedBeginNode == node || linkedEndNode == node; }
    // A line of dash type 3 is the construction modes' pick tool.
    bool IsLinePickTool() const override { return dashType == 3; }
    void ApplyNewLineDashType(int type) override { dashType = type; }
    MapNode* EndMarker(EndMarkerKind kind, int end) override
    {
        if (kind != EndMarkerKind::Line)
            return nullptr;
        return end == 0 ? &beginMarker : &endMarker;
    }

    // The pick test of the line tools: the line's own hit test, remembered.
    Sline* PickAt(Graphics& g, ViewPort& vp)
    {
        picked = HitTest(g, vp);
        return picked ? this : nullptr;
    }
    Sline* GetPicked() { return picked ? this : nullptr; }

    // Band width in world units; -1 is a plain line without band.
    double wdt = -1.0;
    // Dash type; 3 makes the line a pick tool for the construction modes.
    int dashType = 0;
    // Node-like markers on the two ends, which other shapes snap to.
    MapNode beginMarker;
    MapNode endMarker;
    bool picked = false;
};
