/*
 * Checks the lookup tables of the crater calculation: the explosion index as a step function of n,
 * and the soil kinds with their names, ranges, offered coefficient and frozen flag. The index is
 * tested at chosen values and then at both ends of every interval. The soil functions share one
 * kind number from 0 to kSoilKindCount - 1, and for the numbers tried outside it they answer with
 * an empty value or false.
 */
#include "crater/CraterTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A bound belongs to the interval it starts: 0.0999 still gives 0.33, 0.1 already 0.34. Below 0,
// from 20 on, at infinity and for NaN the result is an empty optional, written {} here.
TEST(CraterTablesTest, ExplosionIndexAtTheTablesCases)
{
    const struct
    {
        double n;
        std::optional<double> f;
    } cases[] = {
        {0.0, 0.33},        {0.0999, 0.33}, {0.1, 0.34},    {2.9999, 19.2},
        {3.0, 21.5},        {3.95, 53.5},   {4.0, 56.6},    {4.1, 64.0},
        {4.9999, 122.0},    {5.0, 175.0},   {9.99, 1727.0}, {10.0, 2494.0},
        {19.999, 24789.0},  {20.0, {}},     {-0.0001, {}},  {std::numeric_limits<double>::infinity(), {}},
        {std::nan(""), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExplosionIndex(c.n), c.f) << c.n;
}

TEST(CraterTablesTest, EachIntervalHoldsItsStartAndWhatLiesJustBelowItsEnd)
{
    // The bounds 0, 0.1, 0.15, ... 3, 3.1, ... 5, 5.5, ... 10, 11, ... 20: each
    // interval gives one value from its start to just below its end, and the
    // values rise from one interval to the next.
    // An integer divided by 10 or 100 is the double nearest the decimal, as
    // the table's bounds are.
    std::vector<double> bounds = {0.0};
    // Starts at 2 because the first interval is 0 to 0.1, with no bound at 0.05: i = 2 gives 0.1,
    // i = 60 gives 3.
    for (int i = 2; i <= 60; ++i)
        bounds.push_back(i * 5 / 100.0);
    for (int i = 31; i <= 50; ++i)
        bounds.push_back(i / 10.0);
    for (int i = 11; i <= 20; ++i)
        bounds.push_back(i * 5 / 10.0);
    for (int i = 11; i <= 20; ++i)
        bounds.push_back(i);
    ASSERT_EQ(bounds.size(), 100u); // 99 intervals
    double previous = 0.0;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
    {
        const std::optional<double> f = ExplosionIndex(bounds[i]);
        ASSERT_TRUE(f.has_value()) << bounds[i];
        EXPECT_EQ(ExplosionIndex(std::nextafter(bounds[i + 1], 0.0)), f) << bounds[i];
        EXPECT_GT(*f, previous) << bounds[i];
        previous = *f;
    }
}

TEST(CraterTablesTest, SoilKindsNamesRangesAndFrozenFlag)
{
    const char* const texts[kSoilKindCount] = {
        "Свеженасыпанная рыхлая земля: 0.37 - 0.47 кг/м^3",
        "Растительный грунт: 0.47 - 0.81 кг/м^3",
        "Супесок: 0.80 - 1.10 кг/м^3",
        "Суглинок: 0.97 - 1.19 кг/м^3",
        "Песок плотный или влажный: 1.19 - 1.27 кг/м^3",
        "Глина: 1.17 - 1.28 кг/м^3",
        "Сыпучий песок: 1.51 - 1.69 кг/м^3",
        "Крепкие глины, лесс, мел, гипс, туфы трещиноватые, плотная тяжелая пемза, конгломерат и брекчии на "
        "известковом цементе: 1.28 - 1.50 кг/м^3",
        "Песчанник на глинистом цементе, сланец глинистый, известняк, мергель, плотная карбоновая глина: 1.28 - 1.64 "
        "кг/м^3",
        "Песчанник на известковом цементе, доломит, изветняк, магнезит, крепкий мергель: 1.28 - 1.78 кг/м^3",
        "Крепкие песчанники и известняки: 1.36 - 2.00 кг/м^3",
        "Гранит, гранодиорит: 1.78 - 2.28 кг/м^3",
        "Кварцит: 1.78 - 2.00 кг/м^3",
        "Базальт, андезит: 1.78 - 2.28 кг/м^3",
        "Порфирит: 2.00 - 2.15 кг/м^3",
        "Бетон строительный: 2.00 - 2.60 кг/м^3",
        "Железобетон(выбивание бетона): 6.80 - 6.80 кг/м^3",
    };
    for (int i = 0; i < kSoilKindCount; ++i)
    {
        EXPECT_EQ(SoilRangeText(i), texts[i]) << i;
        EXPECT_EQ(std::string(texts[i]).rfind(SoilName(i) + ": ", 0), 0u) << i;
        EXPECT_EQ(FrozenAllowed(i), i <= 6) << i;
    }
    // The offered value is the middle of the range: (1.17 + 1.28) / 2 = 1.225, compared with a
    // tolerance for rounding. Kind 16 has equal ends, so 6.8 comes out as it is.
    EXPECT_DOUBLE_EQ(OfferedSpecificCharge(*GetSoilRange(5)), 1.225);
    EXPECT_EQ(OfferedSpecificCharge(*GetSoilRange(16)), 6.8);

    for (int outside : {-1, 17, 1000})
    {
        EXPECT_EQ(SoilName(outside), "") << outside;
        EXPECT_EQ(SoilRangeText(outside), "") << outside;
        EXPECT_FALSE(GetSoilRange(outside).has_value()) << outside;
        EXPECT_FALSE(FrozenAllowed(outside)) << outside;
    }
}
