// The frame's tool modes and command routing: ending the current tool in one
// place, the toggles of the modeless dialogs and of the tool modes, and the
// commands the tools and panels share.
#include "app/CMainFrame.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/BmpPathDlg.h"
#include "app/ButtDlg.h"
#include "app/ButtDlg2.h"
#include "app/CalibKvaDlg.h"
#include "app/CarSetDlg.h"
#include "app/DeltaNodesDlg.h"
#include "app/FragSetDlg.h"
#include "app/FragSheetDlg.h"
#include "app/ImproveCalibDlg.h"
#include "app/MapNodeDlg.h"
#include "app/MapNodeMonoDlg.h"
#include "app/MyPrintDlg.h"
#include "app/NewFocusDlg.h"
#include "app/OrientDlg.h"
#include "app/ParallDlg.h"
#include "app/PlanView.h"
#include "app/PropDlg.h"
#include "app/ToolGroupPanel.h"
#include "app/SplineDlg.h"
#include "app/TextDlg.h"
#include "app/VoronkaDlg.h"
#include "document/CPraxaDoc.h"
#include "model/Draw.h"
#include "model/EditShape.h"
#include "model/EditShapePlan.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "photogrammetry/DisplayedPhotoPair.h"
#include "plan/BmpRectFrag.h"
#include "plan/MyText.h"
#include "platform/UserService.h"

#include <QAction>

#include <algorithm>

namespace
{
// Takes an open dialog out of the frame's pointer, which is null from then on.
template <class Dialog, Dialog* CMainFrame::*Pointer>
QWidget* Take(CMainFrame& frame)
{
    QWidget* dialog = frame.*Pointer;
    frame.*Pointer = nullptr;
    return dialog;
}

// One row of CMainFrame::CloseTools, in the order the dialogs are closed.
// `take` gives the dialog's window when it is open (null while its class is
// not built: the row then does nothing); `closingStep` runs before it goes
// (null where it has none); `setsModified` marks the project modified.
struct ClosingRow
{
    const char* dialog;
    QWidget* (*take)(CMainFrame&);
    void (*closingStep)(QWidget&);
    bool setsModified;
};

void CloseLineDialog(QWidget& dialog) { static_cast<ParallDlg&>(dialog).CloseDialog(); }

const ClosingRow kClosingRows[] = {
    {"MapNodeDlg", Take<MapNodeDlg, &CMainFrame::mapNodeDlg>,
     [](QWidget& d) { static_cast<MapNodeDlg&>(d).CloseDialog(); }, true},
    {"MapNodeMonoDlg", Take<MapNodeMonoDlg, &CMainFrame::mapNodeMonoDlg>,
     [](QWidget& d) { static_cast<MapNodeMonoDlg&>(d).CloseDialog(); }, true},
    {"OrientDlg", Take<OrientDlg, &CMainFrame::orientDlg>, [](QWidget& d) { static_cast<OrientDlg&>(d).CloseDialog(); },
     true},
    {"BmpPathDlg", Take<BmpPathDlg, &CMainFrame::bmpPathDlg>,
     [](QWidget& d) { static_cast<BmpPathDlg&>(d).CloseDialog(); }, true},
    {"FragSetDlg", Take<FragSetDlg, &CMainFrame::fragSetDlg>, nullptr, true},
    {"PropDlg", Take<PropDlg, &CMainFrame::propDlg>, nullptr, true},
    {"TextDlg", Take<TextDlg, &CMainFrame::textDlg>, [](QWidget& d) { static_cast<TextDlg&>(d).CloseDialog(); },
     true},
    {"NewFocusDlg", Take<NewFocusDlg, &CMainFrame::newFocusDlg>, nullptr, true},
    {"FragSheetDlg", Take<FragSheetDlg, &CMainFrame::fragSheetDlg>, nullptr, false},
    {"MyPrintDlg", Take<MyPrintDlg, &CMainFrame::myPrintDlg>, nullptr, false},
    {"VoronkaDlg", Take<VoronkaDlg, &CMainFrame::voronkaDlg>,
     [](QWidget& dialog) { static_cast<VoronkaDlg&>(dialog).CloseDialog(); }, true},
    {"ParallDlg", Take<ParallDlg, &CMainFrame::lineDialog>, CloseLineDialog, true},
    {"SplineDlg", Take<SplineDlg, &CMainFrame::splineDlg>, nullptr, true},
    {"CarSetDlg", Take<CarSetDlg, &CMainFrame::carSetDlg>, nullptr, true},
    {"DeltaNodesDlg", Take<DeltaNodesDlg, &CMainFrame::deltaNodesDlg>, nullptr, false},
    {"CalibKvaDlg", Take<CalibKvaDlg, &CMainFrame::calibKvaDlg>, nullptr, false},
    {"ImproveCalibDlg", Take<ImproveCalibDlg, &CMainFrame::improveCalibDlg>, nullptr, true},
};

// One command that owns a modeless dialog. `isOpen` is null while the
// dialog's class is not built (the command then does nothing). `check` runs
// first, whether the dialog is open or not; false ends the command there.
// `closing` runs before the tools close an open dialog; `open` makes the
// dialog, keeps its pointer and shows it, with the steps before and after.
struct DialogToggle
{
    int command;
    bool (*isOpen)(const CMainFrame&);
    bool (*check)(CMainFrame&);
    void (*closing)(CMainFrame&);
    void (*open)(CMainFrame&);
};

void EndPhotoTools(CMainFrame& frame)
{
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* photo = frame.ViewManag(side))
            photo->EndTool();
}

