#pragma once

#include "app/PaneLayout.h"
#include "model/ShellService.h"
#include "project/ProjectData.h"

#include <QMainWindow>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class Bmp1View;
class Bmp2View;
class CameraModel;
class DrawingView;
class PhotoSet;
class PhotoView;
class PlanView;
class QAction;
class QFont;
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

// The main window: owner of the program state apart from the plans (the project
// record, the camera model, the photo set, the node selection, the tool number,
// the modeless dialogs and tool panels). Two splitters divide the client area
// into the two photograph views side by side above and the plan view below.
// It is the shell the lower folders call (ShellService) and registers itself
// as such while it exists.
class CMainFrame : public QMainWindow, public ShellService
{
    Q_OBJECT
public:
    // Construction makes the project record (which reads the camera database)
    // and the photo set; OnCreate then builds the windows.
    CMainFrame();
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

    void StopPanning();
    // The "Вид" pop-up at a point of the active view (its client coordinates).
    void ShowViewContextMenu(const QPoint& pointInActiveView);
    QMenu* ViewMenu() const { return viewMenu_; }

    // Runs a menu, toolbar or panel command by its id.
    void OnCommand(int id);
    QAction* CommandAction(int id) const;
    QToolBar* Toolbar() const { return toolbar; }
    // The recent-file entries shown under "Файл" (at most four).
    void UpdateRecentFileMenu(const std::vector<std::string>& paths);

    DrawingView* View(ShellView side) const;
    PhotoView* PhotoViewOf(ShellView side) const;

    // ---- ShellService ----
    void RedrawView(ShellView view) override;
    void RedrawAllViews() override;
    int ToolMode() const override { return toolMode; }
    void SetToolMode(int mode) override { toolMode = mode; }
    bool EditAllowed() const override { return bEditAllowed; }
    void SetEditAllowed(bool allowed) override { bEditAllowed = allowed; }
    bool RedrawGate() const override { return bRedrawGate; }
    void SetRedrawGate(bool open) override { bRedrawGate = open; }
    bool FitLocked(ShellView view) const override;
    void SetFitLocked(ShellView view, bool locked) override;
    bool CtrlHeld() const override { return bCtrlHeld; }
    SelectedNode GetSelectedNode() const override { return selectedNode; }
    void SetSelectedNode(const SelectedNode& node) override { selectedNode = node; }
    void AddNodeSelection(int number, int partnerPhoto, int ownPhoto) override;
    void ClearNodeSelection() override { nodeSelection.clear(); }
    ShellView ActiveView() const override { return activeView_; }
    void SetActiveView(ShellView view) override;
    Manag* ViewManag(ShellView view) const override;
    void SetPhoto(ShellView view, Manag* manag) override;
    void SwapViewManags() override;
    void RefreshPhoto(ShellView view) override;
    void FitToPhoto(ShellView view) override;
    void RedrawIfNodes(ShellView view) override;
    void ShowCoordinates(ShellView view, bool on) override;
    void SetInfoText(ShellView view, const std::string& text) override;
    bool IsSummaryPlan() const override;
    ManagPlan* CurrentPlan() const override;
    ShapeList* CurrentNodes() const override;
    ShapeList* CurrentFigures() const override;
    void MoveStereoNode(Manag& photo, MapNode& node, MapNode& partner, const Point3D& point) override;
    void MoveMonoNode(Manag& photo, MapNode& node, const Point3D& point) override;
    void UpdateCameraStation(Manag& photo) override;
    bool HasNodeFrom(Manag& photo, MapNode& node) const override;
    void AddStereoNode(Manag& photo, const Point3D& point, int number, int photoNumber, int partnerPhotoNumber,
                       MapNode& node, MapNode& partner) override;
    void AddMonoNode(Manag& photo, const Point3D& point, int photoNumber, MapNode& node) override;
    void MarkCameraStations(int leftPhotoNumber, int rightPhotoNumber) override;
    void RemoveCameraStation(ShapeList& photoMainList) override;
    void RenumberCameraStation(Manag& photo) override;
    void RenumberNodePages() override;
    void DeleteStereoNode(MapNode& node) override;
    void DeleteMonoNode(MapNode& node) override;
    MapNode* FindPlanNode(const MapNode& node) const override;
    MapNode* FindPlanMapNode(int number, int page1, int page2) const override;
    MapNode* FindPlanMapNodeMono(int number, int page3) const override;
    std::optional<SelectedNode> FindNodeSelection(int number) const override;
    void ResetOrientir() override;
    void RefreshAllPlans() override;

    // ---- fields, in the order the system keeps them ----
    QSplitter* outerSplitter = nullptr;  // 2 rows: innerSplitter, PlanView
    QSplitter* innerSplitter = nullptr;  // 2 columns: Bmp1View, Bmp2View
    int clientHeight = 0;                // pixels, last size notification
    int clientWidth = 0;
    int toolMode = 0;
    std::unique_ptr<CameraModel> cameraModel;
    ProjectData projectData;
    SelectedNode selectedNode;
    std::vector<SelectedNode> nodeSelection;
    bool bEditAllowed = true;
    ParallDlg* lineDialog = nullptr;
    std::unique_ptr<PhotoSet> photoSet;
    OrientDlg* orientDlg = nullptr;
    QWidget* rightSmallButtDlg = nullptr;
    QWidget* leftSmallButtDlg = nullptr;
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
    QWidget* buttDlg = nullptr;
    QWidget* buttDlg2 = nullptr;
    QWidget* buttDlg3 = nullptr;
    QWidget* buttDlg4 = nullptr;
    QWidget* buttDlg5 = nullptr;
    QWidget* buttDlg6 = nullptr;
    bool bCtrlHeld = false;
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

private:
    // The plan of a photograph's measuring object, null without one.
    ManagPlan* PlanOfPhoto(const Manag& photo) const;
    // Whether no group button of the plan tool strip is chosen (its sub-panels
    // then stay hidden); true while the strip does not exist.
    bool NoToolGroupChosen() const;

    std::map<int, QAction*> actions_;
    QMenu* viewMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    ShellView activeView_ = ShellView::Left;
};
