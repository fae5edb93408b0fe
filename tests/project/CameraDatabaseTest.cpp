/*
 * Checks a camera calibration database kept as a windows-1251 XML file: its sorted lists, its
 * lookups, and the adding and replacing of entries down to the exact bytes. A test builds the
 * file's text in UTF-8 from Entry and kDeclaration, and Write converts it and puts it into a
 * folder that Folder has just emptied. The database is opened on that path, changed, and compared
 * both through its own lists and through Read, which gives the raw bytes. Where messages matter, a
 * ScriptedUserService declared before the database records them, so a test can also tell a silent
 * refusal from one that is shown.
 */
#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "platform/DataFolders.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "project/CameraDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A folder of its own for each test, emptied first.
std::string Folder(const std::string& name)
{
    // Emptying the folder matters within one run too: tests that loop over cases ask for the same
    // name on each pass and must not see the files of the pass before.
    const fs::path folder = fs::path(TESTS_BINARY_DIR) / "camera_db" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The slash at the end is part of the contract, because callers append file names by plain
    // concatenation.
    return folder.string() + "/";
}

// An entry as the system writes it, lines ended by CR LF, in UTF-8.
std::string Entry(const std::string& make, const std::string& model, const std::string& number,
                  const std::string& extra = "", const std::string& width = "4000")
{
    // Only the arguments vary; the other values are fixed so that tests can expect them by number,
    // such as cx 2000 or f_mm 6. The extra text goes in just before the end tag, which is how a
    // test adds a main line.
    return "<Camera marka=\"" + make + "\">\r\n<model>" + model + "</model>\r\n<nomer>" + number + "</nomer>\r\n<width>"
        + width
        + "</width>\r\n<height>3000</height>\r\n<cx>2000</cx>\r\n<cy>1500</cy>\r\n<fpix>3000</fpix>\r\n"
          "<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n<k1>0.1</k1>\r\n<k2>0.2</k2>\r\n<k3>0.3</k3>\r\n"
          "<p1>0.01</p1>\r\n<p2>0.02</p2>\r\n"
        + extra + "</Camera>\r\n";
}

// Names the encoding that Write really produces.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

// Converts the whole text at once and returns the path, so the call can stand directly in the
// constructor argument of a CameraDatabase.
std::string Write(const std::string& folder, const std::string& utf8)
{
    const std::string path = folder + "calibration.xml";
    TextFile::WriteAtomic(path, TextCodec::Utf8ToCp1251(utf8));
    return path;
}

// Returns the bytes undecoded, so comparisons see the line ends and the 8-bit letters exactly.
// Expected text with Cyrillic in it has to go through Utf8ToCp1251 first.
std::string Read(const std::string& path) { return TextFile::ReadBytes(path); }

// Gives an entry whose values differ from those of Entry, for example cx 2001.5 against 2000, so a
// test can tell a written entry from an old one. diag_mm is not set here, yet NewCameraTail
// expects 10 for it, so adding this camera also pins what is written for an untouched diag_mm.
CameraEntry NewCamera(const std::string& make, const std::string& model, const std::string& number)
{
    CameraEntry e;
    e.marka = make;
    e.model = model;
    e.nomer = number;
    e.width = 4000;
    e.height = 3000;
    // 2001.5, 1499.25, -0.125 and 0.0625 are exact in binary, so they can be compared with plain
    // equality after a round trip through text.
    e.cx = 2001.5;
    e.cy = 1499.25;
    e.fpix = 3000;
    e.f_mm = 6;
    e.k1 = -0.125;
    e.k2 = 0.0625;
    e.k3 = 0;
    // Small enough to be written with an exponent: the expected text holds 1e-05, not 0.00001.
    e.p1 = 1e-05;
    e.p2 = -2e-05;
    return e;
}

// The lines 2 to 16 that AddCamera writes for NewCamera(...) after the make line.
std::string NewCameraTail(const std::string& model, const std::string& number)
{
    // The make line is left to the caller. Numbers are expected in their short form, without
    // padding zeros: 3000 and 0, not 3000.000 and 0.000.
    return "<model>" + model + "</model>\r\n<nomer>" + number
        + "</nomer>\r\n<width>4000</width>\r\n<height>3000</height>\r\n<cx>2001.5</cx>\r\n"
          "<cy>1499.25</cy>\r\n<fpix>3000</fpix>\r\n<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n"
          "<k1>-0.125</k1>\r\n<k2>0.0625</k2>\r\n<k3>0</k3>\r\n<p1>1e-05</p1>\r\n<p2>-2e-05</p2>\r\n"
          "</Camera>\r\n";
}
}

