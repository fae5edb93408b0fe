/*
 * Checks the dialog that picks a camera from the calibration database by make, model and number.
 * For each test the fixture writes a small database, hands it to a project record and makes that
 * record the current one; the dialog is built after that and fills its lists from it. The tests
 * find the controls by object name, play the user's choices, and read the result from the project,
 * the camera model and the recorded messages.
 */
#include "app/UnknownCamDlg.h"

#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextFile.h"
#include "project/CameraDatabase.h"
#include "project/ProjectData.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Builds one database record. Apart from the three names just the width varies, so the width tells
// which camera was loaded. The texts go in unescaped and must not contain "<" or "&".
std::string Camera(const std::string& make, const std::string& model, const std::string& number, int width)
{
    return "<Camera marka=\"" + make + "\">\r\n<model>" + model + "</model>\r\n<nomer>" + number + "</nomer>\r\n<width>"
        + std::to_string(width)
        + "</width>\r\n<height>3000</height>\r\n<cx>2000</cx>\r\n<cy>1500</cy>\r\n<fpix>3000</fpix>\r\n"
          "<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n<k1>0</k1>\r\n<k2>0</k2>\r\n<k3>0</k3>\r\n"
          "<p1>0</p1>\r\n<p2>0</p2>\r\n</Camera>\r\n";
}

// A project record of its own whose database holds three cameras.
class UnknownCamDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path folder = std::filesystem::path(TESTS_BINARY_DIR) / "unknown_cam";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / "calibration.xml").string();
        // The records are deliberately usable as an order check: Nikon D70 comes first and D50
        // last, so the sorted lists expected below can't come from file order. Nikon occurs twice
        // but must be listed once.
        TextFile::WriteAtomic(path,
                              "<baza>\r\n" + Camera("Nikon", "D70", "2", 3008) + Camera("Canon", "EOS", "7", 4000)
                                  + Camera("Nikon", "D50", "1", 3000) + "</baza>\r\n");
        project.cameraDatabase = std::make_shared<CameraDatabase>(path);
        // Passes the address of a fixture member, which is why TearDown has to take it back.
        SetProject(&project);
    }
    // Runs before the fixture's members are destroyed, so the global pointer doesn't outlive the
    // project.
    void TearDown() override { SetProject(nullptr); }

    template <class T>
    static T* Control(UnknownCamDlg& dialog, const char* id)
    {
        T* control = dialog.findChild<T*>(id);
        // EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    static std::vector<std::string> Items(const QComboBox* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->itemText(i).toStdString());
        return items;
    }

    ProjectData project;
    Registered<CameraModel> camera;
    ScriptedUserService user;
};
}

TEST_F(UnknownCamDlgTest, OpensWithOnlyTheMakeListEnabled)
{
    UnknownCamDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Выбор новой камеры");
    auto* makes = Control<QComboBox>(dialog, "10484");
    auto* models = Control<QComboBox>(dialog, "10485");
    auto* numbers = Control<QComboBox>(dialog, "10486");
    EXPECT_EQ(Items(makes), (std::vector<std::string>{"Canon", "Nikon"}));
    EXPECT_TRUE(makes->isEnabled());
    EXPECT_FALSE(models->isEnabled());
    EXPECT_FALSE(numbers->isEnabled());
    EXPECT_EQ(Control<QPushButton>(dialog, "10487")->toolTip().toStdString(), "Применить параметры новой камеры");
    EXPECT_EQ(Control<QPushButton>(dialog, "10482")->toolTip().toStdString(),
              "Открыть базу с калибровочными параметрами камер");

    // OK with nothing chosen asks again and keeps the dialog open.
    Control<QPushButton>(dialog, "10487")->click();
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"Укажите параметры камеры"}));
    // Rejected is also the result of a dialog not yet finished, so this shows that OK didn't
    // accept.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(project.marka.empty());
}

TEST_F(UnknownCamDlgTest, ChoosingAMakeCascadesAndOkLoadsTheCamera)
{
    UnknownCamDlg dialog;
    auto* makes = Control<QComboBox>(dialog, "10484");
    auto* models = Control<QComboBox>(dialog, "10485");
    auto* numbers = Control<QComboBox>(dialog, "10486");
    makes->setCurrentIndex(1);
    // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so the
    // test emits it itself.
    emit makes->activated(1);
    EXPECT_TRUE(models->isEnabled());
    EXPECT_TRUE(numbers->isEnabled());
    EXPECT_EQ(Items(models), (std::vector<std::string>{"D50", "D70"}));
    EXPECT_EQ(models->currentText().toStdString(), "D50");
    // The first model, D50, is selected along with the make, so its number is listed without
    // another choice.
    EXPECT_EQ(Items(numbers), (std::vector<std::string>{"1"}));

    models->setCurrentIndex(1);
    emit models->activated(1);
    // The list is replaced, not extended: number 1 of the D50 is gone.
    EXPECT_EQ(Items(numbers), (std::vector<std::string>{"2"}));
    EXPECT_EQ(numbers->currentText().toStdString(), "2");

    Control<QPushButton>(dialog, "10487")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(project.marka, "Nikon");
    EXPECT_EQ(project.model, "D70");
    EXPECT_EQ(project.nomer, "2");
    // Width 3008 belongs to the D70 alone; the other two records have 4000 and 3000.
    EXPECT_EQ(camera.width, 3008) << "the chosen camera is loaded";

    // The database button hands the file to the desktop.
    Control<QPushButton>(dialog, "10482")->click();
    ASSERT_EQ(user.DesktopOpens().size(), 1u);
    // The expected path ends in the source folder, so it isn't the file SetUp wrote under
    // unknown_cam.
    EXPECT_TRUE(user.DesktopOpens()[0].ends_with("source/calibration.xml")) << user.DesktopOpens()[0];
}
