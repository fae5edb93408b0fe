/*
 * Feeds calibration reports in text form and exports in XML form to the importers and compares the
 * NewCameraValues they fill. The helpers are tested alongside: SplitString, the line parser
 * ParseTxtLine, and the functions that turn numbers and pasted text into field texts. Most import
 * tests start from Typed() so that a field wrongly overwritten or wrongly kept shows up, and
 * compare through Shown(), which names the field. The last import test goes through the file
 * dialogs, answered by a ScriptedUserService.
 */
#include "platform/ScriptedUserService.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "project/CalibrationImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Wipes the folder first, so a "missing" file really is missing even after an earlier run. The
// result ends in a slash for appending file names.
std::string Folder(const std::string& name)
{
    const fs::path folder = fs::path(TESTS_BINARY_DIR) / "calibration_import" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

// Every field as the dialog would show it, so that a mismatch names the field.
std::string Shown(const NewCameraValues& v)
{
    // Numbers are compared as the text FieldNumberText gives them, so differences beyond fifteen
    // digits do not count. A field left out here would go unchecked in every test that compares
    // through this text.
    return "make=" + v.make + " model=" + v.model + " number=" + v.number + " width=" + std::to_string(v.width)
        + " height=" + std::to_string(v.height) + " fMm=" + FieldNumberText(v.fMm) + " fx=" + FieldNumberText(v.fx)
        + " cx=" + FieldNumberText(v.cx) + " cy=" + FieldNumberText(v.cy) + " k1=" + FieldNumberText(v.k1)
        + " k2=" + FieldNumberText(v.k2) + " k3=" + FieldNumberText(v.k3) + " p1=" + FieldNumberText(v.p1)
        + " p2=" + FieldNumberText(v.p2) + " importedP1=" + FieldNumberText(v.importedP1)
        + " importedP2=" + FieldNumberText(v.importedP2);
}

// Values a user has typed, which an import must not disturb where it does not fill.
NewCameraValues Typed()
{
    // No two numbers are equal and none is 0, so a swapped, cleared or doubly assigned field is
    // visible. importedP1 and importedP2 differ from p1 and p2 to show whether an import sets both
    // pairs.
    NewCameraValues v;
    v.make = "Typed";
    v.model = "By hand";
    v.number = "42";
    v.width = 640;
    v.height = 480;
    v.fMm = 50;
    v.fx = 700;
    v.cx = 320;
    v.cy = 240;
    v.k1 = 0.5;
    v.k2 = 0.25;
    v.k3 = 0.125;
    v.p1 = 0.0625;
    v.p2 = 0.03125;
    v.importedP1 = 1;
    v.importedP2 = 2;
    return v;
}

// The cases of EachReportLineFillsItsFields pick these lines by index, so a line inserted in the
// middle shifts their expectations.
const char* const kReportLines[] = {
    "Camera Make: Canon", "Camera Model: EOS 5D",         "Image Resolution: 4368 x 2912",
    "Error: 0.35 px",     "Focal Length: 24 mm",          "Fx: 3000.5 Fy: 3001.2",
    "Cx: 2184 Cy: 1456",  "K1: 0.01 K2: -0.02 K3: 0.003", "P1: 0.0001 P2: -0.0002",
};

// What the lines above give together. The error value lands in number as text, "0.35"; Fy has no
// field and is dropped; P1 and P2 are stored twice, as the current and as the imported values.
NewCameraValues WholeReport()
{
    NewCameraValues v;
    v.make = "Canon";
    v.model = "EOS 5D";
    v.number = "0.35";
    v.width = 4368;
    v.height = 2912;
    v.fMm = 24;
    v.fx = 3000.5;
    v.cx = 2184;
    v.cy = 1456;
    v.k1 = 0.01;
    v.k2 = -0.02;
    v.k3 = 0.003;
    v.p1 = 0.0001;
    v.p2 = -0.0002;
    v.importedP1 = 0.0001;
    v.importedP2 = -0.0002;
    return v;
}
}

