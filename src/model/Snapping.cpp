/*
 * Finds what lies under the cursor: a point for a shape to snap to, or a whole shape to pick. The
 * snap searches hit-test candidates in list order, stop at the first hovered one and write it into
 * the shape's snap fields. A missed candidate clears snapped, so searches are chained by going on
 * to the next just after a false; running another after a hit could erase it.
 */
#include "model/Snapping.h"

#include "model/DocumentService.h"
#include "model/MapNode.h"
#include "model/Orientir.h"
#include "model/ShapeList.h"
#include "model/ShellService.h"
#include "model/TsNode.h"

#include <algorithm>
#include <vector>

namespace
{

// The end of a line or dimension: its point when it has one, else the marker's.
PointD EndPoint(const Shape& s, std::size_t index, const MapNode& marker)
{
    const auto& points = s.GetPointVector();
    // A shape may hold fewer points than it has markers: with one point, index 1 falls back to the
    // end marker's position.
    if (index < points.size())
        return PointD(points[index].x, points[index].y);
    return marker.position;
}

bool SnapToEnds(EndMarkerKind kind, Shape& shape, Graphics& g, ViewPort& vp)
{
    ShapeList* figures = Document().CurrentFigures();
    if (!figures)
        return false;
    for (Shape* s : *figures)
    {
        MapNode* begin = s->EndMarker(kind, 0);
        MapNode* end = s->EndMarker(kind, 1);
        if (!begin || !end)
            continue;
        // HitTest is called to refresh hovered, and that flag decides, not the returned value.
        begin->HitTest(g, vp);
        if (begin->hovered)
        {
            shape.snapped = true;
            shape.snappedPoint = EndPoint(*s, 0, *begin);
            shape.snappedNodeNumber = begin->number;
            return true;
        }
        shape.snapped = false;
        end->HitTest(g, vp);
        if (end->hovered)
        {
            shape.snapped = true;
            shape.snappedPoint = EndPoint(*s, 1, *end);
            shape.snappedNodeNumber = end->number;
            return true;
        }
    }
    return false;
}

} // namespace

// Strictly greater, as a sort predicate must be: equal pick orders give false both ways, which
// lets a stable sort keep their sequence.
bool PickOrderGreater(const Shape* a, const Shape* b) { return a->pickOrder > b->pickOrder; }

bool SnapToNode(Shape& shape, Graphics& g, ViewPort& vp, bool enabled, bool usePlanNodes)
{
    if (!enabled)
        return false;
    DocumentService& document = Document();
    ShapeList* list = shape.ownerList;
    // The current nodes replace the shape's own list when the caller asks for them, when a plan
    // shape is used while the summary plan is current, or when the shape has no owner list.
    if (usePlanNodes || (shape.onPlan && document.IsSummaryPlan()) || !shape.ownerList)
        list = document.CurrentNodes();
    if (!list)
        return false;
    for (Shape* s : *list)
    {
        if (auto* node = dynamic_cast<MapNode*>(s))
        {
            node->HitTest(g, vp);
            if (node->hovered)
            {
                shape.snapped = true;
                shape.snappedPoint = node->position;
                shape.snappedNodeNumber = node->number;
                // The mono photo number, snappedPage3, is not set here; PointMulti2 reads a mono
                // node's photograph from snappedNode instead.
                shape.snappedPage1 = node->page1;
                shape.snappedPage2 = node->page2;
                shape.snappedNode = node;
                return true;
            }
            shape.snapped = false;
            shape.snappedNode = nullptr;
        }
        else if (auto* orientir = dynamic_cast<Orientir*>(s))
        {
            orientir->HitTest(g, vp);
            PointD position;
            int number = 0;
            // A measuring object is one list entry with several vertices, so the hovered vertex
            // supplies the position and number, and GetVertex turns that number into the node to
            // store.
            if (orientir->FindHoveredVertex(position, number))
            {
                shape.snapped = true;
                shape.snappedPoint = position;
                shape.snappedNodeNumber = number;
                shape.snappedNode = orientir->GetVertex(number);
                return true;
            }
            shape.snapped = false;
            shape.snappedNode = nullptr;
        }
    }
    return false;
}

bool SnapToSlineEnd(Shape& shape, Graphics& g, ViewPort& vp) { return SnapToEnds(EndMarkerKind::Line, shape, g, vp); }

bool SnapToDimPlanEnd(Shape& shape, Graphics& g, ViewPort& vp)
{
    return SnapToEnds(EndMarkerKind::Dimension, shape, g, vp);
}

Shape* FindShapeAt(Shape& shape, Graphics& g, ViewPort& vp)
{
    if (!shape.ownerList)
        return nullptr;
    for (Shape* s : *shape.ownerList)
    {
        // Measuring objects and TsNode shapes are passed over before their hit test, so they
        // cannot hide a shape later in the list.
        if (dynamic_cast<Orientir*>(s) || dynamic_cast<TsNode*>(s))
            continue;
        if (s->HitTest(g, vp))
            return s;
    }
    DocumentService& document = Document();
    // The figures are searched just for a shape whose owner list is the current node list; with
    // another list the pick ends here.
    if (shape.ownerList != document.CurrentNodes() || !document.CurrentFigures())
        return nullptr;
    // Dimensions (pick order 100) before ordinary figures, pictures (-1) last,
    // list order among equals.
    std::vector<Shape*> figures(document.CurrentFigures()->begin(), document.CurrentFigures()->end());
    // Sorting a copy leaves the document's own order unchanged, and std::list lacks the random
    // access the sort needs. Pick orders 0, 100, -1, 100 become 100, 100, 0, -1, with the two 100s
    // in their earlier sequence.
    std::stable_sort(figures.begin(), figures.end(), PickOrderGreater);
    for (Shape* s : figures)
        if (!s->IsCrater() && s->HitTest(g, vp))
            return s;
    return nullptr;
}
