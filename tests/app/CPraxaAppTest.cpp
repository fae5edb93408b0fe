/*
 * Starts the application object in folders of its own and checks the resulting main window: views,
 * toolbar, layouts, panels, plans and the handling of a failed start. A test makes the environment
 * first, then the scripted user service, then the application, so the folders are redirected
 * before InitInstance reads them and the application is destroyed before what it uses. The views
 * are reached through their Instance functions once InitInstance has succeeded. Geometry is
 * measured after the event loop has run, because Qt passes on size changes through events.
 */
#include "AppTestEnvironment.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/CMainFrame.h"
#include "app/ButtDlg.h"
#include "app/ButtDlg2.h"
#include "app/CPraxaApp.h"
#include "app/PhotoStepPanel.h"
#include "app/ToolGroupPanel.h"
#include "app/PlanView.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "platform/ScriptedUserService.h"
#include "project/CameraDatabase.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The client area of the frame (below the menu bar) made exactly w x h.
void ResizeClient(CMainFrame& frame, int w, int h)
{
    // The window starts maximized and has to leave that state before a size of its own can hold.
    frame.showNormal();
    // The frame's height includes the menu bar, the client area does not: with a menu bar 22 high,
    // a client height of 800 needs a frame of 822.
    frame.resize(w, h + frame.menuBar()->height());
    // Lets the resize events arrive; the frame's recorded client size is compared right after.
    QApplication::processEvents();
    ASSERT_EQ(frame.clientWidth, w);
    ASSERT_EQ(frame.clientHeight, h);
}

// Describes the toolbar as text in button order: the object name of an action, which is its
// command number, or "|" for a separator.
std::vector<std::string> ToolbarLayout(const QToolBar& toolbar)
{
    std::vector<std::string> layout;
    for (const QAction* action : toolbar.actions())
        layout.push_back(action->isSeparator() ? "|" : action->objectName().toStdString());
    return layout;
}
}

TEST(CPraxaAppTest, StartsWithTheMainWindowOfANewProject)
{
    AppTestEnvironment environment("start");
    ScriptedUserService user;
    CPraxaApp app;
    // An empty argument list means no project file, so the frame opens on a new project.
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CMainFrame::Instance(), frame);
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(frame->windowTitle().toStdString(), "Без Имени.tri");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(std::filesystem::exists(environment.root + "local/source/calibration.xml"))
        << "a fresh data folder gets the shipped database";
    EXPECT_TRUE(frame->projectData.cameraDatabase->IsLoaded());
    // The global accessors must lead to this very frame and its data. The cast turns the frame
    // pointer into its ShellService base, whose address may differ from the frame's own.
    EXPECT_EQ(&Project(), &frame->projectData);
    EXPECT_EQ(&Shell(), static_cast<ShellService*>(frame));

    // The three views in their panes.
    EXPECT_EQ(frame->centralWidget(), frame->outerSplitter);
    EXPECT_EQ(frame->outerSplitter->widget(0), frame->innerSplitter);
    EXPECT_EQ(frame->outerSplitter->widget(1), PlanView::Instance());
    EXPECT_EQ(frame->innerSplitter->widget(0), Bmp1View::Instance());
    EXPECT_EQ(frame->innerSplitter->widget(1), Bmp2View::Instance());
    EXPECT_TRUE(PlanView::Instance()->bFitOnFirstPaint);

    // The toolbar's buttons, their tooltips and labels.
    ASSERT_NE(frame->Toolbar(), nullptr);
    EXPECT_EQ(ToolbarLayout(*frame->Toolbar()),
              (std::vector<std::string>{"57600", "57601", "32779", "|", "57607", "|", "32776", "32775", "32774",
                                        "32777", "|", "32786", "|", "32782", "|", "57664"}));
    const QAction* dimension = frame->CommandAction(32777);
    ASSERT_NE(dimension, nullptr);
    // Tooltip and button label share one text, while the status bar has its own wording.
    EXPECT_EQ(dimension->toolTip().toStdString(), "Размер(XYZ)");
    EXPECT_EQ(dimension->iconText().toStdString(), "Размер(XYZ)");
    EXPECT_EQ(dimension->statusTip().toStdString(), "Размер-3D");
    EXPECT_EQ(frame->CommandAction(57600)->iconText().toStdString(), "Новый");
    EXPECT_EQ(frame->Toolbar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    // The view context menu is the second pop-up of the main menu.
    ASSERT_NE(frame->ViewMenu(), nullptr);
    EXPECT_EQ(frame->ViewMenu()->title().toStdString(), "Вид");
    // Menu bar and context menu share one menu object, so a change to the second pop-up shows in
    // both places.
    EXPECT_EQ(frame->menuBar()->actions().at(1)->menu(), frame->ViewMenu());
    // Has to return while the menu is still open. A call that waited for a choice would hold the
    // test here.
    frame->ShowViewContextMenu(QPoint(5, 5));
    EXPECT_TRUE(frame->ViewMenu()->isVisible());
    frame->ViewMenu()->hide();

    // "Меню" shows and hides the toolbar.
    frame->CommandAction(59392)->trigger();
    EXPECT_FALSE(frame->Toolbar()->isVisible());
    frame->CommandAction(59392)->trigger();
    EXPECT_TRUE(frame->Toolbar()->isVisible());
}

