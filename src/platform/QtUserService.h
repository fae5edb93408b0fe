#pragma once

#include "platform/UserService.h"

#include <string>

// The user service of the running program: Qt's message boxes and file
// dialogs, modal over the active window. Qt's own (not the desktop's native)
// file dialogs, so that the default extension and the filters behave alike
// everywhere.
class QtUserService : public UserService
{
public:
    MsgAnswer ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                             MsgIcon icon) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override;
    std::vector<std::string> AskOpenFiles(const FileDialogRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override;
    bool OpenFileInDesktop(const std::string& path) override;
    bool OpenFolderInDesktop(const std::string& folder) override;
    bool OpenWebAddress(const std::string& address) override;
    std::optional<Color> AskColor(Color initial) override;
    bool AskPrinter(QPrinter& printer) override;
    void EndProcess(int exitCode) override;
};

// The system's filter text ("JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG||", or a bare
// "*.frag") as Qt's name filters, one per line pair joined by ";;"
// ("JPEG (*.JPG *.JPEG *.jpg *.jpeg)"). Patterns are offered in their given and
// lower-case spelling, since file names here are case sensitive and cameras
// write upper-case extensions. Empty text gives every file.
std::string QtNameFilters(const std::string& filter);
