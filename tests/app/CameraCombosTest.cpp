/*
 * Checks how three linked combos for make, model and number are filled from a small camera
 * database written to disk for each test. The combos narrow from left to right: a make decides the
 * models and a model decides the numbers, so an empty or unknown text stops the filling at its
 * place. One test fills them from a project's stored texts, the other follows a choice made in a
 * list.
 */
#include "app/CameraCombos.h"

#include "platform/ListCombo.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "project/CameraDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The measurements are the same for each entry, so only the three names can make a difference in
// the lists.
std::string Entry(const std::string& make, const std::string& model, const std::string& number)
{
    return "<Camera marka=\"" + make + "\">\r\n<model>" + model + "</model>\r\n<nomer>" + number
        + "</nomer>\r\n<width>4000</width>\r\n<height>3000</height>\r\n<cx>2000</cx>\r\n<cy>1500</cy>\r\n"
          "<fpix>3000</fpix>\r\n<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n<k1>0</k1>\r\n<k2>0</k2>\r\n"
          "<k3>0</k3>\r\n<p1>0</p1>\r\n<p2>0</p2>\r\n</Camera>\r\n";
}

// Keeps the combo's own order, which lets the comparisons check sorting as well as content.
std::vector<std::string> Items(const ListCombo& combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i)
        items.push_back(combo.itemText(i).toStdString());
    return items;
}

struct CameraCombosTest : ::testing::Test
{
    CameraCombosTest()
    {
        namespace fs = std::filesystem;
        // A folder per test: CTest runs the tests of one fixture side by side.
        const fs::path folder = fs::path(TESTS_BINARY_DIR) / "camera_combos"
                                / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes what an earlier run left, so the database holds just the entries written below.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "calibration.xml").string();
        // The entries are out of order and Nikon D70 appears twice, with numbers 2 and 1, so
        // sorting and the merging of repeated names both show. The text is converted because its
        // header declares windows-1251.
        TextFile::WriteAtomic(path,
                              TextCodec::Utf8ToCp1251("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                                      "<baza>\r\n"
                                                      + Entry("Nikon", "D70", "2") + Entry("Canon", "EOS", "7")
                                                      + Entry("Nikon", "D5300", "9") + Entry("Nikon", "D70", "1")
                                                      + Entry("Зенит", "ЕМ", "12") + "</baza>\r\n"));
        database = std::make_unique<CameraDatabase>(path);
    }

    std::string path;
    std::unique_ptr<CameraDatabase> database;
    ListCombo make, model, number;
    // Members are constructed in the order they are declared, so the three combos must stay above
    // the object that is given them.
    CameraCombos combos{make, model, number};
};
} // namespace

TEST_F(CameraCombosTest, TheProjectsCameraIsShownAsFarAsItsTextsGo)
{
    ASSERT_TRUE(database->IsLoaded());
    combos.ShowCamera(database.get(), "Nikon", "D70", "1");
    // The database's order: by byte value, so the Cyrillic make comes last.
    EXPECT_EQ(Items(make), (std::vector<std::string>{"Canon", "Nikon", "Зенит"}));
    // Two D70 entries give one model, and D5300 comes first because '5' sorts before '7'.
    EXPECT_EQ(Items(model), (std::vector<std::string>{"D5300", "D70"}));
    EXPECT_EQ(Items(number), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(combos.Make() + "/" + combos.Model() + "/" + combos.Number(), "Nikon/D70/1");

    // An empty model ends the filling there: no models, no numbers.
    combos.ShowCamera(database.get(), "Nikon", "", "1");
    EXPECT_EQ(combos.Make(), "Nikon");
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(number.count(), 0);

    // A camera the database does not hold leaves its lists without a choice.
    combos.ShowCamera(database.get(), "Pentax", "K1", "3");
    // The joined text is empty only if all three are, while the makes stay listed for a new
    // choice.
    EXPECT_EQ(combos.Make() + combos.Model() + combos.Number(), "");
    EXPECT_EQ(make.count(), 3);

    // With no database the lists filled by the earlier calls must be emptied, not left standing.
    combos.ShowCamera(nullptr, "Nikon", "D70", "1");
    EXPECT_EQ(make.count() + model.count() + number.count(), 0);
}

TEST_F(CameraCombosTest, AChosenMakeOrModelListsWhatFollowsWithTheFirstChosen)
{
    combos.ShowCamera(database.get(), "Canon", "EOS", "7");
    make.SetText("Nikon");
    // The handler receives just the database, so the make has to come from the combo set above.
    // The old EOS and 7 must give way to the first Nikon model and its first number.
    combos.OnMakeChosen(database.get());
    EXPECT_EQ(Items(model), (std::vector<std::string>{"D5300", "D70"}));
    EXPECT_EQ(combos.Model(), "D5300");
    EXPECT_EQ(Items(number), (std::vector<std::string>{"9"}));
    EXPECT_EQ(combos.Number(), "9");

    // Only the numbers follow from a model: D70 has two, and the lower one is chosen though the
    // file lists it second.
    model.SetText("D70");
    combos.OnModelChosen(database.get());
    EXPECT_EQ(Items(number), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(combos.Number(), "1");
}
