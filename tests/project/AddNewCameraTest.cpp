/*
 * Drives AddNewCamera through its three results, refused, added and failed, and compares for each
 * the returned outcome, the messages shown, the typed values and the bytes of the database file.
 * The tests start from Nikon(), which passes the checks, alter what they need, and hand the values
 * to the call together with a CameraDatabase over a freshly written calibration.xml. The
 * ScriptedUserService is never passed in, so it has to exist before the call whose messages it
 * collects.
 */
#include "platform/ScriptedUserService.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "project/AddNewCamera.h"
#include "project/CameraDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Deletes whatever an earlier run or the previous loop pass left under this name, so two tests
// must not share a name. The closing slash lets callers append a file name directly.
std::string Folder(const std::string& name)
{
    const fs::path folder = fs::path(TESTS_BINARY_DIR) / "add_new_camera" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

// A complete Canon EOS 7 and a Sony A7 5 that lacks its focal length and P2.
const std::string kDatabase = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<baza>\r\n"
                              "<Camera marka=\"Canon\">\r\n<model>EOS</model>\r\n<nomer>7</nomer>\r\n"
                              "<width>4000</width>\r\n<height>3000</height>\r\n<cx>2000</cx>\r\n<cy>1500</cy>\r\n"
                              "<fpix>3000</fpix>\r\n<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n<k1>0</k1>\r\n"
                              "<k2>0</k2>\r\n<k3>0</k3>\r\n<p1>0</p1>\r\n<p2>0</p2>\r\n</Camera>\r\n"
                              "<Camera marka=\"Sony\">\r\n<model>A7</model>\r\n<nomer>5</nomer>\r\n"
                              "<width>6000</width>\r\n<height>4000</height>\r\n</Camera>\r\n</baza>\r\n";

// The folder must end in a slash, as Folder returns it, because the file name is simply appended.
std::string WriteDatabase(const std::string& folder)
{
    const std::string path = folder + "calibration.xml";
    TextFile::WriteAtomic(path, kDatabase);
    return path;
}

// A camera that passes every check.
NewCameraValues Nikon()
{
    NewCameraValues v;
    v.make = "Nikon";
    v.model = "D5300";
    v.number = "A1";
    v.width = 6000;
    v.height = 4000;
    v.fMm = 24;
    v.fx = 4500;
    v.cx = 3000.5;
    v.cy = 2000.25;
    v.k1 = -0.1;
    v.k2 = 0.05;
    v.k3 = 0;
    v.p1 = 0.0001;
    v.p2 = -0.0002;
    v.importedP1 = 0.5; // an earlier import's, which the typed P1 and P2 replaced
    v.importedP2 = 0.25;
    return v;
}

// Exact comparison of the numbers is enough, since they are copied or assigned from literals and
// not computed. A field added to NewCameraValues must be added here too, or the tests stop
// noticing changes to it.
bool SameValues(const NewCameraValues& a, const NewCameraValues& b)
{
    return a.make == b.make && a.model == b.model && a.number == b.number && a.width == b.width && a.height == b.height
        && a.fMm == b.fMm && a.fx == b.fx && a.cx == b.cx && a.cy == b.cy && a.k1 == b.k1 && a.k2 == b.k2
        && a.k3 == b.k3 && a.p1 == b.p1 && a.p2 == b.p2 && a.importedP1 == b.importedP1 && a.importedP2 == b.importedP2;
}
}

