#pragma once

#include "app/PaneLayout.h"
#include "model/ShellService.h"
#include "project/ProjectData.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Bmp1View;
class Bmp2View;
class ButtDlg;
class ButtDlg2;
class PhotoStepPanel;
class ToolGroupPanel;
class CPraxaDoc;
class DrawingView;
class Manag;
class ManagPlan;
class MapNode;
class ModalPropertyDialogs;
class PhotoSet;
class ShapeList;
class PhotoView;
class PlanView;
class QAction;
class QFont;
class QKeyEvent;
class QMenu;
class QSplitter;
class QToolBar;

// Modeless dialogs and tool panels; each joins with its own command.
class OrientDlg;
class PropDlg;
class MapNodeDlg;
class MapNodeMonoDlg;
class BmpPathDlg;
class FragSetDlg;
class TextDlg;
class NewFocusDlg;
class FragSheetDlg;
class CalibKvaDlg;
class ImproveCalibDlg;
class SplineDlg;
class CarSetDlg;
class DeltaNodesDlg;
class ParallDlg;
class MyPrintDlg;
class VoronkaDlg;
class ProcCalcDlg;
class SaveProcDlg;

// The main window: the windows of the document it is given - two splitters
// divide the client area into the two photograph views side by side above and
// the plan view below - its menu, toolbar, modeless dialogs and tool panels.
// The project's state is the document's; the frame keeps none of it. It is
// the shell the lower folders call (ShellService) and registers itself as
// such while it exists.
class CMainFrame : public QMainWindow, public ShellService
{
    Q_OBJECT
public:
    // OnCreate then builds the windows. The document outlives the frame.
    explicit CMainFrame(CPraxaDoc& document);
    ~CMainFrame() override;

    // The process-wide frame, null while none exists.
    static CMainFrame* Instance();

    // Window creation: client area (splitters, views, camera model), toolbar,
    // layout ratio. False refuses the window.
    bool OnCreate();
    bool OnCreateClient();

    // ---- layouts ----
    void ApplyDefaultLayout();
    void ApplyLayout(PaneLayout::Kind kind);
    void OnDefaultLayout();
    void OnFitActiveView();
    void FitActiveView();

    // ---- tool panels ----
    void CreatePanels();
    void PlacePanels();
    void EnablePhotoStepButtons(bool leftPrev, bool leftNext, bool rightPrev, bool rightNext) override;
    // ---- help ----
    // The page of the help folder the topic names ("::/page.htm"; the empty
    // topic is the contents page).
    void ShowHelpTopic(const std::string& topic) override;
    // F1 outside a dialog with its own help: the page of the open dialog or
    // the tool, else the contents.
    void OnHelpKey();
    // "Видео-уроки" is enabled only while the help archive's host is set.
    void UpdateHelpArchiveItem();
    // The host of the downloadable help archive ("help/archiveHost" of the
    // program's settings; empty when not set).
    static std::string HelpArchiveHost();
    // The panels' commands (32796, 32801), the help commands and the pane
    // switching of F6; false for another id.
    bool OnPanelOrHelpCommand(int id);

    // ---- keys ----
    // The next view of the Tab order (left, right, plan, left) made active.
    void ActivateNextView();

    void StopPanning();
    // The "Вид" pop-up at a point of the active view (its client coordinates).
    void ShowViewContextMenu(const QPoint& pointInActiveView);
    QMenu* ViewMenu() const { return viewMenu_; }

    // Runs a menu, toolbar or panel command by its id.
    void OnCommand(int id);
    QAction* CommandAction(int id) const;
    // The check marks of the commands that follow a dialog or a tool mode, and
    // with them the pressed look of their toolbar buttons; refreshed after
    // every command and tool change and when a menu opens.
    void UpdateCommandChecks();
    QToolBar* Toolbar() const { return toolbar; }
    // The recent-file entries shown under "Файл" (at most four).
    void UpdateRecentFileMenu(const std::vector<std::string>& paths);

    DrawingView* View(ShellView side) const;
    PhotoView* PhotoViewOf(ShellView side) const;

