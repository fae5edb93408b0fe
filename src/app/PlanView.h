#pragma once

#include "app/DrawingView.h"

#include <array>
#include <memory>

class ManagPlan;
class ShapeList;

// The plan view: shows the plan of the document that the document makes
// current, plan 1 at start. The seven plans (the summary plan at index 0, the
// plans of measuring objects 1 to 6 at indexes 1 to 6) are the document's; the
// view reaches them and keeps none of its own. The click dispatch, the readout,
// the active-view frame and printing come with the plan view's own commands.
class PlanView : public DrawingView
{
    Q_OBJECT
public:
    static constexpr int kPlanCount = 7;

    PlanView(CPraxaDoc& document, QWidget* parent = nullptr);
    ~PlanView() override;

    // The process-wide view, null while none exists.
    static PlanView* Instance();

    // The document's choice of the plan shown (SetCurrentPlan): the plan at that
    // index (0 .. 6) becomes current and the view redraws; another is refused.
    void SelectPlan(int index);
    void SetCurrentPlan(int index) { SelectPlan(index); }
    int CurrentPlanIndex() const;
    ManagPlan* CurrentPlan() const;
    bool IsSummaryPlan() const;

    // Fits the transform to the plan shown, right of the plan tool strip, and
    // redraws; an empty plan leaves the transform as it was.
    void FitToPlan();

    // Set at start-up: the first paint fits the plan first.
    bool bFitOnFirstPaint = false;
    // The plan has been fitted once; from then on every resize refits it.
    bool bFitDone = false;

    // The document's seven plans, index 0 the summary plan (a ManagPlanSum).
    std::array<std::unique_ptr<ManagPlan>, kPlanCount>& plans;

protected:
    void PaintSurface(Graphics& g) override;
    void resizeEvent(QResizeEvent* event) override;
};
