/*
 * Looks up the soil and explosion constants of the charge calculation in two compile-time tables.
 * The soil functions go through one bounds check, Kind, which turns an index outside the table
 * into an empty text or no range, so an odd index read from a file never reaches the array. The
 * explosion index is found by walking half-open intervals in order. Nothing here keeps state, so
 * the calls may come in any order.
 */
#include "crater/CraterTables.h"

#include "platform/NumberText.h"

#include <array>
#include <cstddef>

namespace
{
// A row's position is the index that layers store, so inserting or reordering rows would give
// saved craters another soil and shift the kinds that may be frozen. The array size is fixed by
// kSoilKindCount: one row too few would still compile and leave a null name.
struct SoilKind
{
    const char* name;
    double kMin;
    double kMax;
};

// The names are shown as they stand, spelling included.
constexpr std::array<SoilKind, kSoilKindCount> kSoilKinds = {{
    {"Свеженасыпанная рыхлая земля", 0.37, 0.47},
    {"Растительный грунт", 0.47, 0.81},
    {"Супесок", 0.80, 1.10},
    {"Суглинок", 0.97, 1.19},
    {"Песок плотный или влажный", 1.19, 1.27},
    {"Глина", 1.17, 1.28},
    {"Сыпучий песок", 1.51, 1.69},
    {"Крепкие глины, лесс, мел, гипс, туфы трещиноватые, плотная тяжелая пемза, конгломерат и брекчии на известковом "
     "цементе",
     1.28, 1.50},
    {"Песчанник на глинистом цементе, сланец глинистый, известняк, мергель, плотная карбоновая глина", 1.28, 1.64},
    {"Песчанник на известковом цементе, доломит, изветняк, магнезит, крепкий мергель", 1.28, 1.78},
    {"Крепкие песчанники и известняки", 1.36, 2.00},
    {"Гранит, гранодиорит", 1.78, 2.28},
    {"Кварцит", 1.78, 2.00},
    {"Базальт, андезит", 1.78, 2.28},
    {"Порфирит", 2.00, 2.15},
    {"Бетон строительный", 2.00, 2.60},
    {"Железобетон(выбивание бетона)", 6.80, 6.80},
}};

// Position of "Сыпучий песок", the last row that may be frozen; it has to move with that row.
constexpr int kLastFreezableKind = 6;

// Each row's below is the same literal as the next row's from, which leaves no gap or overlap
// between neighbours.
struct IndexRow
{
    double from;
    double below;
    double f;
};

// Intervals 0.05 wide from 0.1 to 3 ([0, 0.1) is the first), 0.1 wide to 5,
// 0.5 wide to 10 and 1 wide to 20. The values are the table's own: [4, 4.1)
// holds 56.6, not a value between its neighbours.
constexpr IndexRow kExplosionIndex[] = {
    {0, 0.1, 0.33},    {0.1, 0.15, 0.34}, {0.15, 0.2, 0.35}, {0.2, 0.25, 0.36}, {0.25, 0.3, 0.37}, {0.3, 0.35, 0.39},
    {0.35, 0.4, 0.41}, {0.4, 0.45, 0.43}, {0.45, 0.5, 0.46}, {0.5, 0.55, 0.49}, {0.55, 0.6, 0.53}, {0.6, 0.65, 0.57},
    {0.65, 0.7, 0.61}, {0.7, 0.75, 0.66}, {0.75, 0.8, 0.72}, {0.8, 0.85, 0.78}, {0.85, 0.9, 0.84}, {0.9, 0.95, 0.92},
    {0.95, 1, 1},      {1, 1.05, 1.09},   {1.05, 1.1, 1.19}, {1.1, 1.15, 1.29}, {1.15, 1.2, 1.41}, {1.2, 1.25, 1.54},
    {1.25, 1.3, 1.67}, {1.3, 1.35, 1.82}, {1.35, 1.4, 1.98}, {1.4, 1.45, 2.16}, {1.45, 1.5, 2.35}, {1.5, 1.55, 2.55},
    {1.55, 1.6, 2.77}, {1.6, 1.65, 3},    {1.65, 1.7, 3.25}, {1.7, 1.75, 3.52}, {1.75, 1.8, 3.81}, {1.8, 1.85, 4.12},
    {1.85, 1.9, 4.45}, {1.9, 1.95, 4.8},  {1.95, 2, 5.17},   {2, 2.05, 5.59},   {2.05, 2.1, 5.99}, {2.1, 2.15, 6.41},
    {2.15, 2.2, 6.91}, {2.2, 2.25, 7.42}, {2.25, 2.3, 7.95}, {2.3, 2.35, 8.51}, {2.35, 2.4, 9.11}, {2.4, 2.45, 9.74},
    {2.45, 2.5, 10.4}, {2.5, 2.55, 11.1}, {2.55, 2.6, 11.8}, {2.6, 2.65, 12.6}, {2.65, 2.7, 13.4}, {2.7, 2.75, 14.3},
    {2.75, 2.8, 15.2}, {2.8, 2.85, 16.1}, {2.85, 2.9, 17.1}, {2.9, 2.95, 18.1}, {2.95, 3, 19.2},   {3, 3.1, 21.5},
    {3.1, 3.2, 24.1},  {3.2, 3.3, 26.8},  {3.3, 3.4, 29.8},  {3.4, 3.5, 33},    {3.5, 3.6, 36.5},  {3.6, 3.7, 40.3},
    {3.7, 3.8, 44.4},  {3.8, 3.9, 48.8},  {3.9, 4, 53.5},    {4, 4.1, 56.6},    {4.1, 4.2, 64},    {4.2, 4.3, 69.8},
    {4.3, 4.4, 76},    {4.4, 4.5, 82.6},  {4.5, 4.6, 89.6},  {4.6, 4.7, 97.1},  {4.7, 4.8, 105},   {4.8, 4.9, 113},
    {4.9, 5, 122},     {5, 5.5, 175},     {5.5, 6, 243},     {6, 6.5, 330},     {6.5, 7, 438},     {7, 7.5, 571},
    {7.5, 8, 732},     {8, 8.5, 924},     {8.5, 9, 1151},    {9, 9.5, 1418},    {9.5, 10, 1727},   {10, 11, 2494},
    {11, 12, 3483},    {12, 13, 4747},    {13, 14, 6315},    {14, 15, 8233},    {15, 16, 10548},   {16, 17, 13369},
    {17, 18, 16566},   {18, 19, 20372},   {19, 20, 24789},
};

const SoilKind* Kind(int index)
{
    return index >= 0 && index < kSoilKindCount ? &kSoilKinds[std::size_t(index)] : nullptr;
}
} // namespace

