#pragma once

#include "model/Shape.h"

// The crater figure of a plan (kind 19).
class Voronka : public Shape
{
public:
    Voronka() { layer = 50; }
    std::vector<PointD> GetBoundPoints() const override { return {}; }

    bool IsCrater() const override { return true; }
    bool RefersToNode(const MapNode* node) const override;
    // A crater is tied to plan nodes only, never to a measuring object's vertex.
    void ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex) override;
    // The craters of the plan shown rebuild their points from its nodes.
    void RefreshAfterRecompute(ManagPlan* shownPlan) override;
};
