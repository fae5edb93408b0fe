/*
 * Checks the small formulas behind finding a camera's pose: an arctangent with its own quadrant
 * rule, a sensor ray cut by a sphere, and the sign expected for a triangle corner's x. Each test
 * feeds hand-made values and compares with results known from geometry.
 */
#include "photomath/ResectionMath.h"
#include "photomath/Vector3.h"
#include "platform/ScriptedUserService.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>

// For negative b pi is added, so (-1, -1) gives 3.927, where std::atan2 would give -2.356.
TEST(ResectionMathTest, AtanQuadrantAnswersEveryQuadrant)
{
    ScriptedUserService user;
    const struct
    {
        double a, b, expected;
    } cases[] = {
        {0.0, -1.0, 0.0},
        {0.0, 0.0, 0.0},
        {1.0, 1.0, std::atan(1.0)},
        {1.0, -1.0, std::atan(-1.0) + 3.14159265358979},
        {-1.0, -1.0, std::atan(1.0) + 3.14159265358979},
        {-1.0, 2.0, std::atan(-0.5)},
        {1.0, 0.0, M_PI / 2},
        {-1.0, 0.0, -M_PI / 2},
    };
    // The table's shortened pi matters: it differs from M_PI by about 3e-15, more than the 4 units
    // in the last place that EXPECT_DOUBLE_EQ allows at this size.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(AtanQuadrant(c.a, c.b), c.expected) << c.a << ", " << c.b;
    // b = 0 tells the user, once per call, and still answers.
    const std::string undefined = "Одна из координат В = 0. Результат не определен.";
    // Three rows have b = 0. The texts are compared before the further calls below.
    EXPECT_EQ(user.Texts(), std::vector<std::string>(3, undefined));
    EXPECT_NEAR(AtanQuadrant(1.0, -1.0), 2.35619, 1e-5);
    EXPECT_NEAR(AtanQuadrant(-1.0, -1.0), 3.92699, 1e-5);
}

TEST(ResectionMathTest, IntersectRaySphereGivesThePointsAtTheRadius)
{
    SensorRay ray;
    ray.origin = MakePoint(0.001, -0.002, 0.006);
    ray.through = MakePoint(0.003, 0.001, 0.0);
    ray.direction = vec3::Sub(ray.through, ray.origin);

    // The sphere is centred on the ray 5 from its origin, so radius 1.5 gives hits at 3.5 and 6.5,
    // the nearer one first.
    const Point3D onRay = ray.PointAt(5.0);
    const RaySphereHits hits = IntersectRaySphere(ray, onRay, 1.5);
    ASSERT_TRUE(hits.real);
    EXPECT_NEAR(vec3::Distance(hits.first, onRay), 1.5, 1e-12);
    EXPECT_NEAR(vec3::Distance(hits.second, onRay), 1.5, 1e-12);
    EXPECT_GT(hits.first.z, hits.second.z);
    EXPECT_NEAR(vec3::Distance(hits.first, ray.origin), 3.5, 1e-12);
    EXPECT_NEAR(vec3::Distance(hits.second, ray.origin), 6.5, 1e-12);

    // Shifted 2 along x, the centre lies about 1.92 from the slanted ray, which is beyond the
    // radius.
    const Point3D aside = vec3::Add(onRay, MakePoint(2.0, 0.0, 0.0));
    EXPECT_FALSE(IntersectRaySphere(ray, aside, 1.5).real);
}

// The sign of the distance is dropped: both values give the point beyond the sensor plane, at
// negative z.
TEST(ResectionMathTest, SensorRayPointsLieOnTheSceneSideForEitherSign)
{
    SensorRay ray;
    ray.origin = MakePoint(0, 0, 0.006);
    ray.through = MakePoint(0.002, 0.001, 0);
    ray.direction = vec3::Sub(ray.through, ray.origin);
    const Point3D p = ray.PointAt(4.0);
    EXPECT_EQ(p, ray.PointAt(-4.0));
    EXPECT_NEAR(vec3::Distance(p, ray.origin), 4.0, 1e-12);
    EXPECT_LT(p.z, 0.0);
}

// The known x of C, (AB^2 + CA^2 - BC^2) / (2 AB), counts as a right angle at A
// within 1e-5 of the longest side of 0 (for sides 1, ~1.414, 1 about 1.4e-5).
TEST(ResectionMathTest, ExpectedSignOfCxFollowsTheAngleAtA)
{
    // Inverts the formula above for AB = CA = 1: cx = 1e-5 gives BC^2 = 2 - 2e-5. That lies inside
    // the 1.4e-5 band and counts as 0, while 2e-5 lies outside.
    auto sidesWithCx = [](double cx) { return std::sqrt(2.0 - 2.0 * cx); }; // BC for AB = CA = 1
    const struct
    {
        double ab, bc, ca;
        int expected;
    } cases[] = {
        {1.7, 1.7, 1.7, 1},
        {3.0, 5.0, 4.0, 0},
        {2.4, 2.6, 1.0, 0},
        {2.0, 3.5, 2.0, -1},
        {4.0, 6.0, 3.0, -1},
        {1.5, 2.119468334831511, 1.5, 1}, // 89.85 degrees: x of C 2.6 mm
        {1.0, sidesWithCx(1e-5), 1.0, 0},
        {1.0, sidesWithCx(-1e-5), 1.0, 0},
        {1.0, sidesWithCx(2e-5), 1.0, 1},
        {1.0, sidesWithCx(-2e-5), 1.0, -1},
        {0.0, 0.0, 0.0, 1}, // no sides yet: the acute test
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpectedSignOfCx(c.ab, c.bc, c.ca), c.expected) << c.ab << " " << c.bc << " " << c.ca;
}
