/*
 * Checks the conversions between numbers and text against tables of expected results. The main
 * table runs twice, once in the classic locale and once with the C library switched to a decimal
 * comma, and must give the same texts both times. Further tests cover infinities and NaN, the
 * parsing of a leading number, and truncation to integers that stops at the limits of the type.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{
// The C library's locale switched to a Russian one (decimal comma) for the
// life of the object, as the application object does from the environment.
class RussianLocale
{
public:
    // With a null name setlocale only reports the current locale. The result is copied, since a
    // later call may overwrite the string it points to.
    RussianLocale() : previous_(std::setlocale(LC_ALL, nullptr))
    {
        // Systems spell the name of the same locale differently; the first one that is accepted
        // stays set.
        for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8"})
            if (std::setlocale(LC_ALL, name) != nullptr)
            {
                active_ = true;
                break;
            }
    }
    ~RussianLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

void ExpectTextsAndReads()
{
    // Six significant digits with trailing zeros dropped: 12.3456789 gives 12.3457. The exponent
    // form starts below 0.0001 and from 1000000 on.
    const std::pair<double, const char*> general[] = {
        {2.0, "2"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {12.3456789, "12.3457"},
        {1500000.0, "1.5e+06"},
        {0.00001, "1e-05"},
        {0.0001, "0.0001"},
        {123456.0, "123456"},
        {1234567.0, "1.23457e+06"},
        {-0.5, "-0.5"},
        {0.0, "0"},
        {1e100, "1e+100"},
    };
    for (const auto& [value, text] : general)
        EXPECT_EQ(NumberText::FormatGeneral(value), text);

    // Zero decimals still leave the point, "3.", a negative count falls back to six decimals, and
    // -0.004 keeps its sign although its digits round to zero.
    const struct
    {
        double value;
        int decimals;
        const char* text;
    } fixed[] = {
        {12.5, 6, "12.500000"}, {3.0, 0, "3."}, {1.23456, 2, "1.23"}, {-0.004, 2, "-0.00"}, {2.5, -1, "2.500000"},
    };
    for (const auto& f : fixed)
        EXPECT_EQ(NumberText::FormatFixed(f.value, f.decimals), f.text);

    // Rounding through the decimal text: 2.675 is stored a little below, 1e300
    // has more integer digits than a small buffer holds.
    const struct
    {
        double value;
        int decimals;
        double rounded;
    } rounding[] = {
        {2.675, 2, 2.67}, {0.0353, 3, 0.035}, {1.0 / 3.0, 6, 0.333333}, {-2.5, 0, -2.0}, {1e300, 3, 1e300},
    };
    // Compared exactly, since the result must be the double nearest to the decimal text. A tie
    // goes to the even digit: -2.5 with no decimals becomes -2.
    for (const auto& r : rounding)
        EXPECT_EQ(NumberText::RoundThroughText(r.value, r.decimals), r.rounded) << r.value;

    EXPECT_EQ(NumberText::ParseDouble("0.3"), 0.3);
    EXPECT_EQ(NumberText::ParseDouble("0,3"), 0.0) << "the comma ends the number";
}
}

TEST(NumberText, TextsInTheClassicLocale) { ExpectTextsAndReads(); }

TEST(NumberText, TextsDoNotFollowARussianLocale)
{
    RussianLocale russian;
    if (!russian.Active())
        GTEST_SKIP() << "ru_RU.UTF-8 is not available (scripts/setup-deps.sh generates it)";
    char check[16];
    // Shows that the C library itself now writes a comma; otherwise the table below would pass
    // without testing anything.
    std::snprintf(check, sizeof check, "%g", 0.3);
    ASSERT_STREQ(check, "0,3") << "the switched locale should write a decimal comma";
    ExpectTextsAndReads();
}

TEST(NumberText, NotFiniteValuesReadBack)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberText::FormatGeneral(inf), "inf");
    EXPECT_EQ(NumberText::FormatGeneral(-inf), "-inf");
    EXPECT_EQ(NumberText::FormatGeneral(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(NumberText::ParseDouble("inf"), inf);
    EXPECT_EQ(NumberText::ParseDouble("-inf"), -inf);
    EXPECT_TRUE(std::isnan(NumberText::ParseDouble("nan")));
    // No point is added here, unlike the "3." of a finite number with no decimals.
    EXPECT_EQ(NumberText::FormatFixed(inf, 0), "inf");
}

TEST(NumberText, ParseTakesTheLongestLeadingNumber)
{
    const double max = std::numeric_limits<double>::max();
    // Leading white space is skipped and reading stops where the number can no longer go on: "1ex"
    // gives 1 because an exponent without digits does not count, and "0x10" gives 0 because the x
    // ends it. With no number at all the result is 0; too large a number becomes the largest
    // double, with its sign.
    const std::pair<const char*, double> cases[] = {
        {"  2.5abc", 2.5}, {"\t\n-7", -7}, {"+4", 4},        {"+-4", 0},    {"", 0},          {"abc", 0},   {".5", 0.5},
        {"5.", 5},         {"1e3", 1000},  {"1E-2x", 0.01},  {"1ex", 1},    {"2e+", 2},       {"0x10", 0},  {"-", 0},
        {".", 0},          {"1e400", max}, {"-1e400", -max}, {"1e-400", 0}, {"1.5 2.5", 1.5}, {"12,5", 12},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(NumberText::ParseDouble(text), value) << "[" << text << "]";
    // 400 nines lie far above the largest double, about 1.8e308, and the 1 after 400 zeros lies
    // far below the smallest.
    EXPECT_EQ(NumberText::ParseDouble(std::string(400, '9')), max);
    EXPECT_EQ(NumberText::ParseDouble("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(NumberText, TruncationSaturates)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The lowest value is written as a subtraction because 2147483648 by itself does not fit in an
    // int. NaN has no nearest limit and becomes 0.
    const std::pair<double, std::int32_t> to32[] = {
        {2.9, 2},          {-2.9, -2},
        {3e9, 2147483647}, {-3e9, -2147483647 - 1},
        {inf, 2147483647}, {-inf, -2147483647 - 1},
        {std::nan(""), 0}, {2147483647.9, 2147483647},
    };
    for (const auto& [value, expected] : to32)
        EXPECT_EQ(NumberText::TruncateToInt32(value), expected) << value;
    // The 64-bit limits lie near 9.22e18, so 1e19 is beyond them and -9e15 well inside.
    EXPECT_EQ(NumberText::TruncateToInt64(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(NumberText::TruncateToInt64(-1e19), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(NumberText::TruncateToInt64(-9e15), -9000000000000000LL);
}
