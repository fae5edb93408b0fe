#include "photomath/ComputeMean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(ComputeMeanTest, TheMeanSumsInBlocksOfFourThenTheRest)
{
    const struct
    {
        std::vector<double> values;
        double mean;
    } cases[] = {
        {{2.0}, 2.0},
        {{1.0, 2.0, 3.0, 4.0, 5.0}, 3.0},
        {{-1.5, 1.5}, 0.0},
        // Two ones that one-by-one addition loses against 1e16 (whose spacing
        // is 2) survive as a block of their own: (1e16 + 2) / 8.
        {{1e16, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0}, (1e16 + 2.0) / 8.0},
        // The rest after the blocks is added one by one: 1e16 + 1 + 1 stays 1e16.
        {{1e16, 0.0, 0.0, 0.0, 1.0, 1.0}, 1e16 / 6.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeMean(c.values), c.mean) << c.values.size();
    EXPECT_TRUE(std::isnan(ComputeMean({})));
}
