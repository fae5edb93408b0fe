#pragma once

#include "geometry/PointD.h"

class MapNode;

// What happens after each click of the stereo tool (tool 3) on the two
// photographs shown: after the first, the epipolar guide line of node n is
// traced on the other photograph; after the second, the two rays are
// intersected, the error and base figure go onto both photograph nodes and the
// point onto the plan of the left photograph's measuring object.
void PlaceStereoNode(int n);

// The guide line of a node on side `side` (1 left, 2 right) traced onto the
// other photograph as LineView segments tagged with the node's number, column
// by column or (for a line that crosses both the bottom and the top edge) row
// by row. `grey` colours the segments grey instead of green.
void TraceEpipolarLine(const MapNode& node, int side, bool grey);
void TraceEpipolarLineTopBottom(const MapNode& node, int side, bool grey);

// The cursor readout while node n is being placed: the photograph's number and
// the error (metres, three decimals) a click at the cursor would give.
void UpdateStereoCursorInfoRight(PointD cursorWorld, int n);
void UpdateStereoCursorInfoLeft(PointD cursorWorld, int n);
