/*
 * Fills a combo box with texts, chooses among them by position or by spelling and reads the choice
 * back through Text().
 */
#include "platform/ListCombo.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> Items(const ListCombo& combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i)
        items.push_back(combo.itemText(i).toStdString());
    return items;
}
} // namespace

TEST(ListComboTest, ItemsKeepTheOrderGivenAndNoneIsChosen)
{
    ListCombo combo;
    const std::vector<std::string> given = {"Nikon", "Canon", "Зенит", "canon"};
    combo.SetItems(given);
    EXPECT_EQ(Items(combo), given);
    // A plain QComboBox chooses its first item as soon as it is filled; here the index must stay
    // at -1 until a choice is made.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
    combo.ChooseFirst();
    EXPECT_EQ(combo.Text(), "Nikon");
    combo.SetItems({});
    combo.ChooseFirst();
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(ListComboTest, ATextIsChosenOnlyWhenAnItemSpellsItExactly)
{
    ListCombo combo;
    combo.SetItems({"Canon", "Canon EOS", "Зенит"});
    QSignalSpy activated(&combo, &QComboBox::activated);
    const struct
    {
        const char* text;
        const char* chosen;
    } cases[] = {{"Canon EOS", "Canon EOS"}, {"Зенит", "Зенит"}, {"canon", ""}, {"Can", ""}, {"", ""},
                 {"Canon", "Canon"}};
    for (const auto& c : cases)
    {
        // The cases share one combo, so a miss must also clear the choice before it: "canon"
        // follows "Зенит" and has to leave an empty text.
        combo.SetText(c.text);
        EXPECT_EQ(combo.Text(), c.chosen) << c.text;
    }
    // Only the user's choice is announced.
    EXPECT_EQ(activated.count(), 0);
}
