/*
 * Checks the geometry helpers against small hand-worked inputs, one test per helper or group of
 * related helpers, with no state shared between tests. Exact comparison is used where the precise
 * double is part of the expected behaviour, and a 1e-12 tolerance where rounding is expected.
 * Degenerate input is pinned as well: parallel lines, a line that misses a circle, zero-length
 * directions and text without a number have fixed results that callers can meet.
 */
#include "geometry/GeometryHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GeometryHelpers, PiConstantsAreTheSystemsOwn)
{
    EXPECT_EQ(kPi, 3.14159265358979);
    EXPECT_EQ(kTwoPi, 6.28318530717958);
    // The helpers' constant stops at fifteen significant digits, so it is a slightly smaller
    // double than M_PI; swapping in M_PI would break the exact comparisons here.
    EXPECT_NE(kPi, M_PI);
    EXPECT_EQ(RadToDeg(kPi), 180.0);
    EXPECT_EQ(DegToRad(90.0), 90.0 * 3.14159265358979 / 180.0);
}

TEST(GeometryHelpers, SignOfZeroIsMinusOne)
{
    EXPECT_EQ(Sign(2.5), 1);
    EXPECT_EQ(Sign(0.0), -1);
    EXPECT_EQ(Sign(-0.1), -1);
}

TEST(GeometryHelpers, PointInQuad)
{
    const PointD a(0, 0), b(4, 0), c(4, 2), d(0, 2);
    const PointD tiltA(0, 0), tiltB(4, 1), tiltC(3, 5), tiltD(-1, 4);
    struct Case
    {
        PointD p, c1, c2, c3, c4;
        bool inside;
        const char* what;
    } cases[] = {
        // c1.x = c4.x: an axis-parallel rectangle, either winding
        {{1, 1}, a, b, c, d, true, "inside, counter-clockwise"},
        {{1, 1}, d, c, b, a, true, "inside, clockwise"},
        {{4, 1}, a, b, c, d, false, "on the right edge"},
        {{1, 0}, a, b, c, d, false, "on the bottom edge"},
        {{5, 1}, a, b, c, d, false, "outside"},
        // c1.y = c4.y
        {{1, 1}, a, d, c, b, true, "c1.y = c4.y: x between c1.x and c4.x, y between c4.y and c3.y"},
        {{1, 3}, a, d, c, b, false, "c1.y = c4.y, above"},
        {{0, 1}, a, d, c, b, false, "c1.y = c4.y, on the left edge"},
        // general quadrilateral
        {{1.5, 2.5}, tiltA, tiltB, tiltC, tiltD, true, "inside a turned square"},
        {{4, 4}, tiltA, tiltB, tiltC, tiltD, false, "beyond edge c2-c3"},
        {{2, 0.5}, tiltA, tiltB, tiltC, tiltD, false, "on edge c1-c2"},
        {{1, 1}, {0, 0}, {2, 0.5}, {2, 3}, {-1, 2}, false, "vertical edge c2-c3 always fails"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(PointInQuad(t.p, t.c1, t.c2, t.c3, t.c4), t.inside) << t.what;
}

TEST(GeometryHelpers, LinesAndCircles)
{
    // Arguments are slope and intercept of each line: y = x and y = -x + 4 meet where 2x = 4, at
    // (2, 2).
    PointD meet = LineIntersection(1, 0, -1, 4);
    EXPECT_EQ(meet, PointD(2, 2));
    // Equal slopes give an infinite x instead of an error; either sign passes.
    PointD parallel = LineIntersection(1, 0, 1, 1);
    EXPECT_TRUE(std::isinf(parallel.x));

    // y = 0 through the unit circle about (1, 0): the "+ sqrt" root first.
    std::vector<PointD> hits = LineCircleIntersections(0, 0, PointD(1, 0), 1);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], PointD(2, 0));
    EXPECT_EQ(hits[1], PointD(0, 0));

    hits = LineCircleIntersections(1, 0, PointD(0, 0), std::sqrt(2.0));
    EXPECT_NEAR(hits[0].x, 1, 1e-12);
    EXPECT_NEAR(hits[0].y, 1, 1e-12);
    EXPECT_NEAR(hits[1].x, -1, 1e-12);
    EXPECT_NEAR(hits[1].y, -1, 1e-12);

    // A miss still yields two entries, both NaN in x, so a caller must test the values and not the
    // size.
    hits = LineCircleIntersections(0, 5, PointD(0, 0), 1);
    EXPECT_TRUE(std::isnan(hits[0].x) && std::isnan(hits[1].x)) << "a line that misses";
}

TEST(GeometryHelpers, Angles)
{
    const PointD o(0, 0);
    EXPECT_DOUBLE_EQ(AngleBetween(o, {1, 0}, {0, 3}), std::acos(0.0));
    EXPECT_DOUBLE_EQ(AngleBetween(o, {1, 0}, {-2, 0}), std::acos(-1.0));
    EXPECT_TRUE(std::isnan(AngleBetween(o, o, {1, 0}))) << "zero length";
    // Parallel directions whose rounded cosine is 1.0000000000000002.
    EXPECT_EQ(AngleBetween(o, {-7.3, 6.9}, {-56.21, 53.13}), 0.0);

    // Targets above the x axis give the plain angle, while (-1, 0) and (0, -1) give the shortened
    // two pi minus it. That makes straight left slightly less than acos(-1). A zero-length
    // direction gives 0, unlike the NaN from AngleBetween.
    const struct
    {
        PointD to;
        double angle;
    } directions[] = {
        {{1, 0}, 0.0},
        {{-1, 0}, 6.28318530717958 - std::acos(-1.0)},
        {{0, -1}, 6.28318530717958 - std::acos(0.0)},
        {{0, 1}, std::acos(0.0)},
        {{0, 0}, 0.0},
        {{5, 0}, 0.0},
    };
    for (const auto& d : directions)
        EXPECT_EQ(DirectionAngle(o, d.to), d.angle) << d.to.x << "," << d.to.y;
}

TEST(GeometryHelpers, RotatePointDAbout)
{
    PointD centre(1, 1);
    PointD same = centre;
    RotatePointDAbout(same, centre, 1.234);
    EXPECT_EQ(same, centre);

    // The offset (2, 0) from the centre turns into (0, 2), which lands on (1, 3).
    PointD p(3, 1);
    RotatePointDAbout(p, centre, kPi / 2);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12) << "counter-clockwise with y up";
}

TEST(GeometryHelpers, StripFolder)
{
    // Either slash separates, and the last one of either kind decides; a trailing slash leaves an
    // empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\photos\\scene\\p1.jpg", "p1.jpg"},
        {"/home/user/scene/p1.jpg", "p1.jpg"},
        {"/home/user\\mixed\\p2.jpg", "p2.jpg"},
        {"p3.jpg", "p3.jpg"},
        {"C:\\photos\\", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(StripFolder(path), name) << path;
}

TEST(GeometryHelpers, TextToDouble)
{
    // Leading whitespace and trailing text are ignored. Text without a number gives 0.0, which a
    // caller can't tell from a real zero.
    EXPECT_EQ(TextToDouble("  2.5abc"), 2.5);
    EXPECT_EQ(TextToDouble(""), 0.0);
    EXPECT_EQ(CStringToDouble("\t-3e2 m"), -300.0);
    EXPECT_EQ(CStringToDouble("abc"), 0.0);
}
