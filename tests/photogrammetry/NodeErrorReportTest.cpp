/*
 * Pins how many residuals a photo pair yields and the exact texts built from residuals and sums,
 * so a change of rounding, sign or number of decimals shows here.
 */
#include "photogrammetry/NodeErrorReport.h"

#include <gtest/gtest.h>

TEST(NodeErrorReportTest, PairResidualsTakeLargerCountBoundedByValues)
{
    const std::vector<double> errors = {0.1, 0.2, 0.3};
    struct Case
    {
        int leftCount, rightCount;
        std::size_t expected;
    };
    const Case cases[] = {
        {3, 3, 3}, {2, 1, 2}, // the larger count
        {1, 2, 2}, {5, 4, 3}, // never more than were collected
        {0, 0, 0}, {-1, 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::vector<double> values = PairResiduals(c.leftCount, c.rightCount, errors);
        ASSERT_EQ(values.size(), c.expected) << c.leftCount << " " << c.rightCount;
        // The cut keeps the front of the list in order: counts 2 and 1 give 0.1 and 0.2.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i], errors[i]);
    }
}

TEST(NodeErrorReportTest, RowsAndTotalOfThreeNodes)
{
    const std::vector<double> residuals = {0.0012, -0.0030, 0.0005};
    const std::vector<ResidualRow> rows = ResidualRows(residuals);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ordinal, "1");
    EXPECT_EQ(rows[0].value, "0.001");
    EXPECT_EQ(rows[1].ordinal, "2");
    EXPECT_EQ(rows[1].value, "-0.003");
    EXPECT_EQ(rows[2].ordinal, "3");
    EXPECT_EQ(rows[2].value, "0.001");
    // Signs are dropped before adding: 0.0012 + 0.0030 + 0.0005 = 0.0047, where a signed sum would
    // give -0.0013.
    EXPECT_EQ(NodeErrorTotalText(SumOfAbsolute(residuals)), "Суммарная погрешность\n0.0047");
    EXPECT_EQ(NodeErrorTotalText(SumOfAbsolute({})), "Суммарная погрешность\n0.0000");
    // Millimetre rows of the focus dialog.
    EXPECT_EQ(ResidualRows({-0.0012345}, 1000.0)[0].value, "-1.234");
}

TEST(NodeErrorReportTest, VerticalSumRoundsToFourDecimalsFirst)
{
    // Rounding happens twice: 0.99949 becomes 0.9995 and then 1.000, while going straight to three
    // decimals would give 0.999.
    EXPECT_EQ(VerticalSumText(0.99949), "Сумм.погрешность 1.000");
    EXPECT_EQ(VerticalSumText(0.00049), "Сумм.погрешность 0.001");
    EXPECT_EQ(VerticalSumText(0.0), "Сумм.погрешность 0.000");
}