TEST(CameraDatabaseTest, ListsAreSortedWithoutDuplicatesAndMatchTheMakeExactly)
{
    const std::string folder = Folder("lists");
    // The entries stand out of order and Nikon D70 number 1 occurs twice, with number 3 between,
    // so neither sorting nor the removal of duplicates can pass by luck.
    CameraDatabase db(Write(folder,
                            kDeclaration + "<baza>\r\n" + Entry("Nikon", "D70", "1") + Entry("Canon", "EOS", "7")
                                + Entry("Nikon", "D70", "3") + Entry("Nikon", "D50", "1") + Entry("Nikon", "D70", "1")
                                + Entry("", "Orphan", "9") + Entry("Зенит", "ЕМ", "12") + "</baza>\r\n"));
    // The file holds windows-1251, but the names come back in UTF-8 and the Cyrillic make sorts
    // after the Latin ones. The make of the Orphan entry is empty and must not show up as an empty
    // name.
    EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon", "Nikon", "Зенит"}));
    EXPECT_EQ(db.ListModels("Nikon"), (std::vector<std::string>{"D50", "D70"}));
    EXPECT_TRUE(db.ListModels("nikon").empty()) << "the lists compare the make exactly";
    EXPECT_EQ(db.ListNumbers("Nikon", "D70"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(db.ListNumbers("Зенит", "ЕМ"), (std::vector<std::string>{"12"}));
    EXPECT_TRUE(db.ListModels("").empty()) << "an entry without a make takes no part";
}

TEST(CameraDatabaseTest, LookupIgnoresLetterCaseAndTakesTheFirstMatch)
{
    const std::string folder = Folder("lookup");
    // The first two entries differ only in letter case and in width, so the width returned tells
    // which of them was found: 4000 for the first, 5000 for the second.
    CameraDatabase db(Write(folder,
                            kDeclaration + "<baza>\r\n" + Entry("Canon", "IXUS", "A1", "", "4000")
                                + Entry("CANON", "ixus", "a1", "", "5000")
                                + Entry("Canon", "IXUS", "A12", "<main>1</main>\r\n", "6000") + "</baza>\r\n"));
    CameraEntry values;
    // Starts as true so that the false expected below must have been written by the call.
    bool hasMain = true;
    ASSERT_TRUE(db.FindCamera("canon", "Ixus", "A1", values, hasMain));
    EXPECT_EQ(values.width, 4000) << "the first match wins";
    EXPECT_FALSE(hasMain);
    ASSERT_TRUE(db.FindCamera("Canon", "IXUS", "a12", values, hasMain));
    EXPECT_EQ(values.width, 6000) << "numbers are compared whole, not as substrings";
    EXPECT_TRUE(hasMain);
    // A is the beginning of both A1 and A12, and Cano that of Canon, so a comparison by prefix
    // would wrongly find an entry here.
    EXPECT_FALSE(db.FindCamera("Canon", "IXUS", "A", values, hasMain));
    EXPECT_FALSE(db.FindCamera("Cano", "IXUS", "A1", values, hasMain));
}

// Follows an entry from the file into the camera model. Lengths change unit on the way, from
// millimetres to metres: f_mm 6 becomes focal 0.006 and diag_mm 10 becomes diag 0.010. fpix stays
// in pixels.
TEST(CameraDatabaseTest, LoadCameraFillsTheCameraModel)
{
    const std::string folder = Folder("load");
    // Written by hand because Entry always puts in an f_mm line, and this case needs an entry
    // without one.
    const std::string noFocal = "<Camera marka=\"Sony\">\r\n<model>A7</model>\r\n<nomer>5</nomer>\r\n"
                                "<width>6000</width>\r\n<height>4000</height>\r\n<fpix>5000</fpix>\r\n"
                                "<diag_mm>43.3</diag_mm>\r\n</Camera>\r\n";
    CameraDatabase db(
        Write(folder, kDeclaration + "<baza>\r\n" + Entry("Canon", "EOS", "7") + noFocal + "</baza>\r\n"));
    Registered<CameraModel> camera;
    bool hasMain = true;
    ASSERT_TRUE(db.LoadCamera("canon", "eos", "7", hasMain, false, camera));
    EXPECT_FALSE(hasMain);
    EXPECT_EQ(camera.width, 4000);
    EXPECT_EQ(camera.height, 3000);
    EXPECT_EQ(camera.cx, 2000);
    EXPECT_EQ(camera.cy, 1500);
    EXPECT_EQ(camera.fpix, 3000);
    EXPECT_DOUBLE_EQ(camera.focal, 0.006);
    EXPECT_DOUBLE_EQ(camera.diag, 0.010);
    EXPECT_EQ(camera.k3, 0.3);
    // Type and size are asserted before the elements are read, since at<float> trusts the caller
    // about both and would misread a matrix of doubles.
    ASSERT_EQ(camera.distCoeffs.type(), CV_32F);
    ASSERT_EQ(camera.distCoeffs.total(), 5u);
    // This is the order OpenCV expects, while the file lists k3 before p1 and p2. A copy in file
    // order would put 0.3 at index 2, where 0.01 belongs.
    const float expectedDistortion[] = {0.1f, 0.2f, 0.01f, 0.02f, 0.3f}; // k1, k2, p1, p2, k3
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(camera.distCoeffs.at<float>(0, i), expectedDistortion[i]) << i;
    ASSERT_EQ(camera.cameraMatrix.type(), CV_32F);
    // fpix fills both focal places on the diagonal, and cx and cy stand in the last column of rows
    // 0 and 1, as OpenCV lays out a camera matrix.
    EXPECT_EQ(camera.cameraMatrix.at<float>(0, 0), 3000.0f);
    EXPECT_EQ(camera.cameraMatrix.at<float>(0, 2), 2000.0f);
    EXPECT_EQ(camera.cameraMatrix.at<float>(1, 1), 3000.0f);
    EXPECT_EQ(camera.cameraMatrix.at<float>(1, 2), 1500.0f);
    EXPECT_EQ(camera.cameraMatrix.at<float>(2, 2), 1.0f);
    EXPECT_EQ(camera.cameraMatrix.at<float>(1, 0), 0.0f);

    // Without f_mm the values that are there still reach the camera model.
    EXPECT_FALSE(db.LoadCamera("Sony", "A7", "5", hasMain, false, camera));
    // A false result therefore does not mean an untouched model: width, fpix and diag now belong
    // to the Sony, while focal is still the 0.006 loaded from the Canon.
    EXPECT_EQ(camera.width, 6000);
    EXPECT_EQ(camera.fpix, 5000);
    EXPECT_DOUBLE_EQ(camera.diag, 0.0433);
    EXPECT_DOUBLE_EQ(camera.focal, 0.006) << "the focal length stays as it was";

    const double widthBefore = camera.width;
    EXPECT_FALSE(db.LoadCamera("Nikon", "D1", "1", hasMain, false, camera));
    EXPECT_EQ(camera.width, widthBefore) << "no match leaves the camera model alone";
}

// A file that can be read counts as loaded even with no camera in it. That differs from a missing
// file, for which IsLoaded gives false and a message is shown.
TEST(CameraDatabaseTest, EmptyOrTokenlessFileIsADatabaseWithoutCameras)
{
    for (const std::string& text : {std::string(), std::string("no tags at all"), kDeclaration})
    {
        const std::string folder = Folder("empty");
        CameraDatabase db(Write(folder, text));
        EXPECT_TRUE(db.IsLoaded());
        EXPECT_TRUE(db.ListMakes().empty());
        EXPECT_TRUE(db.ListModels("Canon").empty());
        CameraEntry values;
        bool hasMain = false;
        EXPECT_FALSE(db.FindCamera("Canon", "EOS", "7", values, hasMain));
        Registered<CameraModel> camera;
        EXPECT_FALSE(db.LoadCamera("Canon", "EOS", "7", hasMain, false, camera));
    }
}

TEST(CameraDatabaseTest, AddCameraWritesTheEntryInWindows1251WithOneClosingTag)
{
    ScriptedUserService user;
    const std::string folder = Folder("add");
    // The empty line before the closing baza tag is deliberate: the expected text below has none,
    // so the new entry must take its place rather than follow it.
    const std::string before = kDeclaration + "<baza>\r\n" + Entry("Canon", "EOS", "7") + "\r\n</baza>\r\n";
    CameraDatabase db(Write(folder, before));
    ASSERT_TRUE(db.AddCamera(NewCamera("Зенит", "Кодак", "№5")));

    const std::string expected =
        TextCodec::Utf8ToCp1251(kDeclaration + "<baza>\r\n" + Entry("Canon", "EOS", "7")
                                + "<Camera marka=\"Зенит\">\r\n" + NewCameraTail("Кодак", "№5") + "</baza>\r\n");
    EXPECT_EQ(Read(db.FilePath()), expected);
    // A successful change also leaves a copy named calibration_user.xml beside the database, equal
    // to it byte for byte.
    EXPECT_EQ(Read(folder + "calibration_user.xml"), expected);
    EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon", "Зенит"})) << "seen without a restart";
    EXPECT_EQ(db.ListNumbers("Зенит", "Кодак"), (std::vector<std::string>{"№5"}));
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_FALSE(fs::exists(folder + "calibration_tmp.xml"));
}

TEST(CameraDatabaseTest, AddCameraKeepsWhatSharesALineWithTheClosingTag)
{
    struct Case
    {
        const char* name;
        std::string before;
        std::string keptPart; // what stays of the old file, before the new entry
    };
    const std::string handEdited = Entry("Canon", "EOS", "7");
    // Cuts the end tag and its line end off the entry, so that the first case can put the end tag
    // on one line with the closing baza tag.
    const std::string withoutLastEnd = handEdited.substr(0, handEdited.size() - std::string("</Camera>\r\n").size());
    // In the first case only the closing baza tag may go, and the Camera end tag before it gains a
    // CR LF. In the other two there is no baza tag at all, so the opening one has to be written
    // along with the new entry.
    const Case cases[] = {
        {"hand-edited last line", "<baza>\r\n" + withoutLastEnd + "</Camera></baza>\n", "<baza>\r\n" + handEdited},
        {"empty file", "", "<baza>\r\n"},
        {"declaration only", kDeclaration, kDeclaration + "<baza>\r\n"},
    };
    for (const Case& c : cases)
    {
        const std::string folder = Folder("add_kept");
        CameraDatabase db(Write(folder, c.before));
        ASSERT_TRUE(db.AddCamera(NewCamera("Nikon", "D1", "1"))) << c.name;
        EXPECT_EQ(Read(db.FilePath()),
                  c.keptPart + "<Camera marka=\"Nikon\">\r\n" + NewCameraTail("D1", "1") + "</baza>\r\n")
            << c.name;
        // The list expected follows from the kept part: Canon is there only in the hand-edited
        // case.
        EXPECT_EQ(db.ListMakes(),
                  c.keptPart.find("Canon") != std::string::npos ? (std::vector<std::string>{"Canon", "Nikon"})
                                                                : (std::vector<std::string>{"Nikon"}))
            << c.name;
    }
}

TEST(CameraDatabaseTest, TypedTextCannotBreakTheFile)
{
    ScriptedUserService user;
    const std::string folder = Folder("escape");
    const std::string before = kDeclaration + "<baza>\r\n" + Entry("Canon", "EOS", "7") + "</baza>\r\n";
    CameraDatabase db(Write(folder, before));

    // The quote would end the marka attribute early, and the ampersand and the angle bracket have
    // a meaning of their own in XML. The lists must give all three back as typed.
    ASSERT_TRUE(db.AddCamera(NewCamera("Kodak \"Pro\"", "DC>40", "a&b")));
    EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon", "Kodak \"Pro\""}));
    EXPECT_EQ(db.ListModels("Kodak \"Pro\""), (std::vector<std::string>{"DC>40"}));
    EXPECT_EQ(db.ListNumbers("Kodak \"Pro\"", "DC>40"), (std::vector<std::string>{"a&b"}));
    // Taken after the successful add; the refusals that follow are measured against these bytes.
    const std::string afterAdd = Read(db.FilePath());

    // A line break in make, model or number is refused and the file stays as it was.
    EXPECT_FALSE(db.AddCamera(NewCamera("Nikon\r\n", "D1", "1")));
    EXPECT_FALSE(db.AddCamera(NewCamera("Nikon", "D\n1", "1")));
    EXPECT_FALSE(db.AddCamera(NewCamera("Nikon", "D1", "1\r")));
    // A character the 8-bit file cannot spell would store the camera under
    // another name: refused and shown.
    EXPECT_FALSE(db.AddCamera(NewCamera("Nikon ✓", "D1", "1")));
    EXPECT_FALSE(db.AddCamera(NewCamera("Nikon", "D1 ✓", "1")));
    EXPECT_EQ(Read(db.FilePath()), afterAdd);
    // Two texts for five refusals: those for a line break are silent, and only the two with the
    // check mark, which windows-1251 lacks, are shown.
    ASSERT_EQ(user.Texts().size(), 2u);
    for (const std::string& text : user.Texts())
        EXPECT_NE(text.find("содержат знаки, которые файл базы не может сохранить"), std::string::npos) << text;

    // Any other entry that would not read back (one without a make takes no
    // part in the lookups) names the file instead.
    user.ClearRecords();
    EXPECT_FALSE(db.AddCamera(NewCamera("", "D1", "1")));
    EXPECT_EQ(Read(db.FilePath()), afterAdd);
    ASSERT_EQ(user.Texts().size(), 1u);
    // The message about characters would mislead here, as an empty make can be spelled; the one
    // about reading the file is expected, with its path.
    EXPECT_EQ(user.Texts()[0].find("содержат знаки"), std::string::npos) << user.Texts()[0];
    EXPECT_NE(user.Texts()[0].find("Не удалось прочитать файл " + db.FilePath()), std::string::npos) << user.Texts()[0];
}

