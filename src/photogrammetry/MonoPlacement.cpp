/*
 * Finds the mono node by its number on the photograph's main list, computes its ground point and
 * hands that to the document.
 */
#include "photogrammetry/MonoPlacement.h"

#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/MapNodeMono.h"
#include "model/ShellService.h"
#include "photogrammetry/MeasuredPoints.h"

void PlaceMonoNode(int n, Manag& p)
{
    for (Shape* s : p.MainList())
    {
        auto* mono = dynamic_cast<MapNodeMono*>(s);
        if (!mono || mono->number != n)
            continue;
        const CameraPose pose = p.currentPose;
        Point3D image;
        image.x = mono->position.x;
        image.y = mono->position.y;
        Point3D ground;
        // Without a ground point nothing is added, yet the plan is redrawn and the search still
        // ends at this first match.
        if (ComputeMonoPoint(ground, p.orientation, pose, image))
            Document().AddMonoNode(p, ground, p.photoNumber, *mono);
        Shell().RedrawView(ShellView::Plan);
        return;
    }
}
