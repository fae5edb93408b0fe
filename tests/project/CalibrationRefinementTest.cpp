/*
 * Follows a camera calibration from its database entry into the CameraModel, through the
 * refinement sliders and back into the entry. Loading must be all or nothing, so the tests give
 * the camera a calibration of its own first and check that a failed load leaves it alone. The
 * camera holds lengths in metres, the database in millimetres and the sliders in whole steps, and
 * much of what is checked is the conversion between them. ScriptedUserService records messages and
 * RecordingShell the redraws, and both must exist before the calls they observe.
 */
#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextFile.h"
#include "project/CalibrationRefinement.h"
#include "project/CameraDatabase.h"
#include "project/LoadCameraWhole.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Starts each test from an empty folder; the closing slash is needed by WriteDatabase, which
// appends the file name.
std::string Folder(const std::string& name)
{
    const fs::path folder = fs::path(TESTS_BINARY_DIR) / "calibration_refinement" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

// The values are inserted as they are, as complete lines, so a caller can leave elements out to
// make an entry incomplete.
std::string Entry(const std::string& make, const std::string& model, const std::string& number,
                  const std::string& values)
{
    return "<Camera marka=\"" + make + "\">\r\n<model>" + model + "</model>\r\n<nomer>" + number + "</nomer>\r\n"
        + values + "</Camera>\r\n";
}

// Canon EOS 7 is complete (6 mm, principal point 2000 x 1500, k1 -0.25);
// Sony A7 5 lacks f_mm, so it does not load, though it writes what it has.
const std::string kCanonValues = "<width>4000</width>\r\n<height>3000</height>\r\n<cx>2000</cx>\r\n<cy>1500</cy>\r\n"
                                 "<fpix>3000</fpix>\r\n<f_mm>6</f_mm>\r\n<diag_mm>8</diag_mm>\r\n<k1>-0.25</k1>\r\n"
                                 "<k2>0</k2>\r\n<k3>0.5</k3>\r\n<p1>0</p1>\r\n<p2>0</p2>\r\n";
// Built when the program starts by calling Entry, so kCanonValues has to be defined above it:
// within one source file such constants are initialised in the order of their definitions.
const std::string kDatabase = "<baza>\r\n" + Entry("Canon", "EOS", "7", kCanonValues)
    + Entry("Sony", "A7", "5",
            "<width>6000</width>\r\n<height>4000</height>\r\n<cx>3100</cx>\r\n<cy>2100</cy>\r\n"
            "<fpix>5000</fpix>\r\n<k1>0.1</k1>\r\n<k2>0</k2>\r\n<k3>0</k3>\r\n<p1>0</p1>\r\n<p2>0</p2>\r\n")
    + "</baza>\r\n";

std::string WriteDatabase(const std::string& folder, const std::string& text = kDatabase)
{
    const std::string path = folder + "calibration.xml";
    TextFile::WriteAtomic(path, text);
    return path;
}

// The camera in use before any choice: a calibration of its own.
void SetOwnCalibration(CameraModel& camera)
{
    // These values differ from both database entries, so a single value taken over from a failed
    // load is noticed. Lengths are in metres: diag 0.005 is 5 mm.
    camera.width = 1000;
    camera.height = 800;
    camera.cx = 510;
    camera.cy = 390;
    camera.fpix = 900;
    camera.k1 = 0.01;
    camera.p2 = 0.002;
    camera.diag = 0.005;
    // Comes after fpix, because the metres per pixel follow from both, here 0.004 / 900.
    camera.SetFocal(0.004, false);
}

// Width, cx, fpix and k1 are present in the incomplete Sony entry, so a loader that wrote while
// reading would change them. Diag and focal are missing there and would show a reset instead.
void ExpectOwnCalibration(const CameraModel& camera, const char* context)
{
    EXPECT_EQ(camera.width, 1000) << context;
    EXPECT_EQ(camera.cx, 510) << context;
    EXPECT_EQ(camera.fpix, 900) << context;
    EXPECT_EQ(camera.k1, 0.01) << context;
    EXPECT_EQ(camera.diag, 0.005) << context;
    EXPECT_DOUBLE_EQ(camera.focal, 0.004) << context;
}
}

