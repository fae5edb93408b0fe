#include "app/PlanView.h"

#include "app/CMainFrame.h"
#include "platform/Graphics.h"

namespace
{
PlanView* instance = nullptr;
}

PlanView::PlanView(QWidget* parent) : DrawingView(ShellView::Plan, parent)
{
    setObjectName("PlanView");
    instance = this;
}

PlanView::~PlanView()
{
    if (instance == this)
        instance = nullptr;
}

PlanView* PlanView::Instance()
{
    return instance;
}

void PlanView::SelectPlan(int index)
{
    if (index < 0 || index >= kPlanCount)
        return;
    currentPlan_ = index;
    Shell().RedrawView(ShellView::Plan);
}

void PlanView::FitToPlan()
{
    // The plan shown has no figures yet: nothing to fit.
    Shell().RedrawView(ShellView::Plan);
}

void PlanView::PaintSurface(Graphics& /*g*/)
{
    if (bFitOnFirstPaint) {
        bFitOnFirstPaint = false;
        FitToPlan();
    }
    // The plan managers paint here (ManagPlan::PaintPlan of the plan shown).
}
