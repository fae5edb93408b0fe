// The vertical-object search (one refit of both photographs per candidate
// pair) and the focus statistic (k-means over the residuals), on the engine's
// synthetic scenes.
#include "photogrammetry/FocusRefinement.h"
#include "photogrammetry/VerticalSearch.h"
#include "settings/ProjectSettings.h"
#include "SyntheticPairEngine.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
const Point3D kScenePoints[] = {
    {1.0, 1.0, 0.5}, {2.0, 0.5, 1.0}, {0.5, 2.0, 0.3}, {2.5, 1.5, 0.8}, {1.5, 2.5, 0.2},
};

void BM_VerticalSearch(benchmark::State& state)
{
    // The project is a local registered by its address, so the registration has to be cleared
    // before this function returns or it would point at a dead object. bVert is set before the
    // engine is built and refitted.
    ProjectSettings project;
    SetProject(&project);
    project.bVert = true;
    SyntheticScene scene(SyntheticCamera{}, 3.0, 4.0, 5.0);
    SyntheticPairEngine engine(scene, SyntheticShot::Around(scene.Centroid(), 8.0, 70.0, 200.0),
                               SyntheticShot::Around(scene.Centroid(), 8.0, 75.0, 260.0));
    for (int i = 0; i < 5; ++i)
        engine.AddNode(i + 1, kScenePoints[i]);
    engine.RecomputeWithRefit();
    std::size_t variants = 0;
    for (auto _ : state)
    {
        // A pair is made anew for each pass, so its construction counts in the measured time along
        // with the search.
        std::unique_ptr<VerticalPair> pair = engine.SearchPair();
        variants = SearchVerticalVariants(*pair).size();
        benchmark::DoNotOptimize(variants);
    }
    state.counters["variants"] = static_cast<double>(variants);
    SetProject(nullptr);
}
BENCHMARK(BM_VerticalSearch)->Unit(benchmark::kMillisecond);

void BM_FocusStatistic(benchmark::State& state)
{
    // The fixed seed gives the same residuals on every run, so timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> small(0.0, 0.004), large(0.03, 0.08);
    std::vector<double> residuals;
    // One residual in five comes from the large range, starting with the first: 5 residuals hold 1
    // large and 4 small, 100 hold 20 and 80. The two ranges do not overlap.
    for (int i = 0; i < state.range(0); ++i)
        residuals.push_back(i % 5 == 0 ? large(random) : small(random));
    for (auto _ : state)
        benchmark::DoNotOptimize(FocusStatisticMm(residuals));
}
BENCHMARK(BM_FocusStatistic)->Arg(5)->Arg(100)->Arg(2000);
}

BENCHMARK_MAIN();
