#include "photomath/VertexSearch.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
enum class Moved
{
    A,
    B,
    C,
    None
};

// Which vertex the step moved, and whether it lies on its circle at the expected angle.
Moved Classify(const Point3D (&before)[3], const VertexSearch& s)
{
    const Point3D now[3] = {s.currentA, s.currentB, s.currentC};
    for (int i = 0; i < 3; ++i)
        if (!(now[i] == before[i]))
            return static_cast<Moved>(i);
    return Moved::None;
}
} // namespace

// The refinement's displacement sequence over the 21 passes of a first fit and on
// into the next fits: 11 placements of A on its base circle (the last on top of
// the first), a pass that switches to B, 9 placements of B; the next fit goes on
// with B where it stopped, then C, then all radii grow and A starts again.
TEST(VertexSearchTest, DisplacementSequenceIsPinned)
{
    VertexSearch s;
    const Point3D a = MakePoint(100, 100, 0), b = MakePoint(400, 100, 0), c = MakePoint(200, 500, 0);
    s.Start(a, b, c);
    const double baseA = 0.01 * (std::hypot(100, 400) + 300) / 2;
    const double baseB = 0.01 * (std::hypot(200, 400) + 300) / 2;
    const double baseC = 0.01 * (std::hypot(100, 400) + std::hypot(200, 400)) / 2;
    EXPECT_DOUBLE_EQ(s.baseRadiusA, baseA);
    EXPECT_DOUBLE_EQ(s.baseRadiusB, baseB);
    EXPECT_DOUBLE_EQ(s.baseRadiusC, baseC);

    std::string first;
    for (int pass = 1; pass <= 21; ++pass)
    {
        const Point3D before[3] = {s.currentA, s.currentB, s.currentC};
        const double angle = s.angle;
        s.Step();
        const Moved m = Classify(before, s);
        first += "ABC-"[static_cast<int>(m)];
        if (m == Moved::A)
        {
            EXPECT_NEAR(s.currentA.x, a.x + baseA * std::cos(angle), 1e-12);
            EXPECT_NEAR(s.currentA.y, a.y + baseA * std::sin(angle), 1e-12);
        }
    }
    EXPECT_EQ(first, "AAAAAAAAAAA-BBBBBBBBB");
    EXPECT_NEAR(s.currentA.x, a.x + baseA, 1e-9) << "A's eleventh placement lies on its first";
    EXPECT_NEAR(s.currentA.y, a.y, 1e-9);
    EXPECT_TRUE(s.activeB);

    // A new fit renews vertices and radii but goes on with B's turn.
    s.Start(a, b, c);
    std::string next;
    for (int pass = 1; pass <= 40; ++pass)
    {
        const Point3D before[3] = {s.currentA, s.currentB, s.currentC};
        s.Step();
        next += "ABC-"[static_cast<int>(Classify(before, s))];
    }
    EXPECT_EQ(next, "BB-CCCCCCCCCCC-AAAAAAAAAAA-BBBBBBBBBBB-C");
    EXPECT_DOUBLE_EQ(s.currentRadiusA, 2 * baseA);
    EXPECT_DOUBLE_EQ(s.currentRadiusB, 2 * baseB);
    EXPECT_DOUBLE_EQ(s.currentRadiusC, 2 * baseC);
    // A's new turn is on the grown circle, B's last placement as well; C is still where
    // its last placement of the first turn put it.
    EXPECT_NEAR(std::hypot(s.currentA.x - a.x, s.currentA.y - a.y), 2 * baseA, 1e-9);
    EXPECT_NEAR(std::hypot(s.currentB.x - b.x, s.currentB.y - b.y), 2 * baseB, 1e-9);
    EXPECT_NEAR(std::hypot(s.currentC.x - c.x, s.currentC.y - c.y), 2 * baseC, 1e-9);
}
