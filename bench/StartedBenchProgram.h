#pragma once

// The program as the user starts it, on data folders of its own below the
// temporary folder, its main window shown at 1600 x 900 of views: what the
// benchmarks that drive the running program share.
#include "app/CMainFrame.h"
#include "app/CPraxaApp.h"
#include "document/CPraxaDoc.h"
#include "platform/DataFolders.h"
#include "platform/ScriptedUserService.h"

#include <QApplication>
#include <QMenuBar>
#include <QSettings>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace photobench
{
struct StartedBenchProgram
{
    // folder: the name of the folder below the temporary one, wiped first.
    explicit StartedBenchProgram(const std::string& folder)
    {
        namespace fs = std::filesystem;
        root = (fs::temp_directory_path() / folder).string() + "/";
        fs::remove_all(root);
        for (const char* sub : {"common", "local", "documents", "settings"})
            fs::create_directories(root + sub);
        setenv("VISTRAB_COMMON_DATA_DIR", (root + "common").c_str(), 1);
        setenv("VISTRAB_LOCAL_DATA_DIR", (root + "local").c_str(), 1);
        setenv("VISTRAB_DOCUMENTS_DIR", (root + "documents").c_str(), 1);
        DataFolders::ForgetCachedRoots();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(root + "settings"));
        if (!app.InitInstance({}))
            return;
        frame = app.MainFrame();
        doc = app.Document();
        frame->showNormal();
        frame->resize(1600, 900 + frame->menuBar()->height());
        QApplication::processEvents();
        started = true;
    }

    std::string root;
    ScriptedUserService user;
    CPraxaApp app;
    CMainFrame* frame = nullptr;
    CPraxaDoc* doc = nullptr;
    bool started = false;
};
} // namespace photobench
