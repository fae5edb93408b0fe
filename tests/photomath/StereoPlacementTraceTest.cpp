#include "photomath/StereoPlacementTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A bent guide line y = 300 + 0.4 x + 0.0002 x^2 on a 1000 x 800 picture; the
// gap is the signed distance to it, as a stereo gap changes sign across it.
double BentLine(double x) { return 300.0 + 0.4 * x + 0.0002 * x * x; }
double BentGap(double x, double y) { return y - BentLine(x); }
} // namespace

TEST(StereoPlacementTraceTest, RoundTo6Decimals)
{
    EXPECT_DOUBLE_EQ(RoundTo6Decimals(1.0 / 3.0), 0.333333);
    EXPECT_DOUBLE_EQ(RoundTo6Decimals(799.9999996), 800.0);
    EXPECT_DOUBLE_EQ(RoundTo6Decimals(-2.5), -2.5);
}

TEST(StereoPlacementTraceTest, ColumnsFollowTheLineWithAZeroLengthStart)
{
    const auto segments = TraceEpipolarColumns(BentGap, 1000.0, 800.0);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front().from, segments.front().to);
    EXPECT_DOUBLE_EQ(segments.front().from.x, 0.0);
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        EXPECT_NEAR(segments[i].to.y, BentLine(segments[i].to.x), 0.001);
        if (i > 0)
        {
            EXPECT_EQ(segments[i].from, segments[i - 1].to);
        }
    }
    // The line leaves the top (y = 800) at x = 870: the columns beyond have no
    // crossing and add nothing. One segment per column 0, 10, ..., 870, the
    // first of zero length.
    EXPECT_DOUBLE_EQ(segments.back().to.x, 870.0);
    EXPECT_EQ(segments.size(), 88u);
}

TEST(StereoPlacementTraceTest, EdgesAndRows)
{
    // Crosses the bottom only between x = 0 and 1000; the steep line crosses both.
    auto steep = [](double x, double y) { return x - (400.0 + 0.1 * y); };
    EXPECT_FALSE(EpipolarCrossesEdge(BentGap, 1000.0, 0.0));
    EXPECT_TRUE(EpipolarCrossesEdge(BentGap, 1000.0, 800.0));
    EXPECT_TRUE(EpipolarCrossesEdge(steep, 1000.0, 0.0));
    EXPECT_TRUE(EpipolarCrossesEdge(steep, 1000.0, 800.0));

    const auto rows = TraceEpipolarRows(steep, 1000.0, 800.0);
    ASSERT_EQ(rows.size(), 101u); // rows 0, 8, ..., 800, the first of zero length
    EXPECT_EQ(rows.front().from, rows.front().to);
    for (const auto& s : rows)
        EXPECT_NEAR(s.to.x, 400.0 + 0.1 * s.to.y, 0.001);
    EXPECT_NEAR(rows.back().to.y, 800.0, 1e-6);
}

TEST(StereoPlacementTraceTest, NothingToTrace)
{
    int calls = 0;
    auto counted = [&](double x, double y)
    {
        ++calls;
        return BentGap(x, y);
    };
    // A picture without size used to make the steps zero and the scan endless.
    EXPECT_TRUE(TraceEpipolarColumns(counted, 0.0, 800.0).empty());
    EXPECT_TRUE(TraceEpipolarRows(counted, 1000.0, 0.0).empty());
    EXPECT_FALSE(EpipolarCrossesEdge(counted, 0.0, 0.0));
    EXPECT_EQ(calls, 0);

    // A line that passes beside the picture.
    auto beside = [](double, double y) { return y + 10.0; };
    EXPECT_TRUE(TraceEpipolarColumns(beside, 1000.0, 800.0).empty());
}

TEST(StereoPlacementTraceTest, RefinementWithoutSignChangeAbandonsTheColumn)
{
    // In column x = 500 the gap is not a number just below the line, so the
    // second refinement pass finds no sign change in its bracket; the old search
    // repeated that pass for ever. The column is left out, the others stay.
    auto holed = [](double x, double y)
    {
        if (x == 500.0 && y > 499.0 && y < 499.99)
            return std::numeric_limits<double>::quiet_NaN();
        return y - 500.0;
    };
    const auto segments = TraceEpipolarColumns(holed, 1000.0, 1000.0);
    ASSERT_EQ(segments.size(), 100u);
    for (const auto& s : segments)
    {
        EXPECT_NE(s.to.x, 500.0);
        EXPECT_NEAR(s.to.y, 500.0, 0.001);
    }
}
