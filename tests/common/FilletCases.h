#pragma once

// The fillet's corner cases, shared by the tool's own test and the one that
// drives it through the plan view: two lines (the first red, the second blue),
// the two picks, then either a typed radius and the panel's OK, or a third
// click; the picked lines as they end, the lines split off and the arc.
#include "geometry/PointD.h"

#include <cmath>
#include <optional>
#include <vector>

namespace filletcases
{
struct Segment
{
    PointD begin, end;
};

struct ArcSpec
{
    PointD centre;
    double radius, start, sweep;
};

inline bool Near(PointD a, PointD b, double tolerance = 1e-4) { return std::hypot(a.x - b.x, a.y - b.y) <= tolerance; }

inline const double kS = std::sqrt(0.5); // sin 45

struct FilletCase
{
    const char* name;
    Segment a, b;
    PointD pickA, pickB;
    double radius;                    // typed, when there is no third click
    std::optional<PointD> thirdClick; // the cursor gives the radius
    Segment aAfter, bAfter;
    std::vector<Segment> splitOff; // in the order they are added to the plan
    std::optional<ArcSpec> arc;
    bool arcFromSecond = false; // the arc takes the second line's colour and width
};

inline const std::vector<FilletCase>& FilletCases()
{
    static const std::vector<FilletCase> cases = {
        {"level and upright, right above",
         {{-10, 0}, {10, 0}},
         {{0, -10}, {0, 10}},
         {5, 0},
         {0, 5},
         2,
         {},
         {{10, 0}, {2, 0}},
         {{0, 10}, {0, 2}},
         {{{-10, 0}, {0, 0}}, {{0, -10}, {0, 0}}},
         ArcSpec{{2, 2}, 2, 90, 90}},
        {"level and upright, left below",
         {{-10, 0}, {10, 0}},
         {{0, -10}, {0, 10}},
         {-5, 0},
         {0, -5},
         2,
         {},
         {{-10, 0}, {-2, 0}},
         {{0, -10}, {0, -2}},
         {{{10, 0}, {0, 0}}, {{0, 10}, {0, 0}}},
         ArcSpec{{-2, -2}, 2, 270, 90}},
        {"lines meeting at the corner",
         {{0, 0}, {10, 0}},
         {{0, 10}, {0, 0}},
         {5, 0},
         {0, 5},
         2,
         {},
         {{10, 0}, {2, 0}},
         {{0, 10}, {0, 2}},
         {},
         ArcSpec{{2, 2}, 2, 90, 90}},
        {"two sloped lines",
         {{-4, -4}, {4, 4}},
         {{-4, 4}, {4, -4}},
         {2, 2},
         {2, -2},
         1,
         {},
         {{4, 4}, {kS, kS}},
         {{4, -4}, {kS, -kS}},
         {{{-4, -4}, {0, 0}}, {{-4, 4}, {0, 0}}},
         ArcSpec{{std::sqrt(2.0), 0}, 1, 135, 90}},
        {"upright then sloped",
         {{0, -10}, {0, 10}},
         {{-5, -5}, {5, 5}},
         {0, 5},
         {3, 3},
         1,
         {},
         {{0, 10}, {0, 1 + std::sqrt(2.0)}},
         {{5, 5}, {1 + kS, 1 + kS}},
         {{{0, -10}, {0, 0}}, {{-5, -5}, {0, 0}}},
         ArcSpec{{1, 1 + std::sqrt(2.0)}, 1, 45, 135}},
        {"sloped then level",
         {{-5, -5}, {5, 5}},
         {{-10, 0}, {10, 0}},
         {3, 3},
         {6, 0},
         1,
         {},
         {{5, 5}, {1 + kS, 1 + kS}},
         {{10, 0}, {1 + std::sqrt(2.0), 0}},
         {{{-10, 0}, {0, 0}}, {{-5, -5}, {0, 0}}},
         ArcSpec{{1 + std::sqrt(2.0), 1}, 1, 90, 135},
         true},
        // Not above 0: both lines end at the intersection, on the picked side.
        {"sloped, radius 0",
         {{-4, -4}, {4, 4}},
         {{-4, 4}, {4, -4}},
         {2, 2},
         {2, -2},
         0,
         {},
         {{4, 4}, {0, 0}},
         {{4, -4}, {0, 0}},
         {},
         {}},
        {"sloped, radius -1",
         {{-4, -4}, {4, 4}},
         {{-4, 4}, {4, -4}},
         {2, 2},
         {2, -2},
         -1,
         {},
         {{4, 4}, {0, 0}},
         {{4, -4}, {0, 0}},
         {},
         {}},
        {"level and upright, radius 0",
         {{-10, 0}, {10, 0}},
         {{0, -10}, {0, 10}},
         {5, 0},
         {0, 5},
         0,
         {},
         {{10, 0}, {0, 0}},
         {{0, 10}, {0, 0}},
         {},
         {}},
        {"level and upright, radius -1",
         {{-10, 0}, {10, 0}},
         {{0, -10}, {0, 10}},
         {-5, 0},
         {0, -5},
         -1,
         {},
         {{-10, 0}, {0, 0}},
         {{0, -10}, {0, 0}},
         {},
         {}},
        // The cursor outside the picked sector gives 0.001.
        {"a third click outside the sector",
         {{-4, -4}, {4, 4}},
         {{-4, 4}, {4, -4}},
         {2, 2},
         {2, -2},
         0,
         PointD(-3, 0),
         {{4, 4}, {0.001 * kS, 0.001 * kS}},
         {{4, -4}, {0.001 * kS, -0.001 * kS}},
         {{{-4, -4}, {0, 0}}, {{-4, 4}, {0, 0}}},
         ArcSpec{{0.001 * std::sqrt(2.0), 0}, 0.001, 135, 90}},
        // On the bisector: 3 sin 45 / (1 - sin 45) = 7.24264, centre at 10.24264.
        {"a third click on the bisector",
         {{-20, -20}, {20, 20}},
         {{-20, 20}, {20, -20}},
         {2, 2},
         {2, -2},
         0,
         PointD(3, 0),
         {{20, 20}, {5.12132, 5.12132}},
         {{20, -20}, {5.12132, -5.12132}},
         {{{-20, -20}, {0, 0}}, {{-20, 20}, {0, 0}}},
         ArcSpec{{10.24264, 0}, 7.24264, 135, 90}},
    };
    return cases;
}
} // namespace filletcases