// An entry that lacks its end tag must not swallow the entry after it. The database skips the
// broken one in lookups but keeps its bytes through later writes.
TEST(CameraDatabaseTest, AnEntryWithoutItsEndTagHidesNoOtherCamera)
{
    ScriptedUserService user;
    const std::string whole = Entry("Broken", "B", "0");
    const std::string broken = whole.substr(0, whole.size() - std::string("</Camera>\r\n").size());
    const std::vector<std::string> others = {Entry("Canon", "EOS", "7"), Entry("Nikon", "D70", "1"),
                                             Entry("Sony", "A7", "5", "", "6000")};
    // The broken entry stands before others[at]: at the top, in the middle, at the end.
    for (const size_t at : {size_t(0), size_t(2), others.size()})
    {
        std::string entries;
        // Runs one step past the last entry so that the broken one can also stand at the very end:
        // with at equal to 3 it is added when i is 3, after Sony.
        for (size_t i = 0; i <= others.size(); ++i)
        {
            if (i == at)
                entries += broken;
            if (i < others.size())
                entries += others[i];
        }
        const std::string head = kDeclaration + "<baza>\r\n" + entries;
        const std::string folder = Folder("broken_entry");
        CameraDatabase db(Write(folder, head + "</baza>\r\n"));
        EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon", "Nikon", "Sony"})) << at;
        CameraModel camera;
        bool hasMain = true;
        EXPECT_TRUE(db.LoadCamera("Canon", "EOS", "7", hasMain, false, camera)) << at;
        EXPECT_TRUE(db.LoadCamera("Nikon", "D70", "1", hasMain, false, camera)) << at;
        EXPECT_TRUE(db.LoadCamera("Sony", "A7", "5", hasMain, false, camera)) << at;
        // Sony was the last camera loaded, and its width of 6000 differs from the 4000 of the
        // others, so the model cannot hold values left from an earlier load.
        EXPECT_EQ(camera.width, 6000) << at;
        EXPECT_FALSE(db.LoadCamera("Broken", "B", "0", hasMain, false, camera)) << at;

        // Writing into the file keeps every entry's bytes, the broken one's too.
        ASSERT_TRUE(db.AddCamera(NewCamera("Zenit", "E", "1"))) << at;
        const std::string added = head + "<Camera marka=\"Zenit\">\r\n" + NewCameraTail("E", "1") + "</baza>\r\n";
        EXPECT_EQ(Read(db.FilePath()), added) << at;
        EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon", "Nikon", "Sony", "Zenit"})) << at;
        ASSERT_TRUE(db.ReplaceCamera("Nikon", "D70", "1", NewCamera("Nikon", "D70", "1"))) << at;
        const std::string replaced = Read(db.FilePath());
        // Looks for the broken entry together with what follows it. For at 0 and 2 that is Canon
        // or Sony, which the replacement of Nikon leaves alone; for 3 it is the Zenit entry just
        // added.
        EXPECT_NE(replaced.find(broken + (at < others.size() ? others[at] : std::string("<Camera marka=\"Zenit\">"))),
                  std::string::npos)
            << at;
        CameraEntry values;
        ASSERT_TRUE(db.FindCamera("Nikon", "D70", "1", values, hasMain)) << at;
        EXPECT_EQ(values.cx, 2001.5) << at;
        EXPECT_TRUE(user.Messages().empty()) << at;
    }
}

