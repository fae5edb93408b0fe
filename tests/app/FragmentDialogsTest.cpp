/*
 * Follows fragments through the running program: made from a picture on the creation sheet, saved
 * to the library folder, chosen and given an attachment point in the preview, then placed, moved
 * and undone on the plan. Most checks go through real clicks and keys on controls found by their
 * numeric object names, with file dialogs answered from a script. The placement guard reads a
 * clock the tests advance, so a click meant to count must come after time has moved on. A last
 * test saves and reopens a project with fragments tied to nodes of two plans.
 */
#include "StartedFrame.h"
#include "FourPhotoScene.h"

#include "app/FragPage1Dlg.h"
#include "app/FragSetDlg.h"
#include "app/FragSheetDlg.h"
#include "app/FragShowDlg.h"
#include "app/PlanView.h"
#include "common/CommandOutput.h"
#include "common/PictureFiles.h"
#include "common/ProjectFileChecks.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "model/UndoHistory.h"
#include "plan/BmpRectFrag.h"
#include "plan/FragmentLibraryDialog.h"
#include "plan/ManagS.h"
#include "platform/NumberField.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The program started with its library, two plan nodes on plan 1 (stereo
// node 1 at (10, 10), mono node 2 of photograph 3 at (20, 10)) and the
// placement guard's clock in the test's hand.
class FragmentDialogsTest : public ::testing::Test
{
protected:
    FragmentDialogsTest()
        : started(std::string("fragment_dialogs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          frame(*started.frame), doc(*started.document), user(started.user), view(*PlanView::Instance())
    {
        library = FragSetDlg::LibraryFolder();
        pictures = started.environment.root + "pictures/";
        fs::create_directories(pictures);
        // The view asks this function for the time, so a test passes time by adding to `now` and
        // never has to wait.
        view.clock = [this] { return now; };
        plan = doc.plans[1].get();
        // Number 1 on photographs 1 and 2, the same three values a test later passes to
        // FindMapNode to get this node back.
        plan->AddStereoNode(Point3D{10.0, 10.0, 0.0}, 1, 1, 2, nullptr, nullptr);
        plan->AddMonoNode(Point3D{20.0, 10.0, 0.0}, 3, nullptr);
        // AddMonoNode is given no node number, so the node just appended at the back of the list
        // gets number 2 on photograph 3 here.
        static_cast<MapNodeMono*>(plan->NodeList().back())->SetNumberAndPhoto(2, 3);
        // Brings both nodes into the view; clicks are computed from plan coordinates and must land
        // on the widget.
        view.FitToPlan();
    }

    // A 400 x 100 picture of four coloured quadrants.
    std::string Picture(const std::string& name)
    {
        const std::string path = pictures + name;
        testpictures::WriteFile(path, testpictures::Encode(testpictures::Quadrants(400, 100), "PNG"));
        return path;
    }
    // A fragment file made as the creation sheet makes one.
    void MakeFragmentFile(const std::string& path, double lengthMm)
    {
        // The order matters: the picture must be on the sheet before it is sized, and the file
        // named before the sheet is saved. With 4100 mm for 400 pixels, the 100 pixel side comes
        // to 1025 mm.
        ManagS sheet;
        auto* fragment = new BmpRectFrag;
        fragment->LoadPictureFile(Picture("ворота.png"));
        sheet.MainList().Add(fragment);
        sheet.SetFragmentSize(lengthMm, 0.0);
        sheet.CreateFile(path);
        sheet.SaveFrag();
    }

    // Finds a control by its id. It returns a value, so it can't use ASSERT: a missing control is
    // recorded as a failure and null goes back to the caller. A null dialog is treated as a
    // missing control.
    template <class Widget>
    Widget* Control(QWidget* dialog, const char* id)
    {
        Widget* widget = dialog ? dialog->findChild<Widget*>(id) : nullptr;
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    static void Press(QAbstractButton* button)
    {
        // Near the left edge, where a check box has its box.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }
    // Clears the field first, since typed keys would otherwise join the text already there. The
    // keys then pass through the field's own input handling.
    static void Type(NumberField* field, const char* text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Looks through direct children only. A null parent or an unknown text gives null, which
    // ClickItem reports as a failure.
    static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text)
    {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }
    // Lists one level of the tree in the order shown; without a parent that is the top level.
    static std::vector<std::string> Texts(const QTreeWidget& tree, const QTreeWidgetItem* parent = nullptr)
    {
        std::vector<std::string> texts;
        const int count = parent ? parent->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < count; ++i)
            texts.push_back((parent ? parent->child(i) : tree.topLevelItem(i))->text(0).toStdString());
        return texts;
    }
    // Scrolls first because an item outside the visible part cannot be hit. The click goes to the
    // viewport, whose coordinates visualItemRect uses. The ASSERT leaves this helper alone, so the
    // calling test carries on after a null item.
    static void ClickItem(QTreeWidget& tree, QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
    }
    // Where the preview shows a point of its sheet.
    static QPointF OnSheet(const FragShowDlg& preview, PointD world)
    {
        const PointF device = preview.viewPort.GetMatrix().TransformPoint(
            PointF(static_cast<float>(world.x), static_cast<float>(-world.y)));
        return QPointF(device.x, device.y);
    }
    void ClickPlan(PointD world) { mouse::Click(&view, DeviceOf(view, world)); }

    // The library open on a fragment file, its attachment point set on the
    // preview at `anchor` (metres on the sheet).
    FragSetDlg* OpenOn(const std::string& relativePath, PointD anchor)
    {
        // The command is a toggle: if the library is already open this closes it, and the function
        // returns null. Call it with the library closed.
        frame.CommandAction(32796)->trigger();
        FragSetDlg* dialog = frame.fragSetDlg;
        if (!dialog)
            return nullptr;
        // Lets the dialog settle before positions of items and of the preview are computed from
        // its layout.
        QApplication::processEvents();
        QTreeWidgetItem* item = nullptr;
        // Matches the shown text of top-level entries only, so a fragment inside a subfolder is
        // not found this way.
        for (int i = 0; i < dialog->Tree().topLevelItemCount(); ++i)
            if (dialog->Tree().topLevelItem(i)->text(0) == QString::fromStdString(relativePath))
                item = dialog->Tree().topLevelItem(i);
        ClickItem(dialog->Tree(), item);
        mouse::Click(&dialog->Preview(), OnSheet(dialog->Preview(), anchor));
        return dialog;
    }
    // "Установить фрагмент", and the main window as it takes the keyboard.
    BmpRectFrag* TakeFragment(FragSetDlg* dialog)
    {
        // A refused press, for instance without an attachment point, creates no shape and gives
        // null. Otherwise the result is the shape the plan is creating, borrowed and not owned.
        // Events are processed so that the plan view has the keyboard before the test goes on.
        Press(Control<QPushButton>(dialog, "1107"));
        QApplication::processEvents();
        Shape* shape = plan->ShapeBeingCreated();
        return shape ? shape->AsFragment() : nullptr;
    }
    // Copies the four corners, so that a later move of the fragment, or its replacement by undo,
    // leaves the remembered values as they were.
    static std::vector<PointD> CornersOf(const BmpRectFrag& f) { return {f.Corners(), f.Corners() + 4}; }

    StartedFrame started;
    CMainFrame& frame;
    CPraxaDoc& doc;
    ScriptedUserService& user;
    PlanView& view;
    ManagPlan* plan = nullptr;
    std::string library;
    std::string pictures;
    // In milliseconds: adding 500 stays within the guard's second after the focus, a further 1000
    // gets past it.
    std::int64_t now = 100000;
};

void ExpectNear(PointD actual, PointD expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}
} // namespace

TEST_F(FragmentDialogsTest, TheCommandsOpenAndCloseTheirDialogs)
{
    ASSERT_TRUE(started.started);
    QAction* libraryCommand = frame.CommandAction(32796);
    QAction* creationCommand = frame.CommandAction(32794);
    ASSERT_TRUE(libraryCommand && creationCommand);
    EXPECT_TRUE(libraryCommand->isEnabled());
    EXPECT_TRUE(creationCommand->isEnabled());

    // Cleared before each dialog is opened, so that the flag found after closing was set by that
    // open and close.
    frame.bModified = false;
    libraryCommand->trigger();
    // The frame drops its own pointer as soon as the dialog closes, while the object is deleted
    // later. The QPointer follows the object itself and turns null at its real end.
    QPointer<FragSetDlg> set = frame.fragSetDlg;
    ASSERT_FALSE(set.isNull());
    EXPECT_TRUE(set->isVisible());
    EXPECT_EQ(OpenFragmentLibraryDialog(), set.data());
    libraryCommand->trigger();
    EXPECT_EQ(frame.fragSetDlg, nullptr);
    EXPECT_TRUE(frame.bModified) << "closing the library marks the project";
    // Deferred deletions wait for the event loop, which this test does not run, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(set.isNull());
    EXPECT_EQ(OpenFragmentLibraryDialog(), nullptr);

    frame.bModified = false;
    creationCommand->trigger();
    ASSERT_NE(frame.fragSheetDlg, nullptr);
    EXPECT_TRUE(frame.fragSheetDlg->isVisible());
    creationCommand->trigger();
    EXPECT_EQ(frame.fragSheetDlg, nullptr);
    EXPECT_FALSE(frame.bModified) << "the creation dialog does not";

    // The library's "Создать фрагмент" runs the command, which closes the library first.
    libraryCommand->trigger();
    ASSERT_NE(frame.fragSetDlg, nullptr);
    // The pressed button belongs to the dialog that the command closes. The object must outlive
    // its own click, so its deletion is again left to the posted events at the end of the test.
    Press(Control<QPushButton>(frame.fragSetDlg, "10270"));
    EXPECT_EQ(frame.fragSetDlg, nullptr);
    ASSERT_NE(frame.fragSheetDlg, nullptr);
    // Esc in a field closes it as its close box does.
    QTest::keyClick(Control<NumberField>(frame.fragSheetDlg, "1109"), Qt::Key_Escape);
    EXPECT_EQ(frame.fragSheetDlg, nullptr);
    // Closing the dialog leaves no tool active.
    EXPECT_EQ(doc.toolMode, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FragmentDialogsTest, AFragmentMadeFromAPictureShowsInTheLibrary)
{
    ASSERT_TRUE(started.started);
    const std::string png = Picture("знак.png");
    const std::string notAPicture = pictures + "знак2.png";
    // Has a picture's extension but plain text inside, so it is the content that makes the load
    // fail, not the name.
    std::ofstream(notAPicture) << "not a picture";

    frame.CommandAction(32794)->trigger();
    FragSheetDlg* dialog = frame.fragSheetDlg;
    ASSERT_NE(dialog, nullptr);
    QPushButton* load = Control<QPushButton>(dialog, "1032");
    QPushButton* save = Control<QPushButton>(dialog, "1110");
    NumberField* length = Control<NumberField>(dialog, "1109");
    NumberField* width = Control<NumberField>(dialog, "10271");
    QCheckBox* defaultWidth = Control<QCheckBox>(dialog, "10245");
    ASSERT_TRUE(load && save && length && width && defaultWidth);
    EXPECT_TRUE(defaultWidth->isChecked());
    EXPECT_FALSE(width->isEnabled());
    ManagS& sheet = dialog->Page().Sheet();

    // Without a picture the save stops at a message; it does not get as far as asking for a file.
    Press(save);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Выберите файл рисунка"});

    // An empty path is refused with its message; a picture loads; a cancelled
    // choice and a file that is no picture keep it, without a word.
    user.ClearRecords();
    user.ScriptFile("");
    Press(load);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Неправильный путь"});
    EXPECT_TRUE(sheet.MainList().empty());
    user.ClearRecords();
    user.ScriptFile(png);
    Press(load);
    ASSERT_EQ(sheet.MainList().size(), 1u);
    EXPECT_EQ(dialog->Page().PicturePath(), png);
    // Kept for two later uses: to see that a cancelled or failed load leaves the picture alone,
    // and as the name of the stream that holds the picture in the saved file.
    const std::string pictureName = static_cast<BmpRectFrag*>(sheet.MainList().front())->name;
    user.ScriptCancel();
    Press(load);
    user.ScriptFile(notAPicture);
    Press(load);
    ASSERT_EQ(sheet.MainList().size(), 1u);
    EXPECT_EQ(static_cast<BmpRectFrag*>(sheet.MainList().front())->name, pictureName);
    EXPECT_TRUE(user.Texts().empty());
    // Three since the last clearing: the picture that loaded, the cancelled choice and the file
    // that is no picture. The one answered with an empty path was cleared away.
    ASSERT_EQ(user.Dialogs().size(), 3u);
    EXPECT_EQ(user.Dialogs()[0].request.title, "Укажите файл рисунка");

    // The length, then the width once the default width is off; a width
    // typed and then given up for the default is not saved.
    Press(save);
    // The save just before this found no length. Switching the default off enables the width
    // field, so the next save, with length 4100 and width 0, gets as far as the width and stops
    // there.
    Press(defaultWidth);
    EXPECT_TRUE(width->isEnabled());
    Type(length, "4100");
    Type(width, "0");
    Press(save);
    Type(width, "1700");
    // Back to the default: the typed 1700 no longer counts, and the save below needs no width.
    Press(defaultWidth);
    EXPECT_FALSE(width->isEnabled());
    // The scripted answer names a path in this folder, and nothing else in the test creates it.
    fs::create_directories(library + "Тест");
    const std::string target = library + "Тест/знак.frag";
    user.ScriptFile(target);
    Press(save);
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"Укажите длину фрагмента", "Укажите ширину фрагмента"}));
    // Proposed: the picture's name as a fragment file in the library, never
    // the picture's own path.
    const ScriptedUserService::Dialog& asked = user.Dialogs().back();
    EXPECT_EQ(asked.kind, ScriptedUserService::DialogKind::Save);
    EXPECT_EQ(asked.request.title, "Сохранение файла фрагмента");
    EXPECT_EQ(asked.request.filter, "*.frag");
    EXPECT_EQ(asked.request.defaultExtension, "frag");
    EXPECT_EQ(asked.request.initialFolder, library);
    EXPECT_EQ(asked.request.initialName, "знак.frag");
    EXPECT_TRUE(sheet.MainList().empty()) << "a save empties the sheet";