TEST(CPraxaAppTest, LayoutsGiveThePaneSizesOfTheClientArea)
{
    AppTestEnvironment environment("layouts");
    ScriptedUserService user;
    CPraxaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    // Fixes the ratio the expected sizes rest on: 800 / 1.95 is 410.26, which agrees with the
    // default row height of 410.
    frame.layoutRatio = 1.95;
    ResizeClient(frame, 1000, 800);

    // photoRow is the height both photograph views share, leftPhoto the width of the left one. The
    // cases run on the same frame one after another, so a layout must give its sizes whatever
    // layout came before; the last one returns to the numbers of the first.
    const struct
    {
        int command; // 0: the default layout of the start-up
        int photoRow;
        int leftPhoto;
    } cases[] = {
        {0, 410, 487},     {32771, 727, 909}, // "1 снимок"
        {32773, 57, 487},                     // "План"
        {32772, 727, 71},                     // "2 снимок"
        {32803, 410, 487},                    // "1-2-3 Вид"
    };
    for (const auto& c : cases)
    {
        if (c.command == 0)
            frame.ApplyDefaultLayout();
        else
            frame.OnCommand(c.command);
        // The splitters hand out the new sizes through events, so the views are measured after
        // those have run.
        QApplication::processEvents();
        EXPECT_EQ(Bmp1View::Instance()->height(), c.photoRow) << c.command;
        EXPECT_EQ(Bmp2View::Instance()->height(), c.photoRow) << c.command;
        EXPECT_EQ(Bmp1View::Instance()->width(), c.leftPhoto) << c.command;
        // Paints the whole frame in this layout; the width of 1000 shows that the layout did not
        // stretch the window.
        const QImage shot = frame.grab().toImage();
        EXPECT_EQ(shot.width(), 1000);
        // The splitter's handle lies between the row and the plan: with a row of 410 and a handle
        // of 5 the plan begins at 415.
        EXPECT_EQ(PlanView::Instance()->y(), c.photoRow + frame.outerSplitter->handleWidth())
            << "the plan begins below the photo row";
    }
}

TEST(CPraxaAppTest, NoReadableDatabaseShowsTheMessageAndEnds)
{
    AppTestEnvironment environment("no_database");
    // An empty program folder has no database to copy into the fresh data folder, which leaves
    // nothing to read.
    const std::string emptyProgram = environment.root + "program/";
    std::filesystem::create_directories(emptyProgram);
    // Set after the environment is made, because its constructor clears this variable, and before
    // InitInstance looks for the folders. The environment's destructor clears it again.
    setenv("VISTRAB_PROGRAM_DIR", emptyProgram.c_str(), 1);
    ScriptedUserService user;
    CPraxaApp app;
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{CameraDatabase::kMissingDatabaseMessage}));
    // The scripted service records the requested exit code instead of ending the process, so the
    // test can go on to check that no window exists.
    EXPECT_EQ(user.ExitCodes(), (std::vector<int>{0}));
    EXPECT_EQ(app.MainFrame(), nullptr) << "no window was made";
    EXPECT_EQ(CMainFrame::Instance(), nullptr);
}

