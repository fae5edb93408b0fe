#include "app/PlanView.h"

#include "app/CMainFrame.h"
#include "platform/Err.h"
#include "model/ManagPlan.h"
#include "model/ManagPlanSum.h"
#include "platform/Color.h"
#include "platform/Graphics.h"

namespace
{
PlanView* instance = nullptr;
}

PlanView::PlanView(QWidget* parent) : DrawingView(ShellView::Plan, parent)
{
    setObjectName("PlanView");
    plans[0] = std::make_unique<ManagPlanSum>();
    for (int i = 1; i < kPlanCount; ++i)
        plans[i] = std::make_unique<ManagPlan>(i);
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
    currentPlanIndex = index;
    Shell().RedrawView(ShellView::Plan);
}

ManagPlan* PlanView::PlanOf(int orientNumber) const
{
    if (orientNumber < 0 || orientNumber >= kPlanCount)
        return nullptr;
    return plans[orientNumber].get();
}

ShapeList* PlanView::CurrentNodes() const
{
    // On the summary plan the tools see the copies' nodes.
    if (IsSummaryPlan())
        return static_cast<ManagPlanSum*>(plans[0].get())->MergeNodeLists();
    return &CurrentPlan()->NodeList();
}

ShapeList* PlanView::CurrentFigures() const
{
    if (IsSummaryPlan())
        return static_cast<ManagPlanSum*>(plans[0].get())->MergeFigureLists();
    return &CurrentPlan()->FigureList();
}

void PlanView::ResetOrientir()
{
    CurrentPlan()->ResetOrientir();
}

void PlanView::RefreshAllPlans()
{
    for (const auto& plan : plans)
        plan->RefreshFigures();
}

void PlanView::FitToPlan()
{
    const CMainFrame* frame = CMainFrame::Instance();
    const int stripWidth = frame && frame->buttDlg2 ? frame->buttDlg2->frameGeometry().width() : 0;
    try {
        viewPort.FitRect(CurrentPlan()->EstimateBounds(nullptr), stripWidth);
    } catch (const Err&) {
        // An empty plan has no bounds: the transform stays as it is.
    }
    Shell().RedrawView(ShellView::Plan);
}

void PlanView::PaintSurface(Graphics& g)
{
    g.Clear(Color(0xFFFFFFFF));
    CurrentPlan()->PaintPlan(g, viewPort);
    if (!bFitDone && bFitOnFirstPaint) {
        bFitDone = true;
        bFitOnFirstPaint = false;
        FitToPlan();
    }
}

void PlanView::resizeEvent(QResizeEvent* event)
{
    DrawingView::resizeEvent(event);
    if (bFitDone)
        FitToPlan();
}
