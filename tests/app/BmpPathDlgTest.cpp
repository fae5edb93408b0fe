/*
 * Drives the photograph-loading dialog of a started main frame with simulated clicks, keys and
 * scripted file choices, then compares list rows, document state and recorded messages. The
 * fixture starts the frame, installs the camera and loads its calibration before a test body runs.
 * Command 32776 works as a toggle: Open sends it when no dialog is there, and the tests send it
 * directly to close. The size and camera checks run at closing, so tests clear the recorded
 * messages just before that command. Photographs live in the document's set, while rows show the
 * loaded ones, so a row index and a set index can differ.
 */
#include "MainRoad.h"

#include "app/SidesFile.h"
#include "platform/TextFile.h"

#include <QLabel>

#include <filesystem>

namespace
{
// The photograph-loading dialog over the synthetic camera of the main road,
// installed in the test's database and in use.
struct BmpPathDlgTest : ::testing::Test
{
    // Folders named after each test: ctest runs the tests side by side.
    BmpPathDlgTest() : started(::testing::UnitTest::GetInstance()->current_test_info()->name()), road(started)
    {
        // Plain EXPECT, because an ASSERT returns from its function and cannot stand in a
        // constructor. A failed start is recorded and the test body still runs.
        EXPECT_TRUE(started.started);
        EXPECT_TRUE(road.InstallCamera());
        // The project names the same camera that LoadCamera puts into the document, so a test
        // begins with matching names and the 1200x900 calibration.
        doc().project.marka = MainRoad::kMake;
        doc().project.model = MainRoad::kModel;
        doc().project.nomer = MainRoad::kNumber;
        bool hasMain = false;
        EXPECT_TRUE(doc().project.cameraDatabase->LoadCamera(MainRoad::kMake, MainRoad::kModel, MainRoad::kNumber,
                                                             hasMain, false, doc().camera));
    }

    CPraxaDoc& doc() { return *started.document; }
    CMainFrame& frame() { return *started.frame; }
    BmpPathDlg* Open()
    {
        // The command toggles, so sending it with the dialog present would close it. After a
        // closing, the frame's pointer is null and a new call makes a new dialog; callers must
        // then fetch the dialog and its controls again.
        if (!frame().bmpPathDlg)
            frame().OnCommand(32776);
        return frame().bmpPathDlg;
    }
    // Dereferences the frame's dialog without opening it, so Open or Press has to come first.
    ReportList& List() { return *frame().bmpPathDlg->PhotoList(); }
    void Press(const char* id) { QTest::mouseClick(mainroad::Control<ImageButton>(Open(), id), Qt::LeftButton); }
    void ClickRow(int row)
    {
        // Rows count from 0 here, though the first column shows them from 1. visualItemRect
        // answers in viewport coordinates, so the click goes to the viewport and not to the list
        // itself.
        ReportList& list = List();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(row)).center());
    }
    // A JPEG of that size in the test's folder.
    std::string Photo(const std::string& name, int width = 1200, int height = 900)
    {
        // The default size equals the camera's 1200x900, so a photograph stays out of the size
        // check unless a test asks for another size.
        const std::string path = started.environment.root + name;
        testpictures::WriteFile(path, testpictures::Encode(testpictures::Quadrants(width, height), "JPG"));
        return path;
    }
    std::vector<std::string> Rows()
    {
        // Joins the four columns with single spaces. Two empty last columns therefore leave two
        // trailing spaces: "1", a path, "" and "" give "1 path  ".
        std::vector<std::string> rows;
        for (int row = 0; row < List().RowCount(); ++row)
            rows.push_back(List().Text(row, 0) + " " + List().Text(row, 1) + " " + List().Text(row, 2) + " "
                           + List().Text(row, 3));
        return rows;
    }

    // Must stay before road, which is built from it: members are constructed in the order of
    // declaration and destroyed in reverse.
    StartedFrame started;
    MainRoad road;
};
} // namespace

