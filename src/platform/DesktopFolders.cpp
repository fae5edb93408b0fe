/*
 * Asks Qt for the desktop's folders and the C library for environment variables. Folder answers
 * pass through WithSlash, which gives them forward slashes and a closing slash.
 */
#include "platform/DesktopFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
std::string WithSlash(const QString& folder)
{
    // Keeps "no answer" empty and guards back(), which needs at least one character.
    if (folder.isEmpty())
        return {};
    std::string text = QDir::fromNativeSeparators(folder).toStdString();
    if (text.back() != '/')
        text += '/';
    return text;
}
}

std::string DesktopFolders::UserDataFolder()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

std::string DesktopFolders::DocumentsFolder()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

std::string DesktopFolders::HomeFolder() { return WithSlash(QDir::homePath()); }

std::string DesktopFolders::ExecutableFolder()
{
    // Qt knows the application folder only once the application object exists; before that the
    // kernel's link to the running program is read.
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return WithSlash(QString::fromStdString(exe.parent_path().string()));
}

std::string DesktopFolders::EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
