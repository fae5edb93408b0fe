/*
 * Drives the main frame through its commands, dialogs and views, then checks what the user would
 * see and what state is left behind. A test starts its own StartedFrame, which supplies the frame,
 * the document and a recorded user whose message texts and desktop opens can be read back. Most
 * checks revolve around doc.toolMode, where 0 means no tool runs: commands set it, and closing the
 * tools brings it back to 0, together with the views' modes, waiting figures and check marks.
 * Dialogs are followed in two steps, first the frame dropping its pointer, then the object being
 * deleted from the event queue.
 */
#include "StartedFrame.h"
#include "TwoPhotoScene.h"

#include "app/ToolGroupPanel.h"
#include "app/Bmp1View.h"
#include "app/DeltaNodesDlg.h"
#include "app/NewFocusDlg.h"
#include "app/PlanView.h"
#include "app/ToolDialog.h"
#include "model/EditShape.h"
#include "model/EditShapePlan.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <filesystem>

namespace
{
// Qt deletes an object passed to deleteLater only when its DeferredDelete event is delivered. No
// event loop runs between the lines of a test, so the events are sent by hand here; without this
// the QPointer checks would still find the dialogs alive.
void DestroyLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
} // namespace

TEST(MainFrameTest, TheMenuIsTheSystemsItemForItemWithWhatWorksEnabled)
{
    StartedFrame started("menu");
    ASSERT_TRUE(started.started);
    // "text" of each item, "|" a separator; a "+" in front: enabled. The
    // recent files' place holder is greyed while the list is empty.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Файл",
         {"+Новый\tCtrl+N", "+Открыть \tCtrl+O", "+Сохранить\tCtrl+S", "+Сохранить как", "|", "+Печать\tCtrl+P",
          "+Настройка печати", "|", "Последние файлы", "|", "+E&xit"}},
        {"Вид", {"+1-2-3 Вид", "|", "+Под разм.окна", "|", "+1 снимок", "+2 снимок", "+План", "|", "+Меню"}},
        {"Обработка снимков",
         {"+Загрузка снимков", "+Установка ориентира", "+Установка Стерео СТ", "+Установка размеров", "|",
          "+Установка Моно СТ ", "|", "+Свойства объектов", "|", "+Описание снимков", "|", "+Экспорт в DXF", "|",
          "+Коорд.  пикселей"}},
        {"Рисование",
         {"+Линия", "+Криволинейная линия", "+Текст", "|", "+Фрагмент", "+Параметрич. автомобиль",
          "+Создание фрагмента", "+Открыть папку с фрагментами", "|", "+Размер XY на Плане", "+Угол между линиями",
          "+Длина криволин. линии"}},
        {"Редактирование", {"+Удалить объект", "+Изменить положение", "+Изм. толщину, тип линии, назв.узла"}},
        {"Калибровка", {"+Как калибровать камеру", "|", "+Новая камера", "+Уточнение калибровки"}},
        {"Помощь", {"+Помощь", "Видео-уроки", "|", "+О программе"}},
    };
    const QList<QAction*> popUps = started.frame->menuBar()->actions();
    // Stops the test on a different number of menus, because the loop below indexes popUps by the
    // positions of the expected list.
    ASSERT_EQ(popUps.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        QMenu* menu = popUps[static_cast<qsizetype>(i)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title().toStdString(), expected[i].first);
        std::vector<std::string> items;
        // Turns a menu into the notation of the table: a separator becomes "|", an enabled item
        // gets a "+" in front, and a disabled one stays bare, as "Последние файлы" does. The tab
        // and shortcut are part of the action's text, so "+Новый\tCtrl+N" checks name, shortcut
        // and state at once.
        for (const QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "|"
                                                  : (action->isEnabled() ? "+" : "") + action->text().toStdString());
        EXPECT_EQ(items, expected[i].second) << expected[i].first;
    }
}

