/*
 * Puts texts into number fields in an active window and reads them back through TakeValue, which
 * either stores a finite number in the caller's variable or prompts and takes the focus. The
 * prompts are collected by a scripted user service instead of being shown. SetValue is checked the
 * other way round, from number to text.
 */
#include "platform/NumberField.h"

#include "platform/ScriptedUserService.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace
{
struct NumberFieldTest : ::testing::Test
{
    NumberFieldTest()
    {
        // The window owns the layout and both fields, so the raw pointers below need no delete.
        auto* layout = new QVBoxLayout(&window);
        first = new NumberField(&window);
        second = new NumberField(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus can be tested only in an active window, so the fixture waits for activation here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ScriptedUserService user;
    QWidget window;
    NumberField* first = nullptr;
    NumberField* second = nullptr;
};
} // namespace

TEST_F(NumberFieldTest, AFiniteNumberIsTakenWhateverSurroundsItInWhiteSpace)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"1.7", 1.7}, {"  2 ", 2.0}, {"+3.5", 3.5},    {"-0.25", -0.25},
                 {".5", 0.5},  {"4.", 4.0},   {"1e-05", 1e-05}, {"\t12\n", 12.0}};
    for (const auto& c : cases)
    {
        // A value none of the cases holds, so a variable left untouched shows up.
        double member = -99.0;
        first->setText(QString::fromUtf8(c.text));
        EXPECT_TRUE(first->TakeValue(member)) << c.text;
        EXPECT_EQ(member, c.value) << c.text;
    }
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(NumberFieldTest, ATextThatHoldsNoFiniteNumberPromptsKeepsTheFocusAndTheMember)
{
    // Trailing characters, a decimal comma, hexadecimal and an overflowing 1e400 are refused as a
    // whole; no leading part such as the 2.5 of "2.5abc" is taken.
    for (const char* text : {"", " ", "abc", "1,7", "2.5abc", "1 2", "+-1", "inf", "nan", "1e400", "0x10"})
    {
        user.ClearRecords();
        // The focus is moved away first, so that finding it on the first field proves TakeValue
        // brought it back.
        second->setFocus();
        first->setText(QString::fromUtf8(text));
        double member = 7.0;
        EXPECT_FALSE(first->TakeValue(member)) << text;
        EXPECT_EQ(member, 7.0) << text;
        ASSERT_EQ(user.Texts(), std::vector<std::string>{"Введите число."}) << text;
        EXPECT_TRUE(first->hasFocus()) << text;
        EXPECT_EQ(first->selectedText(), first->text()) << text;
    }
}

TEST_F(NumberFieldTest, AnExchangeOfSeveralFieldsStopsAtTheFirstThatFails)
{
    first->setText("x");
    second->setText("y");
    double a = 1.0, b = 2.0;
    // The && stops after the first failure, so the second field neither prompts nor takes the
    // focus.
    EXPECT_FALSE(first->TakeValue(a) && second->TakeValue(b));
    EXPECT_EQ(user.Texts().size(), 1u);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(b, 2.0);
}

TEST_F(NumberFieldTest, AValueIsShownAsTheFifteenDigitGeneralFormWithAPoint)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{1.7, "1.7"},         {0.0001, "0.0001"}, {1e-05, "1e-05"},
                 {3000.46, "3000.46"}, {0.0, "0"},         {1.0 / 3.0, "0.333333333333333"},
                 {-2.5, "-2.5"}};
    for (const auto& c : cases)
    {
        first->SetValue(c.value);
        EXPECT_EQ(first->text().toStdString(), c.text);
    }
}
