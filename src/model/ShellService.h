#pragma once

#include "geometry/PointD.h"

#include <optional>
#include <string>

class Manag;
class ManagPlan;
class MapNode;
class ShapeList;

// Which of the frame's three views a call is about.
enum class ShellView
{
    None,
    Left,   // Bmp1View, the left photograph
    Right,  // Bmp2View, the right photograph
    Plan,   // PlanView
};

// The frame's selected node: number, the two photo numbers of a stereo node and
// the photo number of a mono node; -2 in a field means none.
struct SelectedNode
{
    int number = -2;
    int page1 = -2;
    int page2 = -2;
    int page3 = -2;

    bool operator==(const SelectedNode&) const = default;
};

// What the lower folders need of the application shell: the frame's flags and
// tool number, the three views, the plan the plan view shows and the frame's
// small helpers. The frame implements it and registers itself; every default
// does nothing (or answers as a frame without windows would), so a model
// operation run without a shell - in a test, or before the frame exists -
// is a no-op rather than a crash.
class ShellService
{
public:
    virtual ~ShellService() = default;

    // Redrawing. RedrawView does nothing while the redraw gate is closed.
    virtual void RedrawView(ShellView) {}
    virtual void RedrawAllViews() {}

    // The frame's tool number (toolMode) and flags.
    virtual int ToolMode() const { return 0; }
    virtual void SetToolMode(int) {}
    // Cleared while a shape is dragged; the plan's pick and the node drags
    // wait for it.
    virtual bool EditAllowed() const { return true; }
    virtual void SetEditAllowed(bool) {}
    // The redraw gate: closed only by the vertical-case search.
    virtual bool RedrawGate() const { return true; }
    virtual void SetRedrawGate(bool) {}
    // The photograph views' no-fit flags: set when a vertex drag starts,
    // cleared by CloseTools; while set, FitToPhoto of that view does nothing.
    virtual bool FitLocked(ShellView) const { return false; }
    virtual void SetFitLocked(ShellView, bool) {}
    // Ctrl held: node selection adds instead of replacing.
    virtual bool CtrlHeld() const { return false; }

    // The selected node and the multi-selection (NodeSelection).
    virtual SelectedNode GetSelectedNode() const { return {}; }
    virtual void SetSelectedNode(const SelectedNode&) {}
    // NodeSelection::AddIds: empties the list unless Ctrl is held, then appends.
    virtual void AddNodeSelection(int /*number*/, int /*partnerPhoto*/, int /*ownPhoto*/) {}
    virtual void ClearNodeSelection() {}

    // The active view and the managers shown.
    virtual ShellView ActiveView() const { return ShellView::None; }
    virtual void SetActiveView(ShellView) {}
    // The photo manager a photograph view shows (Left or Right), else null.
    virtual Manag* ViewManag(ShellView) const { return nullptr; }

    // The photograph views (Left or Right).
    virtual void SetPhoto(ShellView, Manag*) {}
    // Exchanges the managers the two photograph views show without SetPhoto's
    // side effects (used when a photograph is removed from a set of two).
    virtual void SwapViewManags() {}
    virtual void RefreshPhoto(ShellView) {}
    virtual void FitToPhoto(ShellView) {}
    virtual void RedrawIfNodes(ShellView) {}
    virtual void ShowCoordinates(ShellView, bool) {}
    virtual void SetInfoText(ShellView, const std::string&) {}
    // The four photo step buttons: left "<<", left ">>", right "<<", right ">>".
    virtual void EnablePhotoStepButtons(bool, bool, bool, bool) {}

    // The plan view: the plan it shows (null before the plan view exists) and
    // the lists snapping and picking walk (the merged lists on the summary plan).
    virtual ManagPlan* CurrentPlan() const { return nullptr; }
    virtual bool IsSummaryPlan() const { return false; }
    virtual ShapeList* CurrentNodes() const { return nullptr; }
    virtual ShapeList* CurrentFigures() const { return nullptr; }