TEST(MainFrameTest, CommandsOpenTheHowToTheFragmentFolderAndTheMessageOfWhatIsNotThere)
{
    StartedFrame started("commands");
    ASSERT_TRUE(started.started);
    const std::string common = started.app.GetCommonDataFolder();
    EXPECT_TRUE(std::filesystem::exists(common + "HowToCalibrate/Calibration.htm")) << "shipped with the program";
    started.frame->OnCommand(32824);
    started.frame->OnCommand(32823);
    // The whole list is compared, so the two commands must cause exactly one open apiece, in this
    // order. The folder paths are appended directly to common, which therefore has to end in a
    // separator.
    EXPECT_EQ(started.user.DesktopOpens(),
              (std::vector<std::string>{"file:" + common + "HowToCalibrate/Calibration.htm",
                                        "folder:" + common + "библиотека/"}));
    // The message list must hold this one text alone, which also shows that the two commands
    // before it reported nothing.
    started.frame->OnCommand(57609);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Находится в разработке"});
}

TEST(MainFrameTest, ModeTogglesStartAndEndTheirToolsAndTheMenuShowsTheMode)
{
    StartedFrame started("modes");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    Manag& left = *doc.ViewManag(ShellView::Left);
    ManagPlan& plan = *doc.CurrentPlan();

    frame.OnCommand(32813);
    EXPECT_EQ(doc.toolMode, 15);
    EXPECT_EQ(left.CurrentMode(), left.EditShapeMode());
    EXPECT_EQ(plan.CurrentMode(), plan.EditShapePlanMode());
    // The same command acts as a toggle: sent while its own mode runs, it ends the mode and
    // returns both the photograph and the plan to drawing.
    frame.OnCommand(32813);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_EQ(left.CurrentMode(), left.DrawMode());
    EXPECT_EQ(plan.CurrentMode(), plan.DrawMode());

    // Delete marks nothing itself; the project is modified once its tool closes.
    frame.bModified = false;
    frame.OnCommand(32812);
    EXPECT_EQ(doc.toolMode, 16);
    EXPECT_FALSE(frame.bModified);
    frame.OnCommand(32812);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_TRUE(frame.bModified);

    // Opening a mode first ends the one that runs.
    frame.OnCommand(32777);
    EXPECT_EQ(doc.toolMode, 12);
    EXPECT_NE(left.ShapeBeingCreated(), nullptr) << "a dimension line waits on each oriented photograph";
    frame.OnCommand(32813);
    EXPECT_EQ(doc.toolMode, 15);
    EXPECT_EQ(left.ShapeBeingCreated(), nullptr);
    EXPECT_FALSE(frame.CommandAction(32777)->isChecked());

    // The check marks are brought up to date when a menu opens.
    doc.toolMode = 12;
    // Index 2 is the third menu, "Обработка снимков". The mode was written straight into the
    // document, so no command has refreshed the check marks; emitting aboutToShow by hand triggers
    // the refresh without opening a popup.
    QMenu* processing = frame.menuBar()->actions().at(2)->menu();
    emit processing->aboutToShow();
    EXPECT_TRUE(frame.CommandAction(32777)->isChecked());
    // Closing the tools has to clear the mark by itself, since no menu is opened between this call
    // and the check.
    frame.CloseTools(false);
    EXPECT_FALSE(frame.CommandAction(32777)->isChecked());
}

