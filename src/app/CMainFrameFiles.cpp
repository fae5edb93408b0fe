// The frame's project file commands - New, Open, Save, Save As, the closing of
// the main window - and the pixel-coordinate listing.
#include "app/CMainFrame.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/CPraxaApp.h"
#include "app/PlanView.h"
#include "app/UnknownCamDlg.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/PhotoSet.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UserService.h"

#include <filesystem>
#include <sstream>

namespace
{
constexpr const char* kSaveQuestion = "Сохранить изменения в документе?";
constexpr const char* kNothingToSave = "Файл пуст";

// Yes writes the project first, No drops the changes, and the callers treat every other answer as
// a cancel through their default branch, so the project stays as it is.
MsgAnswer AskSaveChanges()
{
    return ShowMessage(kSaveQuestion, kAppCaption, MsgButtons::YesNoCancel, MsgIcon::Warning);
}

// Keeps only the last component of a path: "work/a.tri" gives "a.tri". Used for window titles and
// messages.
std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The listing's text as the original's text-mode stream wrote it: every line
// ends with CR LF.
std::string WithCrLf(const std::string& text)
{
    // The reserve leaves room for one added CR per 16 bytes, so 1600 bytes reserve 1700; shorter
    // lines merely make the string grow again. "a\nb" becomes "a\r\nb". A CR already in front of a
    // LF is not recognised and would be doubled, so the input must use bare LF.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
} // namespace

// ---- project files ----

bool CMainFrame::IsPhotoLoaded() const
{
    // A side with no manager, or whose photograph has an empty path, does not count. New, Open,
    // Save and closing all use this as the test for whether there is anything worth saving.
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* shown = document.ViewManag(side); shown && !shown->Photo().filePath.empty())
            return true;
    return false;
}

// Only picks a path and writes nothing: the caller passes the result to projectData.Save. An empty
// optional means the user cancelled.
std::optional<std::string> CMainFrame::AskProjectSavePath(const char* title) const
{
    FileDialogRequest request;
    request.title = title;
    request.filter = "*.tri";
    request.defaultExtension = "tri";
    request.initialFolder = projectData.lastPhotoPath;
    return AskSaveFile(request);
}

void CMainFrame::ResetProject()
{
    bModified = false;
    photoSet->RemoveAll();
    document.ClearPlans();
    projectData.Reset();
    // The views may not exist yet, so each pointer is checked.
    if (bmp1View)
        bmp1View->ClearCaption();
    if (bmp2View)
        bmp2View->ClearCaption();
    RedrawView(ShellView::Plan);
    setWindowTitle(CPraxaApp::kUntitledTitle);
    // Must come last: the command works on the project that has just been emptied. OnNewProject
    // sets the flag and OnOpenProject clears it, so a load started from the Open command does not
    // trigger it.
    if (bLoadPhotosAfterNew)
        OnCommand(32776);
}

void CMainFrame::LoadProjectFile(const std::string& path)
{
    std::string chosen = path;
    if (chosen.empty())
    {
        FileDialogRequest request;
        request.title = "Укажите файл";
        request.filter = "*.tri";
        request.defaultExtension = "tri";
        // The file is chosen before anything is reset, so cancelling here leaves the current
        // project untouched.
        const std::optional<std::string> answer = AskOpenFile(request);
        if (!answer)
            return;
        chosen = *answer;
    }
    ResetProject();
    PumpMessage();
    if (projectData.Load(chosen))
        setWindowTitle(QString::fromStdString(path.empty() ? NameOf(chosen) : chosen));
    else
        ResetProject();
}

void CMainFrame::OnNewProject()
{
    // Set before any branch below, because ResetProject reads it.
    bLoadPhotosAfterNew = true;
    CloseTools(false);
    if (!IsPhotoLoaded())
    {
        ResetProject();
    }
    else if (projectData.projectPath.empty())
    {
        switch (AskSaveChanges())
        {
        case MsgAnswer::Yes:
            // Cancelling the path dialog skips the reset, so the unsaved project stays open.
            if (const std::optional<std::string> path = AskProjectSavePath("Сохранение файла"))
            {
                // A failed save leaves at once, before the reset could discard the only copy of
                // the work.
                if (!projectData.Save(*path))
                    return;
                ResetProject();
            }
            break;
        case MsgAnswer::No: ResetProject(); break;
        default: break;
        }
    }
    else if (bModified)
    {
        switch (AskSaveChanges())
        {
        case MsgAnswer::Yes:
            if (!projectData.Save(projectData.projectPath))
                return;
            ResetProject();
            break;
        case MsgAnswer::No: ResetProject(); break;
        default: break;
        }
    }
    else
    {
        ResetProject();
    }
    RedrawAllViews();
}

void CMainFrame::OnOpenProject()
{
    // ResetProject runs inside the load and would otherwise start the photo-loading command in the
    // middle of it.
    bLoadPhotosAfterNew = false;
    OpenProject({});
}

