#pragma once

#include "model/ShellView.h"

#include <string>

// What the lower folders need of the application shell: only what windows do -
// redrawing the views, the views' fits, captions and cursor readouts, the
// panels and dialogs, the progress dialog and the pumping of window messages,
// the active view and help. The frame implements it and registers itself;
// every default does nothing (or answers as a program without windows would),
// so a model operation run without a shell - in a test, or before the frame
// exists - is a no-op rather than a crash. The state the views show (tool
// mode, selection, managers, plans) is the document's (DocumentService).
class ShellService
{
public:
    virtual ~ShellService() = default;

    // Redrawing. RedrawView does nothing while the redraw gate is closed.
    virtual void RedrawView(ShellView) {}
    virtual void RedrawAllViews() {}
    // The redraw gate: closed only by the vertical-case search.
    virtual bool RedrawGate() const { return true; }
    virtual void SetRedrawGate(bool) {}
    // The photograph views' no-fit flags: set when a vertex drag starts,
    // cleared by CloseTools; while set, FitToPhoto of that view does nothing.
    virtual bool FitLocked(ShellView) const { return false; }
    virtual void SetFitLocked(ShellView, bool) {}

    // The active view (the one with the keyboard focus).
    virtual ShellView ActiveView() const { return ShellView::None; }
    virtual void SetActiveView(ShellView) {}

    // The photograph views (Left or Right): the fit to the photograph, the
    // redraw when it holds nodes, the node labels with or without coordinates
    // (also the plan view's), the cursor readout.
    virtual void FitToPhoto(ShellView) {}
    virtual void RedrawIfNodes(ShellView) {}
    virtual void ShowCoordinates(ShellView, bool) {}
    virtual void SetInfoText(ShellView, const std::string&) {}
    // The four photo step buttons: left "<<", left ">>", right "<<", right ">>".
    virtual void EnablePhotoStepButtons(bool, bool, bool, bool) {}

    // The frame's commands, panels and dialogs.
    virtual bool CloseTools(bool) { return true; }
    // The option "Показать прицел" of the stereo (toolMode 3) or mono
    // (toolMode 4) point list, false while that list is closed.
    virtual bool AimSightShown(int /*toolMode*/) const { return false; }
    // OrientDlg::UpdateStatus, only while the measuring-object dialog is open.
    virtual void UpdateOrientDlgStatus() {}
    // OrientDlg::OnTrianglePlaced: the third vertex was placed counter-clockwise.
    virtual void OnTrianglePlaced() {}
    // The node-error dialog (DeltaNodesDlg): open or not, opened or closed by
    // ToggleDeltaNodesDlg, refilled by RefreshDeltaNodesDlg while open.
    virtual bool DeltaNodesDlgOpen() const { return false; }
    virtual void ToggleDeltaNodesDlg() {}
    virtual void RefreshDeltaNodesDlg() {}

    // The engine's fit of every measuring triangle (CameraModel::FitAllPhotos,
    // CameraModel::Recompute): the progress dialog "Расчет" while it runs and
    // the pumping of pending window messages in its middle.
    virtual void ShowCalcProgress() {}
    virtual void CloseCalcProgress() {}
    virtual void PumpMessages() {}
    virtual void PumpMessage() {}
    // The project save's progress dialog "Сохранение файла": shown with its bar
    // over that many steps, moved to a step, closed when the save ends. The
    // caller pumps after each step.
    virtual void ShowSaveProgress(int /*steps*/) {}
    virtual void SetSaveProgress(int /*step*/) {}
    virtual void CloseSaveProgress() {}

    // The tool dialogs' helpers: Enter in a tool dialog hands the keyboard to
    // the frame's active view; help topics of the program's help file
    // ("::/NewFocus.htm"); the default layout "1-2-3 Вид" (CMainFrame::OnDefaultLayout).
    virtual void FocusActiveView() {}
    virtual void ShowHelpTopic(const std::string& /*topic*/) {}
    virtual void DefaultLayout() {}

    // The project files' needs of the windows. The plan view fitted to the
    // plan it shows (PlanView::FitToPlan), as a load ends. A project whose
    // camera the database lacks: the user picks one of the database's cameras
    // in the modal missing-camera dialog; true when it ended with OK, false
    // for any other end (and without windows, where nobody can choose).
    virtual void FitToPlan() {}
    virtual bool ChooseMissingCamera() { return false; }
};

// The registered shell, or a shared do-nothing one when none is registered:
// never null.
ShellService& Shell();
// Registers the frame's (or a test's) shell; null restores the do-nothing one.
// The caller keeps ownership and unregisters before destroying it.
void RegisterShell(ShellService* shell);