TEST_F(BmpPathDlgTest, ThreeFilesGoLeftRightThenIntoANewPhotographAndADuplicateIsRefused)
{
    // All three have the camera's size, so closing the dialog later brings no size message.
    const std::string a = Photo("a.JPG"), b = Photo("b.JPG"), c = Photo("c.JPG");
    const std::string broken = started.environment.root + "broken.JPG";
    TextFile::WriteAtomic(broken, "no picture");
    Open();
    ASSERT_EQ(List().RowCount(), 0);
    ASSERT_EQ(List().columnCount(), 4);
    EXPECT_EQ(List().headerItem()->text(1).toStdString(), "Файл снимка");

    // Cancelling the file dialog changes nothing.
    started.user.ScriptCancel();
    Press("10416");
    EXPECT_EQ(List().RowCount(), 0);
    ASSERT_EQ(started.user.Dialogs().size(), 1u);
    EXPECT_EQ(started.user.Dialogs()[0].request.title, "Выберите снимок");
    EXPECT_EQ(started.user.Dialogs()[0].request.filter, "JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG||");

    // One choice of five files: a, b and c load, broken fails to decode and the second a is a
    // duplicate. That makes three entries in the set and two messages, in the order of the files.
    started.user.ScriptFiles({{a, b, broken, c, a}});
    Press("10416");
    EXPECT_EQ(doc().ViewManag(ShellView::Left)->Photo().filePath, a);
    EXPECT_EQ(doc().photos.Count(), 3u);
    EXPECT_EQ(doc().ViewManag(ShellView::Right)->Photo().filePath, c) << "the third is shown on the right";
    EXPECT_EQ(doc().photos.At(1)->Photo().filePath, b);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 " + a + "  ", "2 " + b + "  ", "3 " + c + "  "}));
    // The file that does not decode and the duplicate are told; the loading goes on.
    EXPECT_EQ(started.user.Texts(),
              (std::vector<std::string>{"Не удалось загрузить снимок\n" + broken, "Данный файл уже загружен\n" + a}));
    EXPECT_EQ(doc().project.lastPhotoPath, a);
    EXPECT_EQ(frame().bmpPathDlg->findChild<QWidget*>("250"), nullptr) << "the progress dialog is gone";

    // The list opened again shows the same rows; the next file dialog opens
    // where the last photograph came from.
    frame().OnCommand(32776);
    Open();
    EXPECT_EQ(Rows().size(), 3u);
    started.user.ScriptCancel();
    Press("10416");
    // The request carries the whole path of the photograph, not just its folder.
    EXPECT_EQ(started.user.Dialogs().back().request.initialFolder, a);
}

TEST_F(BmpPathDlgTest, ARowStandsForThePhotographWhosePathItShows)
{
    // An emptied slot before the photographs (a project whose first picture
    // did not load leaves one): row 1 is the set's second entry.
    const std::string b = Photo("b.JPG"), c = Photo("c.JPG");
    // Loading straight into the right view leaves the left slot, entry 0, without an image. Row 0
    // then stands for entry 1 and row 1 for entry 2.
    ASSERT_TRUE(frame().bmp2View->LoadPhoto(b));
    ASSERT_TRUE(doc().photos.AddPhoto(c));
    ASSERT_FALSE(doc().photos.At(0)->Photo().HasImage());
    Open();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"1 " + b + "  ", "2 " + c + "  "}));

    QPushButton* remove = mainroad::Control<ImageButton>(Open(), "10233");
    EXPECT_FALSE(remove->isEnabled());
    ClickRow(0);
    EXPECT_TRUE(remove->isEnabled());
    // Selecting a row also brings its photograph to the right view and makes that view the active
    // one.
    EXPECT_EQ(doc().ViewManag(ShellView::Right)->Photo().filePath, b);
    EXPECT_EQ(frame().ActiveView(), ShellView::Right);

    ClickRow(0);
    Press("10233");
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(doc().photos.IsLoaded(b)) << "the photograph of the row, not the empty slot, went";
    EXPECT_TRUE(doc().photos.IsLoaded(c));
    // The remaining row is numbered anew: c had 2 and now shows 1.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 " + c + "  "}));

    // Deleting with no row selected only disables the button.
    Press("10233");
    EXPECT_TRUE(doc().photos.IsLoaded(c));
}

