#pragma once

#include <optional>
#include <string>

// The two constant tables of the charge calculation: the soil kinds with
// their ranges of specific charge (kilograms of explosive per cubic metre of
// soil), and the explosion index f as a function of n = R / h, the ratio of
// the crater radius to the charge depth.

// Soil kinds are indexed 0..16; a layer stores the index ("icomb").
inline constexpr int kSoilKindCount = 17;
// A frozen layer needs this much more charge than its accepted K.
inline constexpr double kFrozenFactor = 1.5;

struct SoilRange
{
    double kMin = 0.0; // kg/m^3
    double kMax = 0.0;
};

// The kind's name as the layer page lists it and the report prints it; empty
// for an index outside 0..16.
std::string SoilName(int index);
// The kind's range; none for an index outside 0..16 (a file may hold any).
std::optional<SoilRange> GetSoilRange(int index);
// The K a layer page offers for the kind: the middle of its range.
double OfferedSpecificCharge(const SoilRange& range);
// The text under the soil box: name + ": " + Kmin + " - " + Kmax + " кг/м^3",
// both with two decimals; empty for an index outside 0..16.
std::string SoilRangeText(int index);
// Whether the layer page lets the user tick "Мерзлый грунт": kinds 0..6.
bool FrozenAllowed(int index);

// f of the half-open interval [from, below) that holds n; the table covers
// 0 <= n < 20, so n < 0, n >= 20 and not-a-number have no value.
std::optional<double> ExplosionIndex(double n);
