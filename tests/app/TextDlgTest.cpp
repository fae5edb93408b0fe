// The notes dialog: the template read whole in windows-1251, the text typed,
// closed and reopened, the keys, and every page printed.
#include "StartedFrame.h"

#include "app/TextDlg.h"
#include "app/PhotoView.h"
#include "common/CommandOutput.h"
#include "common/PictureFiles.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// Characters typed one by one, as the keyboard of any layout sends them.
void Type(QWidget* widget, const QString& text)
{
    // The key code is 0, so the character reaches the editor only through the event's text. Each
    // QChar is one UTF-16 unit: "☺" (U+263A) is one press, while a character above U+FFFF would
    // arrive as two.
    for (const QChar c : text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Each test starts the program anew and keeps its files under that program's root. The start-up
// does not assert, so a test that needs the window checks started.started first.
class TextDlgTest : public ::testing::Test
{
protected:
    // The running test's name goes into the environment's name, which keeps the tests apart.
    TextDlgTest() : started(std::string("text_dlg_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // File names are appended to this with nothing between, so the root has to end in a
        // separator.
        folder = started.environment.root;
    }

    // Call it only while the dialog is closed: the same command closes an open one, and there
    // would be no dialog to return.
    TextDlg& Open()
    {
        started.frame->OnCommand(32782);
        EXPECT_NE(started.frame->textDlg, nullptr);
        return *started.frame->textDlg;
    }

    StartedFrame started;
    std::string folder;
};
} // namespace

TEST_F(TextDlgTest, TheTemplateIsReadWholeLineByLineInWindows1251)
{
    const std::string path = folder + "report.txt";
    const std::string longLine(300, 'x');
    const struct
    {
        // The file's bytes, and the UTF-8 text expected from them. Each line ends in one "\n"
        // whatever its ending in the file, and one more follows the last: "a\r\nb" gives
        // "a\nb\n\n", and no lines at all give "\n".
        std::string bytes;
        std::string text;
    } rows[] = {
        {"a\nb\n", "a\nb\n\n"},
        {"a\r\nb", "a\nb\n\n"},
        {longLine + "\nend\n", longLine + "\nend\n\n"},
        {TextCodec::Utf8ToCp1251("Место съемки:\n"), "Место съемки:\n\n"},
        {"", "\n"},
    };
    for (const auto& row : rows)
    {
        TextFile::WriteAtomic(path, row.bytes);
        EXPECT_EQ(TextDlg::LoadNotesTemplate(path), row.text) << row.bytes;
    }
    // A missing file gives no text at all, unlike an empty one.
    EXPECT_EQ(TextDlg::LoadNotesTemplate(folder + "нет.txt"), "");
}

TEST_F(TextDlgTest, ANewProjectStartsFromTheTemplateAndTypedTextComesBack)
{
    ASSERT_TRUE(started.started);
    ProjectData& project = started.document->project;
    // The shipped template reached the common folder at start-up.
    const std::string shipped = TextDlg::LoadNotesTemplate(TextDlg::NotesTemplatePath());
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    ASSERT_EQ(shipped.rfind("Описание снимков\n", 0), 0u);

    TextDlg& dialog = Open();
    QTextEdit* editor = dialog.Editor();
    EXPECT_EQ(editor->toPlainText().toStdString(), shipped);
    EXPECT_EQ(editor->document()->defaultFont().family().toStdString(), "Times New Roman");
    EXPECT_EQ(editor->document()->defaultFont().pointSize(), 15);

    editor->clear();
    editor->setFocus();
    Type(editor, QString::fromUtf8("Снимок 1"));
    QTest::keyClick(editor, Qt::Key_Return);
    Type(editor, QString::fromUtf8("улица ☺"));
    EXPECT_NE(started.frame->textDlg, nullptr) << "Enter breaks the line";
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(started.frame->textDlg, nullptr) << "Esc acts as the close box";
    // "☺" has no place in the code page and becomes "?", while the Cyrillic letters and the line
    // break survive.
    EXPECT_EQ(project.noteText, "Снимок 1\nулица ?") << "as windows-1251 keeps it";
    EXPECT_TRUE(started.frame->bModified);

    EXPECT_EQ(Open().Editor()->toPlainText().toStdString(), "Снимок 1\nулица ?");
    // Closes the dialog again, so that the next Open() opens one.
    started.frame->OnCommand(32782);

    // Saved in the project, changed and opened again: the notes come back
    // from the file, not the template.
    const std::string picture = folder + "снимок.png";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(40, 30), "PNG"));
    ASSERT_TRUE(started.frame->PhotoViewOf(ShellView::Left)->LoadPhoto(picture));
    const std::string path = folder + "заметки.tri";
    // The answer is set before the command, which asks for the file while it runs.
    started.user.ScriptFile(path);
    started.frame->OnCommand(32817);
    ASSERT_TRUE(fs::exists(path));
    // A value found in neither the file nor the template, so the old notes can return only by
    // loading.
    project.noteText = "изменено";
    started.user.ScriptFile(path);
    started.frame->OnCommand(57601);
    EXPECT_EQ(project.noteText, "Снимок 1\nулица ?");
    EXPECT_EQ(Open().Editor()->toPlainText().toStdString(), "Снимок 1\nулица ?");
    // The dialog is taken from the frame again, as the earlier references belong to one already
    // closed.
    started.frame->textDlg->Editor()->setPlainText("другое");
    started.frame->OnCommand(32782);
    EXPECT_EQ(started.frame->textDlg, nullptr);
    EXPECT_EQ(project.noteText, "другое") << "closed by the command, the closing step takes the text";

    // Without a template a project's empty notes open empty.
    fs::remove(TextDlg::NotesTemplatePath());
    // Only empty notes are filled from the template, so both have to be gone before opening.
    project.noteText.clear();
    EXPECT_EQ(Open().Editor()->toPlainText().toStdString(), "");
    started.frame->textDlg->close();
    EXPECT_EQ(started.frame->textDlg, nullptr);
}

