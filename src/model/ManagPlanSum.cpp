/*
 * Places clones of other plans on one shared drawing, a step at a time. AddPlan makes the clone,
 * SetPivot ends its dragging and EndRotate ends its turn, with placementMode telling PaintPlan
 * which movement to apply in between. These steps work on the last entry of subPlans, so the
 * newest clone is the one being placed. The merged lists are rebuilt on request from the clones'
 * lists.
 */
#include "model/ManagPlanSum.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/Draw.h"
#include "model/Shape.h"
#include "model/ShellService.h"
#include "model/ViewPort.h"
#include "platform/UserService.h"

#include <algorithm>

ManagPlanSum::ManagPlanSum() : ManagPlan(0) {}

ManagPlanSum::~ManagPlanSum()
{
    // The merged lists only borrow: emptied, never deleting.
    mergedNodes.clear();
    mergedFigures.clear();
    ClearPlans();
}

ManagPlan* ManagPlanSum::LastCopy() const { return subPlans.empty() ? nullptr : subPlans.back().copy.get(); }

void ManagPlanSum::AddPlan(ManagPlan* plan, PointD point)
{
    if (!plan)
        return;
    for (const SubPlan& s : subPlans)
        if (s.source == plan)
        {
            ShowMessage("элемент есть");
            return;
        }
    plan->initPoint = point;
    SubPlan entry;
    entry.source = plan;
    entry.copy = std::make_unique<ManagPlan>(*plan);
    subPlans.push_back(std::move(entry));
    placementMode = 1;
}

void ManagPlanSum::SetPivot(PointD point)
{
    ManagPlan* copy = LastCopy();
    if (!copy)
        return;
    // RotatePlan is given increments, so a new turn must count from zero.
    lastAngle = 0.0;
    pivot = point;
    copy->rotPoint = point;
    copy->DragPlan(point);
    placementMode = 2;
}

void ManagPlanSum::TurnLastCopyTowards(PointD point)
{
    // Turns by the change since the previous call: directions of 0.5 and then 0.7 rad rotate the
    // copy by 0.5 and then 0.2. The caller must have checked that a copy exists.
    const double angle = DirectionAngle(pivot, point);
    LastCopy()->RotatePlan(angle - lastAngle, pivot, false);
    lastAngle = angle;
}

void ManagPlanSum::EndRotate(PointD point)
{
    ManagPlan* copy = LastCopy();
    if (!copy)
        return;
    // The click may lie past the last painted cursor position, so this last step makes lastAngle
    // the full turn before it is recorded.
    TurnLastCopyTowards(point);
    copy->rotAngle = lastAngle;
    copy->endPoint = point;
    copy->placed = true;
    placementMode = 0;
    Document().SetToolMode(0);
}

void ManagPlanSum::PaintPlan(Graphics& graphics, ViewPort& view)
{
    DrawMerged(graphics, view);
    ManagPlan* copy = LastCopy();
    // The plans may have been cleared while a placement was under way.
    if (!copy || placementMode == 0)
        return;
    copy->PaintPlan(graphics, view);
    if (placementMode == 1)
        copy->DragPlan(view.mouseWorld);
    else if (placementMode == 2)
        TurnLastCopyTowards(view.mouseWorld);
}

void ManagPlanSum::DrawMerged(Graphics& graphics, ViewPort& view)
{
    std::vector<Shape*> nodes;
    std::vector<Shape*> figures;
    for (const SubPlan& s : subPlans)
    {
        nodes.insert(nodes.end(), s.copy->NodeList().begin(), s.copy->NodeList().end());
        figures.insert(figures.end(), s.copy->FigureList().begin(), s.copy->FigureList().end());
    }
    view.Apply(graphics);
    if (Draw* mode = CurrentMode())
        mode->Hover(graphics, view);
    auto byLayer = [](const Shape* a, const Shape* b) { return a->layer < b->layer; };
    // Sorting local pointers leaves the plans' own lists in order, and a stable sort keeps list
    // order within a layer.
    std::stable_sort(figures.begin(), figures.end(), byLayer);
    for (Shape* s : figures)
        s->Draw(graphics, view);
    // Sorted apart from the copies' figures, so an own figure on layer 0 is still drawn after a
    // copy's figure on layer 5.
    std::vector<Shape*> own(figureList.begin(), figureList.end());
    std::stable_sort(own.begin(), own.end(), byLayer);
    for (Shape* s : own)
        s->Draw(graphics, view);
    for (Shape* s : nodes)
        s->Draw(graphics, view);
}

void ManagPlanSum::ClearPlans()
{
    // Emptied first, since these lists point to shapes that clearing the copies deletes.
    mergedNodes.clear();
    mergedFigures.clear();
    for (SubPlan& s : subPlans)
        if (s.copy)
            s.copy->Clear(); // a plan leaves its shapes to its owner
    subPlans.clear();
}

ShapeList* ManagPlanSum::MergeNodeLists()
{
    mergedNodes.clear();
    for (const SubPlan& s : subPlans)
        mergedNodes.Append(s.copy->NodeList());
    return &mergedNodes;
}

ShapeList* ManagPlanSum::MergeFigureLists()
{
    // The same member list is refilled on each call, so an earlier result changes with it.
    mergedFigures.clear();
    for (const SubPlan& s : subPlans)
        mergedFigures.Append(s.copy->FigureList());
    mergedFigures.Append(figureList);
    return &mergedFigures;
}