    // A second one with a width of its own, at the top of the library.
    user.ClearRecords();
    // Two answers queued in the order they are used: the picture for the load, the target for the
    // save.
    user.ScriptFiles({{png}, {library + "Ворота.frag"}});
    Press(load);
    // The default was switched on again before the first file was saved, so this press turns it
    // off. The length is not typed a second time; the field still holds 4100, as both files show.
    Press(defaultWidth);
    Type(width, "1700");
    // The first press saves and empties the sheet, so the second finds no picture. That is where
    // the single message comes from.
    Press(save);
    Press(save);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Выберите файл рисунка"});

    struct Saved
    {
        std::string path;
        double scaley;
    };
    // The file saved with the default width holds 1.0 for scaley, the other the typed 1700.
    for (const Saved& saved : {Saved{target, 1.0}, Saved{library + "Ворота.frag", 1700.0}})
    {
        ManagS reader;
        reader.LoadFrag(saved.path);
        ASSERT_EQ(reader.MainList().size(), 1u) << saved.path;
        const auto* fragment = static_cast<BmpRectFrag*>(reader.MainList().front());
        EXPECT_EQ(fragment->scale, 4100.0) << saved.path;
        EXPECT_EQ(fragment->scaley, saved.scaley) << saved.path;
        EXPECT_EQ(fragment->name, pictureName);
    }
    // Another reader finds the two streams, the picture's bytes unchanged.
    ASSERT_EQ(CommandOutput("/usr/bin/python3 -c 'import olefile; print(1)' 2>/dev/null"), "1\n");
    const std::string script = pictures + "read.py";
    // The script insists on exactly two streams, `xml` and one named like the picture, then copies
    // the picture's stream to a plain file. A failed assertion would leave `ok` unprinted.
    std::ofstream(script) << "import sys, olefile\n"
                             "ole = olefile.OleFileIO(sys.argv[1])\n"
                             "names = sorted('/'.join(e) for e in ole.listdir(streams=True, storages=False))\n"
                             "assert names == sorted(['xml', sys.argv[2]]), names\n"
                             "open(sys.argv[3], 'wb').write(ole.openstream(sys.argv[2]).read())\n"
                             "print('ok')\n";
    const std::string copy = pictures + "copy.bin";
    EXPECT_EQ(CommandOutput("/usr/bin/python3 '" + script + "' '" + target + "' '" + pictureName + "' '" + copy + "'"),
              "ok\n");
    auto bytes = [](const std::string& path)
    {
        // Binary mode matters here, as the picture's bytes must be compared without any
        // translation.
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytes(copy), bytes(png));