TEST_F(BmpPathDlgTest, TheSizeCheckTellsEachPhotographThatDiffersAndSkipsEmptySlots)
{
    // 600x450 has the same 4:3 shape as the calibration and 900x1200 is the same size turned, yet
    // both must be told: width and height are compared as they stand.
    const std::string a = Photo("a.JPG"), small = Photo("small.JPG", 600, 450), tall = Photo("tall.JPG", 900, 1200);
    const struct
    {
        std::vector<std::string> files;
        std::vector<std::string> messages;
    } cases[] = {
        {{}, {}},
        {{a}, {}},
        {{a, small, tall},
         {"Размер small.JPG 600x450 не соответствует калибровочным параметрам 1200x900",
          "Размер tall.JPG 900x1200 не соответствует калибровочным параметрам 1200x900"}},
    };
    for (const auto& c : cases)
    {
        // The previous pass ended by closing the dialog, so Open builds a new one over the emptied
        // set.
        doc().photos.RemoveAll();
        Open();
        if (!c.files.empty())
        {
            started.user.ScriptFiles({c.files});
            Press("10416");
        }
        // Drops what the loading recorded, so the comparison sees the messages of the closing
        // command alone.
        started.user.ClearRecords();
        frame().OnCommand(32776);
        EXPECT_EQ(started.user.Texts(), c.messages) << c.files.size();
    }

    // A set of two, one deleted: the emptied slot keeps its old size and title
    // but holds no photograph, and nothing is said of it.
    doc().photos.RemoveAll();
    Open();
    started.user.ScriptFiles({{a, small}});
    Press("10416");
    ClickRow(1);
    Press("10233");
    // Deleting the second of two keeps the count at 2 and the old width of 600. The check has to
    // ask whether a slot holds an image; judging by the size alone would report 600x450 here.
    EXPECT_EQ(doc().photos.Count(), 2u);
    EXPECT_EQ(doc().photos.At(1)->Photo().GetImageInfo().width, 600);
    started.user.ClearRecords();
    frame().OnCommand(32776);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(started.user.Texts().empty()) << started.user.Texts().front();

    // Without a camera named, the check asks for one instead.
    doc().project.marka.clear();
    Open();
    started.user.ClearRecords();
    frame().OnCommand(32776);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Укажите параметры камеры"});
}

TEST_F(BmpPathDlgTest, AChosenCameraIsAppliedAtClosingAndOnlyWhenItLoadsWhole)
{
    // A second camera of the same make whose entry lacks values: the database
    // lists it, but its calibration does not load.
    const std::string database = doc().project.cameraDatabase->FilePath();
    // Works on raw bytes, because the database is in code page 1251; the make is converted to it
    // before it is joined in.
    std::string bytes = TextFile::ReadBytes(database);
    const std::string broken = "<Camera marka=\"" + TextCodec::Utf8ToCp1251(MainRoad::kMake)
        + "\">\r\n<model>S1200</model>\r\n<nomer>8</nomer>\r\n<width>640</width>\r\n</Camera>\r\n";
    // Placed before the last closing tag, so the new entry is the final one inside the root
    // element.
    bytes.insert(bytes.rfind("</baza>"), broken);
    TextFile::WriteAtomic(database, bytes);
    // The database object was read at start-up and does not know the new entry until it reads the
    // file again.
    ASSERT_TRUE(doc().project.cameraDatabase->Reload());

    BmpPathDlg* dialog = Open();
    auto* make = mainroad::Control<ListCombo>(dialog, "1072");
    auto* number = mainroad::Control<ListCombo>(dialog, "1074");
    EXPECT_EQ(make->Text(), MainRoad::kMake) << "the lists open on the project's camera";
    EXPECT_EQ(number->Text(), MainRoad::kNumber);
    // Set by hand so that the clearing by the choice below can be seen.
    doc().camera.bfmod = true;
    ASSERT_TRUE(mainroad::ChooseInCombo(number, "8"));
    EXPECT_FALSE(doc().camera.bfmod) << "a choice clears the refined focus";
    EXPECT_TRUE(dialog->cameraChanged);
    EXPECT_EQ(doc().project.nomer, MainRoad::kNumber) << "nothing applied before closing";

    started.user.ClearRecords();
    // Closing tries to load number 8 and fails. The width must stay 1200 and not turn into the 640
    // of the incomplete entry, so a failed load may not leave part of its values in the document.
    frame().OnCommand(32776);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Фотоаппарат с данными параметрами в базе не обнаружен."});
    EXPECT_EQ(doc().project.nomer, MainRoad::kNumber) << "the project keeps the camera it uses";
    EXPECT_EQ(doc().camera.width, 1200.0);

    // A make chosen selects the first model and number of it.
    dialog = Open();
    // The earlier controls belonged to the closed dialog, so they are looked up again.
    make = mainroad::Control<ListCombo>(dialog, "1072");
    ASSERT_TRUE(mainroad::ChooseInCombo(make, make->itemText(0)));
    EXPECT_EQ(mainroad::Control<ListCombo>(dialog, "1073")->currentIndex(), 0);
    EXPECT_EQ(mainroad::Control<ListCombo>(dialog, "1074")->currentIndex(), 0);
    const std::string chosen = make->Text();
    started.user.ClearRecords();
    frame().OnCommand(32776);
    EXPECT_EQ(doc().project.marka, chosen);
    EXPECT_NE(doc().camera.width, 0.0);
}

