#pragma once

#include <map>
#include <tuple>
#include <utility>

class ManagPlan;
class MapNode;
class MapNodeMono;

// A plan's nodes by the keys the "Plan" stream's figures name them by, the
// first of each key as ManagPlan::FindMapNode and FindMapNodeMono answer; a
// plan of thousands of figures would otherwise walk the node list for every
// reference. Made once per stream read; the nodes must not change meanwhile.
class PlanNodeIndex
{
public:
    explicit PlanNodeIndex(const ManagPlan& plan);

    const ManagPlan& Plan() const { return plan_; }
    // A stereo node by number, page1, page2; a mono node by number and the
    // photograph it was measured on; null when the plan has none.
    MapNode* Stereo(int number, int page1, int page2) const;
    MapNodeMono* Mono(int number, int managNumber) const;
    // Vertex -1, -2 or -3 of the plan's measuring object, null without one.
    MapNode* Vertex(int number) const;

private:
    const ManagPlan& plan_;
    std::map<std::tuple<int, int, int>, MapNode*> stereo_; // number, page1, page2
    std::map<std::pair<int, int>, MapNodeMono*> mono_;     // number, managNumber
};