    // Plan operations the photographs ask for, on the plan of the photograph's
    // measuring-object number (PlanView forwards them to that ManagPlan).
    virtual void MoveStereoNode(Manag&, MapNode&, MapNode&, const Point3D&) {}
    virtual void MoveMonoNode(Manag&, MapNode&, const Point3D&) {}
    virtual void UpdateCameraStation(Manag&) {}
    virtual bool HasNodeFrom(Manag&, MapNode&) const { return false; }
    virtual void AddStereoNode(Manag&, const Point3D&, int /*number*/, int /*photoNumber*/,
                               int /*partnerPhotoNumber*/, MapNode&, MapNode&)
    {
    }
    virtual void AddMonoNode(Manag&, const Point3D&, int /*photoNumber*/, MapNode&) {}

    // Operations on the current plan (the ManagPlan the plan view shows).
    virtual void MarkCameraStations(int /*leftPhotoNumber*/, int /*rightPhotoNumber*/) {}
    virtual void RemoveCameraStation(ShapeList&) {}
    virtual void RenumberCameraStation(Manag&) {}
    virtual void RenumberNodePages() {}
    virtual void DeleteStereoNode(MapNode&) {}
    virtual void DeleteMonoNode(MapNode&) {}
    // The plan node derived from a photograph node, on the current plan.
    virtual MapNode* FindPlanNode(const MapNode&) const { return nullptr; }
    // ManagPlan::FindMapNode (number, page1, page2) and FindMapNodeMono
    // (number, page3) on the current plan, for DimPoint::ResolveNode.
    virtual MapNode* FindPlanMapNode(int, int, int) const { return nullptr; }
    virtual MapNode* FindPlanMapNodeMono(int, int) const { return nullptr; }

    // The frame's commands and dialogs.
    virtual bool CloseTools(bool) { return true; }
    virtual void CommitPlanEdit() {}
    // The option "Показать прицел" of the stereo (toolMode 3) or mono
    // (toolMode 4) point list, false while that list is closed.
    virtual bool AimSightShown(int /*toolMode*/) const { return false; }
    // OrientDlg::UpdateStatus, only while the measuring-object dialog is open.
    virtual void UpdateOrientDlgStatus() {}

    // The measured nodes and the measuring triangle.
    // NodeSelection::Find: the first record of the multi-selection with this
    // node number, as {number, partner photo, own photo, marker}; none when
    // no record has it.
    virtual std::optional<SelectedNode> FindNodeSelection(int /*number*/) const { return std::nullopt; }
    // OrientDlg::OnTrianglePlaced: the third vertex was placed counter-clockwise.
    virtual void OnTrianglePlaced() {}
    // The node-error dialog (DeltaNodesDlg): open or not, opened or closed by
    // ToggleDeltaNodesDlg, refilled by RefreshDeltaNodesDlg while open.
    virtual bool DeltaNodesDlgOpen() const { return false; }
    virtual void ToggleDeltaNodesDlg() {}
    virtual void RefreshDeltaNodesDlg() {}

    // The engine's fit of every measuring triangle (CameraModel::FitAllPhotos,
    // CameraModel::Recompute): the progress dialog "Расчет" while it runs, the
    // pumping of pending window messages in its middle, the measuring triangle
    // re-placed on the current plan, and the figures of every plan refreshed.
    virtual void ShowCalcProgress() {}
    virtual void CloseCalcProgress() {}
    virtual void PumpMessages() {}
    virtual void PumpMessage() {}
    virtual void ResetOrientir() {}
    virtual void RefreshAllPlans() {}

    // The tool dialogs' helpers: Enter in a tool dialog hands the keyboard to
    // the frame's active view; help topics of the program's help file
    // ("::/NewFocus.htm"); the default layout "1-2-3 Вид" (CMainFrame::OnDefaultLayout).
    virtual void FocusActiveView() {}
    virtual void ShowHelpTopic(const std::string& /*topic*/) {}
    virtual void DefaultLayout() {}
};

// The registered shell, or a shared do-nothing one when none is registered:
// never null.
ShellService& Shell();
// Registers the frame's (or a test's) shell; null restores the do-nothing one.
// The caller keeps ownership and unregisters before destroying it.
void RegisterShell(ShellService* shell);