TEST_F(BmpPathDlgTest, OpeningPutsTheDefaultSidesFileInPlaceAndTheTurnsFitTheView)
{
    const std::string sides = SidesFile::Path();
    // Removed first, so that the opening has to write the default itself.
    std::filesystem::remove(sides);
    Open();
    EXPECT_EQ(TextFile::ReadBytes(sides), "1.7\r\n1.7\r\n1.7\r\n");
    frame().OnCommand(32776);
    // A file the user has is left alone.
    TextFile::WriteAtomic(sides, "2\n2\n2\n");
    Open();
    EXPECT_EQ(TextFile::ReadBytes(sides), "2\n2\n2\n");

    // Both views need a photograph of their own before the turns can be counted separately.
    started.user.ScriptFiles({{Photo("a.JPG"), Photo("b.JPG")}});
    Press("10416");
    const Manag* left = doc().ViewManag(ShellView::Left);
    const Manag* right = doc().ViewManag(ShellView::Right);
    // The count is signed: one turn left gives -1, and two turns right bring it through 0 to 1.
    // The right photograph goes to -1 and back to 0.
    Press("10412");
    EXPECT_EQ(left->rotCount, -1);
    Press("10413");
    Press("10413");
    EXPECT_EQ(left->rotCount, 1);
    Press("10414");
    EXPECT_EQ(right->rotCount, -1);
    Press("10415");
    EXPECT_EQ(right->rotCount, 0);
    EXPECT_EQ(mainroad::Control<ImageButton>(Open(), "10412")->toolTip().toStdString(),
              "Развернуть левый снимок на 90гр. против часовой стрелки");
    EXPECT_FALSE(mainroad::Control<ImageButton>(Open(), "10415")->icon().isNull());
}

TEST_F(BmpPathDlgTest, EnterTakesTheValuesAndEscClosesAsTheCloseBoxDoes)
{
    BmpPathDlg* dialog = Open();
    dialog->activateWindow();
    QWidget* make = mainroad::Control<QWidget>(dialog, "1072");
    QTest::keyClick(make, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "QDialog's own Enter hides nothing";
    EXPECT_EQ(dialog->make, MainRoad::kMake);
    // Cleared so that the flag found afterwards can come from the closing alone.
    frame().bModified = false;
    QTest::keyClick(make, Qt::Key_Escape);
    EXPECT_EQ(frame().bmpPathDlg, nullptr);
    // The dialog is still read after the frame has dropped its pointer, so closing must not delete
    // the object at once.
    EXPECT_TRUE(dialog->closed);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(frame().bModified);
    EXPECT_FALSE(frame().CommandAction(32776)->isChecked());
}
