#pragma once

#include "platform/UserService.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// The user of the tests: records every message box and file dialog that the
// code under test shows, and answers them from scripts, in order. When a script
// runs out the dialog is closed without a choice (the nothing-happens answer).
//
// Registers itself for its lifetime and restores the service that was
// registered before, so a test needs only a local instance.
class ScriptedUserService : public UserService
{
public:
    struct Message
    {
        std::string text;
        std::string caption;
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        MsgAnswer answer = MsgAnswer::Ok; // what was answered
    };

    enum class DialogKind
    {
        Open,
        OpenMany,
        Save,
    };

    struct Dialog
    {
        DialogKind kind = DialogKind::Open;
        FileDialogRequest request;
    };

    ScriptedUserService();
    ~ScriptedUserService() override;

    ScriptedUserService(const ScriptedUserService&) = delete;
    ScriptedUserService& operator=(const ScriptedUserService&) = delete;

    // Answers for the next message boxes, in order.
    void ScriptAnswers(std::vector<MsgAnswer> answers);
    // Results of the next file dialogs of any kind, in order; an empty vector
    // cancels that dialog. A single-file dialog takes the first path.
    void ScriptFiles(std::vector<std::vector<std::string>> results);
    void ScriptFile(const std::string& path) { files_.push_back({path}); }
    void ScriptCancel() { files_.push_back({}); }

    const std::vector<Message>& Messages() const { return messages_; }
    const std::vector<Dialog>& Dialogs() const { return dialogs_; }
    // The texts of the messages shown, in order.
    std::vector<std::string> Texts() const;
    void ClearRecords();

    MsgAnswer ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                             MsgIcon icon) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override;
    std::vector<std::string> AskOpenFiles(const FileDialogRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override;

    // What was handed to the desktop, in order ("file:", "folder:" or "web:"
    // followed by the path or address); each answers `desktopAnswer`.
    bool OpenFileInDesktop(const std::string& path) override;
    bool OpenFolderInDesktop(const std::string& folder) override;
    bool OpenWebAddress(const std::string& address) override;
    const std::vector<std::string>& DesktopOpens() const { return desktopOpens_; }
    bool desktopAnswer = true;
    // The colour chooser: answers the scripted colours in order (nothing
    // cancels), then cancels; records the colour each was opened on.
    void ScriptColor(std::optional<Color> answer) { colors_.push_back(answer); }
    std::optional<Color> AskColor(Color initial) override;
    const std::vector<Color>& ColorRequests() const { return colorRequests_; }
    // The exit codes the code under test ended the process with; it goes on.
    void EndProcess(int exitCode) override { exitCodes_.push_back(exitCode); }
    const std::vector<int>& ExitCodes() const { return exitCodes_; }
    // The print dialog: answers the scripted choices in order - a PDF file
    // the printer then writes to, or nothing for a cancel - then cancels;
    // counts the dialogs asked.
    void ScriptPrintToPdf(const std::string& path) { prints_.push_back(path); }
    void ScriptPrintCancel() { prints_.push_back(std::nullopt); }
    bool AskPrinter(QPrinter& printer) override;
    int PrintRequests() const { return printRequests_; }

private:
    std::vector<std::string> NextFiles(DialogKind kind, const FileDialogRequest& request);

    UserService* previous_ = nullptr;
    std::deque<MsgAnswer> answers_;
    std::deque<std::vector<std::string>> files_;
    std::vector<Message> messages_;
    std::vector<Dialog> dialogs_;
    std::vector<std::string> desktopOpens_;
    std::vector<int> exitCodes_;
    std::deque<std::optional<Color>> colors_;
    std::vector<Color> colorRequests_;
    std::deque<std::optional<std::string>> prints_;
    int printRequests_ = 0;
};