TEST(CameraDatabaseTest, ReplaceRewritesOnlyTheEntryLoadCameraLoads)
{
    ScriptedUserService user;
    const std::string folder = Folder("replace");
    // Three near misses stand before the target: a longer make, a longer model and a longer
    // number. The two spaces at the end indent the target and must survive.
    const std::string head = kDeclaration + "<baza>\r\n" + Entry("CanonX", "X", "1") + Entry("Canon", "XY", "1")
        + Entry("Canon", "X", "12") + "  ";
    const std::string target = "<Camera marka=\"Canon\">\r\n<model>X</model>\r\n<nomer>1</nomer>\r\n"
                               "<main>1</main>\r\n<width>1</width>\r\n<height>2</height>\r\n</Camera>";
    // Holds a second match that differs only in letter case and comes too late to be chosen. The
    // odd line ends and the missing one after the closing baza tag show that the text around the
    // entry is copied, not rewritten.
    const std::string tail = "\n\r\n" + Entry("canon", "x", "1") + "</baza>";
    CameraDatabase db(Write(folder, head + target + tail));

    // The names in the values must have no effect: the entry keeps the make, model and number it
    // has in the file, with their letter case.
    CameraEntry values = NewCamera("ignored", "ignored", "ignored");
    values.diag_mm = 10;
    ASSERT_TRUE(db.ReplaceCamera("CANON", "x", "1", values));
    const std::string block = "<Camera marka=\"Canon\">\r\n" + NewCameraTail("X", "1");
    // The main line is kept but moves: it stood before the width and is expected last, just above
    // the end tag. No line end follows the end tag, because the tail brings its own.
    const std::string withMain =
        block.substr(0, block.size() - std::string("</Camera>\r\n").size()) + "<main>1</main>\r\n</Camera>";
    EXPECT_EQ(Read(db.FilePath()), TextCodec::Utf8ToCp1251(head + withMain + tail));
    EXPECT_EQ(Read(folder + "calibration_user.xml"), Read(db.FilePath()));

    CameraEntry found;
    bool hasMain = false;
    ASSERT_TRUE(db.FindCamera("Canon", "X", "1", found, hasMain));
    EXPECT_EQ(found.cx, 2001.5) << "reloaded after the change";
    EXPECT_TRUE(hasMain);

    const std::string afterReplace = Read(db.FilePath());
    // Asking for an entry that does not exist returns false without a message, as the empty record
    // below shows.
    EXPECT_FALSE(db.ReplaceCamera("Canon", "X", "2", values)) << "no entry of that number";
    EXPECT_EQ(Read(db.FilePath()), afterReplace);
    EXPECT_TRUE(user.Messages().empty());
}

