#include "photogrammetry/FocusRefinement.h"

#include <gtest/gtest.h>

#include <limits>

#include <opencv2/core.hpp>

TEST(FocusRefinementTest, SliderRangeAndTextForSixMillimetres)
{
    const FocusSliderRange range = FocusSliderRangeFor(0.006);
    EXPECT_EQ(range.minimum, 5940);
    EXPECT_EQ(range.maximum, 6060);
    EXPECT_EQ(range.position, 6000);
    EXPECT_EQ(FocusText(0.006), "Фокус: 6.000 mm");
    // One micrometre per step: the slider position / 1e6 is the focal length set.
    EXPECT_EQ(FocusText(6012 / 1000000.0), "Фокус: 6.012 mm");
}

TEST(FocusRefinementTest, StatisticIsSpreadOfTheSmallerGroup)
{
    struct Case
    {
        std::vector<double> residualsMetres;
        double expectedMm;
    };
    const Case cases[] = {
        // {1, 2, 3} and {50, 60} mm: the smaller group's population deviation.
        {{0.001, 0.002, 0.003, 0.050, 0.060}, 0.816496580927726},
        // Signs and order do not matter: the absolute values are grouped.
        {{-0.060, 0.003, -0.001, 0.050, -0.002}, 0.816496580927726},
        // Two values fall into two groups of one: no spread.
        {{0.004, 0.009}, 0.0},
    };
    for (const Case& c : cases)
    {
        const std::optional<double> sigma = FocusStatisticMm(c.residualsMetres);
        ASSERT_TRUE(sigma.has_value());
        EXPECT_NEAR(*sigma, c.expectedMm, 1e-6);
    }
    EXPECT_EQ(FocusStatText(FocusStatisticMm(cases[0].residualsMetres)), "Сред.квадр 0.816 mm");
}

TEST(FocusRefinementTest, EqualValuesGiveZeroAndNeverNan)
{
    // All residuals alike: whichever way k-means labels them, the figure is 0.
    const std::optional<double> sigma = FocusStatisticMm({0.002, 0.002, 0.002});
    ASSERT_TRUE(sigma.has_value());
    EXPECT_EQ(*sigma, 0.0);
}

TEST(FocusRefinementTest, FewerThanTwoResidualsGiveNoStatistic)
{
    EXPECT_FALSE(FocusStatisticMm({}).has_value());
    EXPECT_FALSE(FocusStatisticMm({0.003}).has_value());
    EXPECT_EQ(FocusStatText(std::nullopt), "Сред.квадр");
}

TEST(FocusRefinementTest, ResidualsThatAreNoNumberGiveNoStatistic)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, 1e300})
    {
        std::optional<double> statistic;
        EXPECT_NO_THROW(statistic = FocusStatisticMm({0.001, bad, 0.003})) << bad;
        EXPECT_FALSE(statistic.has_value()) << bad;
    }
}

TEST(FocusRefinementTest, StatisticLeavesOpenCvGeneratorAlone)
{
    cv::theRNG().state = 77;
    FocusStatisticMm({0.001, 0.002, 0.003, 0.050, 0.060});
    EXPECT_EQ(cv::theRNG().state, 77u);
}

TEST(FocusRefinementTest, SavedMessageRoundsToTwoDecimals)
{
    EXPECT_EQ(FocusSavedMessage(0.0061234), "Фокус для данного файла изменен на 6.12 mm");
    EXPECT_EQ(FocusSavedMessage(0.0061), "Фокус для данного файла изменен на 6.1 mm");
}
