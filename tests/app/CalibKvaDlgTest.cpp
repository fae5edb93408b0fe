/*
 * Drives the new-camera dialog against a small database file and compares its fields, the recorded
 * messages and the database byte for byte. The fixture writes the file, opens the database on it
 * and makes its project the current one before a test creates a dialog. Typed text goes through
 * key events, so a field can hold text the dialog has not yet taken into its values. Imports fill
 * the fields; adding runs the checks, writes the entry, and then clears the fields and reloads the
 * lists. A refused or failed addition must leave the fields as typed.
 */
#include "app/CalibKvaDlg.h"

#include "ScriptedPair.h"

#include "platform/ListCombo.h"
#include "platform/NumberField.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextFile.h"
#include "project/CameraDatabase.h"
#include "project/ProjectData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Builds one entry in the same layout the dialog writes, CR LF included, so that whole files can
// be compared. The values come ready tagged with their own line ends.
std::string Entry(const std::string& make, const std::string& model, const std::string& number,
                  const std::string& values)
{
    return "<Camera marka=\"" + make + "\">\r\n<model>" + model + "</model>\r\n<nomer>" + number + "</nomer>\r\n"
        + values + "</Camera>\r\n";
}

// Must stay above kDatabase, which is put together from it at start-up: objects of one source file
// are initialized in the order of their definitions.
const std::string kComplete = "<width>4000</width>\r\n<height>3000</height>\r\n<cx>2000</cx>\r\n<cy>1500</cy>\r\n"
                              "<fpix>3000</fpix>\r\n<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n<k1>0</k1>\r\n"
                              "<k2>0</k2>\r\n<k3>0</k3>\r\n<p1>0</p1>\r\n<p2>0</p2>\r\n";
// Canon EOS 7 and Nikon D70 2 complete; Sony A7 5 without its focal length.
const std::string kDatabase = "<baza>\r\n" + Entry("Nikon", "D70", "2", kComplete)
    + Entry("Canon", "EOS", "7", kComplete)
    + Entry("Sony", "A7", "5", "<width>6000</width>\r\n<height>4000</height>\r\n") + "</baza>\r\n";

// The nine lines of a 3DF Zephyr report, with the lines around them it also writes.
const std::string kReport = "3DF Zephyr calibration report\n\nCamera Make: Canon\nCamera Model: EOS 5D\n"
                            "Image Resolution: 4368 x 2912\nError: 0.35 px\nFocal Length: 24 mm\n"
                            "Fx: 3000.5 Fy: 3001.2\nCx: 2184 Cy: 1456\nK1: 0.01 K2: -0.02 K3: 0.003\n"
                            "P1: 0.0001 P2: -0.0002\nDone.\n";

// The fields in screen order, by resource id.
const char* const kFields[] = {"10437", "10438", "10439", "10448", "10449", "10481", "10440",
                               "10441", "10442", "10443", "10444", "10445", "10446", "10447"};

// Gives a test its own database file, project, shell and scripted user. The dialogs find the
// project through the global pointer, so the fixture sets it last in its constructor and takes it
// back at the end.
class CalibKvaDlgTest : public ::testing::Test
{
protected:
    CalibKvaDlgTest()
    {
        // A folder per test: CTest runs the tests of one fixture side by side.
        const fs::path root =
            fs::path(TESTS_BINARY_DIR) / "calib_kva" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, such as a database with a camera added or the link that
        // stands in for one.
        fs::remove_all(root);
        fs::create_directories(root);
        folder = root.string() + "/";
        // The file has to exist before the database object is opened on it.
        TextFile::WriteAtomic(folder + "calibration.xml", kDatabase);
        project.cameraDatabase = std::make_shared<CameraDatabase>(folder + "calibration.xml");
        SetProject(&project);
    }
    // The project dies with the fixture, so the global pointer must not keep its address.
    ~CalibKvaDlgTest() override { SetProject(nullptr); }

    template <class T>
    static T* Control(CalibKvaDlg& dialog, const char* id)
    {
        // Controls carry their resource ids as object names; the failure message tells which id
        // was not found.
        T* control = dialog.findChild<T*>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    // What every field shows, "|" between them.
    static std::string Fields(CalibKvaDlg& dialog)
    {
        std::string shown;
        // Compares pointers, not texts. That works because id is taken from this same array, so
        // only its first element gets no separator.
        for (const char* id : kFields)
            shown += (id == kFields[0] ? "" : "|") + Control<QLineEdit>(dialog, id)->text().toStdString();
        return shown;
    }

    // Types a text into a field as the keyboard does, replacing what it held.
    static void Type(CalibKvaDlg& dialog, const char* id, const QString& text)
    {
        auto* field = Control<QLineEdit>(dialog, id);
        // Emptied first, then typed key by key, so the field's own input rules apply. An empty
        // text leaves the field empty.
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
    }

    static std::vector<std::string> Items(const ListCombo* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->itemText(i).toStdString());
        return items;
    }

