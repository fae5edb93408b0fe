/*
 * Starts the main frame and drives its tool panels with simulated clicks, keys and command ids,
 * then reads back what they changed: the document's toolMode, which panels show, and which buttons
 * are pressed. Each test builds a StartedFrame under a name of its own and asserts that it started
 * before using the frame. Inside a test the steps share that one frame, so a block begins in the
 * state the previous block left and can't be moved or dropped alone. Messages and opened pages are
 * read from the scripted user service, whose records are cleared before a new check counts them.
 */
#include "StartedFrame.h"
#include "TwoPhotoScene.h"

#include "app/AppProfile.h"
#include "app/CAboutDlg.h"
#include "app/ButtDlg.h"
#include "app/ButtDlg2.h"
#include "app/ButtonPictures.h"
#include "app/MapNodeMonoDlg.h"
#include "app/PhotoStepPanel.h"
#include "app/ToolGroupPanel.h"
#include "model/ManagPlan.h"
#include "model/PhotoSet.h"
#include "platform/DataFolders.h"
#include "platform/ImageButton.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>

namespace
{
// Presses and releases at the middle of the widget, so the press handling of the panel around the
// button runs too. Calling OnButton directly skips that part.
void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Hands the key straight to the given panel, whichever window has the focus. The handler has
// finished when this returns, so a check can follow at once.
void Escape(QWidget* panel)
{
    // The event may live on the stack because sendEvent delivers it synchronously and doesn't take
    // ownership; postEvent would need a heap object.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(panel, &press);
}

// A figure the plan's undo can take back.
class UndoableFigure : public Shape
{
public:
    std::vector<PointD> GetBoundPoints() const override { return {}; }
    // The copy has the derived type, so a clone made through a Shape pointer is an UndoableFigure
    // again.
    Shape* Clone() const override { return new UndoableFigure(*this); }
};
} // namespace

