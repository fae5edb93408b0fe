#include "app/PlanView.h"

#include "app/CMainFrame.h"
#include "document/CPraxaDoc.h"
#include "model/ManagPlan.h"
#include "platform/Color.h"
#include "platform/Err.h"
#include "platform/Graphics.h"

namespace
{
PlanView* instance = nullptr;
}

PlanView::PlanView(CPraxaDoc& document, QWidget* parent)
    : DrawingView(document, ShellView::Plan, parent), plans(document.plans)
{
    setObjectName("PlanView");
    instance = this;
}

PlanView::~PlanView()
{
    if (instance == this)
        instance = nullptr;
}

PlanView* PlanView::Instance() { return instance; }

void PlanView::SelectPlan(int index) { Document().SelectPlan(index); }

int PlanView::CurrentPlanIndex() const { return Document().CurrentPlanIndex(); }

ManagPlan* PlanView::CurrentPlan() const { return Document().CurrentPlan(); }

bool PlanView::IsSummaryPlan() const { return Document().IsSummaryPlan(); }

void PlanView::FitToPlan()
{
    const CMainFrame* frame = CMainFrame::Instance();
    const int stripWidth = frame && frame->buttDlg2 ? frame->buttDlg2->frameGeometry().width() : 0;
    try
    {
        viewPort.FitRect(CurrentPlan()->EstimateBounds(nullptr), stripWidth);
    }
    catch (const Err&)
    {
        // An empty plan has no bounds: the transform stays as it is.
    }
    Shell().RedrawView(ShellView::Plan);
}

void PlanView::PaintSurface(Graphics& g)
{
    g.Clear(Color(0xFFFFFFFF));
    CurrentPlan()->PaintPlan(g, viewPort);
    if (!bFitDone && bFitOnFirstPaint)
    {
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