    // Raw bytes, so a changed line end counts as a difference too.
    std::string DatabaseBytes() const { return TextFile::ReadBytes(folder + "calibration.xml"); }

    // Ends with a slash, so file names are appended directly.
    std::string folder;
    ProjectData project;
    // Records the calls the dialog makes to the shell; the closing test counts them.
    DialogShell shell;
    ScriptedUserService user;
};
} // namespace

TEST_F(CalibKvaDlgTest, OpensOnTheProjectsCameraWithEmptyFields)
{
    project.marka = "Nikon";
    project.model = "D70";
    project.nomer = "2";
    // Made after the project's camera is named, because the lists are set to it on opening.
    CalibKvaDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Новая камера");
    auto* makes = Control<ListCombo>(dialog, "10434");
    auto* models = Control<ListCombo>(dialog, "10435");
    auto* numbers = Control<ListCombo>(dialog, "10436");
    // The file holds Nikon, Canon, Sony in that order; the list sorts them.
    EXPECT_EQ(Items(makes), (std::vector<std::string>{"Canon", "Nikon", "Sony"}));
    EXPECT_EQ(makes->Text() + " " + models->Text() + " " + numbers->Text(), "Nikon D70 2");
    // Fourteen fields: make, model and number empty, the eleven numeric ones 0.
    EXPECT_EQ(Fields(dialog), "|||0|0|0|0|0|0|0|0|0|0|0");

    const struct
    {
        const char* id;
        const char* text;
        const char* toolTip;
    } buttons[] = {
        {"10450", "Просмотр базы камер", "Открыть базу с калибровочными параметрами камер"},
        {"10451", "TXT", "Загрузить файл калибровки TXT\n из программы 3DF Zephyr Free"},
        {"10482", "XML", "Загрузить файл калибровки XML\n из программы 3DF Zephyr Free"},
        {"10433", "Добавить камеру в базу", "Добавить калибровку камеры в базу"},
    };
    for (const auto& b : buttons)
    {
        auto* button = Control<QPushButton>(dialog, b.id);
        EXPECT_EQ(button->text().toStdString(), b.text);
        EXPECT_EQ(button->toolTip().toStdString(), b.toolTip);
    }

    // The user's choice of a make cascades; the database button opens the file.
    makes->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. The signal
    // is sent by hand so that models and numbers follow the make.
    emit makes->activated(0);
    EXPECT_EQ(models->Text() + " " + numbers->Text(), "EOS 7");
    Control<QPushButton>(dialog, "10450")->click();
    ASSERT_EQ(user.DesktopOpens().size(), 1u);
    // The path ends in the data folder's source/calibration.xml, not in the file this fixture put
    // into its own folder.
    EXPECT_TRUE(user.DesktopOpens()[0].ends_with("source/calibration.xml")) << user.DesktopOpens()[0];

    // A project without a camera: the makes only, none chosen.
    project.marka.clear();
    CalibKvaDlg second;
    EXPECT_EQ(Control<ListCombo>(second, "10434")->currentIndex(), -1);
    EXPECT_EQ(Control<ListCombo>(second, "10435")->count(), 0);
}

