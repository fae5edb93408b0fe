/*
 * Checks the page that declares the measuring object vertical: switching it on refits the pair for
 * the combinations of two choices, sorts them by summed error and applies the smallest. The
 * fixture gives the residuals of four combinations in pair.byChoice, so the ranking is known
 * beforehand. The outcome is kept in the project, with vertVariants holding the sorted entries and
 * ivtoch the index of the one in use, and a page opened later fills its list from there. The
 * project therefore has to be set before a page is built.
 */
#include "app/ObjPage1b.h"

#include "ScriptedPair.h"
#include "platform/ScriptedUserService.h"
#include "project/ProjectData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
class ObjPage1bTest : public ::testing::Test
{
protected:
    ObjPage1bTest()
    {
        SetProject(&project);
        pair.residuals = {0.3, -0.2};
        // The sums of the magnitudes are 0.5 for {0, 0}, 0.03 for {0, 1}, 0.1 for {1, 0} and 1.0
        // for {1, 1}; signs must not cancel, or {0, 0} would give 0.1.
        pair.byChoice[{0, 0}] = {0.3, -0.2};
        pair.byChoice[{0, 1}] = {0.01, -0.02};
        pair.byChoice[{1, 0}] = {-0.1};
        pair.byChoice[{1, 1}] = {0.5, 0.5};
    }
    // The project is a member of the fixture, so the shared pointer to it is cleared here, before
    // the members are destroyed.
    ~ObjPage1bTest() override { SetProject(nullptr); }

    template <class T>
    T* Control(ObjPage1b& page, const char* id)
    {
        T* control = page.findChild<T*>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    static std::vector<std::string> Items(const QComboBox* box)
    {
        std::vector<std::string> items;
        for (int i = 0; i < box->count(); ++i)
            items.push_back(box->itemText(i).toStdString());
        return items;
    }

    // The user picks entry k: the list drops down, then the choice is made.
    static void Choose(ObjPage1b& page, QComboBox* box, int k)
    {
        // The drop-down comes first, while the old entry is still current, so that the page can
        // tell a new choice from the entry already shown.
        page.OnDropDown();
        box->setCurrentIndex(k);
        page.OnSelChange();
    }

    ProjectData project;
    DialogShell shell;
    ScriptedUserService user;
    ScriptedPair pair;
};
}

TEST_F(ObjPage1bTest, SwitchingOnSearchesAndAppliesTheSmallestPair)
{
    ObjPage1b page(nullptr, &pair);
    auto* box = Control<QCheckBox>(page, "10243");
    auto* combo = Control<QComboBox>(page, "10399");
    EXPECT_EQ(box->text().toStdString(), "Мерный объект установлен вертикально");
    EXPECT_EQ(Control<QLabel>(page, "10398")->text().toStdString(), "Сумм.погрешность 0.500");
    EXPECT_TRUE(Items(combo).empty());

    box->click();
    EXPECT_TRUE(project.bVert);
    EXPECT_EQ(page.vertical, 1);
    const std::vector<std::string> sums = {"0.030", "0.100", "0.500", "1.000"};
    EXPECT_EQ(Items(combo), sums);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(project.ivtoch, 0u);
    // The smallest sum, 0.030, belongs to {0, 1}.
    EXPECT_EQ(pair.chosen[0], 0);
    EXPECT_EQ(pair.chosen[1], 1);
    // One refit for the switch, four for the search, one for the best pair.
    EXPECT_EQ(pair.refits, 6);
    EXPECT_EQ(Control<QLabel>(page, "10398")->text().toStdString(), "Сумм.погрешность 0.030");
    EXPECT_EQ(Control<QTreeWidget>(page, "10348")->topLevelItemCount(), 2);
    EXPECT_EQ(shell.Count("DefaultLayout"), 1);
    ASSERT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(user.Texts()[0],
              "Расчет окончен, выбран вариант с наименьшей погрешностью,\n"
              "если он не верен, можно выбрать другой из выпадающего списка");

    // Entry 2 applied; choosing the entry already shown changes nothing.
    Choose(page, combo, 2);
    EXPECT_EQ(project.ivtoch, 2u);
    EXPECT_EQ(pair.chosen[0], 0);
    EXPECT_EQ(pair.chosen[1], 0);
    EXPECT_EQ(Control<QLabel>(page, "10398")->text().toStdString(), "Сумм.погрешность 0.500");
    const int refits = pair.refits;
    Choose(page, combo, 2);
    EXPECT_EQ(pair.refits, refits);

    // Off keeps the entries; on again searches anew and replaces them.
    box->click();
    EXPECT_FALSE(project.bVert);
    EXPECT_EQ(Items(combo).size(), 4u);
    // With a single option left for the second choice, only {0, 0} and {1, 0} are tried, giving
    // 0.5 and 0.1.
    pair.counts[1] = 1;
    box->click();
    const std::vector<std::string> fewer = {"0.100", "0.500"};
    EXPECT_EQ(Items(combo), fewer);
    EXPECT_EQ(project.vertVariants.size(), 2u);
}

TEST_F(ObjPage1bTest, ReopeningListsTheStoredVariants)
{
    project.bVert = true;
    project.vertVariants = {{0, 1, 0.03}, {1, 0, 0.1}, {0, 0, 0.5}};
    project.ivtoch = 1;
    ObjPage1b page(nullptr, &pair);
    EXPECT_TRUE(Control<QCheckBox>(page, "10243")->isChecked());
    auto* combo = Control<QComboBox>(page, "10399");
    EXPECT_EQ(Items(combo).size(), 3u);
    EXPECT_EQ(combo->currentIndex(), 1);
    // Opening only lists what is stored; a refit here would change a project that was merely
    // looked at.
    EXPECT_EQ(pair.refits, 0);

    // A chosen position the list does not reach (a damaged project) selects nothing.
    project.ivtoch = 9;
    ObjPage1b again(nullptr, &pair);
    EXPECT_EQ(Control<QComboBox>(again, "10399")->currentIndex(), -1);
}

TEST_F(ObjPage1bTest, WithoutASharedNodeTheCaseStaysOff)
{
    pair.residuals.clear();
    pair.pairCount = 0;
    ObjPage1b page(nullptr, &pair);
    auto* box = Control<QCheckBox>(page, "10243");
    // The click does switch the box on; the page has to take it back after finding no shared node,
    // before the project or the pair is touched.
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(project.bVert);
    EXPECT_EQ(page.vertical, 0);
    EXPECT_EQ(pair.refits, 0);
    EXPECT_EQ(
        user.Texts(),
        std::vector<std::string>{"Для расчета вертикального случая установите на снимках не менее 1 узловой точки."});
}

TEST_F(ObjPage1bTest, WithoutMeasuringObjectsTheSearchAndChoiceDoNothing)
{
    pair.withTriangles = false;
    project.vertVariants = {{1, 1, 0.2}, {0, 0, 0.4}};
    ObjPage1b page(nullptr, &pair);
    page.SearchVariants();
    // A search that cannot run must leave the earlier variants in place rather than empty the
    // list.
    EXPECT_EQ(project.vertVariants.size(), 2u);
    page.droppedSelection = -1;
    EXPECT_EQ(pair.refits, 0);
    PressKey(&page, Qt::Key_F1);
    EXPECT_EQ(shell.Count("Help ::/svva.htm"), 1);
}
