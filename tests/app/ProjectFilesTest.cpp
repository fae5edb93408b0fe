// The frame's file commands as the user gives them - menu commands, keys, a
// recent file, the close box - and the pixel-coordinate listing.
#include "StartedFrame.h"

#include "app/Bmp1View.h"
#include "app/MainCommands.h"
#include "common/PictureFiles.h"
#include "common/ProjectFileChecks.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "project/ProjectData.h"

#include <QAction>
#include <QTimer>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using projectfiles::FileBytes;

// Compared as a whole text with the recorded messages, so it must match the program's wording
// exactly.
constexpr const char* kQuestion = "Сохранить изменения в документе?";

// Where the commands of the table leave the project.
enum class After
{
    Kept,    // the photograph as it was
    Nothing, // no photograph, as before: the command refused
    Reset,   // an empty new project
    Loaded,  // the project opened
};

// Gives the left photograph view a picture file, as the photo-loading dialog would.
void LoadPhoto(CPraxaDoc& doc, const std::string& picture)
{
    // A failed ASSERT leaves only this helper and not the test that called it; the caller runs on
    // without a photograph.
    ASSERT_TRUE(doc.ViewManag(ShellView::Left)->Photo().LoadPhotoFile(picture));
}
} // namespace

// One table drives all the cases. Each row sets up a project state, scripts the user's answers,
// gives one command and compares the messages, the dialogs, the files written and the state left
// behind.
TEST(ProjectFilesTest, TheFileCommandsAskSaveResetAndLoadAsTheProjectStands)
{
    StartedFrame started("file_commands");
    ASSERT_TRUE(started.started);
    // Some rows close the main window and the next row shows it again, so closing the last window
    // must not ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    const std::string root = started.environment.root;
    const std::string picture = root + "кадр.png";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(40, 30), "PNG"));
    const std::string opened = root + "открыть.tri", current = root + "текущий.tri", chosen = root + "выбранный.tri";
    LoadPhoto(doc, picture);
    // The saved project contains the photograph, which lets the rows that open it check that an
    // image really arrived. The other two paths are only names until a command saves to them.
    ASSERT_TRUE(doc.project.Save(opened));

    // `files`: the answers of the file dialogs in order, "chosen" and
    // "opened" for those paths, "" for a cancelled dialog.
    struct Row
    {
        const char* what;
        int command; // 0: the close box
        // The state before the command. A photograph without a path counts as unsaved even when
        // `modified` is false, which is why the rows without a path are asked about saving.
        bool photo, path, modified;
        std::vector<MsgAnswer> answers;
        // One entry for each file dialog, in the order shown: {"chosen", "opened"} answers first
        // the save dialog and then the open dialog of a single Open command.
        std::vector<std::string> files;
        // Expected:
        bool asked;
        std::vector<std::string> dialogs; // titles of the file dialogs shown
        std::string savedTo;              // "", "chosen", "current"
        After after;
        // Only the rows whose close goes through set this to false; it is checked for the close
        // box alone.
        bool staysOpen = true;
    };
    using A = MsgAnswer;
    // The question comes when a photograph is loaded and the project has no path or is modified.
    // Cancel, or Yes followed by a cancelled save dialog, stops the command and keeps everything.
    // No goes on without saving: in the row "Open, no path, No, open cancelled" the project ends
    // up empty although no file was opened.
    const Row rows[] = {
        {"New, nothing loaded", 57600, false, false, false, {}, {}, false, {}, "", After::Reset},
        {"New, no path, Yes, saved",
         57600,
         true,
         false,
         false,
         {A::Yes},
         {"chosen"},
         true,
         {"Сохранение файла"},
         "chosen",
         After::Reset},
        {"New, no path, Yes, dialog cancelled",
         57600,
         true,
         false,
         false,
         {A::Yes},
         {""},
         true,
         {"Сохранение файла"},
         "",
         After::Kept},
        {"New, no path, No", 57600, true, false, false, {A::No}, {}, true, {}, "", After::Reset},
        {"New, no path, Cancel", 57600, true, false, false, {A::Cancel}, {}, true, {}, "", After::Kept},
        {"New, path, modified, Yes", 57600, true, true, true, {A::Yes}, {}, true, {}, "current", After::Reset},
        {"New, path, modified, No", 57600, true, true, true, {A::No}, {}, true, {}, "", After::Reset},
        {"New, path, modified, Cancel", 57600, true, true, true, {A::Cancel}, {}, true, {}, "", After::Kept},
        {"New, path, unmodified", 57600, true, true, false, {}, {}, false, {}, "", After::Reset},
        {"Open, nothing loaded",
         57601,
         false,
         false,
         false,
         {},
         {"opened"},
         false,
         {"Укажите файл"},
         "",
         After::Loaded},
        {"Open, no path, No, open cancelled",
         57601,
         true,
         false,
         false,
         {A::No},
         {""},
         true,
         {"Укажите файл"},
         "",
         After::Reset},
        {"Open, no path, Yes, save cancelled",
         57601,
         true,
         false,
         false,
         {A::Yes},
         {""},
         true,
         {"Сохранение файла"},
         "",
         After::Kept},
        {"Open, no path, Yes, saved, opened",
         57601,
         true,
         false,
         false,
         {A::Yes},
         {"chosen", "opened"},
         true,
         {"Сохранение файла", "Укажите файл"},
         "chosen",
         After::Loaded},
        {"Open, path, modified, Cancel", 57601, true, true, true, {A::Cancel}, {}, true, {}, "", After::Kept},
        {"Open, path, modified, Yes, opened",
         57601,
         true,
         true,
         true,
         {A::Yes},
         {"opened"},
         true,
         {"Укажите файл"},
         "current",
         After::Loaded},
        {"Open, path, unmodified",
         57601,
         true,
         true,
         false,
         {},
         {"opened"},
         false,
         {"Укажите файл"},
         "",
         After::Loaded},
        {"Save, nothing loaded", 32779, false, false, false, {}, {}, false, {}, "", After::Nothing},
        {"Save As, nothing loaded", 32817, false, false, false, {}, {}, false, {}, "", After::Nothing},
        {"Save, no path",
         32779,
         true,
         false,
         false,
         {},
         {"chosen"},
         false,
         {"Сохранение файла"},
         "chosen",
         After::Kept},
        {"Save, path, unmodified", 32779, true, true, false, {}, {}, false, {}, "", After::Kept},
        {"Save, path, modified", 32779, true, true, true, {}, {}, false, {}, "current", After::Kept},
        {"Save As, path",
         32817,
         true,
         true,
         false,
         {},
         {"chosen"},
         false,
         {"Сохраненить файл как"},
         "chosen",
         After::Kept},
        {"Save As, dialog cancelled",
         32817,
         true,
         true,
         true,
         {},
         {""},
         false,
         {"Сохраненить файл как"},
         "",
         After::Kept},
        {"Close, no path, Yes, dialog cancelled",
         0,
         true,
         false,
         false,
         {A::Yes},
         {""},
         true,
         {"Сохраненить файл"},
         "",
         After::Kept},
        {"Close, no path, Yes, saved",
         0,
         true,
         false,
         false,
         {A::Yes},
         {"chosen"},
         true,
         {"Сохраненить файл"},
         "chosen",
         After::Kept,
         false},
        {"Close, no path, No", 0, true, false, false, {A::No}, {}, true, {}, "", After::Kept, false},
        {"Close, path, modified, Cancel", 0, true, true, true, {A::Cancel}, {}, true, {}, "", After::Kept},
        {"Close, path, unmodified", 0, true, true, false, {}, {}, false, {}, "", After::Kept, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The project as the row has it (the photo-loading dialog that New
        // opened closed first).
        frame.CloseTools(false);
        // Switched off before the reset, so that preparing a row does not itself go on to the
        // photographs; the row's check of bmpPathDlg must see only what its own command did.
        frame.bLoadPhotosAfterNew = false;
        frame.ResetProject();
        if (row.photo)
            LoadPhoto(doc, picture);
        // Path, flag and title are set after the reset and the photograph, because a reset empties
        // the path, clears the flag and renames the window.
        doc.project.projectPath = row.path ? current : "";
        frame.bModified = row.modified;
        // A marker title that no command produces. Finding it afterwards proves that the command
        // left the title alone.
        frame.setWindowTitle("до");
        // With both files gone beforehand, their existence after the command shows that this very
        // row saved them.
        fs::remove(current);
        fs::remove(chosen);
        // An earlier close row may have hidden the frame, and a hidden frame would make the
        // visibility check meaningless.
        if (!frame.isVisible())
            frame.show();

        // A new service for each row, so its messages and dialogs start empty and no unused answer
        // carries over from the row before.
        ScriptedUserService user;
        user.ScriptAnswers(row.answers);
        for (const std::string& file : row.files)
        {
            if (file.empty())
                user.ScriptCancel();
            else
                user.ScriptFile(file == "chosen" ? chosen : opened);
        }
        // The close box goes through the frame's close event, which can refuse; the other rows use
        // the menu's command numbers.
        if (row.command == 0)
            frame.close();
        else
            frame.OnCommand(row.command);

        const std::vector<std::string> texts = user.Texts();
        // Counted rather than compared as a whole list, since a row may bring another message, as
        // the refused saves do.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), kQuestion), row.asked ? 1 : 0);
        if (!row.photo && (row.command == 32779 || row.command == 32817))
        {
            EXPECT_EQ(texts, std::vector<std::string>{"Файл пуст"});
        }
        std::vector<std::string> dialogs;
        for (const auto& dialog : user.Dialogs())
            dialogs.push_back(dialog.request.title);
        // Compares titles and their order, so a dialog too many, one missing or two swapped all
        // fail. The title also tells the routes apart: saving on close has a different one from
        // saving before New.
        EXPECT_EQ(dialogs, row.dialogs);
        // Both files are checked in every row, so a row with an empty `savedTo` also proves that
        // nothing was written to either path.
        EXPECT_EQ(fs::exists(chosen), row.savedTo == "chosen");
        EXPECT_EQ(fs::exists(current), row.savedTo == "current");
        switch (row.after)
        {
        case After::Kept:
            EXPECT_TRUE(frame.IsPhotoLoaded());
            // Only Save and Save As get here: New and Open do not keep the photograph after a
            // successful save, and a closing frame's title and path are not checked.
            if (row.savedTo == "chosen" && row.command != 0)
            {
                EXPECT_EQ(frame.windowTitle().toStdString(), "выбранный.tri");
                EXPECT_EQ(doc.project.projectPath, chosen) << "later saves go there";
                EXPECT_FALSE(frame.bModified);
            }
            else if (row.command != 0)
            {
                // Covers cancelled commands and also a save to the existing path, which keeps the
                // title as it stands.
                EXPECT_EQ(frame.windowTitle().toStdString(), "до");
            }
            if (row.savedTo == "current")
            {
                EXPECT_FALSE(frame.bModified);
            }
            break;
        case After::Nothing:
            EXPECT_FALSE(frame.IsPhotoLoaded());
            EXPECT_EQ(frame.windowTitle().toStdString(), "до");
            break;
        case After::Reset:
            EXPECT_FALSE(frame.IsPhotoLoaded());
            EXPECT_EQ(frame.windowTitle().toStdString(), "Без Имени.tri");
            EXPECT_TRUE(doc.project.projectPath.empty());
            EXPECT_FALSE(frame.bModified);
            break;
        case After::Loaded:
            // A project opened through the dialog shows its file name alone, whereas one given at
            // start shows its full path.
            EXPECT_EQ(frame.windowTitle().toStdString(), "открыть.tri");
            EXPECT_EQ(doc.project.projectPath, opened);
            EXPECT_TRUE(doc.ViewManag(ShellView::Left)->Photo().HasImage());
            break;
        }
        // New goes on to the photographs; Open never does.
        EXPECT_EQ(frame.bmpPathDlg != nullptr, row.command == 57600 && row.after == After::Reset);
        if (row.command == 0)
        {
            // A refused close must leave the window visible, and an accepted one must hide it.
            EXPECT_EQ(frame.isVisible(), row.staysOpen);
        }
    }
}

TEST(ProjectFilesTest, TheFileKeysAndARecentFileReachTheSameCommands)
{
    // Only the environment is made here, not a started frame, because the project file must exist
    // before the application starts with it.
    AppTestEnvironment environment("file_keys");
    const std::string picture = environment.root + "кадр.png", path = environment.root + "старый.tri";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(40, 30), "PNG"));
    {
        ScriptedUserService user;
        CPraxaDoc doc;
        // The document and its service live only in this block, so the file is written and both
        // are gone before the application is created.
        ASSERT_TRUE(doc.photos.At(0)->Photo().LoadPhotoFile(picture));
        ASSERT_TRUE(doc.project.Save(path));
    }

    // The project named on the command line opens at start, under its full
    // path, and joins the recent files.
    ScriptedUserService user;
    CPraxaApp app;
    ASSERT_TRUE(app.InitInstance({path}));
    CMainFrame& frame = *app.MainFrame();
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(frame.windowTitle().toStdString(), path);
    EXPECT_TRUE(frame.IsPhotoLoaded());
    EXPECT_EQ(app.RecentFiles(), std::vector<std::string>{path});
    frame.showNormal();
    QApplication::setActiveWindow(&frame);
    // The check after the save expects the activation to come back to the frame, so the frame must
    // hold it first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    // Ctrl+S of a project with a path and no changes writes nothing; once
    // modified, it saves to that path.
    const auto written = fs::last_write_time(path);
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fs::last_write_time(path), written);
    // The file is deleted so that its return proves the save. Comparing times could miss a write
    // that falls within the clock's resolution.
    fs::remove(path);
    frame.bModified = true;
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(frame.bModified);
    // The save's progress dialog handed the activation back as it closed.
    QApplication::processEvents();
    EXPECT_TRUE(frame.isActiveWindow());

    // Ctrl+N asks about the photograph once modified, and Cancel keeps it.
    frame.bModified = true;
    user.ScriptAnswers({MsgAnswer::Cancel});
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{kQuestion});
    EXPECT_TRUE(frame.IsPhotoLoaded());

    // Ctrl+O: the open dialog, after the question; cancelled, nothing changes.
    user.ClearRecords();
    user.ScriptAnswers({MsgAnswer::No});
    user.ScriptCancel();
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{kQuestion});
    ASSERT_EQ(user.Dialogs().size(), 1u);
    EXPECT_EQ(user.Dialogs()[0].request.title, "Укажите файл");
    // This project has a path, and the photograph survives the cancelled dialog even after No. In
    // the table, the same answers for a project without a path leave it empty.
    EXPECT_TRUE(frame.IsPhotoLoaded());

    // New (nothing to ask of a saved project), then the recent file's menu
    // entry opens it as Open would, without the dialog.
    frame.bModified = false;
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    // Must hold before going on: only with the photograph gone can its later presence show that
    // the recent file was opened.
    ASSERT_FALSE(frame.IsPhotoLoaded());
    user.ClearRecords();
    QAction* recent = nullptr;
    // The entries share one object name, so the command number in the action's data picks out the
    // first.
    for (QAction* action : frame.findChildren<QAction*>("recentFile"))
        if (action->data().toInt() == MainCommands::kFirstRecentFile)
            recent = action;
    ASSERT_NE(recent, nullptr);
    // Set to true so that the false found below must come from the command itself.
    frame.bLoadPhotosAfterNew = true;
    recent->trigger();
    EXPECT_TRUE(user.Dialogs().empty());
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(frame.windowTitle().toStdString(), path);
    EXPECT_TRUE(frame.IsPhotoLoaded());
    EXPECT_FALSE(frame.bLoadPhotosAfterNew);

    // The keys are the frame's (its key filter); the menu text names them.
    EXPECT_EQ(frame.CommandAction(57600)->text().toStdString(), "Новый\tCtrl+N");
}

