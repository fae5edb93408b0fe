#include "crater/ChargeCalculation.h"

#include "crater/CraterTables.h"
#include "crater/Voronka.h"
#include "model/RoundToInt.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"

#include <algorithm>
#include <optional>

namespace
{
// Weight of a charge at depth 0, per unit of K R^3.
constexpr double kSurfaceFactor = 18.0;
// The volume and perimeter factors as the calculation has always used them
// (a little off pi / 3 and 2 pi); reports are compared against old ones.
constexpr double kVolumeFactor = 1.0471975511965965;
constexpr double kPerimeterFactor = 6.28318530717958;

std::string WeightText(double weight)
{
    return std::string("Вес сосредоточенного заряда: ") + NumberText::FormatFixed(weight, 3) + " кг";
}

CraterLayer Stored(const ChargeLayer& layer)
{
    // The crater keeps the accepted K: the layer page applies the factor again.
    return CraterLayer{layer.soilIndex, layer.height,
                       layer.frozen ? layer.specificCharge / kFrozenFactor : layer.specificCharge, layer.frozen};
}

void Store(Voronka& crater, const ChargeInputs& in)
{
    crater.hPrin = in.depth;
    crater.rPrin = in.radius;
    crater.glubina = in.chargeDepth;
    crater.layers.clear();
    for (const ChargeLayer& layer : in.layers)
        crater.layers.push_back(Stored(layer));
}

void SetOutcome(ChargeResult& result, double weight, bool solved)
{
    solved = solved && weight > 0.0;
    result.weight = solved ? weight : -1.0;
    result.resultText = solved ? WeightText(weight) : kNoSolutionText;
}
} // namespace

ChargeResult UncalculatedCharge() { return ChargeResult{}; }

ChargeResult CalculateCharge(const ChargeInputs& in, Voronka* crater)
{
    ChargeResult result;
    if (!crater)
        return result;
    result.ran = true;
    crater->bSetParam = true;

    const double R = in.radius;
    const double H = in.depth;
    const double h = in.chargeDepth;
    // Several layers allow h > H, and H = 0 gives no ratio: the slider stays
    // within its track.
    const double position = H != 0.0 ? h / H * 100.0 : 0.0;
    result.sliderPosition = RoundToInt(std::clamp(position, 0.0, 100.0));
    result.depthLabel = std::string("Глубина заложения заряда: ") + NumberText::FormatFixed(h, 3) + " м.";
    result.volume = R * kVolumeFactor * R * H;
    result.perimeter = R * kPerimeterFactor;

    const std::optional<double> f = h != 0.0 ? ExplosionIndex(R / h) : std::nullopt;
    if (in.layers.size() == 1)
    {
        const ChargeLayer& layer = in.layers.front();
        if (h > H)
        {
            ShowMessage(kDepthExceededMessage);
            result.depthExceeded = true;
            SetOutcome(result, -1.0, false);
            return result;
        }
        const double K = layer.specificCharge;
        if (h == 0.0)
            SetOutcome(result, K * kSurfaceFactor * R * R * R, true);
        else
            SetOutcome(result, f ? *f * K * h * h * h : -1.0, f.has_value());
        Store(*crater, in);
        return result;
    }

    Store(*crater, in);
    // The first layer reaches from the charge up to the layers above it.
    std::vector<double> t;
    for (const ChargeLayer& layer : in.layers)
        t.push_back(layer.height);
    double above = 0.0;
    for (std::size_t i = 1; i < t.size(); ++i)
        above += t[i];
    if (!t.empty())
        t[0] = h - above;
    double S = 0.0, T = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        S += (t[i] * 0.5 + T) * (t[i] * in.layers[i].specificCharge);
        T += t[i];
    }
    const bool firstLayerThere = !t.empty() && t[0] > 0.0;
    if (h == 0.0 || !f)
    {
        SetOutcome(result, -1.0, false);
        return result;
    }
    const double Km = S / (h * h * 0.5);
    SetOutcome(result, *f * Km * h * h * h, firstLayerThere);
    return result;
}
