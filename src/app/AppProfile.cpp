/*
 * Reads and writes the user's settings through a QSettings object opened afresh in each call, so
 * the class itself holds no state. To record an opened file, a caller passes the loaded list
 * through WithRecentFile, which touches no settings, and saves the result.
 */
#include "app/AppProfile.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <algorithm>

namespace
{
QSettings Profile() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vistrab", "Vistrab"); }

// Keys count from 1: index 0 gives "Recent File List/File1".
QString RecentKey(int i) { return QString("Recent File List/File%1").arg(i + 1); }
}

std::vector<std::string> AppProfile::LoadRecentFiles() const
{
    QSettings settings = Profile();
    std::vector<std::string> paths;
    for (int i = 0; i < kRecentFileCount; ++i)
    {
        const QString path = settings.value(RecentKey(i)).toString();
        // Missing entries are skipped, so later ones move up and the list may be shorter than
        // four.
        if (!path.isEmpty())
            paths.push_back(path.toStdString());
    }
    return paths;
}

void AppProfile::SaveRecentFiles(const std::vector<std::string>& paths) const
{
    QSettings settings = Profile();
    // The loop covers every slot, not just the paths given: with two paths, File3 and File4 are
    // removed, so no old entries stay behind.
    for (int i = 0; i < kRecentFileCount; ++i)
    {
        if (i < static_cast<int>(paths.size()))
            settings.setValue(RecentKey(i), QString::fromStdString(paths[i]));
        else
            settings.remove(RecentKey(i));
    }
}

std::vector<std::string> AppProfile::WithRecentFile(std::vector<std::string> paths, const std::string& path)
{
    // Paths are compared as exact text. From a, b, c, d, adding c gives c, a, b, d, and adding e
    // gives e, a, b, c.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > static_cast<size_t>(kRecentFileCount))
        paths.resize(kRecentFileCount);
    return paths;
}

QByteArray AppProfile::LoadToolbarState() const { return Profile().value("Settings/ToolBarEx0").toByteArray(); }

void AppProfile::SaveToolbarState(const QByteArray& state) const
{
    QSettings settings = Profile();
    settings.setValue("Settings/ToolBarEx0", state);
}

std::string AppProfile::LoadHelpArchiveHost() const
{
    // A value of spaces alone is trimmed to empty and so counts as not set.
    return Profile().value("help/archiveHost").toString().trimmed().toStdString();
}
