#pragma once

// Points every data folder and the settings of a test at folders of its own,
// emptied first, so a start-up in a test neither reads nor writes the user's.
#include "platform/DataFolders.h"

#include <QSettings>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

class AppTestEnvironment
{
public:
    explicit AppTestEnvironment(const std::string& name)
    {
        namespace fs = std::filesystem;
        root = (fs::path(TESTS_BINARY_DIR) / "app_env" / name).string() + "/";
        fs::remove_all(root);
        for (const char* sub : {"common", "local", "documents", "settings"})
            fs::create_directories(root + sub);
        setenv("VISTRAB_COMMON_DATA_DIR", (root + "common").c_str(), 1);
        setenv("VISTRAB_LOCAL_DATA_DIR", (root + "local").c_str(), 1);
        setenv("VISTRAB_DOCUMENTS_DIR", (root + "documents").c_str(), 1);
        unsetenv("VISTRAB_PROGRAM_DIR");
        DataFolders::ForgetCachedRoots();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(root + "settings"));
    }

    ~AppTestEnvironment()
    {
        unsetenv("VISTRAB_COMMON_DATA_DIR");
        unsetenv("VISTRAB_LOCAL_DATA_DIR");
        unsetenv("VISTRAB_DOCUMENTS_DIR");
        unsetenv("VISTRAB_PROGRAM_DIR");
        DataFolders::ForgetCachedRoots();
    }

    AppTestEnvironment(const AppTestEnvironment&) = delete;
    AppTestEnvironment& operator=(const AppTestEnvironment&) = delete;

    std::string root;
};
