#pragma once

#include <string>
#include <vector>

class Voronka;

// One layer tab of the wizard's second page as the calculation reads it.
struct ChargeLayer
{
    double height = 0.0;         // t, m, as shown on its page
    double specificCharge = 0.0; // effective K, kg/m^3: the accepted K, times 1.5 when frozen
    int soilIndex = 0;
    bool frozen = false;
};

// What the wizard's pages hold when the calculation runs.
struct ChargeInputs
{
    double radius = 0.0;             // R, the accepted radius of the first page, m
    double depth = 0.0;              // H, the accepted depth of the first page, m
    double chargeDepth = 0.0;        // h, m
    std::vector<ChargeLayer> layers; // the layer tabs in tab order
};

// What the third page shows afterwards.
struct ChargeResult
{
    bool ran = false;           // false without a crater: nothing was computed or changed
    bool depthExceeded = false; // one layer and h > H: the message was shown
    double weight = -1.0;       // C, kg; -1 whenever the result text says there is no solution
    double volume = 0.0;        // V, m^3
    double perimeter = 0.0;     // P, m
    std::string resultText;
    std::string depthLabel;
    int sliderPosition = 0; // 0 (h = 0, top) .. 100 (h = H, bottom)
};

inline constexpr const char* kDepthExceededMessage =
    "Глубина заложения заряда превышает высоту воронки. Измените величину глубины заложения заряда.";
inline constexpr const char* kNoSolutionText = "Вес сосредоточенного заряда: решение отсуствует.";

// The weight C of the concentrated charge that blows out the crater, the
// volume V of ejected soil and the crater's perimeter P, for the crater the
// wizard works on; the inputs are stored in the crater (bSetParam, rPrin,
// hPrin, glubina, the layers with k without the frozen factor) so that they
// are saved with the plan.
//
// Several layers weigh their specific charges by depth: the first layer takes
// what the others leave of the charge depth (t1 = h - t2 - ... - tN), and
// Km = sum((ti / 2 + Ti) ti Ki) / (h^2 / 2), Ti being the depth of layer i's top.
//
// No solution - a weight not above 0, no index value for R / h (h > 0 with
// R / h >= 20 or < 0), several layers with h = 0 or t1 <= 0, one layer with
// h > H - gives C = -1 and the text kNoSolutionText, V and P set; the last case
// also shows kDepthExceededMessage and leaves the crater's stored values.
// A null crater computes nothing.
ChargeResult CalculateCharge(const ChargeInputs& inputs, Voronka* crater);

// What the third page takes (C, V, P and the result text; the depth label and
// the slider stay) when the wizard is given a crater that was never
// calculated: C -1, V 0, P 0 and no text, so that no other crater's result is
// shown or reported beside it.
ChargeResult UncalculatedCharge();