TEST(CPraxaAppTest, ACommandLineProjectThatCannotBeReadLeavesANewProjectAndIsRemembered)
{
    AppTestEnvironment environment("command_line");
    ScriptedUserService user;
    CPraxaApp app;
    // A project that cannot be read does not fail the start: the message is shown and the frame
    // keeps a new, unnamed project. The path has Cyrillic letters and a space, which must come
    // through unchanged into the list of recent files.
    ASSERT_TRUE(app.InitInstance({"/home/user/Проекты/ДТП 1.tri"}));
    EXPECT_EQ(app.commandLineFile, "/home/user/Проекты/ДТП 1.tri");
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Файл открыт другим приложением или поврежден."});
    EXPECT_EQ(app.MainFrame()->windowTitle().toStdString(), "Без Имени.tri");
    EXPECT_FALSE(app.MainFrame()->bLoadPhotosAfterNew) << "no photo dialog after the failed load";
    EXPECT_TRUE(app.MainFrame()->projectData.projectPath.empty());
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"/home/user/Проекты/ДТП 1.tri"}));
    // Reads the list back through a profile object of its own, so it compares what was stored and
    // not just what the application holds in memory.
    EXPECT_EQ(AppProfile().LoadRecentFiles(), app.RecentFiles()) << "kept for the next run";
    EXPECT_TRUE(std::filesystem::exists(environment.root + "settings/Vistrab/Vistrab.conf"))
        << "the settings live under the program's own name";
}

TEST(CPraxaAppTest, PanelsStayGluedToTheViews)
{
    AppTestEnvironment environment("panels");
    ScriptedUserService user;
    CPraxaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    ResizeClient(frame, 1000, 800);
    frame.ApplyDefaultLayout();
    QApplication::processEvents();

    // Stops here if one of these panels was not made, as the lines below dereference them.
    ASSERT_TRUE(frame.buttDlg && frame.buttDlg2 && frame.buttDlg6 && frame.leftSmallButtDlg);

    // Shifts the frame so that panels left at their old screen positions would be off by 30 and 20
    // pixels.
    frame.move(frame.pos() + QPoint(30, 20));
    QApplication::processEvents();
    frame.PlacePanels();

    // The panels' frame geometry is compared in screen coordinates, so the views, which are
    // children of the frame, are mapped to the screen first.
    const auto globalRect = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect right = globalRect(Bmp2View::Instance());
    EXPECT_EQ(frame.rightSmallButtDlg->frameGeometry().bottomRight(), right.bottomRight());
    EXPECT_EQ(frame.leftSmallButtDlg->frameGeometry().bottomRight(), globalRect(Bmp1View::Instance()).bottomRight());
    const QRect plan = globalRect(PlanView::Instance());
    EXPECT_FALSE(frame.buttDlg->isVisible()) << "the main tool panel is placed but hidden";
    EXPECT_TRUE(frame.buttDlg2->isVisible());
    EXPECT_EQ(frame.buttDlg2->frameGeometry().topLeft(), plan.topLeft());
    EXPECT_EQ(frame.buttDlg2->height(), plan.height());
    // The tool strip covers the plan's left edge, so the sub-panels begin to the right of it.
    const int strip = frame.buttDlg2->frameGeometry().width();
    // The number is the distance from the plan's top edge. With the plan's corner at (100, 500)
    // and a strip 40 wide, buttDlg3 belongs at (140, 538).
    const std::pair<QWidget*, int> subPanels[] = {
        {frame.buttDlg3, 38}, {frame.buttDlg4, 78}, {frame.buttDlg5, 76}, {frame.buttDlg6, 114}};
    for (const auto& [panel, down] : subPanels)
    {
        EXPECT_EQ(panel->frameGeometry().topLeft(), plan.topLeft() + QPoint(strip, down))
            << panel->objectName().toStdString();
        EXPECT_FALSE(panel->isVisible()) << "no tool group is chosen";
    }
}

