/*
 * Builds and runs the main window: two photo views above a plan view in nested splitters, panels
 * floating over them, a menu and a toolbar. The constructor registers the window as the shell,
 * OnCreate builds the views and then the commands, and CreatePanels adds the panels. Menu, toolbar
 * and recent file entries all end in OnCommand. Calls that name a view are resolved by View or
 * PhotoViewOf, whose null result makes the call do nothing. A depth counter around event
 * processing holds back a close until the work in progress has ended.
 */
#include "app/CMainFrame.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/ButtDlg.h"
#include "app/ButtDlg2.h"
#include "app/ButtonPictures.h"
#include "app/CPraxaApp.h"
#include "app/DeltaNodesDlg.h"
#include "app/MainCommands.h"
#include "app/ModalPropertyDialogs.h"
#include "app/NewFocusDlg.h"
#include "app/PhotoStepPanel.h"
#include "app/PlanView.h"
#include "app/ProcCalcDlg.h"
#include "app/SaveProcDlg.h"
#include "app/ToolGroupPanel.h"
#include "app/TextInsService.h"
#include "document/CPraxaDoc.h"
#include "model/Manag.h"
#include "platform/DataFolders.h"
#include "platform/UserService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>

namespace
{
CMainFrame* instance = nullptr;

// Gives the first pane of a splitter `first` pixels and the second the rest,
// as the frame's layouts set the ideal sizes of the two rows (columns).
void SetFirstPane(QSplitter* splitter, int first)
{
    if (!splitter)
        return;
    // The handle takes its share first: a height of 805 with a handle of 5 leaves 800, so a first
    // pane of 300 gives the second 500.
    const int extent =
        (splitter->orientation() == Qt::Vertical ? splitter->height() : splitter->width()) - splitter->handleWidth();
    // A first pane larger than the extent leaves 0 for the second, never a negative size.
    const int rest = std::max(0, extent - first);
    splitter->setSizes({first, rest});
}

// Moves a pop-up panel so its outer rectangle's top-left corner is at `topLeft`
// (screen pixels) and raises it.
void MovePanel(QWidget* panel, const QPoint& topLeft)
{
    const QRect frame = panel->frameGeometry();
    panel->move(topLeft + (panel->pos() - frame.topLeft()));
    panel->raise();
}

// Panels are placed in screen pixels, while a view's own geometry is relative to its splitter,
// hence the mapping.
QRect ScreenRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
}

CMainFrame::CMainFrame(CPraxaDoc& documentShown)
    : document(documentShown), projectData(documentShown.project), photoSet(&documentShown.photos)
{
    setObjectName("CMainFrame");
    instance = this;
    // From here on code that asks for the shell gets this window, although its views do not exist
    // until OnCreateClient has run.
    RegisterShell(this);
    propertyDialogs_ = std::make_unique<ModalPropertyDialogs>(this);
    RegisterPropertyDialogs(propertyDialogs_.get());
    RegisterTextDialog(&TextInsService::Shared());
}

CMainFrame::~CMainFrame()
{
    // Panels first, as the lower folders may still reach the frame; the views
    // go after the frame stopped being the shell. The document stays.
    delete buttDlg;
    buttDlg = nullptr;
    // The sub-panels go before the strip, and each pointer is cleared right after its delete, so
    // code that runs while the next panel is destroyed finds null and not a dangling pointer.
    for (ToolGroupPanel** panel : {&buttDlg3, &buttDlg4, &buttDlg5, &buttDlg6})
    {
        delete *panel;
        *panel = nullptr;
    }
    delete buttDlg2;
    buttDlg2 = nullptr;
    for (PhotoStepPanel** panel : {&rightSmallButtDlg, &leftSmallButtDlg})
    {
        delete *panel;
        *panel = nullptr;
    }
    calcProgress_.reset();
    saveProgress_.reset();
    // The registration is withdrawn only while it is still this window's own; dialogs registered
    // by someone else since then stay in place. The text dialog below is treated the same way.
    if (&PropertyDialogs() == propertyDialogs_.get())
        RegisterPropertyDialogs(nullptr);
    RegisterShell(nullptr);
    if (&TextDialog() == &TextInsService::Shared())
        RegisterTextDialog(nullptr);
    // The inner splitter and the three views are children of this splitter, so the one delete
    // destroys them all and their pointers need only be cleared.
    delete outerSplitter;
    outerSplitter = innerSplitter = nullptr;
    bmp1View = nullptr;
    bmp2View = nullptr;
    planView = nullptr;
    if (instance == this)
        instance = nullptr;
}