// "Установка Стерео СТ": both photographs shown hold a measuring object; the
// plan of the left one's object is shown unless the summary plan is.
bool CheckStereoPair(CMainFrame& frame)
{
    Manag* left = frame.ViewManag(ShellView::Left);
    Manag* right = frame.ViewManag(ShellView::Right);
    if (!left || !right || !left->FindOrientir() || !right->FindOrientir())
    {
        ShowMessage("На одном из снимков не уставлен мерный объект.");
        return false;
    }
    if (!frame.document.IsSummaryPlan())
        frame.document.SelectPlan(left->orientNumber);
    return true;
}

// Whether the dialog of a frame pointer is open.
template <class Dialog, Dialog* CMainFrame::*Pointer>
bool IsOpen(const CMainFrame& frame)
{
    return frame.*Pointer != nullptr;
}

// Makes the dialog into its frame pointer and shows it.
template <class Dialog, Dialog* CMainFrame::*Pointer>
void Open(CMainFrame& frame)
{
    auto* dialog = new Dialog(frame);
    frame.*Pointer = dialog;
    dialog->show();
}

// "Линия": the line panel, then the tool of its mode; the delete and move
// modes wait for a mode radio, with toolMode 0.
void OpenLineDialog(CMainFrame& frame)
{
    frame.lineDialog = new ParallDlg(frame);
    frame.lineDialog->show();
    if (frame.projectData.iLineKind >= 1 && frame.projectData.iLineKind <= 6)
        frame.StartLineTool();
}

// The crater wizard, its tool the crater (toolMode 19) until its first page
// starts one or picks.
void OpenCraterWizard(CMainFrame& frame)
{
    frame.voronkaDlg = new VoronkaDlg(frame);
    frame.voronkaDlg->show();
    frame.document.toolMode = 19;
}

// "Криволинейная линия": the spline panel and the spline tool.
void OpenSplineDialog(CMainFrame& frame)
{
    frame.splineDlg = new SplineDlg(frame);
    frame.splineDlg->show();
    frame.document.toolMode = 27;
    frame.document.StartPlanShape(27);
    frame.bModified = true;
}

// "Создание фрагмента".
void OpenFragmentSheet(CMainFrame& frame)
{
    frame.fragSheetDlg = new FragSheetDlg(&frame);
    frame.fragSheetDlg->show();
}