TEST(ProjectFilesTest, AProjectWhoseCameraTheUserDeclinesEndsTheProgram)
{
    StartedFrame started("file_camera");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    const std::string path = started.environment.root + "камера.tri";
    {
        // The storage is limited to this block, so it is committed and released before the frame
        // opens the same path.
        XmlStorage storage;
        storage.CreateStorage(path);
        // The project has nothing but a `commonData` stream naming a camera that the database
        // lacks, which is enough to bring up the dialog.
        storage.WriteStringStream("<name>\n<Xml3Data>\n<marka>Нет</marka>\n<model>Такой</model>\n<nomer>0</nomer>\n"
                                  "</Xml3Data>\n</name>\n",
                                  "commonData");
        storage.Commit();
    }
    // The missing-camera dialog closed without a choice, once it stands.
    bool dialogShown = false;
    // OpenProject does not return while the modal dialog stands, so the closing has to come from a
    // timer started beforehand. It fires every 10 ms within the dialog's event loop until it finds
    // a modal widget.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout,
                     [&]
                     {
                         if (QWidget* dialog = QApplication::activeModalWidget())
                         {
                             // The object name is noted before closing, so closing some other
                             // dialog would still fail the test.
                             dialogShown = dialog->objectName() == "261";
                             dialog->close();
                             closer.stop();
                         }
                     });
    closer.start();
    frame.bLoadPhotosAfterNew = false; // as the recent-file command leaves it
    frame.OpenProject(path);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{ProjectData::kCameraNotInDatabase});
    // The scripted service records the exit request instead of ending the process, which lets the
    // checks after it run.
    EXPECT_EQ(started.user.ExitCodes(), std::vector<int>{0});
    EXPECT_EQ(frame.windowTitle().toStdString(), "Без Имени.tri");
    EXPECT_TRUE(started.document->project.marka.empty()) << "the project was emptied again";
}

