#include "model/Snapping.h"

#include "crater/Voronka.h"
#include "model/MapNode.h"
#include "model/Orientir.h"
#include "model/ShapeList.h"
#include "model/ShellService.h"
#include "model/TsNode.h"
#include "plan/DimPlan.h"
#include "plan/Sline.h"
#include "plan/Spline.h"

#include <algorithm>
#include <vector>

namespace {

// The end of a line or dimension: its point when it has one, else the marker's.
PointD EndPoint(const Shape& s, std::size_t index, const MapNode& marker)
{
    const auto& points = s.GetPointVector();
    if (index < points.size())
        return PointD(points[index].x, points[index].y);
    return marker.position;
}

template <class Kind>
bool SnapToEnds(Shape& shape, Graphics& g, ViewPort& vp)
{
    ShapeList* figures = Shell().CurrentFigures();
    if (!figures)
        return false;
    for (Shape* s : *figures) {
        auto* kind = dynamic_cast<Kind*>(s);
        if (!kind)
            continue;
        kind->beginMarker.HitTest(g, vp);
        if (kind->beginMarker.hovered) {
            shape.snapped = true;
            shape.snappedPoint = EndPoint(*kind, 0, kind->beginMarker);
            shape.snappedNodeNumber = kind->beginMarker.number;
            return true;
        }
        shape.snapped = false;
        kind->endMarker.HitTest(g, vp);
        if (kind->endMarker.hovered) {
            shape.snapped = true;
            shape.snappedPoint = EndPoint(*kind, 1, kind->endMarker);
            shape.snappedNodeNumber = kind->endMarker.number;
            return true;
        }
    }
    return false;
}

} // namespace

bool PickOrderGreater(const Shape* a, const Shape* b)
{
    return a->pickOrder > b->pickOrder;
}

bool SnapToNode(Shape& shape, Graphics& g, ViewPort& vp, bool enabled, bool usePlanNodes)
{
    if (!enabled)
        return false;
    ShellService& shell = Shell();
    ShapeList* list = shape.ownerList;
    if (usePlanNodes || (shape.onPlan && shell.IsSummaryPlan()) || !shape.ownerList)
        list = shell.CurrentNodes();
    if (!list)
        return false;
    for (Shape* s : *list) {
        if (auto* node = dynamic_cast<MapNode*>(s)) {
            node->HitTest(g, vp);
            if (node->hovered) {
                shape.snapped = true;
                shape.snappedPoint = node->position;
                shape.snappedNodeNumber = node->number;
                shape.snappedPage1 = node->page1;
                shape.snappedPage2 = node->page2;
                shape.snappedNode = node;
                return true;
            }
            shape.snapped = false;
            shape.snappedNode = nullptr;
        } else if (auto* orientir = dynamic_cast<Orientir*>(s)) {
            orientir->HitTest(g, vp);
            PointD position;
            int number = 0;
            if (orientir->FindHoveredVertex(position, number)) {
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

bool SnapToSlineEnd(Shape& shape, Graphics& g, ViewPort& vp)
{
    return SnapToEnds<Sline>(shape, g, vp);
}

bool SnapToDimPlanEnd(Shape& shape, Graphics& g, ViewPort& vp)
{
    return SnapToEnds<DimPlan>(shape, g, vp);
}

Shape* FindShapeAt(Shape& shape, Graphics& g, ViewPort& vp)
{
    if (!shape.ownerList)
        return nullptr;
    for (Shape* s : *shape.ownerList) {
        if (dynamic_cast<Orientir*>(s) || dynamic_cast<TsNode*>(s))
            continue;
        if (s->HitTest(g, vp))
            return s;
    }
    ShellService& shell = Shell();
    if (shape.ownerList != shell.CurrentNodes() || !shell.CurrentFigures())
        return nullptr;
    // Dimensions (pick order 100) before ordinary figures, pictures (-1) last,
    // list order among equals.
    std::vector<Shape*> figures(shell.CurrentFigures()->begin(), shell.CurrentFigures()->end());
    std::stable_sort(figures.begin(), figures.end(), PickOrderGreater);
    for (Shape* s : figures)
        if (!dynamic_cast<Voronka*>(s) && s->HitTest(g, vp))
            return s;
    return nullptr;
}

Sline* FindSlineAt(Graphics& g, ViewPort& vp)
{
    if (ShapeList* figures = Shell().CurrentFigures())
        for (Shape* s : *figures)
            if (auto* line = dynamic_cast<Sline*>(s); line && line->PickAt(g, vp))
                return line;
    return nullptr;
}

Spline* FindSplineAt(Graphics& g, ViewPort& vp)
{
    if (ShapeList* figures = Shell().CurrentFigures())
        for (Shape* s : *figures)
            if (auto* spline = dynamic_cast<Spline*>(s); spline && spline->PickAt(g, vp))
                return spline;
    return nullptr;
}

Shape* FindLineAt(Graphics& g, ViewPort& vp)
{
    if (ShapeList* figures = Shell().CurrentFigures())
        for (Shape* s : *figures) {
            if (auto* line = dynamic_cast<Sline*>(s); line && line->wdt == -1.0 && line->PickAt(g, vp))
                return line;
            if (auto* spline = dynamic_cast<Spline*>(s); spline && spline->PickAt(g, vp))
                return spline;
        }
    return nullptr;
}

Sline* GetPickedSline()
{
    if (ShapeList* figures = Shell().CurrentFigures())
        for (Shape* s : *figures)
            if (auto* line = dynamic_cast<Sline*>(s); line && line->GetPicked())
                return line;
    return nullptr;
}

Shape* GetPickedLine()
{
    if (ShapeList* figures = Shell().CurrentFigures())
        for (Shape* s : *figures) {
            if (auto* line = dynamic_cast<Sline*>(s); line && line->wdt == -1.0 && line->GetPicked())
                return line;
            if (auto* spline = dynamic_cast<Spline*>(s); spline && spline->GetPicked())
                return spline;
        }
    return nullptr;
}
