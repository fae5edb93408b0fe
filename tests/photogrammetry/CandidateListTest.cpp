#include "photomath/CandidateList.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CandidateListTest, RoundTo2DecimalsRoundsTheStoredValueWhateverTheLocale)
{
    const struct
    {
        double x, expected;
    } cases[] = {{2.675, 2.67}, {3.14159, 3.14}, {-1.005, -1.0}, {1.2349, 1.23}, {0.0, 0.0}, {12345.678, 12345.68}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundTo2Decimals(c.x), c.expected) << c.x;

    // A decimal comma locale must not turn 3.14 into 3.
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"); // when the system has it
    EXPECT_EQ(RoundTo2Decimals(3.14159), 3.14);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(CandidateListTest, SameRoundedPointComparesTwoDecimals)
{
    EXPECT_TRUE(SameRoundedPoint(MakePoint(1.234, 5, -2), MakePoint(1.2349, 5.001, -2.004)));
    EXPECT_FALSE(SameRoundedPoint(MakePoint(1.234, 5, -2), MakePoint(1.236, 5, -2)));
    EXPECT_FALSE(SameRoundedPoint(MakePoint(1, 5, -2), MakePoint(1, 5, -2.01)));
}

// Six found candidates of which, after sorting, two neighbouring pairs agree to two
// decimals leave four; only neighbours in the sorted order are compared.
TEST(CandidateListTest, RemoveDuplicatesSortsBySpreadAndDropsEqualNeighbours)
{
    auto candidate = [](double z, double id)
    {
        TriangleCandidate t;
        t.a = MakePoint(0, 0, -z);
        t.b = MakePoint(1, 0, -z);
        t.c = MakePoint(0, 1, -z);
        t.closing = id;
        t.found = true;
        return t;
    };
    CandidateList list = {candidate(9.0, 1), candidate(5.0, 2),   candidate(5.001, 3),
                          candidate(7.0, 4), candidate(9.002, 5), candidate(6.0, 6)};
    RemoveDuplicateCandidates(list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].a.z, -5.0);
    EXPECT_EQ(list[1].closing, 6);
    EXPECT_EQ(list[2].closing, 4);
    EXPECT_EQ(RoundTo2Decimals(list[3].a.z), -9.0);

    // Equal to two decimals but not neighbours after sorting: both stay.
    CandidateList apart = {candidate(5.0, 1), candidate(5.0, 2), candidate(5.0, 3)};
    apart[1].a.z = -5.004; // rounds as the first, sorts last
    apart[2].a.x = 0.03;   // differs, sorts between them
    RemoveDuplicateCandidates(apart);
    EXPECT_EQ(apart.size(), 3u);
}

TEST(CandidateListTest, ConcatKeepsOrder)
{
    TriangleCandidate one, two, three;
    one.closing = 1;
    two.closing = 2;
    three.closing = 3;
    const CandidateList all = ConcatCandidates({one, two}, {three});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].closing, 1);
    EXPECT_EQ(all[2].closing, 3);
}
