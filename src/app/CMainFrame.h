#pragma once

#include "app/PaneLayout.h"
#include "model/ShellService.h"
#include "project/ProjectData.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Bmp1View;
class Bmp2View;
class CPraxaDoc;
class DrawingView;
class Manag;
class ManagPlan;
class MapNode;
class PhotoSet;
class ShapeList;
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
    // Whether no group button of the plan tool strip is chosen (its sub-panels
    // then stay hidden); true while the strip does not exist.
    bool NoToolGroupChosen() const;

    std::map<int, QAction*> actions_;
    QMenu* viewMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    ShellView activeView_ = ShellView::Left;
};
