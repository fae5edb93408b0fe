#pragma once

class MapNode;
class MapNodeMono;
class ShapeList;

// After the user dropped a stereo node at a new place on a photograph (ownerList
// is that photograph's main list): the point again from the node and its partner
// on the other photograph shown, the residual and base figure on both, and the
// plan node moved. Without a partner (a node so far placed on one photograph
// only) nothing is recomputed. A point that cannot be computed leaves the plan
// node where it was and gives both nodes the residual -1 (none).
void UpdateStereoNode(MapNode& node, ShapeList* ownerList);

// The same for a mono node: its ground point again and the plan node moved.
void UpdateMonoNode(MapNodeMono& node, ShapeList* ownerList);
