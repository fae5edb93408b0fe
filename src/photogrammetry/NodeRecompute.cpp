/*
 * Recomputes the point of a node that was moved on a photograph and passes it to the document,
 * which moves the plan node. The photograph is found from the shape list that owns the node. A
 * stereo node also needs its partner on the other displayed photograph, and both nodes then carry
 * the same residual and base figure; a mono node needs its own photograph alone.
 */
#include "photogrammetry/NodeRecompute.h"

#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/RayIntersection.h"

namespace
{
Point3D ImagePointOf(const MapNode& node) { return Point3D{node.position.x, node.position.y, 0.0}; }
} // namespace

void UpdateStereoNode(MapNode& node, ShapeList* ownerList)
{
    PhotoSet* set = PhotoSet::Instance();
    ShellService& shell = Shell();
    DocumentService& document = Document();
    Manag* left = document.ViewManag(ShellView::Left);
    Manag* right = document.ViewManag(ShellView::Right);
    Manag* own = set ? set->FindByShapeList(ownerList) : nullptr;
    // A node is dragged on a photograph that a view shows.
    if (!left || !right || !own || (own != left && own != right))
        return;
    const bool onLeft = own == left;
    Manag* other = onLeft ? right : left;
    // The partner is sought by number on the other photograph, against this one's main list.
    MapNode* partner = other->FindMapNode(&own->MainList(), node.number);
    if (!partner)
        return;
    // Back to left and right, whichever was dragged: each image point must go with its own
    // photograph's orientation and pose.
    MapNode& leftNode = onLeft ? node : *partner;
    MapNode& rightNode = onLeft ? *partner : node;

    Point3D point;
    double error = -1.0, base = 0.0;
    const bool computed = ComputeStereoPoint(point, left->orientation, right->orientation, ImagePointOf(leftNode),
                                             ImagePointOf(rightNode), CameraPose(left->currentPose),
                                             CameraPose(right->currentPose), error, base);
    // Done whether or not the point was computed, so a failure replaces the figures of the old
    // position.
    for (MapNode* n : {&leftNode, &rightNode})
    {
        n->residual = error;
        n->baseRatio = base;
        // A node that hides its residual is left hidden.
        if (n->showResidual)
            n->SetShowResidual(true);
    }
    if (computed)
        document.MoveStereoNode(*left, leftNode, rightNode, point);
    own->OnNodeMoved(node);
    other->OnNodeMoved(*partner);
    // The view redrawn is the one opposite the drag, where the partner lies.
    shell.RedrawView(onLeft ? ShellView::Right : ShellView::Left);
    shell.RedrawView(ShellView::Plan);
}

void UpdateMonoNode(MapNodeMono& node, ShapeList* ownerList)
{
    PhotoSet* set = PhotoSet::Instance();
    Manag* own = set ? set->FindByShapeList(ownerList) : nullptr;
    if (!own)
        return;
    ShellService& shell = Shell();
    DocumentService& document = Document();
    Point3D point;
    // Only a failure writes the residual here; a computed point is left to the document.
    if (ComputeMonoPoint(point, own->orientation, CameraPose(own->currentPose), ImagePointOf(node)))
        document.MoveMonoNode(*own, node, point);
    else
        node.residual = -1.0;
    shell.RedrawView(ShellView::Plan);
    // A photograph that neither view shows gets no notice of the move, though its plan node has
    // been updated. One shown in both views gets it twice.
    if (own == document.ViewManag(ShellView::Left))
        own->OnNodeMoved(node);
    if (own == document.ViewManag(ShellView::Right))
        own->OnNodeMoved(node);
}