    // The library as a tree: every entry at the top, below it folders and
    // fragment files only; a link to a folder is shown but not entered.
    std::ofstream(library + "Тест/readme.txt") << "text";
    std::ofstream(library + "notes.txt") << "text";
    // The link leads back to the library itself, so a tree that entered it would find the same
    // folder again without end.
    fs::create_directory_symlink(library, library + "Тест/вверх");
    frame.CommandAction(32796)->trigger();
    FragSetDlg* set = frame.fragSetDlg;
    ASSERT_NE(set, nullptr);
    QApplication::processEvents();
    QTreeWidget& tree = set->Tree();
    // Files and folders are mixed in one order by name. notes.txt shows because it is at the top
    // level, while readme.txt one level down does not. Index 2 below is therefore the signs folder
    // and index 3 the new one.
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{"notes.txt", "Ворота.frag", "Дорожные знаки", "Тест"}));
    QTreeWidgetItem* folder = tree.topLevelItem(3);
    EXPECT_EQ(Texts(tree, folder), (std::vector<std::string>{"вверх", "знак.frag"}));
    EXPECT_EQ(Child(folder, "вверх")->childCount(), 0);
    EXPECT_EQ(Texts(tree, tree.topLevelItem(2)),
              (std::vector<std::string>{"Въезд запрещен.frag", "Стоп.frag", "Уступите дорогу.frag"}));

    // A folder shows nothing; its fragment file shows with its length.
    user.ClearRecords();
    ClickItem(tree, folder);
    EXPECT_TRUE(set->Preview().Sheet().MainList().empty());
    // An item in a collapsed folder has no rectangle to click, so the folder is opened first.
    tree.expandItem(folder);
    ClickItem(tree, Child(folder, "знак.frag"));
    EXPECT_EQ(set->Preview().Sheet().MainList().size(), 1u);
    EXPECT_EQ(Control<QLabel>(set, "1113")->text().toStdString(), "Длина: 4100 мм");
    EXPECT_TRUE(user.Texts().empty());
}