TEST_F(CalibKvaDlgTest, ImportsShowWhatTheFileFillsAndLeaveTheRest)
{
    CalibKvaDlg dialog;
    // The same report is imported with both kinds of line end; a leftover CR must not get into the
    // fields.
    for (const char* lineEnd : {"\n", "\r\n"})
    {
        std::string bytes;
        for (char c : kReport)
            bytes += c == '\n' ? std::string(lineEnd) : std::string(1, c);
        TextFile::WriteAtomic(folder + "report.txt", bytes);
        // A make typed beforehand shows that the report replaces it, on the second pass as well.
        Type(dialog, "10437", "Typed");
        user.ScriptFile(folder + "report.txt");
        Control<QPushButton>(dialog, "10451")->click();
        // The report's error, 0.35, lands in the number field. Of the two focal values Fx is shown
        // and Fy, 3001.2, appears nowhere.
        EXPECT_EQ(Fields(dialog), "Canon|EOS 5D|0.35|4368|2912|24|3000.5|2184|1456|0.01|-0.02|0.003|0.0001|-0.0002")
            << (lineEnd[1] ? "CR LF" : "LF");
    }

    // The export has no number: the one typed (not yet taken) stays, as does a
    // field the export fills with what it already held.
    TextFile::WriteAtomic(folder + "export.xml",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<calibrations><camera>"
                          "<cameraMaker>Canon Inc.</cameraMaker><cameraModel>EOS 5D Mark II</cameraModel>"
                          "<lense>24 mm</lense><w>5616.9</w><h>3744.2</h><fx>3000.456</fx><cx>2808.123</cx>"
                          "<cy>1872.5</cy><k1>-0.09</k1><k2>0.1</k2><k3>-0.01</k3><p1>0.00012</p1>"
                          "<p2>-3.5e-05</p2></camera></calibrations>\n");
    Type(dialog, "10439", "SN 42");
    // The export says 24, which equals the typed 24.0, so the text keeps its typed form.
    Type(dialog, "10481", "24.0");
    user.ScriptFile(folder + "export.xml");
    Control<QPushButton>(dialog, "10482")->click();
    // The make is cut to "Canon", and the sizes lose their fractions: 5616.9 becomes 5616 and
    // 3744.2 becomes 3744. Other numbers show six significant digits, so 3000.456 reads 3000.46
    // and 2808.123 reads 2808.12.
    const std::string imported =
        "Canon|EOS 5D Mark II|SN 42|5616|3744|24.0|3000.46|2808.12|1872.5|-0.09|0.1|-0.01|0.00012|-3.5e-05";
    EXPECT_EQ(Fields(dialog), imported);
    EXPECT_EQ(dialog.values.importedP1, 0.00012);

    // Files that are no export, and a cancelled choice, change no field, not
    // even one holding a half-typed number, and say nothing.
    Type(dialog, "10443", "-0.0");
    const std::string typed =
        "Canon|EOS 5D Mark II|SN 42|5616|3744|24.0|3000.46|2808.12|1872.5|-0.0|0.1|-0.01|0.00012|-3.5e-05";
    TextFile::WriteAtomic(folder + "other.xml", "<?xml version=\"1.0\"?>\n<baza><camera/></baza>\n");
    TextFile::WriteAtomic(folder + "text.xml", kReport);
    // The empty name stands for a cancelled file dialog.
    for (const char* file : {"other.xml", "text.xml", ""})
    {
        if (*file)
            user.ScriptFile(folder + file);
        else
            user.ScriptCancel();
        Control<QPushButton>(dialog, "10482")->click();
        EXPECT_EQ(Fields(dialog), typed) << file;
    }
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(CalibKvaDlgTest, AddRunsItsChecksInOrderThenWritesTheEntry)
{
    CalibKvaDlg dialog;
    // Types into the first fields in screen order, as many as there are texts. The fields after
    // them keep what the previous case left, so the order of the cases matters.
    const auto fill = [&](const std::vector<QString>& texts)
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            Type(dialog, kFields[i], texts[i]);
    };
    const auto add = [&] { Control<QPushButton>(dialog, "10433")->click(); };
    // A case stops at one check and expects that message alone. In "width 0" the lens fields are
    // still 0 as well, yet the picture message comes, so the picture is checked before the lens.
    // The last case types three names and relies on the valid numbers left by the case before it.
    const struct
    {
        const char* name;
        std::vector<QString> fields;
        const char* message;
    } refused[] = {
        {"nothing typed", {}, "Укажите номер или название камеры"},
        {"no number", {"Pentax", "K1", ""}, "Укажите номер или название камеры"},
        {"width 0", {"Pentax", "K1", "9", "0", "3000"}, "Укажите параметры снимка"},
        {"cx 0", {"Pentax", "K1", "9", "4000", "3000", "6", "3000", "0", "1500"}, "Укажите параметры объектива"},
        {"a fraction of a pixel", {"Pentax", "K1", "9", "4000.5"}, "Введите число."},
        {"no number in K1", {"Pentax", "K1", "9", "4000", "3000", "6", "3000", "2000", "1500", "x"}, "Введите число."},
        {"known in another letter case",
         {"CANON", "eos", "7", "4000", "3000", "6", "3000", "2000", "1500", "0"},
         "Камера с данной маркой, моделью и номером уже есть в базе"},
        // The lookup that loads a camera would find the incomplete entry first.
        {"beside an incomplete entry",
         {"sony", "A7", "5"},
         "Камера с данной маркой, моделью и номером уже есть в базе"},
    };
    for (const auto& c : refused)
    {
        fill(c.fields);
        // Taken after typing and compared after the click: a refusal may change neither the fields
        // nor the file.
        const std::string before = Fields(dialog);
        user.ClearRecords();
        add();
        EXPECT_EQ(user.Texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(Fields(dialog), before) << c.name;
        EXPECT_EQ(DatabaseBytes(), kDatabase) << c.name;
    }

    // A model pasted over two lines is one line at once.
    fill({"Pentax", "", "9", "4000", "3000", "6", "3000", "2000.5", "1500", "-0.1", "0.05", "0", "0.0001", "-0.0002"});
    auto* model = Control<QLineEdit>(dialog, "10438");
    // Inserted in one piece, as a paste would be. The CR LF pair turns into a single space, which
    // keeps the model on one line in the database.
    model->insert("K-1\r\nMark II");
    EXPECT_EQ(model->text().toStdString(), "K-1 Mark II");
    user.ClearRecords();
    add();
    // The dialog has no field for diag_mm. The 10 agrees with the other values: 4000x3000 has a
    // diagonal of 5000 pixels, and 5000 * 6 / 3000 is 10.
    const std::string entry = "<Camera marka=\"Pentax\">\r\n<model>K-1 Mark II</model>\r\n<nomer>9</nomer>\r\n"
                              "<width>4000</width>\r\n<height>3000</height>\r\n<cx>2000.5</cx>\r\n<cy>1500</cy>\r\n"
                              "<fpix>3000</fpix>\r\n<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n<k1>-0.1</k1>\r\n"
                              "<k2>0.05</k2>\r\n<k3>0</k3>\r\n<p1>0.0001</p1>\r\n<p2>-0.0002</p2>\r\n</Camera>\r\n";
    // The 9 is the length of the closing tag with its CR LF, 7 + 2. The entry goes in just before
    // that tag and the bytes ahead of it stay as they were.
    EXPECT_EQ(DatabaseBytes(), kDatabase.substr(0, kDatabase.size() - 9) + entry + "</baza>\r\n");
    EXPECT_EQ(Fields(dialog), "|||0|0|0|0|0|0|0|0|0|0|0");
    // The list is read again after the writing, so the new make appears in its sorted place.
    EXPECT_EQ(Items(Control<ListCombo>(dialog, "10434")),
              (std::vector<std::string>{"Canon", "Nikon", "Pentax", "Sony"}));
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Для загрузки новой камеры перезапустите файл проекта"});
}

TEST_F(CalibKvaDlgTest, ARefusedWriteKeepsTheFieldsAndClaimsNothing)
{
    // The database is a link that leads nowhere: it cannot be written.
    fs::remove(folder + "calibration.xml");
    // The link's target folder does not exist, so a write through it fails whatever rights the
    // test runs with.
    fs::create_symlink("gone/calibration.xml", folder + "calibration.xml");
    CalibKvaDlg dialog;
    // Values for the nine fields the checks look at; the distortion fields stay 0, which is
    // accepted. The addition thus gets as far as the writing.
    const std::vector<QString> texts = {"Pentax", "K1", "9", "4000", "3000", "6", "3000", "2000", "1500"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        Type(dialog, kFields[i], texts[i]);
    const std::string typed = Fields(dialog);
    Control<QPushButton>(dialog, "10433")->click();
    EXPECT_EQ(Fields(dialog), typed);
    // One message means the failure is told once and the notice of success does not follow it.
    ASSERT_EQ(user.Texts().size(), 1u) << "the database's own failure only";
    EXPECT_NE(user.Texts()[0], "Для загрузки новой камеры перезапустите файл проекта");
}

TEST_F(CalibKvaDlgTest, EscClosesItAsItsCloseBoxDoesWithoutTakingTheFields)
{
    for (bool closeBox : {false, true})
    {
        // The shell lives through both passes, so the calls of the first must not count in the
        // second.
        shell.calls.clear();
        CalibKvaDlg dialog;
        dialog.show();
        // No valid width. Taking the fields while closing would bring up the number prompt, so
        // silence shows they were dropped.
        Type(dialog, "10448", "4000 px");
        if (closeBox)
            dialog.close();
        else
            QTest::keyClick(Control<QLineEdit>(dialog, "10448"), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.closed);
        // Exactly one call, whether the dialog is closed by Esc or by its close box.
        EXPECT_EQ(shell.Count("CloseTools"), 1);
        EXPECT_TRUE(user.Messages().empty()) << "no prompt about the half-typed width";
    }

    // Enter takes the fields, with the prompt of the one that holds no number.
    CalibKvaDlg dialog;
    dialog.show();
    Type(dialog, "10481", "35");
    QTest::keyClick(Control<QLineEdit>(dialog, "10481"), Qt::Key_Return);
    // Enter moves the text into the values and leaves the dialog open.
    EXPECT_EQ(dialog.values.fMm, 35);
    EXPECT_TRUE(dialog.isVisible());
    // The beginning of a number such as 1e5 can be typed but is no number yet, so the prompt comes
    // when Enter tries to take it.
    Type(dialog, "10440", "1e");
    QTest::keyClick(Control<QLineEdit>(dialog, "10440"), Qt::Key_Return);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Введите число."});
}
