#include "crater/ChargeCalculation.h"

#include "crater/Voronka.h"
#include "platform/ScriptedUserService.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kClayK = 1.225; // "Глина", the middle of 1.17 .. 1.28
constexpr double kSandyLoamK = 0.95;
const std::string kNoSolution = "Вес сосредоточенного заряда: решение отсуствует.";

ChargeLayer Layer(double height, double k, int soil = 5, bool frozen = false)
{
    return ChargeLayer{height, k, soil, frozen};
}
} // namespace

TEST(ChargeCalculationTest, OneAndSeveralLayers)
{
    // The two-layer case by hand: R 2, H 3, h 1.5, layer 2 of 0.5 m sandy
    // loam over clay. The clay takes what layer 2 leaves of h: t1 = 1.0, its
    // top at 0; layer 2's top at T2 = 1.0.
    //   S  = (1.0 / 2 + 0) (1.0 x 1.225) + (0.5 / 2 + 1.0) (0.5 x 0.95) = 1.20625
    //   Km = S / (1.5^2 / 2) = 1.0722...; n = 2 / 1.5 = 1.33 in [1.3, 1.35): f = 1.82
    const double twoLayerS = (1.0 * 0.5 + 0.0) * (1.0 * kClayK) + (0.5 * 0.5 + 1.0) * (0.5 * kSandyLoamK);
    const double twoLayerC = 1.82 * (twoLayerS / (1.5 * 1.5 * 0.5)) * 1.5 * 1.5 * 1.5;
    ASSERT_NEAR(twoLayerS, 1.20625, 1e-15);

    const struct Row
    {
        const char* name;
        ChargeInputs in;
        double weight; // -1: no solution
        int slider;
    } rows[] = {
        // n = 4 in [4, 4.1): f = 56.6; 56.6 x 1.225 x 0.5^3.
        {"one layer of clay", {2.0, 1.0, 0.5, {Layer(1.0, kClayK)}}, 8.666875000000001, 50},
        // The slider at the top: C = K x 18 x R^3, whatever the index table says.
        {"one layer, h = 0", {2.0, 1.0, 0.0, {Layer(1.0, kClayK)}}, kClayK * 18.0 * 8.0, 0},
        {"two layers", {2.0, 3.0, 1.5, {Layer(2.5, kClayK), Layer(0.5, kSandyLoamK, 2)}}, twoLayerC, 50},
        {"two layers, h = 0", {2.0, 3.0, 0.0, {Layer(2.5, kClayK), Layer(0.5, kSandyLoamK, 2)}}, -1.0, 0},
        // t2 >= h leaves the first layer no thickness: no solution, although
        // the formula gives a weight.
        {"two layers, t2 >= h", {2.0, 3.0, 0.4, {Layer(2.5, kClayK), Layer(0.5, kSandyLoamK, 2)}}, -1.0, 13},
        // R / h = 40: past the index table, no factor to multiply by.
        {"one layer, R / h >= 20", {2.0, 1.0, 0.05, {Layer(1.0, kClayK)}}, -1.0, 5},
        {"two layers, R / h >= 20", {2.0, 3.0, 0.05, {Layer(2.5, kClayK), Layer(0.01, kSandyLoamK)}}, -1.0, 2},
        {"one layer, negative radius", {-2.0, 1.0, 0.5, {Layer(1.0, kClayK)}}, -1.0, 50},
        {"one layer of K 0", {2.0, 1.0, 0.5, {Layer(1.0, 0.0)}}, -1.0, 50},
        // Several layers allow h > H (H does not enter C): the slider stops at the
        // bottom; with H = 0 it stays at the top.
        {"two layers, h > H", {2.0, 1.0, 1.5, {Layer(2.5, kClayK), Layer(0.5, kSandyLoamK, 2)}}, twoLayerC, 100},
        {"two layers, H = 0", {2.0, 0.0, 1.5, {Layer(2.5, kClayK), Layer(0.5, kSandyLoamK, 2)}}, twoLayerC, 0},
        {"no layer at all", {2.0, 1.0, 0.5, {}}, -1.0, 50},
    };
    for (const Row& row : rows)
    {
        ScriptedUserService user;
        Voronka crater;
        const ChargeResult result = CalculateCharge(row.in, &crater);
        ASSERT_TRUE(result.ran) << row.name;
        EXPECT_TRUE(user.Texts().empty()) << row.name;
        EXPECT_FALSE(result.depthExceeded) << row.name;
        EXPECT_EQ(result.sliderPosition, row.slider) << row.name;
        const double R = row.in.radius;
        EXPECT_NEAR(result.volume, R * 1.0471975511965965 * R * row.in.depth, 1e-12) << row.name;
        EXPECT_NEAR(result.perimeter, R * 6.28318530717958, 1e-12) << row.name;
        if (row.weight == -1.0)
        {
            EXPECT_EQ(result.weight, -1.0) << row.name;
            EXPECT_EQ(result.resultText, kNoSolution) << row.name;
        }
        else
        {
            EXPECT_NEAR(result.weight, row.weight, 1e-12) << row.name;
            EXPECT_EQ(result.resultText.rfind("Вес сосредоточенного заряда: ", 0), 0u) << row.name;
            EXPECT_NE(result.resultText, kNoSolution) << row.name;
        }

        // Whatever came out, the crater keeps the inputs of this run.
        EXPECT_TRUE(crater.bSetParam) << row.name;
        EXPECT_EQ(crater.rPrin, row.in.radius) << row.name;
        EXPECT_EQ(crater.hPrin, row.in.depth) << row.name;
        EXPECT_EQ(crater.glubina, row.in.chargeDepth) << row.name;
        ASSERT_EQ(crater.layers.size(), row.in.layers.size()) << row.name;
        for (std::size_t i = 0; i < crater.layers.size(); ++i)
            EXPECT_EQ(crater.layers[i].z, row.in.layers[i].height) << row.name << " layer " << i; // as on the page
    }
}