    // ---- tool modes and command routing ----
    // Ends whatever runs: every open tool dialog closed (its closing step run
    // once, its pointer null, its window hidden and destroyed later, never
    // inside its own handlers), every manager's tool ended, toolMode 0.
    bool CloseTools(bool hideSubPanels) override;
    // Ends every tool without closing a dialog.
    void ResetTools();
    // The tool of the project's line kind (the line dialog's mode buttons).
    void StartLineTool();
    // While the plan view is the active view, the plan's undo step.
    void CommitPlanEdit();
    // The measuring-object tool (toolMode 6) on the left or right photograph.
    void StartOrientirOnLeft();
    void StartOrientirOnRight();
    void OnUndo();
    void OnRedo();
    // The Delete key and the delete tool's double click: the photographs'
    // selected shapes, then the plan's, which records an undo step.
    void DeleteSelectedShape();
    // "Печать": "Файл пуст" while no photograph is shown; the print dialog
    // closed when it is open, else opened over the default layout.
    void OnPrint();
    // The print jobs of the views the project's print flags choose, in the
    // order left photograph, right photograph, plan, each one complete before
    // the next; the tools (the print dialog among them) are closed first.
    void PrintSelectedViews();
    // The focus dialog's toggle (key F): refused with fewer than two pairs of
    // corresponding points on the two photographs shown.
    void OpenFocusDialog();
    // The mode toggles, as the menu and the tool panels call them.
    void OnDimensions() { OnCommand(32777); }
    void OnPlanDimension() { OnCommand(32800); }
    void OnAngle() { OnCommand(32809); }
    void OnChangeParams() { OnCommand(32814); }
    void OnSplineLength() { OnCommand(32810); }
    void OnText() { OnCommand(32799); }
    void OnMove() { OnCommand(32813); }
    void OnDelete() { OnCommand(32812); }
    // The dialog toggles that own a tool mode.
    void OnLine() { OnCommand(32797); }
    void OnSpline() { OnCommand(32798); }
    void OnCar() { OnCommand(32808); }
    void OnCrater() { OnCommand(32821); }
    // A command that owns a modeless dialog, by its id; false for an id that
    // owns none.
    bool ToggleDialogCommand(int id);
    // A command that owns a tool mode, by its id; false for an id that owns none.
    bool ToggleModeCommand(int id);
    // The fragment library dialog's toggle.
    void ToggleFragmentLibrary();
    // The plus and minus keys while a fragment is placed: one size step,
    // only while the library dialog is open and its scaling keys are on.
    void FragmentGrow();
    void FragmentShrink();

    // ---- keyboard ----
    // A key-down of the frame or of one of its views, seen before the window
    // it is addressed to, which still gets it; true only for Tab, whose move
    // between the views replaces Qt's focus chain.
    bool PreTranslateMessage(QKeyEvent& key);

    // ---- progress and message pumping ----
    // One pass over the waiting messages, user input left waiting: a click or
    // a key is handled after the work that pumps, never inside it. A close
    // request met here is carried out once no pump runs.
    void PumpMessage() override;
    void PumpMessages() override;
    void ShowCalcProgress() override;
    void CloseCalcProgress() override;
    void ShowSaveProgress(int steps) override;
    void SetSaveProgress(int step) override;
    void CloseSaveProgress() override;
    ProcCalcDlg* CalcProgress() const { return calcProgress_.get(); }
    SaveProcDlg* SaveProgress() const { return saveProgress_.get(); }

    // ---- project files ----
    // New (57600), Open (57601), Save (32779), Save As (32817): when the open
    // project is written, discarded or replaced, and when the user is asked
    // first ("Сохранить изменения в документе?", only with a photograph
    // loaded; with a path only when bModified is set).
    void OnNewProject();
    void OnOpenProject();
    // Open with that path (a recent file) or, with an empty one, a file chosen
    // in the open dialog.
    void OpenProject(const std::string& path);
    void OnSave();
    void OnSaveAs();
    // The main window asked to close: false keeps it open.
    bool OnClose();
    // Empties the project for New; the photo-loading command follows while
    // bLoadPhotosAfterNew is set.
    void ResetProject();
    // Reset, then the load; a failed load resets again. The title becomes the
    // path (or, for a file chosen in the dialog, its name).
    void LoadProjectFile(const std::string& path);
    // The photograph shown left, or else right, has a picture path.
    bool IsPhotoLoaded() const;

    // ---- the pixel-coordinate listing (32790) ----
    void OnPixelCoordinates();
    // Asks for the listing's file; false when it was cancelled or the file
    // there may not be replaced (shown).
    bool ChoosePixelListingFile(std::string& path);

    // ---- start-up ----
    // The default layout and the panel placement of the start; a resize that
    // arrives before the first paint applies them again, since the client
    // area is known only once the window stands.
    void ApplyStartLayout();
    // A view has painted: the start-up layout is final.
    void OnViewPainted();

    // ---- ShellService ----
    void RedrawView(ShellView view) override;
    void RedrawAllViews() override;
    bool RedrawGate() const override { return bRedrawGate; }
    void SetRedrawGate(bool open) override { bRedrawGate = open; }
    bool FitLocked(ShellView view) const override;
    void SetFitLocked(ShellView view, bool locked) override;
    ShellView ActiveView() const override { return activeView_; }
    void SetActiveView(ShellView view) override;
    void FitToPhoto(ShellView view) override;
    void RedrawIfNodes(ShellView view) override;
    void ShowCoordinates(ShellView view, bool on) override;
    void SetInfoText(ShellView view, const std::string& text) override;
    bool DeltaNodesDlgOpen() const override;
    void ToggleDeltaNodesDlg() override;
    void RefreshDeltaNodesDlg() override;
    void FocusActiveView() override;
    void DefaultLayout() override { OnDefaultLayout(); }
    void FitToPlan() override;
    bool ChooseMissingCamera() override;
    bool AimSightShown(int toolMode) const override;
    void UpdateOrientDlgStatus() override;
    void OnTrianglePlaced() override;

