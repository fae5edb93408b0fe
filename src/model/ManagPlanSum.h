#pragma once

#include "geometry/PointD.h"
#include "model/ManagPlan.h"
#include "model/ShapeList.h"

#include <memory>
#include <vector>

class Graphics;
class ViewPort;

// The summary plan: copies of the plans of several measuring objects drawn
// together with its own figures. Each measuring object has its own frame, so
// a copy is placed by hand: it follows the cursor, a click fixes the pivot, it
// turns about the pivot with the cursor, and a click ends the turn.
//
// It is the document's plan 0 (orientNumber 0); as a ManagPlan it has its own
// figure list, saved with plan number 0, and a node list that is not drawn.
class ManagPlanSum : public ManagPlan
{
public:
    struct SubPlan
    {
        ManagPlan* source = nullptr; // identity only: a plan is added once
        std::unique_ptr<ManagPlan> copy;
    };

    ManagPlanSum();
    ~ManagPlanSum() override;

    // Draws everything and advances the placement by the cursor's movement.
    void PaintPlan(Graphics& graphics, ViewPort& view) override;
    // A copy of the plan starts to follow the cursor; "элемент есть" when the
    // plan was added already.
    void AddPlan(ManagPlan* plan, PointD point) override;
    // The copy being placed now turns about this point. Nothing without a copy.
    void SetPivot(PointD point) override;
    // The turn ends; the placement is recorded in the copy. Nothing without a copy.
    void EndRotate(PointD point) override;

    // Every copy's figures by layer, the own figures by layer, then every copy's nodes.
    void DrawMerged(Graphics& graphics, ViewPort& view);
    // Deletes every copy; the placement mode stays.
    void ClearPlans();
    // The copies' node lists in order; the shapes are borrowed.
    ShapeList* MergeNodeLists();
    // The copies' figure lists in order, then the own figures; borrowed.
    ShapeList* MergeFigureLists();

    const std::vector<SubPlan>& SubPlans() const { return subPlans; }
    int PlacementMode() const { return placementMode; }
    PointD Pivot() const { return pivot; }

private:
    ManagPlan* LastCopy() const;
    void TurnLastCopyTowards(PointD point);

    std::vector<SubPlan> subPlans;
    int placementMode = 0; // 0 idle, 1 the last copy follows the cursor, 2 it turns about the pivot
    PointD pivot;
    double lastAngle = 0.0;  // radians the last copy has turned so far in this turn
    ShapeList mergedNodes;   // borrowed shapes
    ShapeList mergedFigures; // borrowed shapes
};
