#include "model/ManagPlanTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ManagPlanTriangleTest, VerticesFromSides)
{
    struct Row
    {
        double ab, bc, ca;
        double cx, cy;
    };
    const Row rows[] = {
        {3.0, 4.0, 5.0, 3.0, 4.0},
        // Obtuse at A: C lies left of the y axis, where the photographs see it.
        {4.0, 6.0, 3.0, -1.375, 2.6663411259419},
        {2.0, 3.5, 2.0, -1.0625, 1.6944302139657},
        {1.7, 1.7, 1.7, 0.85, 1.4722431864335},
        // Right angle at A: CA^2 - h^2 rounds to a hair below 0.
        {3.0, 5.0, 4.0, 0.0, 4.0},
        // AB^2 + CA^2 - BC^2 rounds to -8.9e-16: still a right angle, C's x +0.
        {2.4, 2.6, 1.0, 0.0, 1.0},
    };
    for (const Row& row : rows)
    {
        PlanTriangle t;
        ASSERT_TRUE(PlanTriangleFromSides(row.ab, row.bc, row.ca, t)) << row.ab << " " << row.bc << " " << row.ca;
        EXPECT_EQ(t.a, PointD(0.0, 0.0));
        EXPECT_EQ(t.b, PointD(row.ab, 0.0));
        EXPECT_NEAR(t.c.x, row.cx, 1e-9);
        EXPECT_NEAR(t.c.y, row.cy, 1e-9);
        EXPECT_FALSE(t.c.x == 0.0 && std::signbit(t.c.x)) << row.ab << " " << row.bc << " " << row.ca;
    }
}

TEST(ManagPlanTriangleTest, SidesThatDoNotCloseGiveNoVertices)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double rows[][3] = {
        {1.0, 2.0, 3.0}, // degenerate: 3 = 1 + 2
        {1.0, 1.0, 5.0}, // CA too long
        {5.0, 1.0, 1.0}, // AB too long
        {0.0, 1.0, 1.0}, {-1.0, 1.0, 1.0}, {nan, 1.0, 1.0}, {1.0, inf, 1.0},
    };
    for (const auto& row : rows)
    {
        EXPECT_FALSE(SidesFormTriangle(row[0], row[1], row[2])) << row[0] << " " << row[1] << " " << row[2];
        PlanTriangle t;
        t.c = PointD(7.0, 7.0);
        EXPECT_FALSE(PlanTriangleFromSides(row[0], row[1], row[2], t));
        EXPECT_EQ(t.c, PointD(7.0, 7.0));
    }
    EXPECT_TRUE(SidesFormTriangle(1.0, 1.0, 1.999));
}