// The test is one continuous session. Button 10297 stands for toolMode 13, 10279 for 14 and 10296
// for 16; toolMode 0 means that no tool runs.
TEST(ToolPanelsTest, TheGroupsOfTheStripAndTheButtonsOfTheirPanels)
{
    StartedFrame started("panels_groups");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    ButtDlg2& strip = *frame.buttDlg2;
    ToolGroupPanel& dimensions = *frame.buttDlg5;
    ToolGroupPanel& editing = *frame.buttDlg6;

    // A group shows its panel; a button there switches its command on, and
    // the panel stays while the tool runs.
    Click(strip.GroupButton(ButtDlg2::Dimensions));
    EXPECT_TRUE(dimensions.isVisible());
    EXPECT_TRUE(strip.GroupButton(ButtDlg2::Dimensions)->isChecked());
    Click(dimensions.Button(10297));
    EXPECT_EQ(doc.toolMode, 13);
    EXPECT_TRUE(dimensions.Pressed(10297));
    EXPECT_TRUE(dimensions.isVisible());

    // Another button of the same panel: its command ends the old tool, the
    // first button is released.
    Click(dimensions.Button(10279));
    EXPECT_EQ(doc.toolMode, 14);
    // The panel's Pressed() and the Qt button's isChecked() are asked separately: a release that
    // reached just one of them would leave the drawn button disagreeing with the panel's answer.
    EXPECT_FALSE(dimensions.Pressed(10297));
    EXPECT_FALSE(dimensions.Button(10297)->isChecked());
    EXPECT_TRUE(dimensions.Pressed(10279));
    EXPECT_TRUE(dimensions.Button(10279)->isChecked());

    // The pressed button again switches it off and releases it.
    Click(dimensions.Button(10279));
    // The same button acts as a switch: its first click took toolMode from 13 to 14, this one
    // takes it from 14 to 0.
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_FALSE(dimensions.Pressed(10279));
    EXPECT_FALSE(dimensions.Button(10279)->isChecked());
    EXPECT_TRUE(dimensions.isVisible()) << "switched off from its panel, the panel stays";

    // Esc on a sub-panel ends the tool; on the strip it does nothing.
    Click(dimensions.Button(10297));
    ASSERT_EQ(doc.toolMode, 13);
    Escape(&strip);
    // The mode must still be 13 here, or the next Escape would have no tool to end and the 0 after
    // it would prove nothing.
    EXPECT_EQ(doc.toolMode, 13);
    Escape(&dimensions);
    EXPECT_EQ(doc.toolMode, 0);

    // Another group while one is chosen: the tool ends, the old panel hides,
    // the new one shows; the chosen group again hides its panel.
    Click(strip.GroupButton(ButtDlg2::Dimensions));
    Click(dimensions.Button(10297));
    // Confirms a running tool before the group changes, so that the 0 below is the work of the
    // group button.
    ASSERT_EQ(doc.toolMode, 13);
    Click(strip.GroupButton(ButtDlg2::Editing));
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_FALSE(dimensions.isVisible());
    EXPECT_TRUE(editing.isVisible());
    EXPECT_TRUE(strip.Selected(ButtDlg2::Editing));
    EXPECT_FALSE(strip.Selected(ButtDlg2::Dimensions));
    EXPECT_FALSE(strip.GroupButton(ButtDlg2::Dimensions)->isChecked());
    Click(editing.Button(10296));
    ASSERT_EQ(doc.toolMode, 16);
    Click(strip.GroupButton(ButtDlg2::Editing));
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_FALSE(editing.isVisible());
    EXPECT_FALSE(strip.AnyGroupChosen());
    EXPECT_FALSE(strip.GroupButton(ButtDlg2::Editing)->isChecked()) << "a chosen group un-chooses itself";

    // An inactive panel runs nothing; its pressed button only shows pressed.
    Click(strip.GroupButton(ButtDlg2::Dimensions));
    Click(dimensions.Button(10297));
    // The flag is cleared by hand and OnButton called directly, since a simulated click would
    // activate the panel again before the button acted.
    dimensions.bPanelActive = false;
    dimensions.OnButton(10297);
    // On an active panel a second press of the pressed button would end the tool and give 0; the
    // 13 shows that the inactive panel ran no command.
    EXPECT_EQ(doc.toolMode, 13);
    EXPECT_TRUE(dimensions.Button(10297)->isChecked());
    // A click on a panel activates it before its button acts.
    Click(dimensions.Button(10279));
    EXPECT_TRUE(dimensions.bPanelActive);
    EXPECT_EQ(doc.toolMode, 14);
    // Closing the tools with true also hides the sub-panel and un-chooses its group, as the two
    // checks below require.
    frame.CloseTools(true);
    EXPECT_FALSE(dimensions.isVisible());
    EXPECT_FALSE(strip.AnyGroupChosen());
}

// Two figures are committed one by one. Each pass of the loop pairs an undo with a redo, and the
// single undo after the loop must leave one figure of the two.
TEST(ToolPanelsTest, TheStripsUndoAndRedoMarkTheProjectModified)
{
    StartedFrame started("panels_undo");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    ManagPlan& plan = *doc.CurrentPlan();
    for (int i = 0; i < 2; ++i)
    {
        plan.FigureList().PushBack(new UndoableFigure);
        // Committing after each figure makes each one an undo step of its own; one commit for both
        // would let a single undo empty the list.
        plan.CommitUndo();
    }

    // The first pass runs with no tool, the second with one started by command 32800, because the
    // undo must also end a running tool.
    for (bool toolRunning : {false, true})
    {
        if (toolRunning)
            frame.OnCommand(32800);
        // Cleared right before each click, otherwise a true left by an earlier step would hide a
        // button that doesn't mark the project.
        frame.bModified = false;
        Click(frame.buttDlg2->UndoButton());
        EXPECT_TRUE(frame.bModified) << toolRunning;
        EXPECT_EQ(doc.toolMode, 0) << "the undo ends a running tool";
        frame.bModified = false;
        Click(frame.buttDlg2->RedoButton());
        EXPECT_TRUE(frame.bModified) << toolRunning;
    }
    Click(frame.buttDlg2->UndoButton());
    EXPECT_EQ(plan.FigureList().size(), 1u) << "the plan shown is undone";
}