TEST(CameraDatabaseTest, AFailedWriteKeepsTheOriginal)
{
    ScriptedUserService user;
    const std::string folder = Folder("readonly");
    const std::string before = kDeclaration + "<baza>\r\n" + Entry("Canon", "EOS", "7") + "</baza>\r\n";
    CameraDatabase db(Write(folder, before));

    // Nobody may create a file in the folder any more: the superuser only
    // through the immutable attribute.
    const std::string lock = (geteuid() == 0 ? "chattr +i '" : "chmod 0555 '") + folder + "' 2>/dev/null";
    const std::string unlock = (geteuid() == 0 ? "chattr -i '" : "chmod 0755 '") + folder + "' 2>/dev/null";
    // Setting the immutable attribute can fail even for the superuser, for instance on a file
    // system without it, and then there is nothing to test.
    if (std::system(lock.c_str()) != 0)
        GTEST_SKIP() << "the folder cannot be made unwritable here";
    // The results are only stored here and checked after the folder is unlocked. A check that
    // ended the test in between would leave the folder locked, and the next run could not empty
    // it.
    const bool added = db.AddCamera(NewCamera("Nikon", "D1", "1"));
    const bool replaced = db.ReplaceCamera("Canon", "EOS", "7", NewCamera("Canon", "EOS", "7"));
    std::system(unlock.c_str());

    EXPECT_FALSE(added);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Read(db.FilePath()), TextCodec::Utf8ToCp1251(before));
    EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon"}));
    // One message for each of the two failed changes.
    EXPECT_EQ(user.Messages().size(), 2u);
    // This also rules out a calibration_user.xml: a failed change makes no copy.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "calibration.xml") << "no temporary file is left";
}