TEST_F(TextDlgTest, EveryPageIsPrintedOnTheDefaultPrinterAndF1OpensTheTopic)
{
    ASSERT_TRUE(started.started);
    std::string text;
    // With the last line this makes 111 short lines. Three pages then mean that a page holds 37 to
    // 55 of them, and the last line falls on the third.
    for (int line = 1; line <= 110; ++line)
        text += "Строка " + std::to_string(line) + "\n";
    text += "Последняя строка";
    // Set before opening, when the dialog takes its text from the project.
    started.document->project.noteText = text;
    TextDlg& dialog = Open();

    // No default printer: nothing happens.
    dialog.findChild<QPushButton*>("1015")->click();
    EXPECT_TRUE(started.user.Messages().empty());

    const std::string pdf = folder + "заметки.pdf";
    started.user.defaultPrinterFile = pdf;
    dialog.findChild<QPushButton*>("1015")->click();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    // The spaces are pdfinfo's column padding, and the newline keeps 3 from matching 30.
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           text\n"), std::string::npos) << info;
    const std::string words = CommandOutput("pdftotext '" + pdf + "' -");
    // The newline matters here too: without it "Строка 10" would match.
    EXPECT_NE(words.find("Строка 1\n"), std::string::npos);
    EXPECT_NE(words.find("Последняя строка"), std::string::npos) << "the last page is printed too";

    // Stands in for the frame as the shell during one key press and records the topics asked for.
    struct HelpRecorder : ShellService
    {
        void ShowHelpTopic(const std::string& topic) override { topics.push_back(topic); }
        std::vector<std::string> topics;
    } help;
    RegisterShell(&help);
    QTest::keyClick(dialog.Editor(), Qt::Key_F1);
    // The recorder is a local that dies before the fixture's program does, so the frame is
    // registered again before the shutdown can reach a dead object.
    RegisterShell(started.frame);
    EXPECT_EQ(help.topics, std::vector<std::string>{"::/text.htm"});
}
