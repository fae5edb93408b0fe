/*
 * A default-constructed point equals one built with every coordinate at zero.
 */
#include "model/PointD.h"

#include <gtest/gtest.h>

TEST(PointD, StartsAtOrigin)
{
    EXPECT_EQ(PointD(), PointD(0.0, 0.0));
    EXPECT_EQ(Point3D(), (Point3D{0.0, 0.0, 0.0}));
}