TEST(CameraDatabaseTest, SavingThroughASymbolicLinkReplacesTheFileItLeadsTo)
{
    ScriptedUserService user;
    const std::string folder = Folder("link");
    fs::create_directories(folder + "real");
    const std::string real =
        Write(folder + "real/", kDeclaration + "<baza>\r\n" + Entry("Canon", "EOS", "7") + "</baza>\r\n");
    // The target is relative, so it is resolved from the folder of the link, not from the working
    // directory.
    fs::create_symlink("real/calibration.xml", folder + "calibration.xml");
    CameraDatabase db(folder + "calibration.xml");
    ASSERT_TRUE(db.AddCamera(NewCamera("Nikon", "D1", "1")));
    // Renaming a finished file onto the given path would have replaced the link itself by a plain
    // file.
    ASSERT_TRUE(fs::is_symlink(folder + "calibration.xml"));
    EXPECT_EQ(fs::read_symlink(folder + "calibration.xml"), "real/calibration.xml");
    EXPECT_NE(Read(real).find("<Camera marka=\"Nikon\">"), std::string::npos);
    EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon", "Nikon"}));

    // A link that leads nowhere is refused (and shown), and stays as it was.
    fs::create_symlink("real/none.xml", folder + "gone.xml");
    CameraDatabase gone(folder + "gone.xml");
    EXPECT_FALSE(gone.AddCamera(NewCamera("Nikon", "D1", "1")));
    EXPECT_EQ(user.Messages().size(), 1u);
    EXPECT_TRUE(fs::is_symlink(folder + "gone.xml"));
    EXPECT_FALSE(fs::exists(folder + "real/none.xml"));

    // No temporary file is left beside the link or its file.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    // The copy calibration_user.xml is expected beside the link, not in the real folder. The names
    // are sorted first because a directory iterator promises no order.
    EXPECT_EQ(names,
              (std::vector<std::string>{"calibration.xml", "calibration_user.xml", "gone.xml", "real",
                                        "real/calibration.xml"}));
}

