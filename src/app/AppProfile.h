#pragma once

#include <string>
#include <vector>

class QByteArray;

// The application's profile in the user's settings (organisation and
// application "Vistrab": on Linux ~/.config/Vistrab/Vistrab.conf, beside the
// data folders of the same name): the recent-file list (four entries, group
// "Recent File List") and the toolbar state ("Settings/ToolBarEx0").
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