    // ---- the document's photographs and plans, as the frame reaches them ----
    Manag* ViewManag(ShellView view) const;
    ManagPlan* CurrentPlan() const;
    bool IsSummaryPlan() const;
    ShapeList* CurrentNodes() const;
    MapNode* FindPlanMapNode(int number, int page1, int page2) const;
    bool HasNodeFrom(Manag& photo, MapNode& node) const;
    void AddStereoNode(Manag& photo, const Point3D& point, int number, int photoNumber, int partnerPhotoNumber,
                       MapNode& node, MapNode& partner);

    // The document shown; its project record and photo set.
    CPraxaDoc& document;
    ProjectData& projectData;
    PhotoSet* const photoSet;

    // ---- fields, in the order the system keeps them ----
    QSplitter* outerSplitter = nullptr; // 2 rows: innerSplitter, PlanView
    QSplitter* innerSplitter = nullptr; // 2 columns: Bmp1View, Bmp2View
    int clientHeight = 0;               // pixels, last size notification
    int clientWidth = 0;
    ParallDlg* lineDialog = nullptr;
    OrientDlg* orientDlg = nullptr;
    PhotoStepPanel* rightSmallButtDlg = nullptr;
    PhotoStepPanel* leftSmallButtDlg = nullptr;
    PropDlg* propDlg = nullptr;
    bool bRedrawGate = true;
    MapNodeDlg* mapNodeDlg = nullptr;
    MapNodeMonoDlg* mapNodeMonoDlg = nullptr;
    BmpPathDlg* bmpPathDlg = nullptr;
    FragSetDlg* fragSetDlg = nullptr;
    TextDlg* textDlg = nullptr;
    NewFocusDlg* newFocusDlg = nullptr;
    FragSheetDlg* fragSheetDlg = nullptr;
    CalibKvaDlg* calibKvaDlg = nullptr;
    ImproveCalibDlg* improveCalibDlg = nullptr;
    SplineDlg* splineDlg = nullptr;
    CarSetDlg* carSetDlg = nullptr;
    DeltaNodesDlg* deltaNodesDlg = nullptr;
    // The tool panels: pop-up windows kept beside the views for the whole run.
    ButtDlg* buttDlg = nullptr;
    ButtDlg2* buttDlg2 = nullptr;
    ToolGroupPanel* buttDlg3 = nullptr;
    ToolGroupPanel* buttDlg4 = nullptr;
    ToolGroupPanel* buttDlg5 = nullptr;
    ToolGroupPanel* buttDlg6 = nullptr;
    MyPrintDlg* myPrintDlg = nullptr;
    VoronkaDlg* voronkaDlg = nullptr;
    double layoutRatio = 1.95;
    int activeFrameColor[3] = {255, 0, 128};
    bool bPanelPress = false;
    bool bLoadPhotosAfterNew = true;
    bool bModified = false;
    std::unique_ptr<QFont> toolbarFont;
    QToolBar* toolbar = nullptr;

    Bmp1View* bmp1View = nullptr;
    Bmp2View* bmp2View = nullptr;
    PlanView* planView = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The keys of the main window and its three views (not those of the
    // dialogs and panels, which keep theirs): the key-downs go to
    // PreTranslateMessage, a release lets Ctrl go.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One size step of the fragment being placed.
    void StepFragment(bool grow);
    // Whether no group button of the plan tool strip is chosen (its sub-panels
    // then stay hidden); true while the strip does not exist.
    bool NoToolGroupChosen() const;
    // A close request that arrived inside a pump, tried again from the event loop.
    void CloseWhenIdle();
    template <class Dialog>
    void CloseProgress(std::unique_ptr<Dialog>& dialog);
    // The project files' save dialog with that title; nothing when cancelled.
    std::optional<std::string> AskProjectSavePath(const char* title) const;

    std::map<int, QAction*> actions_;
    QMenu* viewMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    ShellView activeView_ = ShellView::Left;
    std::unique_ptr<ProcCalcDlg> calcProgress_;
    std::unique_ptr<SaveProcDlg> saveProgress_;
    int pumpDepth_ = 0;
    bool closePending_ = false;
    bool startLayoutPending_ = false;
    // The property tool's dialogs, registered while the frame exists.
    std::unique_ptr<ModalPropertyDialogs> propertyDialogs_;
};