const DialogToggle kDialogToggles[] = {
    {32776, IsOpen<BmpPathDlg, &CMainFrame::bmpPathDlg>, nullptr, nullptr,
     [](CMainFrame& f)
     {
         f.ApplyDefaultLayout();
         Open<BmpPathDlg, &CMainFrame::bmpPathDlg>(f);
     }},
    {32775, IsOpen<OrientDlg, &CMainFrame::orientDlg>, nullptr, EndPhotoTools, Open<OrientDlg, &CMainFrame::orientDlg>},
    {32774, IsOpen<MapNodeDlg, &CMainFrame::mapNodeDlg>, CheckStereoPair, nullptr,
     Open<MapNodeDlg, &CMainFrame::mapNodeDlg>},
    {32816, IsOpen<MapNodeMonoDlg, &CMainFrame::mapNodeMonoDlg>, nullptr, nullptr,
     Open<MapNodeMonoDlg, &CMainFrame::mapNodeMonoDlg>},
    {32786, IsOpen<PropDlg, &CMainFrame::propDlg>, nullptr, nullptr,
     [](CMainFrame& f)
     {
         Open<PropDlg, &CMainFrame::propDlg>(f);
         f.document.toolMode = 21;
     }},
    {32782, IsOpen<TextDlg, &CMainFrame::textDlg>, nullptr, nullptr, Open<TextDlg, &CMainFrame::textDlg>},
    {32794, [](const CMainFrame& f) { return f.fragSheetDlg != nullptr; }, nullptr, nullptr, OpenFragmentSheet},
    {32797, [](const CMainFrame& f) { return f.lineDialog != nullptr; }, nullptr, nullptr, OpenLineDialog},
    {32798, [](const CMainFrame& f) { return f.splineDlg != nullptr; }, nullptr, nullptr, OpenSplineDialog},
    {32808, IsOpen<CarSetDlg, &CMainFrame::carSetDlg>, nullptr, nullptr,
     [](CMainFrame& f)
     {
         Open<CarSetDlg, &CMainFrame::carSetDlg>(f);
         f.document.toolMode = 29;
     }},
    {32821, [](const CMainFrame& f) { return f.voronkaDlg != nullptr; }, nullptr, nullptr, OpenCraterWizard},
    {32825, IsOpen<CalibKvaDlg, &CMainFrame::calibKvaDlg>, nullptr, EndPhotoTools,
     [](CMainFrame& f) { (f.calibKvaDlg = new CalibKvaDlg(&f))->show(); }},
    {32826, IsOpen<ImproveCalibDlg, &CMainFrame::improveCalibDlg>, nullptr, EndPhotoTools,
     [](CMainFrame& f) { (f.improveCalibDlg = new ImproveCalibDlg(&f))->show(); }},
};

// One command that owns a tool mode: `on` starts the mode (toolMode already
// set), `off` ends it when the command is given again.
struct ModeToggle
{
    int command;
    int mode;
    bool setsModified;
    void (*on)(CMainFrame&);
    void (*off)(CMainFrame&);
};

ManagPlan& Plan(CMainFrame& frame) { return *frame.document.CurrentPlan(); }

void EndDimensionTool(CMainFrame& frame)
{
    frame.photoSet->ResetTools();
    Plan(frame).EndTool();
    frame.document.toolMode = 0;
}

void EndPlanTool(CMainFrame& frame)
{
    Plan(frame).EndTool();
    frame.document.toolMode = 0;
}

void StartPhotoAndPlanShape(CMainFrame& frame, int kind)
{
    frame.photoSet->StartNewShape(kind);
    frame.document.StartPlanShape(kind);
}

void StartMove(CMainFrame& frame)
{
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* photo = frame.ViewManag(side))
            photo->SetCurrentMode(photo->EditShapeMode());
    Plan(frame).SetCurrentMode(Plan(frame).EditShapePlanMode());
}

void StartDelete(CMainFrame& frame)
{
    frame.photoSet->StartDeleteTool();
    Plan(frame).SetCurrentMode(Plan(frame).EditShapePlanMode());
}

const ModeToggle kModeToggles[] = {
    {32777, 12, true, [](CMainFrame& f) { StartPhotoAndPlanShape(f, 12); }, EndDimensionTool},
    {32800, 13, true, [](CMainFrame& f) { f.document.StartPlanShape(13); }, EndDimensionTool},
    {32809, 14, true, [](CMainFrame& f) { f.document.StartPlanShape(14); }, EndDimensionTool},
    {32814, 26, true, [](CMainFrame& f) { StartPhotoAndPlanShape(f, 26); }, EndDimensionTool},
    {32810, 28, true,
     [](CMainFrame& f)
     {
         f.document.StartPlanShape(28);
         if (f.planView)
             f.planView->setFocus(Qt::OtherFocusReason);
     },
     EndPlanTool},
    // Ending the text tool also releases the main tool panel's buttons.
    {32799, 17, true,
     [](CMainFrame& f)
     {
         if (f.planView)
             f.planView->StartText();
     },
     [](CMainFrame& f)
     {
         EndPlanTool(f);
         if (f.buttDlg)
             f.buttDlg->ReleaseAll();
     }},
    {32813, 15, true, StartMove,
     [](CMainFrame& f)
     {
         f.document.toolMode = 0;
         f.photoSet->ResetTools();
         Plan(f).EndTool();
     }},
    {32812, 16, false, StartDelete, [](CMainFrame& f) { f.CloseTools(false); }},
};