TEST(MainFrameTest, TheFocusDialogOpensOnTwoPairsAndClosesOnceAsATool)
{
    StartedFrame started("focus_dialog");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);

    PairNodes(doc, 1);
    // Set before both attempts, because the flag must be cleared whether the dialog is refused for
    // too few pairs or opened.
    doc.bCtrlHeld = true;
    frame.OpenFocusDialog();
    EXPECT_EQ(frame.newFocusDlg, nullptr);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Укажите на снимках минимум 2 сходственные пары точек."});
    EXPECT_FALSE(doc.bCtrlHeld);

    PairNodes(doc, 2);
    doc.bCtrlHeld = true;
    frame.OpenFocusDialog();
    ASSERT_NE(frame.newFocusDlg, nullptr);
    EXPECT_FALSE(doc.bCtrlHeld);
    // A QPointer becomes null when its object is destroyed, so it can tell a dialog the frame has
    // merely let go of from one that is really gone.
    QPointer<NewFocusDlg> dialog = frame.newFocusDlg;
    EXPECT_TRUE(dialog->isVisible());

    // The node-error dialog opens beside it and closes without marking the project.
    frame.bModified = false;
    frame.ToggleDeltaNodesDlg();
    ASSERT_NE(frame.deltaNodesDlg, nullptr);
    EXPECT_EQ(frame.newFocusDlg, dialog.data()) << "nothing else was closed";
    QPointer<DeltaNodesDlg> delta = frame.deltaNodesDlg;
    frame.ToggleDeltaNodesDlg();
    EXPECT_EQ(frame.deltaNodesDlg, nullptr);
    EXPECT_EQ(frame.newFocusDlg, nullptr) << "closing it closes the tools";
    EXPECT_TRUE(frame.bModified) << "by the focus dialog's row";
    DestroyLater();
    EXPECT_TRUE(delta.isNull() && dialog.isNull());

    // Esc in the dialog's slider: the dialog goes once, through the frame.
    frame.OpenFocusDialog();
    dialog = frame.newFocusDlg;
    ASSERT_FALSE(dialog.isNull());
    // A widget gets the keyboard focus only in the active window, so the dialog is activated
    // before its slider is focused.
    QApplication::setActiveWindow(dialog);
    auto* slider = dialog->findChild<QSlider*>("1103");
    slider->setFocus();
    // The earlier closing left bModified true and the mode at 0. Both are set to the opposite
    // here, so that the checks after Esc can only pass if this closing changed them.
    frame.bModified = false;
    doc.toolMode = 12;
    QTest::keyClick(slider, Qt::Key_Escape);
    EXPECT_EQ(frame.newFocusDlg, nullptr);
    EXPECT_FALSE(dialog.isNull()) << "not destroyed inside its own key handler";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->closed);
    EXPECT_TRUE(frame.bModified);
    EXPECT_EQ(doc.toolMode, 0);
    DestroyLater();
    EXPECT_TRUE(dialog.isNull());

    // The close box of a second one does the same.
    frame.OpenFocusDialog();
    dialog = frame.newFocusDlg;
    ASSERT_FALSE(dialog.isNull());
    dialog->close();
    EXPECT_EQ(frame.newFocusDlg, nullptr);
    DestroyLater();
    EXPECT_TRUE(dialog.isNull());
}

namespace
{
// A tool dialog with one typed value and a default button that must not fire.
class ValueDialog : public ToolDialog
{
public:
    explicit ValueDialog(QWidget* parent) : ToolDialog(parent)
    {
        edit = new QLineEdit(this);
        button = new QPushButton("OK", this);
        // Enter in an ordinary QDialog clicks the default button. Making this one the default and
        // counting its clicks shows that ToolDialog keeps Enter away from it.
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, [this] { ++pressed; });
        edit->move(5, 5);
        button->move(5, 40);
    }

    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    std::string value;
    int pressed = 0;

protected:
    // Nothing else writes value, so finding "12.5" in it after Enter proves that the base class
    // called this override.
    void TakeValues() override { value = edit->text().toStdString(); }
};
} // namespace

TEST(MainFrameTest, EnterInAToolDialogTakesItsValuesAndEscClosesIt)
{
    StartedFrame started("tool_dialog");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    // Makes the plan the active view, the one expected to receive the keyboard after Enter.
    mouse::Click(PlanView::Instance(), QPointF(5, 5));
    auto* dialog = new ValueDialog(&frame);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->edit->setFocus();
    QTest::keyClicks(dialog->edit, "12.5");
    QTest::keyClick(dialog->edit, Qt::Key_Return);
    EXPECT_EQ(dialog->value, "12.5");
    EXPECT_EQ(dialog->pressed, 0) << "no default button";
    EXPECT_TRUE(dialog->isVisible());
    // Lets queued events through before the focus is checked, so a focus change that is not
    // immediate has arrived.
    QApplication::processEvents();
    EXPECT_TRUE(PlanView::Instance()->hasFocus()) << "the keyboard went to the active view";

    started.document->toolMode = 12;
    dialog->edit->setFocus();
    QTest::keyClick(dialog->edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->closed);
    EXPECT_EQ(started.document->toolMode, 0) << "closing it ended the tool";
    // The dialog is a child of the frame; deleting it here detaches it from its parent, so the
    // frame does not delete it again.
    delete dialog;
}