// The panel stays hidden at the start, yet its flags follow the frame's commands, so they can be
// read without showing it.
TEST(ToolPanelsTest, TheMainToolPanelsFlagsAndReadout)
{
    StartedFrame started("panels_main");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    ButtDlg& panel = *frame.buttDlg;
    EXPECT_FALSE(panel.isVisible());

    // "Фрагмент" opens the library when it is closed and closes it when it
    // is open, whatever the panel's flag says: the flag mirrors the presses.
    frame.OnCommand(32796);
    EXPECT_NE(frame.fragSetDlg, nullptr);
    EXPECT_TRUE(panel.Pressed(ButtDlg::kFragmentButton));
    frame.OnCommand(32796);
    EXPECT_EQ(frame.fragSetDlg, nullptr);
    Click(frame.buttDlg2->GroupButton(ButtDlg2::Fragments));
    Click(frame.buttDlg4->Button(10278));
    ASSERT_NE(frame.fragSetDlg, nullptr) << "opened from the sub-panel";
    // The library is open while the flag is clear, since it was opened from the other panel. The
    // command below must therefore go by the dialog itself: going by the flag, it would open
    // instead of close.
    EXPECT_FALSE(panel.Pressed(ButtDlg::kFragmentButton));
    frame.OnCommand(32796);
    EXPECT_EQ(frame.fragSetDlg, nullptr);
    Click(frame.buttDlg2->GroupButton(ButtDlg2::Fragments));
    Click(frame.buttDlg4->Button(10295));
    EXPECT_NE(frame.carSetDlg, nullptr) << "the car base's button opens its dialog";
    frame.CloseTools(true);
    // Lets the events posted while the tools closed run before the next command.
    QApplication::processEvents();

    // After the tools close, every flag of the panel is clear.
    frame.OnCommand(32801);
    EXPECT_TRUE(panel.Pressed(ButtDlg::kCraterButton));
    EXPECT_FALSE(panel.Button(ButtDlg::kFragmentButton)->isChecked()) << "shown released";
    panel.OnButton(1125);
    // At least one flag must be set before the tools close, or the loop below would pass without
    // CloseTools having cleared anything.
    ASSERT_TRUE(panel.Pressed(1125));
    frame.CloseTools(false);
    for (int id : {10180, 1035, 1124, 1125, 10218, 10256, 10257, 10258, 1127})
    {
        // Both the flag and the button's drawn state are checked for each id, with the id printed
        // to tell which button stayed down.
        EXPECT_FALSE(panel.Pressed(id)) << id;
        EXPECT_FALSE(panel.Button(id)->isChecked()) << id;
    }

    // iZnak sets the number of decimals in the readout: with 2, the value 1.25 stays "1.25" and
    // -3.5 is padded to "-3.50".
    started.document->project.iZnak = 2;
    panel.ShowCursorPosition(1.25, -3.5);
    EXPECT_EQ(panel.ReadoutText().toStdString(), " X 1.25\n Y -3.50");
}

// A photograph shown in one view is skipped when the other steps, so stepping needs a third one.
// The test checks the buttons with two photographs, adds one, then follows the indices.
TEST(ToolPanelsTest, TheStepPanelsStepThroughThreePhotographs)
{
    StartedFrame started("panels_steps");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    PhotoStepPanel& left = *frame.leftSmallButtDlg;
    PhotoStepPanel& right = *frame.rightSmallButtDlg;
    EXPECT_TRUE(left.isVisible());
    EXPECT_EQ(left.PreviousButton()->text(), "<<");
    EXPECT_EQ(left.NextButton()->text(), ">>");

    // The scene loads its pictures into the existing managers without AddPhoto, so the buttons are
    // brought up to date by hand here. After AddPhoto below no such call is needed.
    doc.photos.UpdateNavButtons();
    for (ImageButton* button : {left.PreviousButton(), left.NextButton(), right.PreviousButton(), right.NextButton()})
        EXPECT_FALSE(button->isEnabled()) << "two photographs: nothing to step to";

    // A non-ASCII file name takes the photograph through the path handling as well.
    const std::string third = started.environment.root + "третий.png";
    testpictures::WriteFile(third, testpictures::Encode(testpictures::Quadrants(400, 300), "PNG"));
    ASSERT_TRUE(doc.photos.AddPhoto(third));
    ASSERT_EQ(doc.photos.Count(), 3u);
    for (ImageButton* button : {left.PreviousButton(), left.NextButton(), right.PreviousButton(), right.NextButton()})
        EXPECT_TRUE(button->isEnabled());

    // The right view shows the new photograph; the left steps past it.
    ASSERT_EQ(doc.ViewManag(ShellView::Right), doc.photos.At(2));
    ASSERT_EQ(doc.ViewManag(ShellView::Left), doc.photos.At(0));
    // The left view goes from 0 to 1, which neither view is showing.
    Click(left.NextButton());
    EXPECT_EQ(doc.ViewManag(ShellView::Left), doc.photos.At(1));
    // From 1 the next would be 2, but the right view holds it, so the step wraps round to 0.
    Click(left.NextButton());
    EXPECT_EQ(doc.ViewManag(ShellView::Left), doc.photos.At(0)) << "the right view's photograph is skipped";
    // The left view is back on 0, which leaves 1 free: the right view steps from 2 to 1.
    Click(right.PreviousButton());
    EXPECT_EQ(doc.ViewManag(ShellView::Right), doc.photos.At(1));
}

