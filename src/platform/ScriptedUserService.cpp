/*
 * Plays the user from queues: the dialog overrides note the request first and then take the front
 * entry of a queue, and an empty queue means a cancel or the default answer. The three file
 * dialogs share one queue through NextFiles, so scripted results are used up in call order
 * whatever the dialog kind. Desktop opens have no queue and return one fixed flag.
 */
#include "platform/ScriptedUserService.h"

#include <QPrinter>

ScriptedUserService::ScriptedUserService() : previous_(GetUserService()) { SetUserService(this); }

// Instances may nest: destroyed in reverse order, each puts back the one before it. If another
// service has been registered since, it stays in place.
ScriptedUserService::~ScriptedUserService()
{
    if (GetUserService() == this)
        SetUserService(previous_);
}

void ScriptedUserService::ScriptAnswers(std::vector<MsgAnswer> answers)
{
    // Appended behind answers not yet used, so repeated calls add up instead of replacing the
    // script.
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void ScriptedUserService::ScriptFiles(std::vector<std::vector<std::string>> results)
{
    for (auto& result : results)
        files_.push_back(std::move(result));
}

std::vector<std::string> ScriptedUserService::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(messages_.size());
    for (const Message& message : messages_)
        texts.push_back(message.text);
    return texts;
}

void ScriptedUserService::ClearRecords()
{
    // Scripted answers still queued are kept, so a test can clear between two steps without losing
    // what it prepared.
    messages_.clear();
    dialogs_.clear();
    desktopOpens_.clear();
    exitCodes_.clear();
    colorRequests_.clear();
}

MsgAnswer ScriptedUserService::ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                              MsgIcon icon)
{
    // With no script left, a YesNo box records and returns No. A scripted answer is passed on
    // without checking that the buttons offer it.
    MsgAnswer answer = NothingHappensAnswer(buttons);
    if (!answers_.empty())
    {
        answer = answers_.front();
        answers_.pop_front();
    }
    messages_.push_back({text, caption, buttons, icon, answer});
    return answer;
}

std::vector<std::string> ScriptedUserService::NextFiles(DialogKind kind, const FileDialogRequest& request)
{
    dialogs_.push_back({kind, request});
    if (files_.empty())
        return {};
    // Moved out before pop_front destroys the element.
    std::vector<std::string> result = std::move(files_.front());
    files_.pop_front();
    return result;
}

std::optional<std::string> ScriptedUserService::AskOpenFile(const FileDialogRequest& request)
{
    std::vector<std::string> result = NextFiles(DialogKind::Open, request);
    // An exhausted script and a scripted cancel both arrive here as an empty vector.
    if (result.empty())
        return std::nullopt;
    return result.front();
}

std::vector<std::string> ScriptedUserService::AskOpenFiles(const FileDialogRequest& request)
{
    return NextFiles(DialogKind::OpenMany, request);
}

std::optional<std::string> ScriptedUserService::AskSaveFile(const FileDialogRequest& request)
{
    std::vector<std::string> result = NextFiles(DialogKind::Save, request);
    if (result.empty())
        return std::nullopt;
    return result.front();
}

bool ScriptedUserService::OpenFileInDesktop(const std::string& path)
{
    desktopOpens_.push_back("file:" + path);
    return desktopAnswer;
}

bool ScriptedUserService::OpenFolderInDesktop(const std::string& folder)
{
    desktopOpens_.push_back("folder:" + folder);
    return desktopAnswer;
}

bool ScriptedUserService::OpenWebAddress(const std::string& address)
{
    desktopOpens_.push_back("web:" + address);
    return desktopAnswer;
}

bool ScriptedUserService::AskPrinter(QPrinter& printer)
{
    ++printRequests_;
    if (prints_.empty())
        return false;
    const std::optional<std::string> path = prints_.front();
    prints_.pop_front();
    // An empty entry is a scripted cancel; it has already been popped, so the next dialog gets the
    // next choice.
    if (!path)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*path));
    return true;
}

std::optional<Color> ScriptedUserService::AskColor(Color initial)
{
    colorRequests_.push_back(initial);
    if (colors_.empty())
        return std::nullopt;
    const std::optional<Color> answer = colors_.front();
    colors_.pop_front();
    return answer;
}