TEST(CalibrationRefinementTest, SlidersTakeTheirRangesThumbsAndLabelsFromTheCamera)
{
    // The values sit on both sides of the limit at which a coefficient's slider changes from the
    // fixed range to one that follows the value.
    CameraCalibration camera;
    camera.focal = 0.006;
    camera.cx = 2000;
    camera.cy = 1500.7;
    camera.k1 = 0;
    camera.k2 = -0.25;
    camera.k3 = 0.0199; // 19 thousandths: still the fixed range
    camera.p1 = 0.02;
    camera.p2 = -0.0186;
    const struct
    {
        // F, Cx and Cy reach 2 percent either way: 6 mm is 6000 steps, from 5880 to 6120.
        // Coefficients count in thousandths. Below 20 the range is -100 to 100; from 20 on it runs
        // between 0 and twice the value, so 20 gives 0 to 40 and -250 gives -500 to 0. Positions
        // drop the fraction while labels round: -0.0186 stands at -18 and reads -0.019.
        int minimum, maximum, position;
        const char* label;
    } expected[kRefineSliderCount] = {
        {5880, 6120, 6000, "F=6.000 mm"}, {1960, 2040, 2000, "Cx=2000"}, {1470, 1530, 1500, "Cy=1501"},
        {-100, 100, 0, "K1=0.000"},       {-500, 0, -250, "K2=-0.250"},  {-100, 100, 19, "K3=0.020"},
        {0, 40, 20, "P1=0.020"},          {-100, 100, -18, "P2=-0.019"},
    };
    const auto settings = RefineSliderSettings(camera);
    for (int i = 0; i < kRefineSliderCount; ++i)
    {
        EXPECT_EQ(settings[i].minimum, expected[i].minimum) << expected[i].label;
        EXPECT_EQ(settings[i].maximum, expected[i].maximum) << expected[i].label;
        EXPECT_EQ(settings[i].position, expected[i].position) << expected[i].label;
        EXPECT_EQ(settings[i].label, expected[i].label);
    }

    // A calibration edited by hand to absurd values still gives ranges in order.
    camera.k1 = 1e12;
    // In slider steps both values are about 1e15, far beyond an int, so they have to be limited
    // before the conversion. Only the order of the range ends is pinned, for F at index 0 and K1
    // at index 3.
    camera.focal = 1e9;
    const auto absurd = RefineSliderSettings(camera);
    EXPECT_LE(absurd[0].minimum, absurd[0].maximum);
    EXPECT_LE(absurd[3].minimum, absurd[3].maximum);
}

TEST(CalibrationRefinementTest, AMovedSliderSetsItsValueAndLabel)
{
    Registered<CameraModel> camera;
    // Set before the first move, as the focal length case derives the metres per pixel from it.
    camera.fpix = 3000;
    const struct
    {
        RefineSlider slider;
        int position;
        const char* label;
        // A pointer to the member, so that one loop can check a different field for each slider.
        double CameraCalibration::*field;
        double value;
    } cases[] = {
        {RefineSlider::Focal, 6060, "F 6.060 mm", &CameraCalibration::focal, 0.00606},
        {RefineSlider::Cx, 2010, "Cx=2010", &CameraCalibration::cx, 2010},
        {RefineSlider::Cy, 1449, "Cy=1449", &CameraCalibration::cy, 1449},
        {RefineSlider::K1, -251, "K1=-0.251", &CameraCalibration::k1, -0.251},
        {RefineSlider::K2, 14, "K2=0.01", &CameraCalibration::k2, 0.014},
        {RefineSlider::K3, -5, "K3=-0.01", &CameraCalibration::k3, -0.005},
        {RefineSlider::P1, 1, "P1=0.001", &CameraCalibration::p1, 0.001},
        {RefineSlider::P2, -2, "P2=-0.002", &CameraCalibration::p2, -0.002},
    };
    for (const auto& c : cases)
    {
        // The label is text for display only. K2 and K3 show two decimals, so position 14 reads
        // 0.01 while the field receives 0.014.
        EXPECT_EQ(MoveRefineSlider(c.slider, c.position, camera), c.label);
        EXPECT_DOUBLE_EQ(camera.*c.field, c.value) << c.label;
    }
    // The later cases move neither the focal length nor fpix, so the first case's result still
    // stands here.
    EXPECT_DOUBLE_EQ(camera.metresPerPixel, 0.00606 / 3000) << "the focal length goes through SetFocal";
}