TEST(MainFrameTest, TheLineKindsStartTheirToolsAndTheToolsCloseAsThePanelsNeed)
{
    StartedFrame started("line_kinds");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    ManagPlan& plan = *doc.CurrentPlan();
    // Maps a line kind to the tool mode it must start: kind 4, for example, gives mode 1 with a
    // figure waiting. Kinds 7 and 8 give 16 and 15, the delete and edit modes, which work on
    // existing shapes and so have no waiting figure.
    const struct
    {
        int kind;
        int tool;
        bool shape; // a figure of that tool waits on the plan
    } kinds[] = {{1, 22, true}, {2, 23, true}, {3, 24, true},  {4, 1, true},
                 {5, 25, true}, {6, 11, true}, {7, 16, false}, {8, 15, false}};
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.kind);
        frame.CloseTools(false);
        doc.project.iLineKind = k.kind;
        frame.StartLineTool();
        EXPECT_EQ(doc.toolMode, k.tool);
        if (k.shape)
        {
            ASSERT_NE(plan.ShapeBeingCreated(), nullptr);
            EXPECT_TRUE(plan.ShapeBeingCreated()->onPlan);
        }
        else
        {
            // Deleting and editing share this plan mode; toolMode is what tells them apart.
            EXPECT_EQ(plan.CurrentMode(), plan.EditShapePlanMode());
        }
    }
    frame.CloseTools(false);
    // A kind beyond the table must start nothing and leave the mode at 0.
    doc.project.iLineKind = 9;
    frame.StartLineTool();
    EXPECT_EQ(doc.toolMode, 0);

    // The sub-panels of the plan tool strip.
    ASSERT_NE(frame.buttDlg3, nullptr);
    QWidget& panel = *frame.buttDlg3;
    // In these rows the panel stays if bPanelPress is set, or if a tool runs and hideFlag is
    // false. Row 1 (mode 12, no flags) stays, row 2 is hidden by the flag, row 3 stays although
    // the flag is set and no tool runs, and row 4 is hidden because neither reason holds.
    const struct
    {
        int tool;
        bool panelPress;
        bool hideFlag;
        bool staysVisible;
    } closings[] = {
        {12, false, false, true}, {12, false, true, false}, {0, true, true, true}, {0, false, false, false}};
    for (const auto& c : closings)
    {
        // Shown again for each row, since the one before may have hidden it.
        panel.show();
        doc.toolMode = c.tool;
        frame.bPanelPress = c.panelPress;
        frame.CloseTools(c.hideFlag);
        EXPECT_EQ(panel.isVisible(), c.staysVisible) << c.tool << c.panelPress << c.hideFlag;
        // The press counts for one closing only: CloseTools must reset it, or the next closing
        // would keep the panel too.
        EXPECT_FALSE(frame.bPanelPress);
    }
    panel.hide();

    // A finished plan edit is an undo step only while the plan view is active.
    const std::size_t steps = plan.History().Count();
    frame.SetActiveView(ShellView::Left);
    // With a photograph active the commit must leave the history alone; the same call with the
    // plan active adds exactly one step.
    frame.CommitPlanEdit();
    EXPECT_EQ(plan.History().Count(), steps);
    frame.SetActiveView(ShellView::Plan);
    frame.CommitPlanEdit();
    EXPECT_EQ(plan.History().Count(), steps + 1);
}
