#pragma once

#include "app/DrawingView.h"

// The plan view. It owns the seven plan managers (the summary plan at index 0,
// the plans of measuring objects 1 to 6 at 1 to 6) and shows one of them, plan 1
// at start. The plan managers join with their own classes; until then the view
// shows an empty plan surface and the indexes alone are kept.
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
    int CurrentPlanIndex() const { return currentPlan_; }
    bool IsSummaryPlan() const { return currentPlan_ == 0; }

    // Fits the transform to the plan shown and redraws.
    void FitToPlan();

    // Set at start-up: the first paint fits the plan first.
    bool bFitOnFirstPaint = false;

protected:
    void PaintSurface(Graphics& g) override;

private:
    int currentPlan_ = 1;
};
