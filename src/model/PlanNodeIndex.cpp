/*
 * Indexes a plan's nodes by number and photographs when constructed, so that dimension points
 * resolve by key lookup. The maps hold plain pointers and are not updated, so an index must not
 * outlive a change to the node list; the triangle's vertices are fetched from the plan on each
 * call.
 */
#include "model/PlanNodeIndex.h"

#include "model/DimPoint.h"
#include "model/ManagPlan.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"

PlanNodeIndex::PlanNodeIndex(const ManagPlan& plan) : plan_(plan)
{
    for (Shape* s : plan.NodeList())
    {
        auto* node = dynamic_cast<MapNode*>(s);
        if (!node)
            continue;
        // With duplicate keys emplace keeps the node that comes first in the list.
        stereo_.emplace(std::make_tuple(node->number, node->page1, node->page2), node);
        if (auto* m = dynamic_cast<MapNodeMono*>(s))
            mono_.emplace(std::make_pair(m->number, m->managNumber), m);
    }
}

MapNode* PlanNodeIndex::Stereo(int number, int page1, int page2) const
{
    const auto found = stereo_.find(std::make_tuple(number, page1, page2));
    return found == stereo_.end() ? nullptr : found->second;
}

MapNodeMono* PlanNodeIndex::Mono(int number, int managNumber) const
{
    const auto found = mono_.find(std::make_pair(number, managNumber));
    return found == mono_.end() ? nullptr : found->second;
}

MapNode* PlanNodeIndex::Vertex(int number) const
{
    Orientir* triangle = plan_.FindOrientir();
    return triangle ? triangle->GetVertex(number) : nullptr;
}

MapNode* PlanNodeIndex::Resolve(const DimPoint& point) const
{
    // Tested before the sign, so the marker for no node is not taken for a vertex.
    if (point.nodeNumber == DimPoint::kNone)
        return nullptr;
    if (point.nodeNumber < 0)
        return Vertex(point.nodeNumber);
    if (point.page3 > 0)
        return Mono(point.nodeNumber, point.page3);
    return Stereo(point.nodeNumber, point.page1, point.page2);
}