// The check marks: a dialog open, or toolMode 12 for "Установка размеров".
struct CheckMark
{
    int command;
    bool (*checked)(const CMainFrame&);
};

const CheckMark kCheckMarks[] = {
    {32776, [](const CMainFrame& f) { return f.bmpPathDlg != nullptr; }},
    {32775, [](const CMainFrame& f) { return f.orientDlg != nullptr; }},
    {32774, [](const CMainFrame& f) { return f.mapNodeDlg != nullptr; }},
    {32777, [](const CMainFrame& f) { return f.document.toolMode == 12; }},
    {32786, [](const CMainFrame& f) { return f.propDlg != nullptr; }},
    {32782, [](const CMainFrame& f) { return f.textDlg != nullptr; }},
    {57607, [](const CMainFrame& f) { return f.myPrintDlg != nullptr; }},
};
} // namespace

bool CMainFrame::CloseTools(bool hideSubPanels)
{
    MyText::ClearTextBeingMoved();
    SetFitLocked(ShellView::Left, false);
    SetFitLocked(ShellView::Right, false);

    // The sub-panels of the plan tool strip: a running tool releases their
    // buttons (hiding them as asked); with none running they are hidden and
    // the strip's groups un-chosen, unless a panel button started this call.
    if (document.toolMode != 0 || !bPanelPress)
    {
        const bool hide = document.toolMode != 0 ? hideSubPanels : true;
        for (ToolGroupPanel* panel : {buttDlg3, buttDlg4, buttDlg5, buttDlg6})
            if (panel)
                panel->Reset(hide);
        if (document.toolMode == 0 && buttDlg2)
            buttDlg2->Reset();
    }

    if (document.toolMode == 16)
        bModified = true;
    ResetTools();

    for (const ClosingRow& row : kClosingRows)
    {
        QWidget* dialog = row.take ? row.take(*this) : nullptr;
        if (!dialog)
            continue;
        if (row.closingStep)
            row.closingStep(*dialog);
        // The dialog may be inside its own close or key handler: hidden now
        // (close() would come back here) and destroyed once that has returned.
        dialog->hide();
        dialog->deleteLater();
        document.toolMode = 0;
        if (row.setsModified)
            bModified = true;
    }

    if (buttDlg)
        buttDlg->ReleaseAll();
    document.bEditAllowed = true;
    document.toolMode = 0;
    bPanelPress = false;
    UpdateCommandChecks();
    return true;
}

void CMainFrame::ResetTools()
{
    projectData.markerAspect = 1.0f;
    photoSet->ResetTools();
    document.CurrentPlan()->EndTool();
    document.toolMode = 0;
    RedrawAllViews();
}

bool CMainFrame::ToggleDialogCommand(int id)
{
    const auto row = std::find_if(std::begin(kDialogToggles), std::end(kDialogToggles),
                                  [id](const DialogToggle& t) { return t.command == id; });
    if (row == std::end(kDialogToggles))
        return false;
    if (!row->isOpen)
        return true;
    if (row->check && !row->check(*this))
        return true;
    if (row->isOpen(*this))
    {
        if (row->closing)
            row->closing(*this);
        CloseTools(false);
        return true;
    }
    CloseTools(false);
    if (row->open)
        row->open(*this);
    return true;
}