CMainFrame* CMainFrame::Instance() { return instance; }

bool CMainFrame::OnCreate()
{
    // The views have to exist before the event filters are installed on them further down.
    if (!OnCreateClient())
        return false;

    viewMenu_ = MainCommands::BuildMenu(*menuBar(), actions_);
    for (const auto& [id, action] : actions_)
    {
        // A structured binding cannot be captured by a lambda before C++20, so the id is copied
        // into a plain variable.
        const int command = id;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    recentMenu_ = nullptr;
    // Needs the actions built above. An empty list leaves the disabled placeholder entry visible
    // until there are paths to show.
    UpdateRecentFileMenu({});
    // The check marks are refreshed whenever a pop-up opens.
    for (QAction* popUp : menuBar()->actions())
        if (QMenu* menu = popUp->menu())
            connect(menu, &QMenu::aboutToShow, this,
                    [this]
                    {
                        UpdateCommandChecks();
                        UpdateHelpArchiveItem();
                    });
    UpdateHelpArchiveItem();
    setWindowIcon(ProgramIcon());
    // The frame's keys: the main window's own and its views', not those of
    // the dialogs and panels, which keep theirs.
    for (QWidget* watched : {static_cast<QWidget*>(this), static_cast<QWidget*>(bmp1View),
                             static_cast<QWidget*>(bmp2View), static_cast<QWidget*>(planView)})
        if (watched)
            watched->installEventFilter(this);

    toolbar = new QToolBar(this);
    toolbar->setObjectName("59392");
    toolbar->setWindowTitle("Standard");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The original asks for "Tohama", which no machine has; the family falls
    // back to the desktop's sans face as it did there.
    toolbarFont = std::make_unique<QFont>("Tahoma", 9);
    toolbar->setFont(*toolbarFont);
    MainCommands::BuildToolbar(*toolbar, actions_);
    addToolBar(Qt::TopToolBarArea, toolbar);
    // Menu entry and toolbar drive each other: toggling the entry shows or hides the bar, and a
    // change of the bar's visibility sets the check mark. The exchange settles because setChecked
    // with an unchanged value emits nothing.
    if (QAction* toggle = CommandAction(59392))
    {
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, toolbar, &QToolBar::setVisible);
        connect(toolbar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
    }

    const QScreen* screen = QGuiApplication::primaryScreen();
    // The virtual geometry spans all monitors, and its left edge can be negative. With a monitor
    // 1280 wide to the left of a primary one 1920 wide, x is -1280 and the width 3200, so the
    // right edge passed below is 1920. Without a screen, 1280 by 1024 at the origin is assumed.
    const QRect virtualScreen = screen ? screen->virtualGeometry() : QRect(0, 0, 1280, 1024);
    // The original compares the virtual screen's right edge, less its left edge.
    layoutRatio = PaneLayout::LayoutRatioForScreen(virtualScreen.x() + virtualScreen.width(), virtualScreen.x());
    return true;
}

bool CMainFrame::OnCreateClient()
{
    outerSplitter = new QSplitter(Qt::Vertical, this);
    outerSplitter->setObjectName("outerSplitter");
    outerSplitter->setChildrenCollapsible(true);
    innerSplitter = new QSplitter(Qt::Horizontal, outerSplitter);
    innerSplitter->setObjectName("innerSplitter");
    innerSplitter->setChildrenCollapsible(true);
    planView = new PlanView(document, outerSplitter);
    // Creating a widget with the splitter as parent already inserts it; these calls settle the
    // order, photo row at index 0 and plan at index 1. The stretch factors and SetFirstPane depend
    // on that order.
    outerSplitter->addWidget(innerSplitter);
    outerSplitter->addWidget(planView);
    bmp1View = new Bmp1View(document, innerSplitter);
    bmp2View = new Bmp2View(document, innerSplitter);
    innerSplitter->addWidget(bmp1View);
    innerSplitter->addWidget(bmp2View);
    // The photo row and the left photo keep their size when the window is
    // resized; the plan and the right photo take the difference.
    outerSplitter->setStretchFactor(0, 0);
    outerSplitter->setStretchFactor(1, 1);
    innerSplitter->setStretchFactor(0, 0);
    innerSplitter->setStretchFactor(1, 1);
    setCentralWidget(outerSplitter);

    bmp1View->SetPhoto(photoSet->LeftManag());
    bmp2View->SetPhoto(photoSet->RightManag());
    return true;
}

// ---- layouts ----

void CMainFrame::ApplyLayout(PaneLayout::Kind kind)
{
    // The client size is the one resizeEvent last stored, so the result is only as current as the
    // last resize event.
    const PaneLayout::PaneSizes sizes =
        PaneLayout::Compute(clientWidth, clientHeight, PaneLayout::DivisorsOf(kind, layoutRatio));
    // The panes get their sizes before the views are fitted, so that the fits below run with the
    // new layout in force.
    SetFirstPane(outerSplitter, sizes.photoRowHeight);
    SetFirstPane(innerSplitter, sizes.leftPhotoWidth);
    switch (kind)
    {
    case PaneLayout::AllViews:
        FitToPhoto(ShellView::Left);
        FitToPhoto(ShellView::Right);
        if (planView)
            planView->FitToPlan();
        break;
    case PaneLayout::LeftPhoto: FitToPhoto(ShellView::Left); break;
    case PaneLayout::RightPhoto: FitToPhoto(ShellView::Right); break;
    case PaneLayout::Plan:
        if (planView)
            planView->FitToPlan();
        break;
    // The default layout only sizes the panes and fits no view.
    case PaneLayout::Default: break;
    }
}

void CMainFrame::ApplyDefaultLayout() { ApplyLayout(PaneLayout::Default); }

void CMainFrame::OnDefaultLayout()
{
    // AllViews fits the two photographs and the plan as well, unlike ApplyDefaultLayout, which
    // leaves the contents of the views as they are.
    ApplyLayout(PaneLayout::AllViews);
    RedrawAllViews();
}

void CMainFrame::OnFitActiveView() { FitActiveView(); }

void CMainFrame::FitActiveView()
{
    switch (activeView_)
    {
    case ShellView::Left:
    case ShellView::Right: FitToPhoto(activeView_); break;
    case ShellView::Plan:
        if (planView)
            planView->FitToPlan();
        break;
    case ShellView::None: break;
    }
}

// ---- tool panels ----

void CMainFrame::CreatePanels()
{
    // Each panel is created only while its pointer is null, so a repeated call adds no second
    // panel and merely shows the step panels and places everything again.
    if (!buttDlg)
        buttDlg = new ButtDlg(*this);
    if (!rightSmallButtDlg)
        rightSmallButtDlg = new PhotoStepPanel(*this, false);
    if (!leftSmallButtDlg)
        leftSmallButtDlg = new PhotoStepPanel(*this, true);
    if (!buttDlg2)
        buttDlg2 = new ButtDlg2(*this);
    if (!buttDlg3)
        buttDlg3 = new ToolGroupPanel(*this, ToolGroupPanel::Primitives);
    if (!buttDlg4)
        buttDlg4 = new ToolGroupPanel(*this, ToolGroupPanel::Fragments);
    if (!buttDlg5)
        buttDlg5 = new ToolGroupPanel(*this, ToolGroupPanel::Dimensions);
    if (!buttDlg6)
        buttDlg6 = new ToolGroupPanel(*this, ToolGroupPanel::Editing);
    // The step panels are shown from the start, over their views' corners.
    rightSmallButtDlg->show();
    leftSmallButtDlg->show();
    if (buttDlg && rightSmallButtDlg && leftSmallButtDlg)
        PlacePanels();
    // The panels show without taking the activation; a window system that
    // activates whatever it shows hands it back to the main window.
    if (isVisible())
        activateWindow();
}

// A missing strip counts as no group chosen, which makes PlacePanels hide the sub-panels.
bool CMainFrame::NoToolGroupChosen() const { return !buttDlg2 || !buttDlg2->AnyGroupChosen(); }

void CMainFrame::PlacePanels()
{
    if (rightSmallButtDlg && bmp2View)
    {
        const QRect view = ScreenRect(bmp2View);
        const QRect panel = rightSmallButtDlg->frameGeometry();
        // QRect::right() is the last pixel inside, one short of the edge, hence the + 1. A view
        // starting at 100 and 400 wide has right() = 499; a panel 80 wide then goes to 499 + 1 -
        // 80 = 420 and ends at 500, flush with the view. The same holds for the bottom edge.
        MovePanel(rightSmallButtDlg, QPoint(view.right() + 1 - panel.width(), view.bottom() + 1 - panel.height()));
    }
    if (leftSmallButtDlg && bmp1View)
    {
        const QRect view = ScreenRect(bmp1View);
        const QRect panel = leftSmallButtDlg->frameGeometry();
        MovePanel(leftSmallButtDlg, QPoint(view.right() + 1 - panel.width(), view.bottom() + 1 - panel.height()));
    }
    // Without the main panel or the plan view, the strip and its sub-panels are left where they
    // are.
    if (!buttDlg || !planView)
        return;
    const QRect plan = ScreenRect(planView);
    buttDlg->resize(buttDlg->width(), plan.height());
    MovePanel(buttDlg, plan.topLeft());
    buttDlg->hide();
    // Stays 0 when there is no strip, and the sub-panels then start at the plan's left edge.
    int stripWidth = 0;
    if (buttDlg2)
    {
        buttDlg2->resize(buttDlg2->width(), plan.height());
        MovePanel(buttDlg2, plan.topLeft());
        buttDlg2->show();
        stripWidth = buttDlg2->frameGeometry().width();
    }
    // Each number is the distance in pixels from the plan's top edge to the sub-panel. With the
    // plan at (10, 400) and a strip 60 wide, the first sub-panel goes to (70, 438).
    const std::pair<QWidget*, int> subPanels[] = {{buttDlg3, 38}, {buttDlg4, 78}, {buttDlg5, 76}, {buttDlg6, 114}};
    for (const auto& [panel, down] : subPanels)
    {
        if (!panel)
            continue;
        MovePanel(panel, QPoint(plan.left() + stripWidth, plan.top() + down));
        // This step hides but never shows: while a group is chosen, the visibility that the
        // strip's OnGroup has set is left alone, so moving the window does not change it.
        if (NoToolGroupChosen())
            panel->hide();
    }
}

void CMainFrame::EnablePhotoStepButtons(bool leftPrev, bool leftNext, bool rightPrev, bool rightNext)
{
    if (leftSmallButtDlg)
        leftSmallButtDlg->EnableButtons(leftPrev, leftNext);
    if (rightSmallButtDlg)
        rightSmallButtDlg->EnableButtons(rightPrev, rightNext);
}

void CMainFrame::StopPanning()
{
    for (DrawingView* view : {View(ShellView::Left), View(ShellView::Right), View(ShellView::Plan)})
        if (view)
            view->bPanning = false;
}

void CMainFrame::ShowViewContextMenu(const QPoint& pointInActiveView)
{
    DrawingView* view = View(activeView_);
    // With no active view there is no widget to map the point from, so no menu opens.
    if (!viewMenu_ || !view)
        return;
    viewMenu_->popup(view->mapToGlobal(pointInActiveView));
}

// ---- commands ----

QAction* CMainFrame::CommandAction(int id) const
{
    // A lookup with find, not with the index operator, so asking for an unknown id adds no empty
    // entry to the map.
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void CMainFrame::OnCommand(int id)
{
    // Can be null: the about box, print setup and recent files then do nothing, while the two
    // folder commands fall back to the free function.
    CPraxaApp* app = CPraxaApp::Instance();
    // The fixed commands are finished inside this switch. An id left over is offered to the panel
    // and help commands, then to the range of recent files, then to the toggles, and the first
    // that takes it ends the search.
    switch (id)
    {
    case 32803: OnDefaultLayout(); return;
    case 32778: OnFitActiveView(); return;
    case 32771: ApplyLayout(PaneLayout::LeftPhoto); return;
    case 32772: ApplyLayout(PaneLayout::RightPhoto); return;
    case 32773: ApplyLayout(PaneLayout::Plan); return;
    case 32789:
        if (app)
            app->OnAppAbout();
        return;
    case 57606:
        if (app)
            app->OnFilePrintSetup();
        return;
    case 57665: close(); return;
    case 57600: OnNewProject(); return;
    case 57601: OnOpenProject(); return;
    case 32779: OnSave(); return;
    case 32817: OnSaveAs(); return;
    case 32790: OnPixelCoordinates(); return;
    case 32823: OpenFolderInDesktop((app ? app->GetCommonDataFolder() : GetCommonDataFolder()) + "библиотека/"); return;
    case 32824:
        OpenFileInDesktop((app ? app->GetCommonDataFolder() : GetCommonDataFolder())
                          + "HowToCalibrate/Calibration.htm");
        return;
    case 57609: ShowMessage("Находится в разработке"); return;
    case 57607:
        OnPrint();
        // This case returns before the refresh at the end of the function, so it updates the check
        // marks itself.
        UpdateCommandChecks();
        return;
    case 32788:
        if (planView)
            planView->ExportDxf();
        return;
    default: break;
    }
    if (OnPanelOrHelpCommand(id))
        return;
    if (id >= MainCommands::kFirstRecentFile && id <= MainCommands::kLastRecentFile)
    {
        if (app)
            app->OnRecentFile(id);
        return;
    }
    // The second handler is asked only when the first did not take the id, so one command cannot
    // switch both a mode and a dialog.
    if (ToggleModeCommand(id) || ToggleDialogCommand(id))
        UpdateCommandChecks();
}

void CMainFrame::UpdateRecentFileMenu(const std::vector<std::string>& paths)
{
    // The placeholder entry, which also marks the place where the paths are inserted.
    QAction* anchor = CommandAction(MainCommands::kFirstRecentFile);
    if (!anchor)
        return;
    // The cast gives null when the placeholder's parent is not a menu; the entries are then
    // created but inserted nowhere.
    QMenu* fileMenu = qobject_cast<QMenu*>(anchor->parent());
    // Deleting an action also removes it from the menu. The loop walks a list of its own, so the
    // deletes do not disturb it.
    for (QAction* old : findChildren<QAction*>("recentFile"))
        delete old;
    anchor->setVisible(paths.empty());
    anchor->setEnabled(false);
    for (size_t i = 0; i < paths.size() && i < 4; ++i)
    {
        // The first path appears as "&1 path" under kFirstRecentFile and the second as "&2 path"
        // under the next id; the ampersand makes the digit the access key.
        const int id = MainCommands::kFirstRecentFile + static_cast<int>(i);
        auto* entry = new QAction(QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(paths[i])), this);
        entry->setObjectName("recentFile");
        entry->setData(id);
        connect(entry, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Inserting every entry before the same anchor keeps the order of the paths, with the
        // first on top.
        if (fileMenu)
            fileMenu->insertAction(anchor, entry);
    }
}

// ---- views ----

DrawingView* CMainFrame::View(ShellView side) const
{
    switch (side)
    {
    case ShellView::Left: return bmp1View;
    case ShellView::Right: return bmp2View;
    case ShellView::Plan: return planView;
    case ShellView::None: break;
    }
    return nullptr;
}

PhotoView* CMainFrame::PhotoViewOf(ShellView side) const
{
    // The plan and None give null here, and the photo-only calls below use that to ignore them.
    if (side == ShellView::Left)
        return bmp1View;
    if (side == ShellView::Right)
        return bmp2View;
    return nullptr;
}

void CMainFrame::RedrawView(ShellView view)
{
    // A request made while the gate is closed is dropped, not remembered, so whoever opens the
    // gate has to ask for the redraw again.
    if (!bRedrawGate)
        return;
    if (DrawingView* widget = View(view))
        widget->update();
}

void CMainFrame::RedrawAllViews()
{
    RedrawView(ShellView::Left);
    RedrawView(ShellView::Right);
    RedrawView(ShellView::Plan);
}

bool CMainFrame::FitLocked(ShellView view) const
{
    const PhotoView* photo = PhotoViewOf(view);
    return photo && photo->bFitLocked;
}

void CMainFrame::SetFitLocked(ShellView view, bool locked)
{
    if (PhotoView* photo = PhotoViewOf(view))
        photo->bFitLocked = locked;
}

void CMainFrame::SetActiveView(ShellView view)
{
    if (view == ShellView::None)
        return;
    DrawingView* widget = View(view);
    // The second condition covers a view that is recorded as active but does not have its own flag
    // set; without it that view would never be told.
    if (view != activeView_ || (widget && !widget->bActive))
    {
        // The old view is told before the new one is recorded. When both are the same widget this
        // is skipped, so the view does not receive an off followed by an on.
        if (DrawingView* previous = View(activeView_); previous && previous != widget)
            previous->OnActivateView(false);
        activeView_ = view;
        if (widget)
            widget->OnActivateView(true);
    }
    // The focus is requested only when it is missing, so a call from a view that already has it
    // moves nothing.
    if (widget && !widget->hasFocus())
        widget->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::FocusActiveView()
{
    // From a tool dialog: the main window takes the keyboard back.
    activateWindow();
    // Without an active view the window takes the focus itself; it is among the widgets whose
    // events OnCreate filters.
    if (DrawingView* widget = View(activeView_))
        widget->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void CMainFrame::FitToPhoto(ShellView view)
{
    if (PhotoView* photo = PhotoViewOf(view))
        photo->FitToPhoto();
}

void CMainFrame::RedrawIfNodes(ShellView view)
{
    if (PhotoView* photo = PhotoViewOf(view))
        photo->RedrawIfNodes();
}

void CMainFrame::ShowCoordinates(ShellView view, bool on)
{
    if (PhotoView* photo = PhotoViewOf(view))
        photo->ShowCoordinates(on);
    else if (view == ShellView::Plan && planView)
        planView->ShowCoordinates(on);
}

void CMainFrame::SetInfoText(ShellView view, const std::string& text)
{
    if (PhotoView* photo = PhotoViewOf(view))
        photo->SetInfoText(text);
}

// ---- the node-error dialog ----

bool CMainFrame::DeltaNodesDlgOpen() const { return deltaNodesDlg && deltaNodesDlg->isVisible(); }

void CMainFrame::ToggleDeltaNodesDlg()
{
    if (DeltaNodesDlgOpen())
    {
        CloseTools(false);
        return;
    }
    // The one dialog that opens beside a running tool: nothing is closed.
    if (!deltaNodesDlg)
        deltaNodesDlg = new DeltaNodesDlg(this);
    else
        deltaNodesDlg->FillList();
    deltaNodesDlg->show();
}

void CMainFrame::RefreshDeltaNodesDlg()
{
    if (deltaNodesDlg)
        deltaNodesDlg->FillList();
}

// ---- progress and message pumping ----

void CMainFrame::PumpMessage()
{
    // A counter and not a flag, because an event handled here may pump again; closeEvent and
    // CloseWhenIdle take any value above 0 as work in progress.
    ++pumpDepth_;
    // Clicks and keys are held back for a later pass of the event loop, so the user cannot start a
    // command in the middle of the work, while painting goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --pumpDepth_;
}

void CMainFrame::PumpMessages()
{
    for (int i = 0; i < 11; ++i)
        PumpMessage();
}

void CMainFrame::ShowCalcProgress()
{
    // The assignment destroys a progress window left from an earlier run.
    calcProgress_ = std::make_unique<ProcCalcDlg>(this);
    calcProgress_->show();
    calcProgress_->PlaceOver(*this);
}

void CMainFrame::CloseCalcProgress() { CloseProgress(calcProgress_); }

void CMainFrame::ShowSaveProgress(int steps)
{
    saveProgress_ = std::make_unique<SaveProcDlg>(this);
    // A step count of 0 or less gives the range 0 to 0, which Qt shows as a busy bar without
    // steps.
    saveProgress_->Bar()->setRange(0, std::max(0, steps));
    saveProgress_->Bar()->setValue(0);
    saveProgress_->show();
    saveProgress_->PlaceOver(*this);
}

void CMainFrame::SetSaveProgress(int step)
{
    if (saveProgress_)
        saveProgress_->Bar()->setValue(step);
}

void CMainFrame::CloseSaveProgress() { CloseProgress(saveProgress_); }

template <class Dialog>
void CMainFrame::CloseProgress(std::unique_ptr<Dialog>& dialog)
{
    // A window system that activated the dialog when it showed gives the
    // activation back to the main window, whose view the user worked in.
    const bool wasActive = dialog && dialog->isActiveWindow();
    // The activation had to be read before this line, as the dialog is gone after it. An empty
    // pointer reads as not active, so closing twice does nothing.
    dialog.reset();
    if (wasActive)
        activateWindow();
}

void CMainFrame::CloseWhenIdle()
{
    if (pumpDepth_ > 0)
    {
        // Still inside the work: a posted call waits for the next pass.
        QMetaObject::invokeMethod(this, &CMainFrame::CloseWhenIdle, Qt::QueuedConnection);
        return;
    }
    // Cleared before close(), so that if this close is refused, a later request during new work
    // can be queued again.
    closePending_ = false;
    close();
}

// ---- start-up ----

void CMainFrame::ApplyStartLayout()
{
    // While this flag is set, every resize repeats the start layout, so a size that the window
    // system changes before the first painting still gets the right panes.
    startLayoutPending_ = true;
    ApplyDefaultLayout();
    PlacePanels();
}

// After the first painting a resize no longer applies the default layout, and the pane sizes
// follow the splitters' stretch factors.
void CMainFrame::OnViewPainted() { startLayoutPending_ = false; }

// ---- the document's photographs and plans ----

Manag* CMainFrame::ViewManag(ShellView view) const { return document.ViewManag(view); }

// Like its neighbours, this only forwards to the document, so the window keeps no record of the
// current plan that could go stale.
ManagPlan* CMainFrame::CurrentPlan() const { return document.CurrentPlan(); }

bool CMainFrame::IsSummaryPlan() const { return document.IsSummaryPlan(); }

ShapeList* CMainFrame::CurrentNodes() const { return document.CurrentNodes(); }

MapNode* CMainFrame::FindPlanMapNode(int number, int page1, int page2) const
{
    return document.FindPlanMapNode(number, page1, page2);
}

bool CMainFrame::HasNodeFrom(Manag& photo, MapNode& node) const { return document.HasNodeFrom(photo, node); }

void CMainFrame::AddStereoNode(Manag& photo, const Point3D& point, int number, int photoNumber, int partnerPhotoNumber,
                               MapNode& node, MapNode& partner)
{
    document.AddStereoNode(photo, point, number, photoNumber, partnerPhotoNumber, node, partner);
}

// ---- window events ----

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The client area of the original frame: everything below the menu bar,
    // the toolbar included.
    clientWidth = width();
    // A window 1000 high with a visible menu bar of 25 gives 975; a hidden bar takes nothing off.
    clientHeight = height() - (menuBar() && menuBar()->isVisible() ? menuBar()->height() : 0);
    if (startLayoutPending_)
    {
        ApplyDefaultLayout();
        PlacePanels();
    }
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The panels are placed in screen coordinates and do not follow the window by themselves.
    PlacePanels();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (pumpDepth_ > 0)
    {
        // A close request from the window system during a fit or a save: the
        // work walks the document, so the window closes after it.
        event->ignore();
        // One queued call is enough, since CloseWhenIdle posts itself again until the pumping is
        // over; further requests in the meantime are only refused.
        if (!closePending_)
        {
            closePending_ = true;
            QMetaObject::invokeMethod(this, &CMainFrame::CloseWhenIdle, Qt::QueuedConnection);
        }
        return;
    }
    // The close can still be refused here, so nothing is stored or shut down before this point and
    // the window goes on working.
    if (!OnClose())
    {
        event->ignore();
        return;
    }
    // Done only once the close is settled, while the toolbar still exists.
    if (CPraxaApp* app = CPraxaApp::Instance())
        app->SaveToolbarState(*this);
    // Each view lets go of the shapes of the manager it shows.
    if (bmp1View)
        bmp1View->ShutDown();
    if (bmp2View)
        bmp2View->ShutDown();
    if (planView)
        planView->ShutDown();
    event->accept();
}
