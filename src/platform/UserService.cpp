/*
 * Forwards each request for the user to the one registered service, or gives the answer of a
 * cancelled dialog when the pointer is null. RunCommand builds on this: it turns an exception into
 * a text and shows it through ShowMessage, so the text goes to whichever service is registered at
 * that moment.
 */
#include "platform/UserService.h"

#include "platform/Err.h"

#include <exception>
#include <new>

namespace
{
// Not owned: nothing here deletes it, so a service has to be unregistered or replaced before it is
// destroyed.
UserService* registeredService = nullptr;
}

MsgAnswer NothingHappensAnswer(MsgButtons buttons)
{
    switch (buttons)
    {
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo: return MsgAnswer::No;
    // Ok shares the return after the switch, which also covers a value outside the enumeration.
    case MsgButtons::Ok: break;
    }
    return MsgAnswer::Ok;
}

UserService* GetUserService() { return registeredService; }

void SetUserService(UserService* service) { registeredService = service; }

MsgAnswer ShowMessage(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon)
{
    if (registeredService == nullptr)
        return NothingHappensAnswer(buttons);
    return registeredService->ShowMessageBox(text, caption, buttons, icon);
}

std::optional<std::string> AskOpenFile(const FileDialogRequest& request)
{
    if (registeredService == nullptr)
        return std::nullopt;
    return registeredService->AskOpenFile(request);
}

std::vector<std::string> AskOpenFiles(const FileDialogRequest& request)
{
    if (registeredService == nullptr)
        return {};
    return registeredService->AskOpenFiles(request);
}

std::optional<std::string> AskSaveFile(const FileDialogRequest& request)
{
    if (registeredService == nullptr)
        return std::nullopt;
    return registeredService->AskSaveFile(request);
}

bool OpenFileInDesktop(const std::string& path)
{
    // The null test comes first and short-circuits, so without a service the result is false and
    // no call is made.
    return registeredService != nullptr && registeredService->OpenFileInDesktop(path);
}

bool OpenFolderInDesktop(const std::string& folder)
{
    return registeredService != nullptr && registeredService->OpenFolderInDesktop(folder);
}

bool OpenWebAddress(const std::string& address)
{
    return registeredService != nullptr && registeredService->OpenWebAddress(address);
}

std::optional<Color> AskColor(Color initial)
{
    if (registeredService == nullptr)
        return std::nullopt;
    return registeredService->AskColor(initial);
}

void EndProcess(int exitCode)
{
    if (registeredService != nullptr)
        registeredService->EndProcess(exitCode);
}

bool AskPrinter(QPrinter& printer) { return registeredService != nullptr && registeredService->AskPrinter(printer); }

bool RunCommand(const std::function<void()>& command)
{
    // The message is shown outside the handlers, so that a failure while
    // showing it cannot be caught by the same handler twice.
    std::string failure;
    // Handlers are tried in order, from the specific to the general; a command that returns
    // normally leaves from inside the block and shows nothing.
    try
    {
        command();
        return true;
    }
    catch (const Err& err)
    {
        failure = err.Message();
    }
    catch (const std::bad_alloc&)
    {
        // Has to come before the std::exception handler, since bad_alloc derives from that class
        // and would otherwise get the "Unexpected error: " text.
        failure = "Out of memory";
    }
    catch (const std::exception& ex)
    {
        failure = std::string("Unexpected error: ") + ex.what();
    }
    catch (...)
    {
        failure = "Unexpected error";
    }
    // A service may throw while showing the box, and so may building the strings for it. Without a
    // service the text is dropped, and the false result is the only sign of the failure.
    try
    {
        ShowMessage(failure, kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
    }
    catch (...)
    {
        // Showing the message failed too; the command is abandoned all the same.
    }
    return false;
}