TEST_F(FragmentDialogsTest, TheLibraryPreviewsTheFragmentChosen)
{
    ASSERT_TRUE(started.started);
    MakeFragmentFile(library + "Ворота.frag", 4100.0);
    frame.CommandAction(32796)->trigger();
    FragSetDlg* dialog = frame.fragSetDlg;
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    FragShowDlg& preview = dialog->Preview();

    // With nothing chosen the first button asks for a fragment and the second for an attachment
    // point, in that order. The tool mode stays 0, so no placing has begun.
    Press(Control<QPushButton>(dialog, "1025"));
    Press(Control<QPushButton>(dialog, "1107"));
    EXPECT_EQ(user.Texts(),
              (std::vector<std::string>{"Укажите фрагмент из списка", "Укажите точку привязки на фрагменте"}));
    EXPECT_EQ(doc.toolMode, 0);

    user.ClearRecords();
    // value(0) gives null when the list is empty, which ClickItem turns into a failure instead of
    // a crash.
    ClickItem(dialog->Tree(), dialog->Tree().findItems("Ворота.frag", Qt::MatchExactly).value(0));
    EXPECT_EQ(Control<QLabel>(dialog, "1113")->text().toStdString(), "Длина: 4100 мм");
    const QImage shot = preview.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(OnSheet(preview, {0.4, 0.85}).toPoint())), testpictures::kTopLeft);
    EXPECT_EQ(QColor(shot.pixel(OnSheet(preview, {3.7, 0.15}).toPoint())), testpictures::kBottomRight);
    // The readout is in millimetres from the picture's lower left corner, so half a metre along
    // the bottom edge reads 500 and 0.
    mouse::Move(&preview, OnSheet(preview, {0.5, 0.0}));
    EXPECT_EQ(Control<QLabel>(dialog, "1108")->text().toStdString(), "x:500  y:0 мм");

    // Without an attachment point nothing is placed; a second click moves it.
    Press(Control<QPushButton>(dialog, "1107"));
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Укажите точку привязки на фрагменте"});
    EXPECT_EQ(doc.toolMode, 0);
    mouse::Click(&preview, OnSheet(preview, {2.0, 0.5}));
    mouse::Click(&preview, OnSheet(preview, {0.5, 0.2}));
    std::vector<MapNode*> anchors;
    for (Shape* s : preview.Sheet().MainList())
        if (auto* node = dynamic_cast<MapNode*>(s))
            anchors.push_back(node);
    // The second click moved the existing point, so the list still holds one, at the later
    // position.
    ASSERT_EQ(anchors.size(), 1u);
    ExpectNear(anchors[0]->position, PointD(0.5, 0.2), 1e-4, "anchor");

    // The wheel anywhere over the dialog zooms the preview and goes no further.
    const double scale = preview.viewPort.GetMatrix().M11();
    QTreeWidget& tree = dialog->Tree();
    // Made by hand because the test needs to ask the event afterwards whether it was accepted. It
    // goes to the tree, not the preview, yet the preview's scale must grow.
    QWheelEvent forward(QPointF(10, 10), tree.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree.viewport(), &forward);
    EXPECT_TRUE(forward.isAccepted());
    EXPECT_GT(preview.viewPort.GetMatrix().M11(), scale);
    mouse::Wheel(tree.viewport(), QPointF(10, 10), QPoint(0, -120));
    EXPECT_NEAR(preview.viewPort.GetMatrix().M11(), scale, scale * 1e-5);
}

