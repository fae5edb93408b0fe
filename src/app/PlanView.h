#pragma once

#include "app/DrawingView.h"

#include <array>
#include <memory>

class ManagPlan;
class ShapeList;

// The plan view. It owns the seven plan managers, the summary plan at index 0
// and the plans of measuring objects 1 to 6 at indexes 1 to 6, and shows one of
// them, plan 1 at start. The click dispatch, the readout, the active-view frame
// and printing come with the plan view's own commands.
class PlanView : public DrawingView
{
    Q_OBJECT
public:
    static constexpr int kPlanCount = 7;

    explicit PlanView(QWidget* parent = nullptr);
    ~PlanView() override;

    // The process-wide view, null while none exists.
    static PlanView* Instance();

    // Makes the plan at that index (0 .. 6) current and redraws; another index
    // is refused.
    void SelectPlan(int index);
    void SetCurrentPlan(int index) { SelectPlan(index); }
    int CurrentPlanIndex() const { return currentPlanIndex; }
    ManagPlan* CurrentPlan() const { return plans[currentPlanIndex].get(); }
    bool IsSummaryPlan() const { return currentPlanIndex == 0; }
    // The plan of a measuring-object number (1 .. 6; 0 the summary plan), or
    // null for a number outside the plans.
    ManagPlan* PlanOf(int orientNumber) const;
    ShapeList* CurrentNodes() const;
    ShapeList* CurrentFigures() const;

    // The measuring triangle of the plan shown re-placed from the current sides.
    void ResetOrientir();
    // ManagPlan::RefreshFigures on all seven plans.
    void RefreshAllPlans();

    // Fits the transform to the plan shown, right of the plan tool strip, and
    // redraws; an empty plan leaves the transform as it was.
    void FitToPlan();

    // Set at start-up: the first paint fits the plan first.
    bool bFitOnFirstPaint = false;
    // The plan has been fitted once; from then on every resize refits it.
    bool bFitDone = false;

    // Index 0 holds the summary plan (a ManagPlanSum).
    std::array<std::unique_ptr<ManagPlan>, kPlanCount> plans;
    int currentPlanIndex = 1;

protected:
    void PaintSurface(Graphics& g) override;
    void resizeEvent(QResizeEvent* event) override;
};
