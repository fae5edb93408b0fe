#pragma once

#include <string>
#include <vector>

class QByteArray;

// The application's profile in the user's settings, where the original kept
// its registry profile: the key "Local AppWizard-Generated Applications", the
// application "Praxa", the recent-file list (four entries) and the toolbar
// state "ToolBarEx0".
class AppProfile
{
public:
    static constexpr int kRecentFileCount = 4;

    std::vector<std::string> LoadRecentFiles() const;
    void SaveRecentFiles(const std::vector<std::string>& paths) const;
    // Puts the path first, drops an older entry of it and keeps four.
    static std::vector<std::string> WithRecentFile(std::vector<std::string> paths, const std::string& path);

    // The host of the downloadable help archive, "help/archiveHost"; empty
    // while not set (the help menu's archive item is then disabled).
    std::string LoadHelpArchiveHost() const;

    QByteArray LoadToolbarState() const;
    void SaveToolbarState(const QByteArray& state) const;
};
