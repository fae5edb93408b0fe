/*
 * Hovering searches for a snap target and leaves it in the inherited snap fields, which the click
 * turns into the final position and node numbers.
 */
#include "model/PointMulti2.h"

#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"

void PointMulti2::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (toolStep != 0)
        return;
    view.Apply(graphics);
    // The node search goes first because each node it misses clears snappedNode, which the two end
    // searches leave alone; OnClick would otherwise take numbers from an earlier node.
    if (!SnapToNode(*this, graphics, view, true, false) && !SnapToSlineEnd(*this, graphics, view))
        SnapToDimPlanEnd(*this, graphics, view);
}

void PointMulti2::OnClick(ViewPort& view)
{
    if (!snapped)
        position = view.mouseWorld;
    else
    {
        position = snappedPoint;
        if (auto* node = dynamic_cast<MapNode*>(snappedNode))
        {
            nodeNumber = node->number;
            if (auto* mono = dynamic_cast<MapNodeMono*>(node))
                monoNumber = mono->managNumber;
            else
            {
                page1 = node->page1;
                page2 = node->page2;
            }
        }
    }
    complete = true;
}
