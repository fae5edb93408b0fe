#include "crater/Voronka.h"

#include "model/ManagPlan.h"

bool Voronka::RefersToNode(const MapNode* node) const { return linkedBeginNode == node || linkedEndNode == node; }

void Voronka::ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex)
{
    if (!triangleVertex)
        Shape::ReplaceNodeLink(from, to, triangleVertex);
}

void Voronka::RefreshAfterRecompute(ManagPlan* shownPlan)
{
    if (shownPlan)
        shownPlan->UpdateVoronkas();
}