TEST_F(FragmentDialogsTest, APlacedFragmentSnapsToNodesStepsItsSizeAndIsCarriedTurnedAndDropped)
{
    ASSERT_TRUE(started.started);
    MakeFragmentFile(library + "Ворота.frag", 4100.0);
    // The attachment point, 0.5 m along and 0.2 m up the fragment, is the point that lands on the
    // clicked place. The expected corners below all follow from it.
    FragSetDlg* dialog = OpenOn("Ворота.frag", {0.5, 0.2});
    ASSERT_NE(dialog, nullptr);
    QLabel* length = Control<QLabel>(dialog, "1113");

    // Plus and minus step the size only with the scaling keys on.
    BmpRectFrag* fragment = TakeFragment(dialog);
    ASSERT_NE(fragment, nullptr);
    // Tool mode 10 is the placing of a fragment; the view needs the focus for the plus and minus
    // keys that follow.
    EXPECT_EQ(doc.toolMode, 10);
    EXPECT_TRUE(view.hasFocus());
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_EQ(fragment->scale, 4100.0);
    EXPECT_EQ(length->text().toStdString(), "Длина: 4100 мм");
    Press(Control<QCheckBox>(dialog, "10244"));
    EXPECT_TRUE(Project().bFragScaleKeys);
    // Taking again replaces the shape being created, so the pointer from the first take must not
    // be used any more.
    fragment = TakeFragment(dialog); // a new copy takes the place of the first
    ASSERT_NE(fragment, nullptr);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::KeypadModifier);
    // One step is a factor of 1.0081: 4100 * 1.0081 = 4133.21, shown as 4133. The minus key then
    // returns to 4100.
    EXPECT_EQ(length->text().toStdString(), "Длинна: 4133 мм");
    EXPECT_NEAR(fragment->Width(), 4.1 * 1.0081, 1e-9);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(length->text().toStdString(), "Длинна: 4100 мм");

    // Cancelled before a click: nothing joins the plan.
    Press(Control<QPushButton>(dialog, "1111"));
    EXPECT_EQ(plan->ShapeBeingCreated(), nullptr);
    EXPECT_TRUE(plan->FigureList().empty());

    // Placed snapped to the stereo node, turned towards the mono node; the
    // click within a second of the focus places nothing.
    fragment = TakeFragment(dialog);
    ASSERT_NE(fragment, nullptr);
    // Half a second after the view took the focus the guard still drops the click. Another second
    // makes 1.5 s, and the same click counts.
    now += 500;
    ClickPlan({10.02, 9.97});
    EXPECT_TRUE(fragment->GetPointVector().empty());
    now += 1000;
    // About 0.036 m from the stereo node at (10, 10), and the next click about 0.042 m from the
    // mono node at (20, 10). Both are near enough to snap and be linked.
    ClickPlan({10.02, 9.97});
    ClickPlan({19.97, 10.03});
    ASSERT_EQ(plan->FigureList().size(), 1u);
    EXPECT_EQ(plan->FigureList().front(), fragment);
    EXPECT_EQ(fragment->linkedBeginNode, plan->FindMapNode(1, 1, 2));
    EXPECT_NE(dynamic_cast<MapNodeMono*>(fragment->linkedEndNode), nullptr);
    // The node (10, 10) less the attachment point (0.5, 0.2) gives (9.5, 9.8). The second node
    // lies straight along +x, so the next corner is 4.1 m further, at 13.6.
    ExpectNear(fragment->vecBeg, PointD(9.5, 9.8), 1e-4, "vecBeg");
    ExpectNear(fragment->Corners()[1], PointD(13.6, 9.8), 1e-4, "c2");

    // A blank: one click, along +x.
    Press(Control<QCheckBox>(dialog, "10248"));
    BmpRectFrag* blank = TakeFragment(dialog);
    ASSERT_NE(blank, nullptr);
    // Taking a fragment gives the view the focus afresh, so the guard's second has to pass again.
    now += 1000;
    ClickPlan({5.0, 3.0});
    ASSERT_EQ(plan->FigureList().size(), 2u);
    // The same sum for a free point: (5, 3) less (0.5, 0.2) is (4.5, 2.8), and 4.5 + 4.1 = 8.6.
    ExpectNear(blank->vecBeg, PointD(4.5, 2.8), 1e-4, "blank vecBeg");
    ExpectNear(blank->Corners()[1], PointD(8.6, 2.8), 1e-4, "blank c2");

    // On the plan each corner of the picture is at its corner: its top-left at c4.
    view.FitToPlan();
    // Parks the cursor away from both fragments before the picture is taken.
    mouse::Move(&view, DeviceOf(view, {1.0, 1.0}));
    const QImage shot = view.grab().toImage();
    const PointD* c = fragment->Corners();
    // u runs along the first side and v along the side to the fourth corner, both from 0 to 1, so
    // the probe points follow the fragment however it lies. v = 0.85 is near the picture's top.
    auto probe = [&](double u, double v)
    {
        const PointD at(c[0].x + u * (c[1].x - c[0].x) + v * (c[3].x - c[0].x),
                        c[0].y + u * (c[1].y - c[0].y) + v * (c[3].y - c[0].y));
        return QColor(shot.pixel(DeviceOf(view, at).toPoint()));
    };
    EXPECT_EQ(probe(0.1, 0.85), testpictures::kTopLeft);
    EXPECT_EQ(probe(0.9, 0.85), testpictures::kTopRight);
    EXPECT_EQ(probe(0.9, 0.15), testpictures::kBottomRight);

    // Carried, turned and dropped with the move tool; undo and redo give the
    // same place and size.
    frame.OnCommand(32813);
    // The first click below, at (6, 3.2), falls inside the blank, which reaches from (4.5, 2.8) to
    // about (8.6, 3.8).
    const std::vector<PointD> placed = CornersOf(*blank);
    const std::size_t steps = plan->History().Count();
    ClickPlan({6.0, 3.2});
    ASSERT_EQ(blank->editState, 1);
    // Three clicks make the whole move: the first picks the blank up (state 1), the second sets it
    // down and starts turning it (state 2), the third drops it (state 0). The history gains a
    // single step for them.
    ClickPlan({7.0, 4.2});
    ASSERT_EQ(blank->editState, 2);
    // Straight above the previous click at (7, 4.2), so the fragment turns to point along +y and
    // its first two corners share an x.
    ClickPlan({7.0, 10.0});
    EXPECT_EQ(blank->editState, 0);
    EXPECT_EQ(plan->History().Count(), steps + 1);
    const std::vector<PointD> dropped = CornersOf(*blank);
    EXPECT_NEAR(dropped[1].x, dropped[0].x, 1e-9) << "turned to run up the plan";
    // The undo replaces the figures with copies: the dropped fragment is gone.
    const auto width = blank->Width();
    const auto height = blank->Height();
    frame.OnUndo();
    // Looked up afresh after the undo and again after the redo, as `blank` no longer points to a
    // living figure.
    const BmpRectFrag* undone = plan->FigureList().back()->AsFragment();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(CornersOf(*undone), placed);
    frame.OnRedo();
    const BmpRectFrag* redone = plan->FigureList().back()->AsFragment();
    ASSERT_NE(redone, nullptr);
    EXPECT_EQ(CornersOf(*redone), dropped);
    EXPECT_EQ(redone->Width(), width);
    EXPECT_EQ(redone->Height(), height);

    // Esc in the middle of a drag puts the tied fragment back, as it is saved.
    frame.OnCommand(32813); // undo ended the tool
    const std::string saved = doc.SavePlans();
    // Taken from the list again, because undo and redo have replaced the figure that `fragment`
    // pointed to. It is the first figure, the one tied to the two nodes.
    BmpRectFrag* tied = plan->FigureList().front()->AsFragment();
    const std::vector<PointD> corners = CornersOf(*tied);
    ClickPlan({12.0, 10.5});
    ClickPlan({13.0, 12.0});
    ASSERT_EQ(tied->editState, 2);
    // A move and a repaint in the turning state make sure that Esc has a changed and already drawn
    // position to take back.
    mouse::Move(&view, DeviceOf(view, {16.0, 15.0}));
    view.repaint();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_EQ(tied->editState, 0);
    EXPECT_EQ(CornersOf(*tied), corners);
    // The saved text covers more than the corners: a lost link to a node would be meant to show
    // here too, not just a wrong place.
    EXPECT_EQ(doc.SavePlans(), saved);
}