std::string SoilName(int index)
{
    const SoilKind* kind = Kind(index);
    return kind ? kind->name : std::string();
}

std::optional<SoilRange> GetSoilRange(int index)
{
    const SoilKind* kind = Kind(index);
    if (!kind)
        return std::nullopt;
    return SoilRange{kind->kMin, kind->kMax};
}

// Both ends carry equal weight: 0.47 and 0.81 give 0.64.
double OfferedSpecificCharge(const SoilRange& range) { return (range.kMin + range.kMax) * 0.5; }

std::string SoilRangeText(int index)
{
    const SoilKind* kind = Kind(index);
    if (!kind)
        return {};
    // Kind 1 reads "Растительный грунт: 0.47 - 0.81 кг/м^3".
    return std::string(kind->name) + ": " + NumberText::FormatFixed(kind->kMin, 2) + " - "
        + NumberText::FormatFixed(kind->kMax, 2) + " кг/м^3";
}

bool FrozenAllowed(int index) { return index >= 0 && index <= kLastFreezableKind; }

// A value on a boundary belongs to the row that starts there: n = 2 fails the test against the
// upper end of [1.95, 2) and takes 5.59 from the next row. Nothing is interpolated, so 2.04 gives
// 5.59 as well.
std::optional<double> ExplosionIndex(double n)
{
    // The comparisons are false for not-a-number, which finds no interval.
    for (const IndexRow& row : kExplosionIndex)
        if (n >= row.from && n < row.below)
            return row.f;
    return std::nullopt;
}
