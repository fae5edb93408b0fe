/*
 * Brings the program up, runs it and takes it down again. Run creates the Qt application and the
 * user service, then an app object whose InitInstance makes the document, checks its camera
 * database, builds the frame around it and hands over to FinishStartUp. Later commands act through
 * the frame and do nothing to a project once it is gone. The recent-file list is held here and
 * passed to the profile and the frame's menu.
 */
#include "app/CPraxaApp.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/MainCommands.h"
#include "app/PlanView.h"
#include "document/CPraxaDoc.h"
#include "model/PhotoSet.h"
#include "platform/DataFolders.h"
#include "platform/GuardedApplication.h"
#include "platform/QtUserService.h"
#include "project/CameraDatabase.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>

namespace
{
CPraxaApp* instance = nullptr;
}

CPraxaApp::CPraxaApp() { instance = this; }

CPraxaApp::~CPraxaApp()
{
    // The frame was built on a reference to the document, so it must go first. The instance
    // pointer is cleared last, so code that runs while the frame closes can still reach
    // Instance().
    mainFrame_.reset();
    document_.reset();
    if (instance == this)
        instance = nullptr;
}

CPraxaApp* CPraxaApp::Instance() { return instance; }

int CPraxaApp::Run(int argc, char** argv)
{
    GuardedApplication qt(argc, argv);
    QtUserService userService;
    SetUserService(&userService);
    int exitCode = 0;
    {
        // The inner scope destroys the app and its windows while the Qt application and the user
        // service still exist; widgets must not outlive the application object.
        CPraxaApp app;
        std::vector<std::string> arguments;
        const QStringList all = QCoreApplication::arguments();
        // Entry 0 is the program's own name.
        for (qsizetype i = 1; i < all.size(); ++i)
            arguments.push_back(all[i].toStdString());
        if (app.InitInstance(arguments))
            exitCode = qt.exec();
    }
    SetUserService(nullptr);
    return exitCode;
}

bool CPraxaApp::InitInstance(const std::vector<std::string>& arguments)
{
    recentFiles_ = profile_.LoadRecentFiles();

    commandLineFile.clear();
    // The first argument that is neither empty nor an option is the project: "-x a.tri b.tri"
    // gives a.tri, and b.tri is ignored.
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument.front() != '-')
        {
            commandLineFile = argument;
            break;
        }

    // A fresh data folder gets what the program ships before the frame reads
    // the camera database from it.
    DataFolders::InstallShippedData();

    // The document reads the camera database before any window is made.
    document_ = std::make_unique<CPraxaDoc>();
    const CameraDatabase* database = document_->project.cameraDatabase.get();
    if (!database || !database->IsLoaded())
    {
        // The database's message has been shown and the process told to end.
        document_.reset();
        return false;
    }
    mainFrame_ = std::make_unique<CMainFrame>(*document_);
    if (!mainFrame_->OnCreate())
    {
        mainFrame_.reset();
        return false;
    }
    if (!commandLineFile.empty())
    {
        // The file enters the list before it is loaded, so it stays there even when the load
        // fails.
        recentFiles_ = AppProfile::WithRecentFile(recentFiles_, commandLineFile);
        profile_.SaveRecentFiles(recentFiles_);
    }
    mainFrame_->UpdateRecentFileMenu(recentFiles_);
    const QByteArray toolbarState = profile_.LoadToolbarState();
    if (!toolbarState.isEmpty())
        mainFrame_->restoreState(toolbarState);

    // Shown maximised: the screen's free area first, so that the window fills it
    // also where no window manager carries out the maximise.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainFrame_->setGeometry(screen->availableGeometry());
    mainFrame_->showMaximized();

    FinishStartUp();

    if (mainFrame_->planView)
    {
        // Set after FinishStartUp, when a project from the command line has already been read.
        mainFrame_->planView->bFitOnFirstPaint = true;
        mainFrame_->RedrawView(ShellView::Plan);
    }
    return true;
}

void CPraxaApp::FinishStartUp()
{
    CMainFrame* frame = mainFrame_.get();
    if (!frame)
        return;
    frame->ApplyStartLayout();
    frame->CreatePanels();
    // The loading routine sets the title and the navigation buttons itself, hence the early
    // return.
    if (!commandLineFile.empty())
    {
        LoadProjectFromCommandLine(commandLineFile);
        return;
    }
    frame->setWindowTitle(kUntitledTitle);
    if (frame->photoSet)
        frame->photoSet->UpdateNavButtons();
}

void CPraxaApp::LoadProjectFromCommandLine(const std::string& path)
{
    CMainFrame* frame = mainFrame_.get();
    if (!frame)
        return;
    if (frame->projectData.Load(path))
    {
        frame->setWindowTitle(QString::fromStdString(path));
    }
    else
    {
        // A failed load may have read half the project: it is emptied as a
        // failed Open empties it, without the photo-loading dialog.
        frame->bLoadPhotosAfterNew = false;
        frame->ResetProject();
    }
    if (frame->photoSet)
        frame->photoSet->UpdateNavButtons();
}

std::string CPraxaApp::GetCommonDataFolder()
{
    // An empty answer does not count as cached: the next call asks again.
    if (commonDataFolder.empty())
        commonDataFolder = DataFolders::CommonDataFolder();
    return commonDataFolder;
}

std::string CPraxaApp::GetLocalDataFolder()
{
    if (localDataFolder.empty())
        localDataFolder = DataFolders::LocalDataFolder();
    return localDataFolder;
}

void CPraxaApp::OnAppAbout()
{
    CAboutDlg dialog(mainFrame_.get());
    dialog.exec();
}

void CPraxaApp::OnFilePrintSetup() { OpenPrintSetup(); }

void CPraxaApp::OpenPrintSetup()
{
    QPageSetupDialog dialog(&Printer(), mainFrame_.get());
    dialog.exec();
}

void CPraxaApp::SetLandscapeDefault() { Printer().setPageOrientation(QPageLayout::Landscape); }

// Made on first use and then shared, so the orientation set by SetLandscapeDefault is what the
// page set-up dialog opens with.
QPrinter& CPraxaApp::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

void CPraxaApp::OnRecentFile(int commandId)
{
    // The menu's ids run on from kFirstRecentFile: that id plus 2 means position 2, the third
    // entry. An id outside the current list is ignored.
    const int position = commandId - MainCommands::kFirstRecentFile;
    if (position < 0 || position >= static_cast<int>(recentFiles_.size()))
        return;
    if (!mainFrame_)
        return;
    mainFrame_->bLoadPhotosAfterNew = false;
    // A copy: the list may change while the project opens.
    const std::string path = recentFiles_[position];
    mainFrame_->OpenProject(path);
}

void CPraxaApp::SaveToolbarState(CMainFrame& frame) { profile_.SaveToolbarState(frame.saveState()); }