void CMainFrame::OpenProject(const std::string& path)
{
    CloseTools(false);
    if (!IsPhotoLoaded())
    {
        LoadProjectFile(path);
    }
    else if (!projectData.projectPath.empty())
    {
        // An unmodified project that already has a file counts as answered No, so it is replaced
        // without a question. On cancel neither branch below runs.
        const MsgAnswer answer = bModified ? AskSaveChanges() : MsgAnswer::No;
        if (answer == MsgAnswer::Yes)
        {
            if (!projectData.Save(projectData.projectPath))
                return;
            LoadProjectFile(path);
        }
        else if (answer == MsgAnswer::No)
        {
            LoadProjectFile(path);
        }
    }
    else
    {
        switch (AskSaveChanges())
        {
        case MsgAnswer::Yes:
            if (const std::optional<std::string> target = AskProjectSavePath("Сохранение файла"))
            {
                if (!projectData.Save(*target))
                    return;
                ResetProject();
                LoadProjectFile(path);
            }
            break;
        case MsgAnswer::No:
            ResetProject();
            LoadProjectFile(path);
            break;
        default: break;
        }
    }
    // Reached after a cancel as well; only a failed save returns earlier. The layout comes first
    // because fitting depends on the size the views end up with.
    ApplyDefaultLayout();
    FitToPhoto(ShellView::Left);
    FitToPhoto(ShellView::Right);
    FitToPlan();
}

void CMainFrame::OnSave()
{
    CloseTools(false);
    if (!IsPhotoLoaded())
    {
        ShowMessage(kNothingToSave);
        return;
    }
    if (projectData.projectPath.empty())
    {
        const std::optional<std::string> path = AskProjectSavePath("Сохранение файла");
        // The title and the flag change only after a successful write, so a cancelled or failed
        // save still counts as modified.
        if (path && projectData.Save(*path))
        {
            setWindowTitle(QString::fromStdString(NameOf(*path)));
            bModified = false;
        }
        return;
    }
    // With a known path and no changes nothing is written.
    if (bModified && projectData.Save(projectData.projectPath))
        bModified = false;
}

void CMainFrame::OnSaveAs()
{
    CloseTools(false);
    if (!IsPhotoLoaded())
    {
        ShowMessage(kNothingToSave);
        return;
    }
    // Unlike OnSave, this asks for a path every time and writes even when bModified is clear.
    const std::optional<std::string> path = AskProjectSavePath("Сохраненить файл как");
    if (path && projectData.Save(*path))
    {
        setWindowTitle(QString::fromStdString(NameOf(*path)));
        bModified = false;
    }
}

bool CMainFrame::OnClose()
{
    CloseTools(false);
    if (!IsPhotoLoaded())
        return true;
    if (projectData.projectPath.empty())
    {
        switch (AskSaveChanges())
        {
        case MsgAnswer::Yes:
        {
            const std::optional<std::string> path = AskProjectSavePath("Сохраненить файл");
            // Cancelling the path dialog counts like a failed save: the window stays open, since
            // closing would lose the work.
            if (!path || !projectData.Save(*path))
                return false;
            bModified = false;
            return true;
        }
        case MsgAnswer::No: return true;
        default: return false;
        }
    }
    if (!bModified)
        return true;
    switch (AskSaveChanges())
    {
    case MsgAnswer::Yes:
        if (!projectData.Save(projectData.projectPath))
            return false;
        bModified = false;
        return true;
    case MsgAnswer::No: return true;
    default: return false;
    }
}

void CMainFrame::FitToPlan()
{
    if (planView)
        planView->FitToPlan();
}

bool CMainFrame::ChooseMissingCamera()
{
    // Runs modally, so the caller waits for the answer; true only when the dialog was accepted.
    UnknownCamDlg dialog(this);
    return dialog.exec() == QDialog::Accepted;
}

// ---- the pixel-coordinate listing ----

bool CMainFrame::ChoosePixelListingFile(std::string& path)
{
    FileDialogRequest request;
    request.title = "Сохранить файл";
    request.filter = "*.txt";
    request.defaultExtension = "txt";
    const std::optional<std::string> chosen = AskSaveFile(request);
    if (!chosen)
        return false;
    // The file is replaced whole by a new one renamed over it, which a file
    // the user protected would not stop: such a file is refused here.
    if (FileIsReadOnly(*chosen))
    {
        ShowMessage(NameOf(*chosen) + " не может быть удален.");
        return false;
    }
    // Assigned only on success, so the caller's string is unchanged when false is returned.
    path = *chosen;
    return true;
}

void CMainFrame::OnPixelCoordinates()
{
    std::string path;
    if (!ChoosePixelListingFile(path))
        return;
    // The whole listing is built in memory before the file is touched. A side without a manager
    // still gets its heading, with nothing below it.
    std::ostringstream listing;
    listing << "Первый снимок\n";
    if (Manag* left = document.ViewManag(ShellView::Left))
        left->WritePixelCoordinates(listing);
    listing << "\n\nВторой снимок\n";
    if (Manag* right = document.ViewManag(ShellView::Right))
        right->WritePixelCoordinates(listing);
    try
    {
        // Written aside and renamed: the old listing stays whole until the
        // new one is.
        TextFile::WriteAtomic(path, TextCodec::Utf8ToCp1251(WithCrLf(listing.str())));
    }
    catch (const Err&)
    {
        ShowMessage(NameOf(path) + " не может быть записан.");
    }
}
