/*
 * Checks the search over pairs of left and right candidates against a fake pair whose residuals
 * come from a table, so that the ranking can be worked out by hand. The fake keeps the last index
 * chosen for each side, logs that selection at each refit and looks the residuals up by it. The
 * search therefore has to choose both sides before it refits and reads.
 */
#include "photogrammetry/VerticalSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace
{
// Two photographs with a table of residual sums per candidate pair; records
// the order of the refits.
class TablePair : public VerticalPair
{
public:
    int counts[2] = {2, 2};
    std::map<std::pair<int, int>, std::vector<double>> residuals;
    int chosen[2] = {0, 0};
    std::vector<std::pair<int, int>> refits;

    int CandidateCount(Side side) override { return counts[side]; }
    void SetChosen(Side side, int index) override { chosen[side] = index; }
    void RecomputeWithRefit() override { refits.push_back({chosen[0], chosen[1]}); }
    // A selection missing from the table gives an empty list and not an error, because operator[]
    // inserts one.
    std::vector<double> Residuals() override { return residuals[{chosen[0], chosen[1]}]; }
};
}

TEST(VerticalSearchTest, RanksEveryPairAndAppliesTheSmallest)
{
    TablePair pair;
    pair.residuals[{0, 0}] = {0.3, -0.2};
    pair.residuals[{0, 1}] = {0.01, -0.02}; // the smallest, |e| summed: 0.03
    pair.residuals[{1, 0}] = {-0.1};
    pair.residuals[{1, 1}] = {0.5};

    const std::vector<VertVariant> variants = SearchVerticalVariants(pair);

    ASSERT_EQ(variants.size(), 4u);
    // The pairs (0, 0) and (1, 1) both sum to 0.5, as |0.3| + |-0.2| equals |0.5|; the tie keeps
    // the order in which they were tried.
    const std::pair<int, int> expectedOrder[] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}};
    const double expectedSums[] = {0.03, 0.1, 0.5, 0.5};
    for (std::size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(variants[k].leftCandidate, expectedOrder[k].first);
        EXPECT_EQ(variants[k].rightCandidate, expectedOrder[k].second);
        EXPECT_NEAR(variants[k].nodeErrorSum, expectedSums[k], 1e-12);
    }
    // Every pair is refitted once, in order, then the best one again.
    const std::vector<std::pair<int, int>> refits = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(pair.refits, refits);
    EXPECT_EQ(pair.chosen[0], 0);
    EXPECT_EQ(pair.chosen[1], 1);
}

TEST(VerticalSearchTest, NoCandidatesGiveNoVariantsAndNoRefit)
{
    TablePair pair;
    // The right side still offers two candidates, so one empty side is enough to leave no pair.
    pair.counts[0] = 0;
    EXPECT_TRUE(SearchVerticalVariants(pair).empty());
    EXPECT_TRUE(pair.refits.empty());
}

TEST(VerticalSearchTest, ApplyingAVariantChoosesBothCandidates)
{
    TablePair pair;
    ApplyVerticalVariant(pair, {1, 0, 0.0});
    EXPECT_EQ(pair.chosen[0], 1);
    EXPECT_EQ(pair.chosen[1], 0);
    ASSERT_EQ(pair.refits.size(), 1u);
}