bool CMainFrame::ToggleModeCommand(int id)
{
    const auto row = std::find_if(std::begin(kModeToggles), std::end(kModeToggles),
                                  [id](const ModeToggle& t) { return t.command == id; });
    if (row == std::end(kModeToggles))
        return false;
    if (row->setsModified)
        bModified = true;
    if (document.toolMode == row->mode)
    {
        row->off(*this);
    }
    else
    {
        CloseTools(false);
        document.toolMode = row->mode;
        row->on(*this);
    }
    RedrawAllViews();
    return true;
}

void CMainFrame::ToggleFragmentLibrary()
{
    const bool open = fragSetDlg != nullptr;
    CloseTools(false);
    if (open)
        return;
    fragSetDlg = new FragSetDlg(this);
    fragSetDlg->show();
}

void CMainFrame::FragmentGrow() { StepFragment(true); }

void CMainFrame::FragmentShrink() { StepFragment(false); }

void CMainFrame::StepFragment(bool grow)
{
    if (!fragSetDlg || !projectData.bFragScaleKeys)
        return;
    Shape* shape = document.CurrentPlan()->ShapeBeingCreated();
    BmpRectFrag* fragment = shape ? shape->AsFragment() : nullptr;
    if (!fragment)
        return;
    if (grow)
        fragment->GrowStep();
    else
        fragment->ShrinkStep();
    RedrawView(ShellView::Plan);
}

void CMainFrame::UpdateCommandChecks()
{
    for (const CheckMark& mark : kCheckMarks)
        if (QAction* action = CommandAction(mark.command))
            action->setChecked(mark.checked(*this));
}

void CMainFrame::StartLineTool()
{
    ManagPlan& plan = *document.CurrentPlan();
    plan.EndTool();
    switch (projectData.iLineKind)
    {
    case 1: document.toolMode = 22; break;
    case 2: document.toolMode = 23; break;
    case 3: document.toolMode = 24; break;
    case 4: document.toolMode = 1; break;
    case 5: document.toolMode = 25; break;
    case 6: document.toolMode = 11; break;
    case 7:
    case 8:
        document.toolMode = projectData.iLineKind == 7 ? 16 : 15;
        plan.SetCurrentMode(plan.EditShapePlanMode());
        UpdateCommandChecks();
        return;
    default: return;
    }
    document.StartPlanShape(document.toolMode);
    UpdateCommandChecks();
}

void CMainFrame::CommitPlanEdit() { document.CommitPlanEdit(); }

void CMainFrame::StartOrientirOnLeft()
{
    if (Manag* photo = ViewManag(ShellView::Left))
        photo->StartNewShape(6);
    document.toolMode = 6;
}

void CMainFrame::StartOrientirOnRight()
{
    if (Manag* photo = ViewManag(ShellView::Right))
        photo->StartNewShape(6);
    document.toolMode = 6;
}

void CMainFrame::OnUndo()
{
    bModified = true;
    if (planView)
        planView->Undo();
}

void CMainFrame::OnRedo()
{
    bModified = true;
    if (planView)
        planView->Redo();
}

void CMainFrame::DeleteSelectedShape()
{
    photoSet->DeleteSelected();
    ManagPlan& plan = *document.CurrentPlan();
    if (Draw* mode = plan.CurrentMode(); mode && mode->DeleteSelected())
        plan.CommitUndo();
}

bool CMainFrame::AimSightShown(int mode) const
{
    if (mode == 3)
        return mapNodeDlg && mapNodeDlg->showSight != 0;
    if (mode == 4)
        return mapNodeMonoDlg && mapNodeMonoDlg->showSight != 0;
    return false;
}

void CMainFrame::UpdateOrientDlgStatus()
{
    if (orientDlg)
        orientDlg->UpdateStatus();
}

void CMainFrame::OnTrianglePlaced()
{
    if (orientDlg)
        orientDlg->OnTrianglePlaced();
}

void CMainFrame::OpenFocusDialog()
{
    if (newFocusDlg)
    {
        CloseTools(false);
        document.bCtrlHeld = false;
        return;
    }
    CloseTools(false);
    // The focus is judged by the residuals of the points the two photographs
    // share; fewer than two pairs say nothing.
    if (DisplayedPhotoPair().PairCount() < 2)
        ShowMessage("Укажите на снимках минимум 2 сходственные пары точек.");
    else
    {
        newFocusDlg = new NewFocusDlg(this);
        newFocusDlg->show();
    }
    document.bCtrlHeld = false;
}
