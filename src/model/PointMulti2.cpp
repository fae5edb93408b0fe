#include "model/PointMulti2.h"

#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/ViewPort.h"

void PointMulti2::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (toolStep == 0)
        view.Apply(graphics);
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