TEST(FragmentProjectTest, TiedFragmentsOfTwoPlansComeBackFromTheProjectFileOnTheirOwnPlansNodes)
{
    StartedFrame started("fragment_project");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    ScriptedUserService& user = started.user;
    // Two photographs measure plan 1, two more from other stations plan 2.
    // Stereo point 1 lies at different places on the two plans; a photograph
    // of plan 1 also has mono point 4.
    FourPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    Manag* const* const photos = scene.photos;
    scene.MarkPlanNodes(doc);
    // Page numbers are read through the scene's pointers, since the fit may reorder the
    // photographs and a position in the document's set would not identify them.
    const int page1 = photos[0]->photoNumber, page2 = photos[1]->photoNumber;
    const int page3 = photos[2]->photoNumber, page4 = photos[3]->photoNumber;
    const int monoPage = page1;
    // Finds a plan's stereo node 1 on the given pair and mono node 4 on its page. Plan 2 has no
    // such mono node, so the second pointer is null there.
    auto nodesOf = [&](const ManagPlan& plan, int a, int b) {
        return std::pair{plan.FindMapNode(1, a, b), static_cast<MapNode*>(plan.FindMapNodeMono(4, monoPage))};
    };

    // A fragment of plan 1 from its stereo node to its mono node, one of
    // plan 2 from its stereo node to a free point; plan 1 is shown.
    struct Placed
    {
        int plan;
        std::string picture;
        PointD node;
        std::string name;
        std::string digest;
    };
    // The empty fields are filled in the loop below, when the node, the picture's stored name and
    // its digest are known.
    std::vector<Placed> placed = {{1, "ворота.png", {}, {}, {}}, {2, "знак.png", {}, {}, {}}};
    for (Placed& p : placed)
    {
        ManagPlan& plan = *doc.plans[p.plan];
        auto [stereo, mono] = p.plan == 1 ? nodesOf(plan, page1, page2) : nodesOf(plan, page3, page4);
        ASSERT_NE(stereo, nullptr) << p.plan;
        ASSERT_EQ(mono != nullptr, p.plan == 1);
        const std::string path = started.environment.root + p.picture;
        // The width depends on the plan, 40 or 80 pixels, so the two pictures differ and a mix-up
        // would change a digest.
        const QByteArray bytes = testpictures::Encode(testpictures::Quadrants(40 * p.plan, 20), "PNG");
        testpictures::WriteFile(path, bytes);
        p.digest = projectfiles::Md5(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        auto* fragment = new BmpRectFrag;
        ASSERT_TRUE(fragment->LoadPictureFile(path));
        fragment->orientNumber = p.plan;
        fragment->onPlan = true;
        // On plan 1 the fragment ends at the mono node. On plan 2 it ends at a free point 2 m
        // right of the stereo node and 1 m up, with no link.
        const DimPoint end =
            mono ? mono->GetDimPoint() : DimPoint(PointD(stereo->position.x + 2.0, stereo->position.y + 1.0));
        fragment->GetPointVector() = {stereo->GetDimPoint(), end};
        fragment->linkedBeginNode = stereo;
        fragment->linkedEndNode = mono;
        // Needs the two points set above. The fragment then gets its own plan's node list and
        // joins that plan's figures.
        fragment->PlaceFromPoints();
        fragment->SetOwnerList(&plan.NodeList());
        plan.FigureList().PushBack(fragment);
        p.node = stereo->position;
        p.name = fragment->name;
    }
    // The stereo points lie at (1, 3) and (2.5, 1.5), about 2.1 m apart. If they coincided, a
    // fragment tied to the other plan's node could pass unnoticed.
    ASSERT_GT(std::hypot(placed[0].node.x - placed[1].node.x, placed[0].node.y - placed[1].node.y), 1.0);
    doc.SelectPlan(1);
    // The text is taken with plan 1 shown and serves as the expected state after the file is
    // reopened.
    const std::string planText = doc.SavePlans();

    const std::string path = started.environment.root + "фрагменты.tri";
    user.ScriptFile(path);
    frame.OnCommand(32817);
    ASSERT_TRUE(fs::exists(path));
    // Each picture once, its bytes those of its file.
    if (projectfiles::OlefileAvailable())
    {
        // The digest is of the stored stream and is compared with the one computed from the
        // encoded picture. This part is skipped where olefile is not available.
        const auto digests = projectfiles::ReadWithOlefile(path).digests;
        for (const Placed& p : placed)
        {
            ASSERT_EQ(digests.count(p.name), 1u) << p.name;
            EXPECT_EQ(digests.at(p.name), p.digest) << p.name;
        }
    }
    frame.bModified = false;
    user.ScriptFile(path);
    frame.OnCommand(57601);
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_EQ(doc.SavePlans(), planText) << "everything back";
    for (const Placed& p : placed)
    {
        // Plans, nodes and fragments are looked up again after loading; pointers from before the
        // load are not reused.
        ManagPlan& plan = *doc.plans[p.plan];
        ASSERT_EQ(plan.GetFragments().size(), 1u) << p.plan;
        const BmpRectFrag& fragment = *plan.GetFragments().front();
        auto [stereo, mono] = p.plan == 1 ? nodesOf(plan, page1, page2) : nodesOf(plan, page3, page4);
        ASSERT_NE(stereo, nullptr);
        // Compares pointers, not positions: the link must lead to the node object in this plan's
        // list, although both plans have a stereo node numbered 1.
        EXPECT_EQ(fragment.linkedBeginNode, stereo) << "plan " << p.plan << "'s own node";
        // For plan 2 the expected value is null, so an end that was free must come back free.
        EXPECT_EQ(fragment.linkedEndNode, mono) << p.plan;
        const DimPoint& begin = fragment.GetPointVector().front();
        ExpectNear(PointD(begin.x, begin.y), p.node, 1e-6, "on its node");
    }

    // Plan 2's picture left out of the file: the load names it, plan 1's
    // fragment comes back.
    const std::string broken = started.environment.root + "без знака.tri";
    // The empty optional leaves the named stream out of the copy, while the rest of the project
    // stays the same.
    ASSERT_TRUE(projectfiles::CopyCompound(path, broken, {{placed[1].name, std::nullopt}}));
    frame.bModified = false;
    user.ClearRecords();
    user.ScriptFile(broken);
    frame.OnCommand(57601);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Не удалось прочитать из файла: " + placed[1].name});
    EXPECT_EQ(doc.plans[1]->GetFragments().size(), 1u);
    // Without its picture the fragment is not loaded at all, so plan 2 ends up with none.
    EXPECT_TRUE(doc.plans[2]->GetFragments().empty());
}
