/*
 * Works a real ColorButton and its palette with Qt's test mouse and checks the colour it ends up
 * with and the choices it announces. Choose opens the palette by a click on the button and then
 * clicks the child with the given object name. What the full chooser answers has to be scripted
 * before that click, because the button asks for it while the click is being handled.
 */
#include "platform/ColorButton.h"

#include "platform/ScriptedUserService.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct ColorButtonTest : ::testing::Test
{
    ColorButtonTest()
    {
        button.SetColor(Color::FromRgb(10, 20, 30));
        button.show();
        // Connected after the starting colour is set, so that colour cannot land in announced.
        QObject::connect(&button, &ColorButton::colorChosen, [this](Color c) { announced.push_back(c); });
    }

    // A person's click on the button, then on the palette's child of that name.
    void Choose(const char* name)
    {
        QTest::mouseClick(&button, Qt::LeftButton);
        QFrame* palette = button.Palette();
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(palette, nullptr);
        auto* target = palette->findChild<QAbstractButton*>(name);
        ASSERT_NE(target, nullptr) << name;
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(button.Palette(), nullptr) << name; // a choice closes the palette
    }

    ScriptedUserService user;
    ColorButton button;
    std::vector<Color> announced;
};
} // namespace

TEST_F(ColorButtonTest, ThePaletteHoldsTheStandardColoursInFiveColumnsAndAnEntryForOthers)
{
    QTest::mouseClick(&button, Qt::LeftButton);
    QFrame* palette = button.Palette();
    ASSERT_NE(palette, nullptr);
    const std::vector<Color>& colors = ColorButton::StandardColors();
    ASSERT_EQ(colors.size(), 20u);
    EXPECT_EQ(colors.front(), Color::FromRgb(0, 0, 0));
    EXPECT_EQ(colors.back(), Color::FromRgb(255, 255, 255));
    auto* grid = palette->findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->rowCount(), 4);
    // The cells and the one entry below them; nothing automatic.
    const auto buttons = palette->findChildren<QAbstractButton*>();
    // Five columns by four rows make 20 cells, and otherColors is the 21st button.
    EXPECT_EQ(buttons.size(), 21);
    auto* other = palette->findChild<QPushButton*>("otherColors");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->text(), QString::fromUtf8("Другие цвета..."));
}

TEST_F(ColorButtonTest, ACellOrTheChoosersAnswerBecomesTheColourAndIsAnnounced)
{
    Choose("color13");
    EXPECT_EQ(button.GetColor(), Color::FromRgb(255, 0, 0));

    user.ScriptColor(Color::FromRgb(1, 2, 3));
    Choose("otherColors");
    EXPECT_EQ(button.GetColor(), Color::FromRgb(1, 2, 3));
    ASSERT_EQ(user.ColorRequests().size(), 1u);
    EXPECT_EQ(user.ColorRequests()[0], Color::FromRgb(255, 0, 0)); // opened on the button's colour
    EXPECT_EQ(announced, (std::vector<Color>{Color::FromRgb(255, 0, 0), Color::FromRgb(1, 2, 3)}));
}

TEST_F(ColorButtonTest, ACancelledChooserOrAClosedPaletteChangeNothing)
{
    // An empty answer stands for a cancelled chooser. The palette closes all the same, which
    // Choose checks, but the colour stays and nothing is announced.
    user.ScriptColor(std::nullopt);
    Choose("otherColors");
    EXPECT_EQ(button.GetColor(), Color::FromRgb(10, 20, 30));

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_NE(button.Palette(), nullptr);
    button.Palette()->hide(); // Esc or a click elsewhere
    // A hidden palette already counts as none.
    EXPECT_EQ(button.Palette(), nullptr);
    EXPECT_EQ(button.GetColor(), Color::FromRgb(10, 20, 30));
    EXPECT_TRUE(announced.empty());
}