TEST(CalibrationRefinementTest, AFailedLoadLeavesTheCameraWhole)
{
    const std::string folder = Folder("whole");
    const CameraDatabase database(WriteDatabase(folder));
    CameraModel camera;
    SetOwnCalibration(camera);
    bool hasMain = true;
    // "5" goes with the incomplete Sony A7 and "6" with a Canon A7, which the database does not
    // have. Both kinds of failure must leave the camera alone.
    for (const char* number : {"5", "6"}) // incomplete, unknown
    {
        // Converting to std::string compares the characters; comparing the two plain pointers
        // would not.
        EXPECT_FALSE(LoadCameraWhole(database, number == std::string("5") ? "Sony" : "Canon", "A7", number, hasMain,
                                     false, camera));
        ExpectOwnCalibration(camera, number);
    }

    // With these set and true passed as the argument before the camera, the load takes 5.5 mm from
    // the camera's own fmod in place of the entry's 6 mm.
    camera.bfmod = true;
    camera.fmod = 0.0055;
    ASSERT_TRUE(LoadCameraWhole(database, "canon", "eos", "7", hasMain, true, camera));
    EXPECT_FALSE(hasMain);
    EXPECT_EQ(camera.width, 4000);
    EXPECT_EQ(camera.cx, 2000);
    EXPECT_EQ(camera.k1, -0.25);
    EXPECT_DOUBLE_EQ(camera.diag, 0.008);
    EXPECT_DOUBLE_EQ(camera.focal, 0.0055) << "the project's focal length, as asked";
    // Asserted before elements are read, since an empty matrix has none. The matrices hold floats,
    // so at<float> is required, and 3000 and -0.25 are exact in that type.
    ASSERT_EQ(camera.cameraMatrix.rows, 3);
    EXPECT_EQ(camera.cameraMatrix.at<float>(0, 0), 3000.0f);
    EXPECT_EQ(camera.distCoeffs.at<float>(0, 0), -0.25f);
}

TEST(CalibrationRefinementTest, OnlyACameraThatLoadsBecomesTheProjectsCamera)
{
    ScriptedUserService user;
    RecordingShell shell;
    const std::string folder = Folder("choice");
    const CameraDatabase database(WriteDatabase(folder));
    ProjectSettings project;
    project.marka = "Canon";
    project.model = "EOS";
    project.nomer = "7";
    Registered<CameraModel> camera;
    SetOwnCalibration(camera);
    // Switched on so that the focal length expected after the successful choice, 0.006, can only
    // come from the entry and not from this 0.0055.
    camera.bfmod = true;
    camera.fmod = 0.0055;

    // An empty number is reported as incomplete input. An entry that lacks values and one that
    // does not exist get the same answer, because neither can be loaded.
    const struct
    {
        const char* make;
        const char* model;
        const char* number;
        CameraChoiceOutcome outcome;
        const char* message;
    } refused[] = {
        {"Sony", "A7", "", CameraChoiceOutcome::Incomplete, kAskAllCameraValues},
        {"Sony", "A7", "5", CameraChoiceOutcome::NotFound, kCameraNotInDatabase}, // lacks values
        {"Sony", "A9", "5", CameraChoiceOutcome::NotFound, kCameraNotInDatabase}, // gone from the file
    };
    for (const auto& c : refused)
    {
        // Drops the messages of the case before, so each case is compared with its own message
        // alone.
        user.ClearRecords();
        EXPECT_EQ(ApplySelectedCamera(database, project, c.make, c.model, c.number, camera), c.outcome) << c.model;
        EXPECT_EQ(user.Texts(), std::vector<std::string>{c.message}) << c.model;
        EXPECT_EQ(project.marka + " " + project.model + " " + project.nomer, "Canon EOS 7") << c.model;
        ExpectOwnCalibration(camera, c.number);
    }
    // Covers all three refusals together, as the shell is shared by the whole test.
    EXPECT_EQ(shell.Count("RedrawView Left"), 0) << "nothing recomputed";

    user.ClearRecords();
    // Changed so that the assignment of the make is visible. The project then holds "canon", as it
    // was chosen, and not the database's "Canon".
    project.marka = "Old";
    EXPECT_EQ(ApplySelectedCamera(database, project, "canon", "EOS", "7", camera), CameraChoiceOutcome::Loaded);
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_EQ(project.marka + " " + project.model + " " + project.nomer, "canon EOS 7");
    EXPECT_EQ(camera.cx, 2000);
    EXPECT_DOUBLE_EQ(camera.focal, 0.006) << "the entry's focal length, not the project's";
    EXPECT_EQ(shell.Count("RedrawView Left"), 1) << "one recomputation";

    // Opening and "Сбросить": the same load, without a message either way.
    SetOwnCalibration(camera);
    // Differs from ApplySelectedCamera in having no project argument and in staying silent when
    // the entry cannot be loaded.
    EXPECT_FALSE(LoadRefinedCamera(database, "Sony", "A7", "5", camera));
    ExpectOwnCalibration(camera, "reset to an incomplete entry");
    EXPECT_TRUE(LoadRefinedCamera(database, "Canon", "EOS", "7", camera));
    EXPECT_EQ(camera.width, 4000);
    // One redraw from the earlier choice and one from this load; the failed load in between added
    // none.
    EXPECT_EQ(shell.Count("RedrawView Left"), 2);
    EXPECT_TRUE(user.Texts().empty());
}

