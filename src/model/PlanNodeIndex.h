#pragma once

#include <map>
#include <tuple>
#include <utility>

class ManagPlan;
struct DimPoint;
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
    // The node a figure's point read from the stream is tied to, looked up in
    // this plan (the one being loaded), never in the plan the view shows: a
    // vertex by its negative number, a mono node by number and page3, else a
    // stereo node by number, page1, page2. Null for an untied point or a node
    // this plan lacks.
    MapNode* Resolve(const DimPoint& point) const;

private:
    const ManagPlan& plan_;
    std::map<std::tuple<int, int, int>, MapNode*> stereo_; // number, page1, page2
    std::map<std::pair<int, int>, MapNodeMono*> mono_;     // number, managNumber
};