TEST(ChargeCalculationTest, TheTextsOfTheClayCase)
{
    Voronka crater;
    const ChargeResult result = CalculateCharge({2.0, 1.0, 0.5, {Layer(1.0, kClayK)}}, &crater);
    EXPECT_EQ(result.resultText, "Вес сосредоточенного заряда: 8.667 кг");
    EXPECT_EQ(result.depthLabel, "Глубина заложения заряда: 0.500 м.");
    EXPECT_NEAR(result.volume, 4.188790204786386, 1e-15);
    EXPECT_NEAR(result.perimeter, 12.56637061435916, 1e-14);
    ASSERT_EQ(crater.layers.size(), 1u);
    EXPECT_EQ(crater.layers[0], (CraterLayer{5, 1.0, kClayK, false}));
}

TEST(ChargeCalculationTest, AFrozenLayerComputesWithTheFactorAndStoresWithout)
{
    // K 1.0 typed with "Мерзлый грунт": the page hands over 1.5.
    Voronka crater;
    const ChargeResult result = CalculateCharge({2.0, 1.0, 0.5, {Layer(1.0, 1.5, 3, true)}}, &crater);
    EXPECT_NEAR(result.weight, 56.6 * 1.5 * 0.5 * 0.5 * 0.5, 1e-12);
    EXPECT_EQ(crater.layers[0], (CraterLayer{3, 1.0, 1.0, true}));

    const ChargeResult two = CalculateCharge({2.0, 3.0, 1.5, {Layer(2.5, 1.5, 0, true), Layer(0.5, 0.95)}}, &crater);
    EXPECT_GT(two.weight, 0.0);
    EXPECT_EQ(crater.layers[0].k, 1.0);
    EXPECT_EQ(crater.layers[1].k, 0.95);
}

TEST(ChargeCalculationTest, TheDepthStopShowsNoWeightAndKeepsTheStoredValues)
{
    ScriptedUserService user;
    Voronka crater;
    CalculateCharge({2.0, 1.0, 0.5, {Layer(1.0, kClayK)}}, &crater);

    // The accepted depth was lowered below the charge depth.
    const ChargeResult result = CalculateCharge({2.0, 0.4, 0.5, {Layer(0.4, 1.0)}}, &crater);
    EXPECT_EQ(user.Texts(),
              (std::vector<std::string>{"Глубина заложения заряда превышает высоту воронки. Измените величину глубины "
                                        "заложения заряда."}));
    EXPECT_TRUE(result.depthExceeded);
    EXPECT_EQ(result.weight, -1.0); // not the last weight beside the new depth
    EXPECT_EQ(result.resultText, kNoSolution);
    EXPECT_NEAR(result.volume, 2.0 * 1.0471975511965965 * 2.0 * 0.4, 1e-12);
    EXPECT_NEAR(result.perimeter, 2.0 * 6.28318530717958, 1e-12);
    EXPECT_EQ(result.depthLabel, "Глубина заложения заряда: 0.500 м.");
    EXPECT_EQ(result.sliderPosition, 100); // 125 would be below the track
    EXPECT_EQ(crater.hPrin, 1.0);
    EXPECT_EQ(crater.layers[0], (CraterLayer{5, 1.0, kClayK, false}));

    // A crater that was never calculated is marked by the depth stop alone.
    Voronka fresh;
    CalculateCharge({2.0, 0.4, 0.5, {Layer(0.4, 1.0)}}, &fresh);
    EXPECT_TRUE(fresh.bSetParam);
    EXPECT_TRUE(fresh.layers.empty());
}

TEST(ChargeCalculationTest, WithoutACraterNothingHappens)
{
    ScriptedUserService user;
    const ChargeResult result = CalculateCharge({2.0, 0.4, 0.5, {Layer(0.4, 1.0)}}, nullptr);
    EXPECT_FALSE(result.ran);
    EXPECT_TRUE(user.Texts().empty());

    const ChargeResult cleared = UncalculatedCharge();
    EXPECT_EQ(cleared.weight, -1.0);
    EXPECT_EQ(cleared.volume, 0.0);
    EXPECT_EQ(cleared.perimeter, 0.0);
    EXPECT_EQ(cleared.resultText, "");
}
