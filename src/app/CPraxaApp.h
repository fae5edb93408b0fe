#pragma once

#include "app/AppProfile.h"

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CPraxaDoc;
class QPrinter;

// The application: the start-up sequence, the application-level commands
// (print set-up, about box, recent files) and the cached data-folder roots. It
// makes the document and hands it to the frame. One instance, reached through
// Instance() while it exists.
class CPraxaApp
{
public:
    CPraxaApp();
    ~CPraxaApp();
    CPraxaApp(const CPraxaApp&) = delete;
    CPraxaApp& operator=(const CPraxaApp&) = delete;

    static CPraxaApp* Instance();

    // The program's entry: the Qt application, the user service, the start-up
    // and the event loop. Returns the exit code.
    static int Run(int argc, char** argv);

    // The start-up; the arguments exclude the program's name. False ends the
    // program (the window, if any, is not shown).
    bool InitInstance(const std::vector<std::string>& arguments);
    // After the main window is shown: layout, tool panels, the command line's
    // project or the title of a new one.
    void FinishStartUp();
    void LoadProjectFromCommandLine(const std::string& path);

    std::string GetCommonDataFolder();
    std::string GetLocalDataFolder();

    // Application commands.
    void OnAppAbout();
    void OnFilePrintSetup();
    void OnRecentFile(int commandId);
    void OpenPrintSetup();
    void SetLandscapeDefault();

    std::vector<std::string> RecentFiles() const { return recentFiles_; }
    void SaveToolbarState(CMainFrame& frame);

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    // The open project, null before the start-up made it or after it ended.
    CPraxaDoc* Document() const { return document_.get(); }

    std::string commandLineFile;
    std::string commonDataFolder; // cache; empty until first asked
    std::string localDataFolder;  // cache; empty until first asked

    static constexpr const char* kUntitledTitle = "Без Имени.tri";

private:
    QPrinter& Printer();

    AppProfile profile_;
    std::vector<std::string> recentFiles_;
    // Declared before the frame, which shows it: it outlives the frame.
    std::unique_ptr<CPraxaDoc> document_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<QPrinter> printer_;
};
