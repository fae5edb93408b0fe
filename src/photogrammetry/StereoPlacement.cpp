#include "photogrammetry/StereoPlacement.h"

#include "model/BmpRect.h"
#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "model/XmlDoc.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/RayIntersection.h"
#include "photomath/StereoPlacementGap.h"
#include "photomath/StereoPlacementTrace.h"
#include "settings/ProjectSettings.h"

namespace
{
struct ShownPair
{
    Manag* left = nullptr;
    Manag* right = nullptr;
};

ShownPair Shown()
{
    DocumentService& document = Document();
    return {document.ViewManag(ShellView::Left), document.ViewManag(ShellView::Right)};
}

// Stereo node n on `photo` whose partner photograph is `partner`.
MapNode* StereoNode(Manag* photo, Manag* partner, int n)
{
    return photo && partner ? photo->FindMapNode(&partner->MainList(), n) : nullptr;
}

Point3D Mark(PointD p) { return Point3D{p.x, p.y, 0.0}; }

// The gap of node's mark (on the left photograph for side 1, else on the
// right one) against marks on the other photograph of the shown pair.
StereoPlacementGap GapOf(const ShownPair& pair, const MapNode& node, int side)
{
    return StereoPlacementGap(CameraModel::Instance(), pair.left->orientation, pair.right->orientation,
                              pair.left->currentPose, pair.right->currentPose, Mark(node.position), side == 1);
}

// The guide line of node number `number` on `other`, the photograph the gap's
// trial marks lie on.
void TraceGap(const StereoPlacementGap& gap, Manag& other, int number, bool grey, bool byRows)
{
    if (!gap.IsValid())
        return;
    const double width = other.Photo().Width();
    const double height = other.Photo().Height();
    const std::vector<EpipolarSegment> segments =
        byRows ? TraceEpipolarRows(std::cref(gap), width, height) : TraceEpipolarColumns(std::cref(gap), width, height);
    for (const EpipolarSegment& s : segments)
        other.AddLineView(s.from, s.to, number, grey);
}

void Trace(const MapNode& node, int side, bool grey, bool byRows)
{
    const ShownPair pair = Shown();
    if (!pair.left || !pair.right)
        return;
    Manag* other = side == 1 ? pair.right : pair.left;
    TraceGap(GapOf(pair, node, side), *other, node.number, grey, byRows);
}

void UpdateCursorInfo(PointD cursorWorld, int n, bool onRight)
{
    const ShownPair pair = Shown();
    MapNode* fixed = onRight ? StereoNode(pair.left, pair.right, n) : StereoNode(pair.right, pair.left, n);
    if (!fixed)
        return;
    const Point3D fixedMark = Mark(fixed->position);
    const Point3D cursorMark = Mark(cursorWorld);
    Point3D point;
    double error = 0.0, base = 0.0;
    const bool computed = ComputeStereoPoint(point, pair.left->orientation, pair.right->orientation,
                                             onRight ? fixedMark : cursorMark, onRight ? cursorMark : fixedMark,
                                             pair.left->currentPose, pair.right->currentPose, error, base);
    if (!computed)
        return; // a cursor where the lens cannot be undone measures nothing
    const Manag* shown = onRight ? pair.right : pair.left;
    Shell().SetInfoText(onRight ? ShellView::Right : ShellView::Left,
                        FormatInteger(shown->photoNumber) + "   " + FormatNumber(error, 3));
}
} // namespace

void TraceEpipolarLine(const MapNode& node, int side, bool grey) { Trace(node, side, grey, false); }

void TraceEpipolarLineTopBottom(const MapNode& node, int side, bool grey) { Trace(node, side, grey, true); }

void PlaceStereoNode(int n)
{
    const ShownPair pair = Shown();
    if (!pair.left || !pair.right)
        return;
    ShellService& shell = Shell();
    DocumentService& document = Document();
    MapNode* leftNode = StereoNode(pair.left, pair.right, n);
    MapNode* rightNode = StereoNode(pair.right, pair.left, n);

    if (leftNode && rightNode)
    {
        Point3D point;
        double error = 0.0, base = 0.0;
        const bool computed =
            ComputeStereoPoint(point, pair.left->orientation, pair.right->orientation, Mark(leftNode->position),
                               Mark(rightNode->position), pair.left->currentPose, pair.right->currentPose, error, base);
        leftNode->residual = rightNode->residual = error;
        leftNode->baseRatio = rightNode->baseRatio = base;
        // A pair whose rays cannot be intersected (a mark the lens model
        // cannot undo, parallel rays) has no point: it is not put on the plan
        // at the origin.
        if (!computed)
            return;
        const PhotoSet* photos = PhotoSet::Instance();
        const int leftNumber = photos ? photos->OrientedIndexOf(pair.left) : 0;
        const int rightNumber = photos ? photos->OrientedIndexOf(pair.right) : 0;
        // The point is in the frame of the left photograph's measuring object:
        // it goes on that object's plan whatever plan is shown (on the summary
        // plan it would join a node list nobody draws or removes from).
        document.AddStereoNode(*pair.left, point, n, leftNumber, rightNumber, *leftNode, *rightNode);

        const ProjectSettings& project = Project();
        if (project.b3dcoord && project.iRadio3d >= 1 && project.iRadio3d <= 3)
        {
            shell.ShowCoordinates(ShellView::Left, project.iRadio3d == 1);
            shell.ShowCoordinates(ShellView::Right, project.iRadio3d == 2);
            shell.ShowCoordinates(ShellView::Plan, project.iRadio3d == 3);
        }
        shell.RedrawView(ShellView::Plan);
        return;
    }
    MapNode* placed = leftNode ? leftNode : rightNode;
    if (!placed)
        return;
    const int side = leftNode ? 1 : 2;
    Manag* other = side == 1 ? pair.right : pair.left;
    const double width = other->Photo().Width();
    const double height = other->Photo().Height();
    // One gap serves the edge test and the trace.
    const StereoPlacementGap gap = GapOf(pair, *placed, side);
    const bool bottom = EpipolarCrossesEdge(std::cref(gap), width, 0.0);
    const bool top = EpipolarCrossesEdge(std::cref(gap), width, height);
    const bool grey = other->HasLineView();
    TraceGap(gap, *other, placed->number, grey, bottom && top);
    shell.RedrawView(ShellView::Left);
    shell.RedrawView(ShellView::Right);
}

void UpdateStereoCursorInfoRight(PointD cursorWorld, int n) { UpdateCursorInfo(cursorWorld, n, true); }

void UpdateStereoCursorInfoLeft(PointD cursorWorld, int n) { UpdateCursorInfo(cursorWorld, n, false); }