TEST(CPraxaAppTest, APhotographShowsInTheRightViewFittedToIt)
{
    AppTestEnvironment environment("photo");
    ScriptedUserService user;
    CPraxaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    ResizeClient(frame, 1000, 800);
    frame.ApplyDefaultLayout();
    QApplication::processEvents();

    // A red photograph with a blue left half, wider than the view.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    // Blue fills x from 0 to 799 and red the rest, so the border between them marks the middle of
    // the picture.
    picture.fill(Qt::red);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() / 2; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    const std::string path = environment.root + "снимок.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    ASSERT_TRUE(frame.photoSet->AddPhoto(path));
    // The first photograph added goes to the right view, and the left one keeps its empty entry.
    EXPECT_EQ(frame.ViewManag(ShellView::Right), frame.photoSet->RightManag());

    // The colours are read 20 pixels to either side of the middle. This shows that the picture is
    // centred and keeps clear of the border, where scaling may blend blue and red.
    const QImage shown = Bmp2View::Instance()->grab().toImage();
    const int midY = shown.height() / 2;
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2 - 20, midY)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2 + 20, midY)), QColor(Qt::red));
    // The left view still shows its empty photograph: the background only.
    const QImage empty = Bmp1View::Instance()->grab().toImage();
    EXPECT_EQ(empty.pixel(empty.width() / 2, empty.height() / 2), 0xFF929BC9u);
}

TEST(CPraxaAppTest, ThePlanViewOwnsSevenPlansAndTheFrameReachesThem)
{
    AppTestEnvironment environment("plans");
    ScriptedUserService user;
    // The photograph's nodes outlive the plan nodes that point at them.
    Manag photo;
    MapNode left, right;
    CPraxaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    PlanView& planView = *PlanView::Instance();
    // A plan's index and its orientNumber must agree, since a stereo point is sent to a plan by
    // the number of its photograph's measuring object.
    for (int i = 0; i < PlanView::kPlanCount; ++i)
        EXPECT_EQ(planView.plans[i]->orientNumber, i);
    EXPECT_EQ(frame.CurrentPlan(), planView.plans[1].get()) << "plan 1 is shown at start";
    EXPECT_FALSE(frame.IsSummaryPlan());

    // A stereo point measured on photographs of measuring object 3 reaches plan 3,
    // whichever plan is shown.
    photo.orientNumber = 3;
    // The photograph's number 3 picks the plan, though plan 1 is shown. The values 4, 1 and 2 are
    // the ones FindPlanMapNode is given below to find the node again.
    frame.AddStereoNode(photo, Point3D{1.5, 2.0, 0.25}, 4, 1, 2, left, right);
    EXPECT_EQ(planView.plans[3]->NodeList().size(), 1u);
    EXPECT_TRUE(planView.plans[1]->NodeList().empty());
    EXPECT_TRUE(frame.HasNodeFrom(photo, left));

    planView.SelectPlan(3);
    // The frame's current nodes are the list of the selected plan itself, not a copy.
    EXPECT_EQ(frame.CurrentNodes(), &planView.plans[3]->NodeList());
    EXPECT_NE(frame.FindPlanMapNode(4, 1, 2), nullptr);
    // Index 0 is the summary plan; the plans run from 0 to 6, so 7 below is the first index
    // refused and the selection stays at 0.
    planView.SelectPlan(0);
    EXPECT_TRUE(frame.IsSummaryPlan());
    planView.SelectPlan(7);
    EXPECT_EQ(planView.CurrentPlanIndex(), 0) << "an index outside the plans is refused";
}