TEST(CameraDatabaseTest, MissingDatabaseIsShownAndEndsTheProgram)
{
    ScriptedUserService user;
    const std::string local = Folder("missing_local");
    const std::string program = Folder("missing_program");
    // Both roots point at empty folders, so no database can be found in either. The cached roots
    // must be forgotten after the variables are set, or the folders found earlier in the process
    // would still be used.
    setenv("VISTRAB_LOCAL_DATA_DIR", local.c_str(), 1);
    setenv("VISTRAB_PROGRAM_DIR", program.c_str(), 1);
    DataFolders::ForgetCachedRoots();
    {
        CameraDatabase db;
        EXPECT_FALSE(db.IsLoaded());
        EXPECT_EQ(user.Texts(), (std::vector<std::string>{CameraDatabase::kMissingDatabaseMessage}));
        EXPECT_EQ(user.ExitCodes(), (std::vector<int>{0}));
        EXPECT_TRUE(db.ListMakes().empty());
    }

    // The shipped copy stands in for a missing user database.
    user.ClearRecords();
    // Only the program folder gets a file; the local one stays empty.
    fs::create_directories(program + "source");
    TextFile::WriteAtomic(program + "source/calibration.xml",
                          TextCodec::Utf8ToCp1251("<baza>\r\n" + Entry("Canon", "EOS", "7") + "</baza>\r\n"));
    {
        CameraDatabase db;
        EXPECT_TRUE(db.IsLoaded());
        EXPECT_EQ(db.ListMakes(), (std::vector<std::string>{"Canon"}));
        // The path names the local file although the cameras were read from the program folder.
        EXPECT_EQ(db.FilePath(), local + "source/calibration.xml") << "changes go to the user's database";
        EXPECT_TRUE(user.Messages().empty());
    }
    // Undone for the tests that run later in the same process, cache included.
    unsetenv("VISTRAB_LOCAL_DATA_DIR");
    unsetenv("VISTRAB_PROGRAM_DIR");
    DataFolders::ForgetCachedRoots();
}
