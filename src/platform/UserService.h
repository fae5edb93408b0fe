#pragma once

#include "platform/Color.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

// Everything the system shows to the user and asks of the user goes through one
// replaceable service: the application registers the real one (QtUserService),
// a test registers ScriptedUserService. With none registered every call is a
// no-op that returns the answer of a dialog closed without a choice.
//
// Later additions (shell opening, help, ending the process) join as virtual
// operations with a no-op base, so that existing services keep compiling.

enum class MsgButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
};

enum class MsgIcon
{
    None,
    Information,
    Question,
    Warning,
    Error,
};

enum class MsgAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
};

// What a file dialog is asked with. Texts are UTF-8.
struct FileDialogRequest
{
    std::string title;
    // The dialogs' filter as the system gives it: "description|pattern|..." pairs
    // ending in "|" or "||" ("JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG||"), or a bare
    // pattern ("*.tri") that is its own description.
    std::string filter;
    std::string defaultExtension; // without the dot; added to a typed name that has none
    std::string initialFolder;    // a folder, or a file path whose folder is taken
    std::string initialName;      // file name proposed in a save dialog
};

// The answer a message box gives when it is closed without a choice: Cancel
// where offered, else No, else OK.
MsgAnswer NothingHappensAnswer(MsgButtons buttons);

class UserService
{
public:
    virtual ~UserService() = default;

    virtual MsgAnswer ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                     MsgIcon icon) = 0;

    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> AskOpenFile(const FileDialogRequest& request) = 0;
    // Several files may be chosen; empty when cancelled. Paths in the dialog's order.
    virtual std::vector<std::string> AskOpenFiles(const FileDialogRequest& request) = 0;
    // Asks before an existing file is overwritten; nothing when cancelled.
    virtual std::optional<std::string> AskSaveFile(const FileDialogRequest& request) = 0;

    // The desktop's program for a file, its file manager on a folder, its web
    // browser on an address. False when the desktop refused; callers that the
    // system lets fail silently ignore it.
    virtual bool OpenFileInDesktop(const std::string& /*path*/) { return false; }
    virtual bool OpenFolderInDesktop(const std::string& /*folder*/) { return false; }
    virtual bool OpenWebAddress(const std::string& /*address*/) { return false; }
    // The colour chooser of the desktop, opened on the initial colour; the
    // opaque colour chosen, or nothing when it was cancelled.
    virtual std::optional<Color> AskColor(Color /*initial*/) { return std::nullopt; }
    // The desktop's print dialog on the printer (Qt's own type: only the
    // dialogs that print know it): true when the user chose to print, the
    // printer then set up as chosen; false when cancelled, nothing printed.
    virtual bool AskPrinter(QPrinter& /*printer*/) { return false; }
    // Ends the process with the exit code where the system says the program
    // ends. The running program does not come back; a test's service records
    // the call and returns, and the caller then goes on as after a refusal.
    virtual void EndProcess(int /*exitCode*/) {}
};

UserService* GetUserService();
void SetUserService(UserService* service);

// The caption of the system's own message boxes.
inline constexpr const char* kAppCaption = "Vistrab";

// Through the registered service, or the nothing-happens answer without one.
MsgAnswer ShowMessage(const std::string& text, const std::string& caption = kAppCaption,
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
std::optional<std::string> AskOpenFile(const FileDialogRequest& request);
std::vector<std::string> AskOpenFiles(const FileDialogRequest& request);
std::optional<std::string> AskSaveFile(const FileDialogRequest& request);
// False without a service.
bool OpenFileInDesktop(const std::string& path);
bool OpenFolderInDesktop(const std::string& folder);
bool OpenWebAddress(const std::string& address);
// Nothing (cancelled) without a service.
std::optional<Color> AskColor(Color initial);
// Nothing without a service.
void EndProcess(int exitCode);
// False (cancelled) without a service.
bool AskPrinter(QPrinter& printer);

// Runs a command handler so that no exception reaches the event loop (one that
// escapes there ends the program): a caught Err is shown unchanged with an OK
// button and the caption "Vistrab", and the command is abandoned. Anything else
// thrown is shown with a short text of its own. True when the command finished.
bool RunCommand(const std::function<void()>& command);