// Cutting "::a::b:" at each colon would give six pieces, four of them empty; only "a" and "b" are
// kept.
TEST(CalibrationImportTest, SplitStringLeavesOutEmptyPiecesAndSaysWhetherTheDelimiterOccurs)
{
    const struct
    {
        std::string text;
        std::string delimiter;
        std::vector<std::string> pieces;
        bool found;
    } cases[] = {
        {"Fx: 3000.5 Fy: 3001.2", ":", {"Fx", " 3000.5 Fy", " 3001.2"}, true},
        {"::a::b:", ":", {"a", "b"}, true},
        {"no colon", ":", {"no colon"}, false},
        {"", ":", {}, false},
        {":", ":", {}, true},
        {"  4.5   mm ", " ", {"4.5", "mm"}, true},
        {"a--b--", "--", {"a", "b"}, true},
    };
    for (const auto& c : cases)
    {
        // Starts with an old piece to prove that the function empties the list, even for an empty
        // text that yields nothing.
        std::vector<std::string> pieces = {"left over"};
        // The result tells whether the delimiter occurs and not how many pieces came out: ":"
        // gives true with no pieces, "no colon" gives false with one.
        EXPECT_EQ(SplitString(c.text, c.delimiter, pieces), c.found) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    EXPECT_TRUE(StringContains("Camera Make", "Make"));
    EXPECT_TRUE(StringContains("anything", ""));
    EXPECT_FALSE(StringContains("Camera make", "Make")) << "letter case counts";
}

TEST(CalibrationImportTest, EachReportLineFillsItsFields)
{
    // The expected values are Typed() plus the change, so each case also states that all other
    // fields stay as typed.
    const auto with = [](auto change)
    {
        NewCameraValues v = Typed();
        change(v);
        return v;
    };
    // Names alone do not decide, the shape counts too. Cut at its colons, the usual Cx line has
    // three pieces, while the one with Skew has four and "Fx: 3000.5" only two. "Started:
    // 12:30:15" has four pieces like the K line but none of its names. Of the two blanks before
    // "Nikon Corp" one is removed and the other is kept.
    const struct
    {
        const char* line;
        NewCameraValues expected;
    } cases[] = {
        {kReportLines[0], with([](NewCameraValues& v) { v.make = "Canon"; })},
        {kReportLines[1], with([](NewCameraValues& v) { v.model = "EOS 5D"; })},
        {kReportLines[2], with([](NewCameraValues& v) { v.width = 4368, v.height = 2912; })},
        {kReportLines[3], with([](NewCameraValues& v) { v.number = "0.35"; })},
        {kReportLines[4], with([](NewCameraValues& v) { v.fMm = 24; })},
        {kReportLines[5], with([](NewCameraValues& v) { v.fx = 3000.5; })},
        {kReportLines[6], with([](NewCameraValues& v) { v.cx = 2184, v.cy = 1456; })},
        {kReportLines[7], with([](NewCameraValues& v) { v.k1 = 0.01, v.k2 = -0.02, v.k3 = 0.003; })},
        {kReportLines[8],
         with([](NewCameraValues& v) { v.p1 = v.importedP1 = 0.0001, v.p2 = v.importedP2 = -0.0002; })},
        {"Focal Length: 4.5 mm", with([](NewCameraValues& v) { v.fMm = 4.5; })},
        // A value without its unit is not one of the report's forms.
        {"Focal Length: 24", Typed()},
        {"Camera Make:  Nikon Corp", with([](NewCameraValues& v) { v.make = " Nikon Corp"; })},
        // The first rule that matches wins, even when it takes nothing.
        {"Camera Model Error: x y z", with([](NewCameraValues& v) { v.model = "x y z"; })},
        {"Reprojection Error: 0.35 px Focal Length", Typed()},
        // Lines of other forms, and the right names with the wrong number of pieces.
        {"Total points: 1234", Typed()},
        {"Camera Make", Typed()},
        {"Fx: 3000.5", Typed()},
        {"Cx: 2184 Cy: 1456 Skew: 0", Typed()},
        {"Started: 12:30:15", Typed()},
    };
    for (const auto& c : cases)
    {
        // Fresh values for each line, so nothing carries over from the line before.
        NewCameraValues values = Typed();
        ParseTxtLine(c.line, values);
        EXPECT_EQ(Shown(values), Shown(c.expected)) << c.line;
    }
}

TEST(CalibrationImportTest, AWholeReportReadsTheSameWithEitherLineEndAndEitherCodePage)
{
    const std::string folder = Folder("txt");
    const struct
    {
        const char* name;
        const char* lineEnd;
        bool windows1251;
    } cases[] = {{"lf", "\n", false}, {"crlf", "\r\n", false}, {"cp1251 crlf", "\r\n", true}};
    for (const auto& c : cases)
    {
        // The title and the blank line must fill nothing. The make is Cyrillic because it is the
        // only text here whose bytes depend on the code page: ten bytes in UTF-8, five in
        // windows-1251.
        std::string report = "3DF Zephyr calibration report\n\nCamera Make: Зенит\n";
        // Leaves out the Canon line, which would compete with the Cyrillic make. rfind with
        // position 0 matches only at the start of the line.
        for (const char* line : kReportLines)
            if (std::string(line).rfind("Camera Make", 0) != 0)
                report += std::string(line) + "\n";
        std::string bytes;
        // Works byte by byte, which cannot split a Cyrillic letter: no byte of a multi-byte UTF-8
        // character equals a line feed.
        for (char ch : report)
            bytes += ch == '\n' ? std::string(c.lineEnd) : std::string(1, ch);
        if (c.windows1251)
            bytes = TextCodec::Utf8ToCp1251(bytes);
        const std::string path = folder + c.name + ".txt";
        TextFile::WriteAtomic(path, bytes);

        NewCameraValues values;
        ASSERT_TRUE(ReadTxtCalibration(path, values)) << c.name;
        // The values start empty, so equality here means that the report alone supplied every
        // field.
        NewCameraValues expected = WholeReport();
        expected.make = "Зенит";
        EXPECT_EQ(Shown(values), Shown(expected)) << c.name;
    }
    NewCameraValues values = Typed();
    // An unreadable file gives false and leaves the typed values as they were.
    EXPECT_FALSE(ReadTxtCalibration(folder + "missing.txt", values));
    EXPECT_EQ(Shown(values), Shown(Typed()));
}

TEST(CalibrationImportTest, AnXmlExportFillsTheFieldsItHas)
{
    ScriptedUserService user;
    const std::string folder = Folder("xml");
    const std::string path = folder + "export.xml";
    // The numbers carry more digits than the fields keep, to pin how each is shortened.
    TextFile::WriteAtomic(path,
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<calibrations>\n  <camera>\n"
                          "    <cameraMaker>Canon Inc.</cameraMaker>\n"
                          "    <cameraModel>EOS 5D Mark II</cameraModel>\n"
                          "    <lense>24 mm</lense>\n"
                          "    <w>5616.9</w>\n    <h>3744.2</h>\n"
                          "    <fx>3000.456</fx>\n    <cx>2808.123</cx>\n    <cy>1872.5</cy>\n"
                          "    <k1>-0.0912345</k1>\n    <k2>0.105</k2>\n    <k3>-0.01</k3>\n"
                          "    <p1>0.00012</p1>\n    <p2>-3.5e-05</p2>\n"
                          "  </camera>\n</calibrations>\n");
    NewCameraValues values = Typed();
    ASSERT_TRUE(ReadXmlCalibration(path, values));
    // Starts from empty values and not from Typed(), because the import replaces everything except
    // the number.
    NewCameraValues expected;
    // Of "Canon Inc." only "Canon" is kept, whereas the model keeps all its words.
    expected.make = "Canon";
    expected.model = "EOS 5D Mark II";
    expected.number = "42"; // the export has no number
    // Fractions of a pixel are cut off, not rounded: 5616.9 becomes 5616.
    expected.width = 5616;
    expected.height = 3744;
    expected.fMm = 24;
    // Fx, Cx and Cy are rounded to two decimals, 3000.456 to 3000.46 and 2808.123 to 2808.12.
    expected.fx = 3000.46;
    expected.cx = 2808.12;
    expected.cy = 1872.5;
    // The distortion values keep all their digits; two decimals would turn -0.0912345 into -0.09
    // and P2 into 0.
    expected.k1 = -0.0912345;
    expected.k2 = 0.105;
    expected.k3 = -0.01;
    expected.p1 = expected.importedP1 = 0.00012;
    expected.p2 = expected.importedP2 = -3.5e-05;
    EXPECT_EQ(Shown(values), Shown(expected));

    // An export lacking a child leaves no value of the previous camera behind,
    // and a model broken over lines is one line.
    const std::string sparse = folder + "sparse.xml";
    TextFile::WriteAtomic(sparse,
                          "<calibrations><camera><cameraModel>EOS\r\n5D</cameraModel>"
                          "<fx>1000</fx></camera></calibrations>");
    // Typed values again, so that a child missing from the export shows as a cleared field and not
    // as one that was empty before.
    values = Typed();
    ASSERT_TRUE(ReadXmlCalibration(sparse, values));
    expected = NewCameraValues();
    expected.model = "EOS 5D";
    expected.number = "42";
    expected.fx = 1000;
    EXPECT_EQ(Shown(values), Shown(expected));
    EXPECT_TRUE(user.Messages().empty());
}

TEST(CalibrationImportTest, AFileThatIsNoExportChangesNothingSilently)
{
    ScriptedUserService user;
    const std::string folder = Folder("not_export");
    // "broken xml" holds a readable fx before its tags fail to match, and "no camera" has the
    // right root with another child. Neither may leave a partly filled dialog.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"not xml", "Camera Make: Canon\nFx: 3000.5 Fy: 3001.2\n"},
        {"broken xml", "<calibrations><camera><fx>3000</fx></calibrations>"},
        {"other root", "<project><camera><fx>3000</fx></camera></project>"},
        {"no camera", "<calibrations><lens><fx>3000</fx></lens></calibrations>"},
        {"empty", ""},
    };
    for (const auto& c : cases)
    {
        const std::string path = folder + "file.xml";
        TextFile::WriteAtomic(path, c.text);
        NewCameraValues values = Typed();
        // The false result is the only sign of failure, as the check on the messages at the end
        // shows.
        EXPECT_FALSE(ReadXmlCalibration(path, values)) << c.name;
        EXPECT_EQ(Shown(values), Shown(Typed())) << c.name;
    }
    NewCameraValues values = Typed();
    EXPECT_FALSE(ReadXmlCalibration(folder + "missing.xml", values));
    EXPECT_EQ(Shown(values), Shown(Typed()));
    EXPECT_TRUE(user.Messages().empty());
}