// Each case must end in one message and no other effect. Values with several faults show which
// check comes first.
TEST(AddNewCameraTest, TheChecksRunInOrderAndChangeNothing)
{
    // Starts each case from a fresh Nikon, so the fault given by the change is the only reason for
    // a refusal.
    const auto with = [](auto change)
    {
        NewCameraValues v = Nikon();
        change(v);
        return v;
    };
    // The order is identity, picture size, lens, known camera. Empty values fail the first three
    // and get the identity message; height -1 with cx 0 fails on size and lens and gets the size
    // message.
    const struct
    {
        const char* name;
        NewCameraValues values;
        const char* message;
    } cases[] = {
        {"no make", with([](NewCameraValues& v) { v.make.clear(); }), kAskCameraIdentity},
        {"no number", with([](NewCameraValues& v) { v.number.clear(); }), kAskCameraIdentity},
        {"nothing at all", NewCameraValues(), kAskCameraIdentity},
        {"width 0", with([](NewCameraValues& v) { v.width = 0; }), kAskPictureSize},
        {"height -1, cx 0", with([](NewCameraValues& v) { v.height = -1, v.cx = 0; }), kAskPictureSize},
        {"cx 0", with([](NewCameraValues& v) { v.cx = 0; }), kAskLens},
        {"fMm 0", with([](NewCameraValues& v) { v.fMm = 0; }), kAskLens},
        {"fx negative", with([](NewCameraValues& v) { v.fx = -4500; }), kAskLens},
        {"known in another letter case",
         with([](NewCameraValues& v) { v.make = "CANON", v.model = "eos", v.number = "7"; }), kCameraAlreadyKnown},
        // LoadCamera would take the incomplete entry first: the new one could
        // never be loaded.
        {"beside an incomplete entry",
         with([](NewCameraValues& v) { v.make = "sony", v.model = "A7", v.number = "5"; }), kCameraAlreadyKnown},
    };
    for (const auto& c : cases)
    {
        // A new service per case keeps the messages of earlier cases out of Texts().
        ScriptedUserService user;
        const std::string folder = Folder("checks");
        CameraDatabase database(WriteDatabase(folder));
        // The call may change its argument, so it works on a copy and c.values stays as the
        // reference.
        NewCameraValues values = c.values;
        int refreshed = 0;
        EXPECT_EQ(AddNewCamera(values, database, [&refreshed] { ++refreshed; }), AddCameraOutcome::Refused) << c.name;
        // Comparing the whole list also rules out a second message after the first refusal.
        EXPECT_EQ(user.Texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(SameValues(values, c.values)) << c.name;
        EXPECT_EQ(refreshed, 0) << c.name;
        // Comparing bytes also catches a rewrite that keeps the cameras but alters the layout.
        EXPECT_EQ(TextFile::ReadBytes(database.FilePath()), kDatabase) << c.name;
    }
}

TEST(AddNewCameraTest, ASuccessfulAddWritesTheEntryEmptiesTheFieldsAndSaysSo)
{
    ScriptedUserService user;
    const std::string folder = Folder("added");
    CameraDatabase database(WriteDatabase(folder));
    NewCameraValues values = Nikon();
    // The line break counts as one character here: \r\n becomes a single space, giving "D5300 kit"
    // in the field and in the file.
    values.model = "D5300\r\nkit"; // pasted over two lines
    std::vector<std::string> makesWhenRefreshed;
    // Starting texts that no callback would produce: a callback that never runs fails its check.
    // An empty start would let the expected "" for modelWhenShown pass by accident.
    std::string modelWhenRefreshed = "not refreshed", modelWhenShown = "not shown";
    // Reads the same database object that is being added to, so the new entry must already be
    // listed when this runs.
    const auto refresh = [&]
    {
        makesWhenRefreshed = database.ListMakes();
        modelWhenRefreshed = values.model;
    };
    EXPECT_EQ(AddNewCamera(values, database, refresh, [&] { modelWhenShown = values.model; }), AddCameraOutcome::Added);
    // The lists are refilled while the fields still name the new camera; the
    // fields then show the emptied values.
    EXPECT_EQ(modelWhenRefreshed, "D5300 kit");
    EXPECT_EQ(modelWhenShown, "");

    // The sixteen lines, with the P1 and P2 the fields showed and the diagonal
    // derived: 7211.1 px x 24 mm / 4500 px.
    const std::string entry =
        "<Camera marka=\"Nikon\">\r\n<model>D5300 kit</model>\r\n<nomer>A1</nomer>\r\n"
        "<width>6000</width>\r\n<height>4000</height>\r\n<cx>3000.5</cx>\r\n"
        "<cy>2000.25</cy>\r\n<fpix>4500</fpix>\r\n<f_mm>24</f_mm>\r\n<diag_mm>38.4592</diag_mm>\r\n"
        "<k1>-0.1</k1>\r\n<k2>0.05</k2>\r\n<k3>0</k3>\r\n<p1>0.0001</p1>\r\n<p2>-0.0002</p2>\r\n"
        "</Camera>\r\n";
    // The new entry goes directly before the closing tag, and everything ahead of it, the XML
    // declaration included, stays byte for byte.
    const std::string withoutEnd = kDatabase.substr(0, kDatabase.size() - std::string("</baza>\r\n").size());
    EXPECT_EQ(TextFile::ReadBytes(database.FilePath()), withoutEnd + entry + "</baza>\r\n");

    EXPECT_TRUE(SameValues(values, NewCameraValues())) << "every text empty, every number 0";
    // The list is sorted: in the file Nikon stands last, after Sony.
    EXPECT_EQ(makesWhenRefreshed, (std::vector<std::string>{"Canon", "Nikon", "Sony"}));
    EXPECT_EQ(user.Texts(), std::vector<std::string>{kReopenForNewCamera});
}

// Both cases pass the checks and fail only when the entry is to be stored, hence Failed and not
// Refused. The fields stay so that the user need not type them again.
TEST(AddNewCameraTest, ARefusedWriteKeepsTheFieldsAndClaimsNothing)
{
    const struct
    {
        const char* name;
        bool danglingFile; // the database is a link that leads nowhere: it cannot be written
        const char* make;
    } cases[] = {
        {"unwritable database", true, "Nikon"},
        {"a make windows-1251 cannot spell", false, "Nikon ✓"},
    };
    for (const auto& c : cases)
    {
        ScriptedUserService user;
        const std::string folder = Folder("refused");
        std::string path = folder + "calibration.xml";
        // The relative target is resolved from the link's own folder, where no "gone" exists.
        // Creating the link succeeds all the same, since a target need not exist.
        if (c.danglingFile)
            fs::create_symlink("gone/calibration.xml", path);
        else
            path = WriteDatabase(folder);
        CameraDatabase database(path);
        NewCameraValues values = Nikon();
        values.make = c.make;
        // Taken after the make is set, so the comparison covers the make of this case as well.
        const NewCameraValues typed = values;
        int refreshed = 0;
        EXPECT_EQ(AddNewCamera(values, database, [&refreshed] { ++refreshed; }), AddCameraOutcome::Failed) << c.name;
        EXPECT_TRUE(SameValues(values, typed)) << c.name;
        EXPECT_EQ(refreshed, 0) << c.name;
        // Stops the test here when there is no message, because the next line reads the first one.
        ASSERT_EQ(user.Texts().size(), 1u) << c.name << ": the database's own failure only";
        EXPECT_NE(user.Texts()[0], kReopenForNewCamera) << c.name;
    }
}