// Checks two things for each topic: that the frame asks the desktop for the right page, and that
// the page on disk has the texts a user sees in the dialog. A control renamed in the program needs
// its page and this table changed together.
TEST(ToolPanelsTest, EveryHelpTopicOpensItsPage)
{
    StartedFrame started("panels_help");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    ScriptedUserService& user = started.user;
    // ProgramFolder() ends with a slash, so the folder name is appended directly.
    const std::string help = DataFolders::ProgramFolder() + "help/";

    // The page of each topic names its dialog and its controls' texts.
    const struct
    {
        const char* topic;
        std::vector<const char*> texts;
    } topics[] = {
        {"::/begin.htm",
         {"Загрузка снимков", "Марка :", "Загрузить снимки", "Установка ориентира", "Размеры сторон", "Установка точек",
          "Удалить точку"}},
        {"::/Dimens.htm", {"Установка размеров"}},
        {"::/svva.htm", {"Свойства", "Цвет объектов на Плане", "Создать DXF файл", "Применить ко всем"}},
        {"::/text.htm", {"Заметки", "Печать"}},
        {"::/NewFocus.htm", {"Уточнение фокуса объектива", "Фокус:", "Фокус по умолчанию"}},
        {"::/Fragment.htm", {"Фрагмент", "Создать фрагмент", "Установить фрагмент", "Масштабирование(клав. + -) "}},
        {"::/FragCreate.htm", {"Создание фрагмента", "Загрузить рисунок", "Длина, мм"}},
        {"::/voronka2.htm", {"Расчет воронки", "Далее>>", "<<Назад", "Количество слоев:", "Отчет"}},
        {"::/voronka3.htm", {"Удельный расход взрывчатого вещества, кг/м^3", "Принятое значение, кг/м^3"}},
        {"::/LineCreate.htm",
         {"Построение линий", "Новая линия", "Скруглить пересечение", "Толщина,пикс.", "прерывистая"}},
    };
    for (const auto& t : topics)
    {
        user.ClearRecords();
        frame.ShowHelpTopic(t.topic);
        // Drops the three characters "::/", so "::/begin.htm" becomes "begin.htm".
        const std::string page = std::string(t.topic).substr(3);
        // Comparing the whole list also proves that the page was opened once.
        ASSERT_EQ(user.DesktopOpens(), std::vector<std::string>{"file:" + help + page}) << page;
        QFile file(QString::fromStdString(help + page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QString html = QString::fromUtf8(file.readAll());
        // The page must declare the encoding with which this test decodes it, or a browser might
        // show the Russian text garbled.
        EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">")) << page;
        EXPECT_TRUE(html.contains("href=\"index.htm\"")) << page;
        // Going through a text document removes the tags and resolves the entities, so captions
        // such as "Далее>>" are compared as the reader sees them, not as HTML source.
        QTextDocument document;
        document.setHtml(html);
        const QString text = document.toPlainText();
        for (const char* expected : t.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << page << ": " << expected;
    }

    // The help command, an unknown page and F1 with nothing open: the contents.
    for (const auto& open :
         std::vector<std::function<void()>>{[&] { frame.OnCommand(57664); },
                                            [&] { frame.ShowHelpTopic("::/nowhere.htm"); }, [&] { frame.OnHelpKey(); }})
    {
        user.ClearRecords();
        open();
        EXPECT_EQ(user.DesktopOpens(), std::vector<std::string>{"file:" + help + "index.htm"});
    }
    // F1 in toolMode 12.
    user.ClearRecords();
    // The mode is written directly, without starting a tool, because OnHelpKey chooses the topic
    // by it.
    started.document->toolMode = 12;
    frame.OnHelpKey();
    // Put back before the next cases, where F1 must lead to the contents again.
    started.document->toolMode = 0;
    EXPECT_EQ(user.DesktopOpens(), std::vector<std::string>{"file:" + help + "Dimens.htm"});

    // F1 in a dialog without help of its own: the frame's choice, once.
    frame.OnCommand(32816);
    ASSERT_NE(frame.mapNodeMonoDlg, nullptr);
    user.ClearRecords();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(frame.mapNodeMonoDlg, &f1);
    // One entry in the list is the point: a key handled by the dialog and then passed on to the
    // frame would record two.
    EXPECT_EQ(user.DesktopOpens(), std::vector<std::string>{"file:" + help + "index.htm"});
    frame.CloseTools(false);

    // The help archive: disabled without a host, else its address.
    QAction* archive = frame.CommandAction(32820);
    frame.UpdateHelpArchiveItem();
    EXPECT_FALSE(archive->isEnabled());
    // The profile's file, as a user sets the key (~/.config/Vistrab/Vistrab.conf).
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vistrab", "Vistrab")
        .setValue("help/archiveHost", "https://help.example.org");
    // The temporary QSettings has been destroyed by now, which writes its value out, so the item
    // can find the host when asked again.
    frame.UpdateHelpArchiveItem();
    ASSERT_TRUE(archive->isEnabled());
    user.ClearRecords();
    frame.OnCommand(32820);
    // The address is the configured host with a fixed path added, and it's recorded as "web:"
    // where a local page gets "file:".
    EXPECT_EQ(user.DesktopOpens(),
              std::vector<std::string>{"web:https://help.example.org/Vistrab-Help/Vistrab-Help.zip"});
}

// Points the program folder at an empty directory, so neither the topic's page nor the contents
// exists, and expects one message and no opened page.
TEST(ToolPanelsTest, AMissingContentsPageIsReported)
{
    StartedFrame started("panels_no_help");
    ASSERT_TRUE(started.started);
    const std::string empty = started.environment.root + "program/";
    std::filesystem::create_directories(empty);
    setenv("VISTRAB_PROGRAM_DIR", empty.c_str(), 1);
    // The folders are cached. Without forgetting them the new variable would have no effect and
    // the real help would be found.
    DataFolders::ForgetCachedRoots();
    started.frame->ShowHelpTopic("::/begin.htm");
    // Undone straight after the one call and before any check, because a failing ASSERT returns
    // early and would leave later tests in this process with the empty folder.
    unsetenv("VISTRAB_PROGRAM_DIR");
    DataFolders::ForgetCachedRoots();
    EXPECT_TRUE(started.user.DesktopOpens().empty());
    // Must hold before the message is indexed below.
    ASSERT_EQ(started.user.Texts().size(), 1u);
    // rfind with position 0 can match just at the start, so this tests a prefix.
    EXPECT_EQ(started.user.Texts()[0].rfind("Не найден файл справки ", 0), 0u);
    // The topic asked for was begin.htm, but the message names the contents page, the last one
    // tried.
    EXPECT_NE(started.user.Texts()[0].find("help/index.htm"), std::string::npos);
}

TEST(ToolPanelsTest, EveryPictureDrawsAndTheWindowsCarryThem)
{
    StartedFrame started("panels_pictures");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;

    // Each button picture at its button's size: a fair share drawn, no two alike.
    std::set<QByteArray> seen;
    // An ASSERT in this lambda leaves the lambda alone, so one bad picture doesn't stop the
    // remaining ones from being checked.
    const auto drawn = [&](const QIcon& icon, int side, const std::string& name)
    {
        ASSERT_FALSE(icon.isNull()) << name;
        // One fixed pixel format makes the byte comparison below meaningful; the same picture in
        // two formats would look different.
        const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), side) << name;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        // Integer division sets the limit: more than 57 opaque pixels of 576 at 24 px, more than
        // 25 of 256 at 16 px. An empty or nearly empty picture fails.
        EXPECT_GT(opaque, side * side / 10) << name;
        // The array copies the pixels, so the set's entries outlive the image. At 24 px that's 24
        // * 24 * 4 = 2304 bytes.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes()));
        EXPECT_TRUE(seen.insert(bytes).second) << name << " looks like another picture";
    };
    // The two turning pictures are drawn for their 16 px buttons.
    for (int number : ButtonPictureNumbers())
        drawn(ButtonPicture(number), number == 248 || number == 249 ? 16 : 24, "picture " + std::to_string(number));
    for (int command : ToolbarPictureCommands())
        drawn(ToolbarPicture(command), 24, "toolbar " + std::to_string(command));
    drawn(ProgramIcon(), 32, "program");

    for (QAction* action : frame.Toolbar()->actions())
        if (!action->isSeparator())
        {
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        }
    EXPECT_FALSE(frame.windowIcon().isNull());
    EXPECT_FALSE(CAboutDlg(&frame).windowIcon().isNull());
    // The casts give the panels' different classes one type, which the braced list needs.
    for (QWidget* panel : {static_cast<QWidget*>(frame.buttDlg), static_cast<QWidget*>(frame.buttDlg2),
                           static_cast<QWidget*>(frame.buttDlg3), static_cast<QWidget*>(frame.buttDlg4),
                           static_cast<QWidget*>(frame.buttDlg5), static_cast<QWidget*>(frame.buttDlg6)})
        for (ImageButton* button : panel->findChildren<ImageButton*>())
            if (button->text().isEmpty())
            {
                // Reached just for buttons without a caption, which would be blank without a
                // picture.
                EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
            }

    // Qt's own dialogs speak Russian after the start-up.
    QMessageBox box(QMessageBox::Question, "Vistrab", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Removes the mnemonic mark, so "&Да" compares equal to "Да".
    const auto plain = [](QString text) { return text.remove('&').toStdString(); };
    EXPECT_EQ(plain(box.button(QMessageBox::Yes)->text()), "Да");
    EXPECT_EQ(plain(box.button(QMessageBox::No)->text()), "Нет");
    EXPECT_EQ(plain(box.button(QMessageBox::Cancel)->text()), "Отмена");
    QPrinter printer;
    QPageSetupDialog pageSetup(&printer);
    EXPECT_EQ(pageSetup.windowTitle().toStdString(), "Параметры страницы");
}