TEST(CalibrationImportTest, TheImportsAskForTheirFileThroughTheUserService)
{
    ScriptedUserService user;
    const std::string folder = Folder("ask");
    TextFile::WriteAtomic(folder + "report.txt", "Camera Make: Canon\n");
    TextFile::WriteAtomic(folder + "export.xml",
                          "<calibrations><camera><cameraMaker>Nikon</cameraMaker>"
                          "</camera></calibrations>");
    // The answers are used up in the order they are queued, so the four imports below must run as
    // text, text, XML, XML.
    user.ScriptFile(folder + "report.txt");
    user.ScriptCancel();
    user.ScriptFile(folder + "export.xml");
    user.ScriptCancel();

    // One set of values serves all four calls, which lets each cancelled call show that the
    // preceding import survives it.
    NewCameraValues values;
    EXPECT_TRUE(ImportTxtCalibration(values));
    EXPECT_EQ(values.make, "Canon");
    EXPECT_FALSE(ImportTxtCalibration(values));
    EXPECT_TRUE(ImportXmlCalibration(values));
    EXPECT_EQ(values.make, "Nikon");
    EXPECT_FALSE(ImportXmlCalibration(values));
    EXPECT_EQ(values.make, "Nikon") << "a cancelled dialog changes nothing";

    // Cancelled dialogs are recorded too, so the first text request is at 0 and the first XML
    // request at 2. The count is asserted because both are indexed next.
    ASSERT_EQ(user.Dialogs().size(), 4u);
    const FileDialogRequest& txt = user.Dialogs()[0].request;
    EXPECT_EQ(txt.title, "Открыть файл txt калибровки камеры из программы 3DF Zephyr");
    EXPECT_EQ(txt.filter, "*.txt");
    EXPECT_EQ(txt.defaultExtension, "txt");
    const FileDialogRequest& xml = user.Dialogs()[2].request;
    EXPECT_EQ(xml.title, "Открыть файл xml калибровки камеры из программы 3DF Zephyr");
    EXPECT_EQ(xml.filter, "*.xml");
    EXPECT_EQ(xml.defaultExtension, "xml");
    for (const auto& dialog : user.Dialogs())
        EXPECT_EQ(dialog.kind, ScriptedUserService::DialogKind::Open);
}

TEST(CalibrationImportTest, FieldTextsAndSingleLines)
{
    // The form follows the size, as with %g: 0.0001 is written out, 0.00001 becomes 1e-05, and a
    // number with more than fifteen digits before the point is rounded and gets an exponent.
    const struct
    {
        double value;
        const char* text;
    } numbers[] = {
        {0.0001, "0.0001"},
        {0, "0"},
        {3000.46, "3000.46"},
        {-0.0002, "-0.0002"},
        {1e-05, "1e-05"},
        {0.1 + 0.2, "0.3"}, // fifteen digits hide the last bit's noise
        {123456789012345678.0, "1.23456789012346e+17"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(FieldNumberText(n.value), n.text) << n.text;

    // \r\n counts as one break and gives one blank, while a lone \r or \n gives one each, so
    // "a\r\rb" gets two. A break at the end leaves a trailing blank, which is not trimmed.
    const struct
    {
        const char* typed;
        const char* kept;
    } lines[] = {{"EOS\r\n5D", "EOS 5D"}, {"EOS\n5D\r", "EOS 5D "}, {"a\r\rb", "a  b"}, {"plain", "plain"}};
    for (const auto& l : lines)
        EXPECT_EQ(SingleLineText(l.typed), l.kept) << l.kept;
}