TEST(CalibrationRefinementTest, TheTunedCalibrationIsSavedIntoItsEntry)
{
    ScriptedUserService user;
    RecordingShell shell;
    const std::string folder = Folder("save");
    CameraDatabase database(WriteDatabase(folder));
    Registered<CameraModel> camera;
    ASSERT_TRUE(LoadRefinedCamera(database, "Canon", "EOS", "7", camera));
    // Four values are moved. Cy, k3 and diag are left alone and must come back from the file
    // unchanged.
    MoveRefineSlider(RefineSlider::Focal, 6060, camera);
    MoveRefineSlider(RefineSlider::Cx, 2010, camera);
    MoveRefineSlider(RefineSlider::K1, -240, camera);
    MoveRefineSlider(RefineSlider::P2, 3, camera);
    ASSERT_TRUE(SaveRefinedCamera(database, "Canon", "EOS", "7", camera));
    EXPECT_TRUE(user.Texts().empty());

    // Read back by a database that starts from the file, into a fresh camera.
    const CameraDatabase reread(database.FilePath());
    // A fresh camera, so a value missing from the saved entry cannot be hidden by the tuned one.
    CameraModel loaded;
    bool hasMain = false;
    ASSERT_TRUE(reread.LoadCamera("Canon", "EOS", "7", hasMain, false, loaded));
    // Focal and diag are converted between metres and millimetres on the way, so they are compared
    // with a small tolerance; the others must match exactly.
    EXPECT_DOUBLE_EQ(loaded.focal, 0.00606);
    EXPECT_EQ(loaded.cx, 2010);
    EXPECT_EQ(loaded.cy, 1500);
    EXPECT_EQ(loaded.k1, -0.24);
    EXPECT_EQ(loaded.k3, 0.5);
    EXPECT_EQ(loaded.p2, 0.003);
    EXPECT_DOUBLE_EQ(loaded.diag, 0.008) << "diag_mm written in millimetres";
    // The millimetres must be written in short form, without the rounding noise that 0.00606 times
    // 1000 can carry.
    EXPECT_NE(TextFile::ReadBytes(database.FilePath()).find("<f_mm>6.06</f_mm>"), std::string::npos);

    // The user removed the entry by hand meanwhile: told, and the file stays.
    const std::string edited = "<baza>\r\n" + Entry("Nikon", "D1", "1", kCanonValues) + "</baza>\r\n";
    // The database object has loaded this entry before, so the save must go by what the file holds
    // now. Otherwise it would bring back a camera the user deleted or overwrite the new Nikon
    // entry.
    TextFile::WriteAtomic(database.FilePath(), edited);
    EXPECT_FALSE(SaveRefinedCamera(database, "Canon", "EOS", "7", camera));
    EXPECT_EQ(user.Texts(), std::vector<std::string>{kCameraNotInDatabase});
    EXPECT_EQ(TextFile::ReadBytes(database.FilePath()), edited);
}
