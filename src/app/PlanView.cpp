#include "app/PlanView.h"

#include "app/ButtDlg.h"
#include "app/ButtDlg2.h"
#include "app/CMainFrame.h"
#include "document/CPraxaDoc.h"
#include "model/Draw.h"
#include "model/ManagPlan.h"
#include "model/Shape.h"
#include "plan/ExportDxf.h"
#include "plan/MyText.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/Brush.h"
#include "platform/Color.h"
#include "platform/Err.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <QEvent>

#include <chrono>

namespace
{
PlanView* instance = nullptr;

constexpr const char* kNoPointsOnPlan = "Сит.точка не может быть установленна на План.";

std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

PlanView::PlanView(CPraxaDoc& document, QWidget* parent)
    : DrawingView(document, ShellView::Plan, parent), clock(SteadyMilliseconds), plans(document.plans)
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

// ---- the plan shown ----

void PlanView::SelectPlan(int index) { Document().SelectPlan(index); }

int PlanView::CurrentPlanIndex() const { return Document().CurrentPlanIndex(); }

ManagPlan* PlanView::CurrentPlan() const { return Document().CurrentPlan(); }

bool PlanView::IsSummaryPlan() const { return Document().IsSummaryPlan(); }

ShapeList* PlanView::CurrentNodes() const { return Document().CurrentNodes(); }

ShapeList* PlanView::CurrentFigures() const { return Document().CurrentFigures(); }

int PlanView::StripWidth() const
{
    const CMainFrame* frame = CMainFrame::Instance();
    return frame && frame->buttDlg2 ? frame->buttDlg2->frameGeometry().width() : 0;
}

void PlanView::FitToPlan()
{
    try
    {
        viewPort.FitRect(CurrentPlan()->EstimateBounds(nullptr), StripWidth());
    }
    catch (const Err&)
    {
        // An empty plan has no bounds: the transform stays as it is.
    }
    Redraw();
}

void PlanView::SetPlanPrintLook(bool on)
{
    ManagPlan* plan = CurrentPlan();
    plan->SetPrintLook(on);
    // The manager's print look reaches its node list only; the figures (the
    // plan's dimensions among them) are printed in their print look too.
    for (ShapeList* list : {CurrentFigures(), IsSummaryPlan() ? CurrentNodes() : nullptr})
        if (list && list != &plan->MainList())
            for (Shape* shape : *list)
                shape->SetPrintLook(on);
}

void PlanView::OnPreparePrinting()
{
    if (!Project().bPrintColor)
        SetPlanPrintLook(true);
    viewPort.zoomStep = ViewPort::kPrintZoomStep;
    FitToPlan();
    if (const std::optional<RectD> bounds = PrintBounds())
        viewPort.MoveToOrigin(PointD(bounds->xmin, -bounds->ymax));
    Redraw();
    bPrintMode = true;
}

std::optional<RectD> PlanView::PrintBounds()
{
    try
    {
        return CurrentPlan()->EstimateBounds(nullptr);
    }
    catch (const Err&)
    {
        // An empty plan has nothing to print.
        return std::nullopt;
    }
}

void PlanView::OnEndPrinting()
{
    if (!Project().bPrintColor)
        SetPlanPrintLook(false);
    viewPort.zoomStep = ViewPort::kScreenZoomStep;
    bPrintMode = false;
    FitToPlan();
}

void PlanView::EnsureOrientirs() { Document().EnsureOrientirs(); }

void PlanView::ResetOrientir() { Document().ResetOrientir(); }

// ---- services on the plan shown ----

void PlanView::Undo()
{
    CurrentPlan()->UndoCommand();
    Redraw();
}

void PlanView::Redo()
{
    CurrentPlan()->RedoCommand();
    Redraw();
}

void PlanView::ShowCoordinates(bool withCoordinates)
{
    CurrentPlan()->ShowCoordinates(withCoordinates);
    Redraw();
}

void PlanView::CancelTool()
{
    if (CurrentPlan()->creating)
        CurrentPlan()->EndTool();
    Redraw();
}

void PlanView::SetNewShapeColor(int red, int green, int blue)
{
    Shape* shape = CurrentPlan()->ShapeBeingCreated();
    const int tool = ToolMode();
    const bool colourable = (tool == 1 && dynamic_cast<Sline*>(shape))
        || (tool == 11 && dynamic_cast<RectShape*>(shape)) || (tool == 27 && dynamic_cast<Spline*>(shape));
    if (!colourable)
        return;
    shape->SetColor(red, green, blue);
    Redraw();
}

void PlanView::SetNewAreaColor(int red, int green, int blue)
{
    Shape* shape = CurrentPlan()->ShapeBeingCreated();
    if (ToolMode() != 11 || !dynamic_cast<RectShape*>(shape))
        return;
    shape->SetColor(red, green, blue);
    Redraw();
}

void PlanView::StartCrater()
{
    Document().toolMode = 19;
    Document().StartPlanShape(19);
}

bool PlanView::StartText() { return EditTextWithDialog(Document().StartPlanShape(17)); }

bool PlanView::EditTextWithDialog(Shape* shape)
{
    auto* text = dynamic_cast<MyText*>(shape);
    return text && text->EditWithDialog();
}

void PlanView::FinishSpline()
{
    ManagPlan* plan = CurrentPlan();
    Shape* shape = plan->ShapeBeingCreated();
    // A spline without a point would be a figure nobody can see, pick or
    // delete: it goes on being drawn, and no undo step is taken for it.
    const bool empty = shape && shape->GetPointVector().empty();
    if (ToolMode() == 27 && shape && !empty)
    {
        shape->complete = true;
        if (auto* spline = dynamic_cast<Spline*>(shape))
            spline->number = plan->NextSplineNumber();
        plan->EndTool();
        plan->CommitUndo();
        Document().StartPlanShape(27);
    }
    Redraw();
}

void PlanView::StartFragmentPlacement(std::unique_ptr<Shape> shape)
{
    if (!shape || (!shape->AsFragment() && !shape->AsCar()))
        return;
    shape->GetPointVector().clear();
    // With no point it is not placed: the sheet's copy comes complete as a
    // picture, and a tool ended before the first click (Cancel, Esc, another
    // command) would otherwise add it to the plan where the sheet laid it.
    shape->complete = false;
    Document().toolMode = 10;
    ManagPlan* plan = CurrentPlan();
    // A copy taken again replaces the one still being placed.
    if (plan->creating)
        plan->EndTool();
    // Its owner list becomes the plan's node list, which it snaps to.
    shape->onPlan = true;
    plan->StartCreating(shape.release());
    // From the library dialog: the main window takes the keyboard with the view.
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void PlanView::ExportDxf()
{
    if (const std::optional<std::string> path = AskDxfPath(Document().project.projectPath))
        ExportDxf(*path);
}

bool PlanView::ExportDxf(const std::string& path) { return ::ExportDxf(*CurrentNodes(), *CurrentFigures(), path); }

void PlanView::AddLinePointAt(PointD pointWorld)
{
    ManagPlan* plan = CurrentPlan();
    Shape* shape = plan->ShapeBeingCreated();
    if (ToolMode() == 1 && shape)
    {
        plan->CurrentMode()->AddTypedPoint(pointWorld);
        // A typed line is one undo step like a clicked one: without it, Undo
        // took the step before it as well and Redo never brought it back.
        if (shape->IsComplete())
            Restart(1);
    }
    Redraw();
}

void PlanView::RestartIfComplete()
{
    const Shape* shape = CurrentPlan()->ShapeBeingCreated();
    if (shape && shape->IsComplete())
        Restart(ToolMode());
    Redraw();
}

void PlanView::ShutDown() { CurrentPlan()->DeleteAllShapes(); }

// ---- drawing ----

std::string PlanView::ReadoutText() const
{
    const int decimals = Project().iZnak;
    return " X " + FormatNumber(cursorX, decimals) + "\n Y " + FormatNumber(cursorY, decimals);
}

void PlanView::PaintSurface(Graphics& g)
{
    g.Clear(Color(0xFFFFFFFFu));
    CurrentPlan()->PaintPlan(g, viewPort);
    if (bPrintMode)
        return;
    if (!bFitDone && bFitOnFirstPaint)
    {
        bFitDone = true;
        bFitOnFirstPaint = false;
        FitToPlan();
    }
    if (ToolMode() == 0)
        CurrentPlan()->HoverPlanNodes(g, viewPort);
    if (!bActive || !bFocused)
        return;
    g.ResetTransform();
    // The tool strip covers the plan's left edge: the frame's left line and
    // the readout stand right of it.
    const int strip = StripWidth();
    DrawActiveFrame(g, strip + 1.0);
    const CMainFrame* frame = CMainFrame::Instance();
    const int rgb[3] = {frame ? frame->activeFrameColor[0] : 255, frame ? frame->activeFrameColor[1] : 0,
                        frame ? frame->activeFrameColor[2] : 128};
    const Color colour(0xFF000000u + static_cast<unsigned>(rgb[0]) * 65536u + static_cast<unsigned>(rgb[1]) * 256u
                       + static_cast<unsigned>(rgb[2]));
    g.DrawString(ReadoutText(), Font("Arial", 13.0f), Brush(colour), PointF(static_cast<float>(strip), 0.0f));
}

// ---- mouse and focus ----

void PlanView::HandClickOn()
{
    if (Draw* mode = CurrentPlan()->CurrentMode())
        mode->OnClick(viewPort);
}

void PlanView::Restart(int tool)
{
    ManagPlan* plan = CurrentPlan();
    plan->EndTool();
    plan->CommitUndo();
    Document().StartPlanShape(tool);
}

void PlanView::OnLeftClick()
{
    ManagPlan* plan = CurrentPlan();
    Shape* shape = plan->ShapeBeingCreated();
    const int tool = ToolMode();
    switch (tool)
    {
    case 12:
    case 13:
        if (!shape)
            return;
        HandClickOn();
        if (!shape->IsComplete())
            return;
        // A dimension's length follows from the measured points: the camera
        // model's figures are recomputed before the undo step is taken.
        plan->EndTool();
        Document().camera.Recompute(false);
        plan->CommitUndo();
        Document().StartPlanShape(tool);
        return;
    case 3:
    case 4: ShowMessage(kNoPointsOnPlan); return;
    case 1:
    case 11:
    case 14:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 28:
    case 17:
        if (!shape)
            return;
        HandClickOn();
        if (!shape->IsComplete())
            return;
        Restart(tool);
        if (tool == 17)
            EditTextWithDialog(plan->ShapeBeingCreated());
        return;
    case 10:
        if (!bPlacementArmed || !shape)
            return;
        HandClickOn();
        if (!shape->IsComplete())
            return;
        plan->EndTool();
        plan->CommitUndo();
        return;
    case 27:
    case 19:
        // The spline is finished from its dialog, the crater by itself.
        if (shape)
            HandClickOn();
        return;
    case 15:
    case 20: HandClickOn(); return;
    case 0: plan->SelectPlanNodeAt(viewPort); return;
    default: return;
    }
}

void PlanView::OnMouseMoved(PointD pointDevice)
{
    if (ToolMode() == 10)
        Redraw();
    PointD pointWorld = pointDevice;
    viewPort.DeviceToWorld(pointWorld);
    cursorX = pointWorld.x;
    cursorY = pointWorld.y;
    // The main tool panel's readout follows the mouse too; the view's own
    // readout is drawn with the frame, and the focused view redraws on a move.
    if (ButtDlg* panel = ButtDlg::Instance())
        panel->ShowCursorPosition(cursorX, cursorY);
}

void PlanView::resizeEvent(QResizeEvent* event)
{
    DrawingView::resizeEvent(event);
    if (bFitDone)
        FitToPlan();
}

void PlanView::focusInEvent(QFocusEvent* event)
{
    if (ToolMode() == 10 && bNeedFocusTime)
    {
        focusTime = clock();
        bNeedFocusTime = false;
        bPlacementArmed = false;
    }
    DrawingView::focusInEvent(event);
}

bool PlanView::event(QEvent* event)
{
    if (ToolMode() == 10)
    {
        // Less than a second since the focus came: the click that brought it,
        // or one that follows at once, places nothing.
        if (static_cast<double>(clock() - focusTime) / 1000.0 < 1.0)
        {
            bPlacementArmed = false;
        }
        else
        {
            bNeedFocusTime = true;
            bPlacementArmed = true;
        }
    }
    return DrawingView::event(event);
}