// Under a real X display (scripts/panels_screenshot.sh) the main window with
// the strip, a chosen group's sub-panel and the toolbar, as the screen shows
// it, is saved where VISTRAB_PANELS_SCREENSHOT says.
TEST(ToolPanelsTest, TheScreenShowsTheStripASubPanelAndTheToolbar)
{
    const char* path = std::getenv("VISTRAB_PANELS_SCREENSHOT");
    // The null test comes before the dereference. Qt calls its X11 platform "xcb"; on another one
    // there's no such screen to grab.
    if (!path || !*path || QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "only for the screenshot script";
    // Built after the skip, so an ordinary run doesn't start the program for nothing.
    StartedFrame started("panels_screenshot", 1400, 1000);
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    TwoPhotoScene scene(*started.document, started.environment.root);
    frame.ApplyDefaultLayout();
    frame.PlacePanels();
    Click(frame.buttDlg2->GroupButton(ButtDlg2::Dimensions));
    Click(frame.buttDlg5->Button(10297));
    ASSERT_TRUE(frame.buttDlg5->isVisible());
    frame.RedrawAllViews();
    // Keeps the event loop running for half a second, so the windows are mapped and painted before
    // the screen is read.
    QTest::qWait(500);
    // The panels are windows of their own: the screen's pixels over the
    // main window hold them all.
    const QRect area = frame.frameGeometry();
    // Window 0 is the whole desktop, cut to the frame's rectangle. Rendering the main window alone
    // would leave out the separate panel windows.
    const QPixmap shot = frame.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path), "PNG")) << path;
}