namespace
{
// Builds the expected bytes: every line, the last one included, ends in CR LF, and the text is
// converted to code page 1251. An empty entry becomes a bare CR LF, which is how the blank lines
// are written.
std::string Listing(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return TextCodec::Utf8ToCp1251(text);
}
} // namespace

TEST(ProjectFilesTest, ThePixelListingWritesBothPhotographsAndReplacesOnlyWhatItMay)
{
    StartedFrame started("pixel_listing");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    const std::string folder = started.environment.root + "списки/";
    // A folder of its own, so that write protecting it later does not touch the rest of the
    // environment.
    fs::create_directories(folder);
    const std::string path = folder + "пиксели.txt";
    auto list = [&](const std::optional<std::string>& answer)
    {
        // The records are cleared before each command, so index 0 and the exact lists of texts
        // always refer to the latest one. No value stands for a cancelled dialog.
        started.user.ClearRecords();
        if (answer)
            started.user.ScriptFile(*answer);
        else
            started.user.ScriptCancel();
        frame.OnCommand(32790);
    };

    // Empty views: both headings and nothing else.
    list(path);
    ASSERT_EQ(started.user.Dialogs().size(), 1u);
    // Read before the next listing, which clears the record it belongs to.
    const FileDialogRequest& request = started.user.Dialogs()[0].request;
    EXPECT_EQ(request.title, "Сохранить файл");
    EXPECT_EQ(request.filter, "*.txt");
    EXPECT_EQ(request.defaultExtension, "txt");
    const std::string empty =
        Listing({"Первый снимок", "   Координаты маркиров", "", "", "Второй снимок", "   Координаты маркиров"});
    EXPECT_EQ(FileBytes(path), empty);

    // The left photograph with its measuring object and two points.
    Manag& left = *doc.ViewManag(ShellView::Left);
    auto* triangle = new Orientir;
    // The coordinates mix fractions and whole numbers to show the number format: 1024.5 keeps its
    // fraction, while 2010 is written without a decimal point.
    triangle->corners.AddVertex(MapNodeOrient(PointD(1024.5, 768.25), "A"));
    triangle->corners.AddVertex(MapNodeOrient(PointD(2010, 790), "B"));
    triangle->corners.AddVertex(MapNodeOrient(PointD(1500.75, 1200), "C"));
    left.MainList().Add(triangle);
    for (const auto& [number, at] : {std::pair{1, PointD(350.5, 412)}, std::pair{2, PointD(1800, 95.125)}})
    {
        auto* node = new MapNode;
        node->number = number;
        node->position = at;
        left.MainList().Add(node);
    }
    TextFile::WriteAtomic(path, std::string(4096, 'x')); // a longer file is replaced whole
    list(path);
    // The left part gains the reference points ahead of the markers. The right photograph has no
    // measuring object, so its part lacks that heading altogether and keeps only the one for the
    // markers.
    EXPECT_EQ(FileBytes(path),
              Listing({"Первый снимок", "   Координаты опорных точек", "A :   1024.5   768.25", "B :   2010   790",
                       "C :   1500.75   1200", "", "   Координаты маркиров", "1 :   350.5   412", "2 :   1800   95.125",
                       "", "", "Второй снимок", "   Координаты маркиров"}));
    EXPECT_TRUE(started.user.Messages().empty());

    // A cancelled dialog writes nothing.
    const std::string written = FileBytes(path);
    // The path still holds the last listing, so unchanged bytes show that cancelling neither
    // emptied nor rewrote it.
    list(std::nullopt);
    EXPECT_EQ(FileBytes(path), written);

    // A file the user may not write stays; a folder that takes no file says so.
    if (projectfiles::Protect(path, true))
    {
        list(path);
        // The protection comes off before the checks, so the bytes are compared on an ordinary
        // file. The whole case is skipped where Protect reports that it could not set the
        // protection.
        projectfiles::Protect(path, false);
        EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"пиксели.txt не может быть удален."});
        EXPECT_EQ(FileBytes(path), written);
    }
    const std::string other = folder + "новый.txt";
    if (projectfiles::Protect(folder, true))
    {
        // The name is new here, so there is no old file to remove and the failure comes from
        // writing; the message therefore differs from the one for a protected file.
        list(other);
        projectfiles::Protect(folder, false);
        EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"новый.txt не может быть записан."});
        EXPECT_FALSE(fs::exists(other));
    }
}
