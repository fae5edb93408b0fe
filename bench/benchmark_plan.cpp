// The plan's heavy paths: the epipolar guide line of one stereo click on a
// 6000 x 4000 photograph, traced with the full stereo computation per trial
// mark and with the invariant work done once.
#include "StereoPairFixture.h"
#include "photogrammetry/RayIntersection.h"
#include "photogrammetry/StereoPlacementGap.h"
#include "photogrammetry/StereoPlacementTrace.h"

#include <benchmark/benchmark.h>

#include <limits>

namespace
{
struct Click
{
    StereoPairFixture pair;
    Point3D markLeft;

    Click()
    {
        pair.scene.Mark(pair.left.shot, MakePoint(1.5, 2.5, 0.8), markLeft);
    }
};

void BM_GuideLineFullComputation(benchmark::State& state)
{
    Click click;
    long gaps = 0;
    const EpipolarGap gap = [&](double x, double y) {
        ++gaps;
        Point3D trial = MakePoint(x, y, 0.0), result;
        double error = 0.0, base = 0.0;
        return ComputeStereoPoint(result, click.pair.left.orientation, click.pair.right.orientation, click.markLeft,
                                  trial, click.pair.left.pose, click.pair.right.pose, error, base)
                   ? error
                   : std::numeric_limits<double>::quiet_NaN();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(TraceEpipolarColumns(gap, 6000.0, 4000.0));
    state.counters["gaps_per_click"] = double(gaps) / double(state.iterations());
}
BENCHMARK(BM_GuideLineFullComputation)->Unit(benchmark::kMillisecond);

void BM_GuideLineInvariantsOnce(benchmark::State& state)
{
    Click click;
    for (auto _ : state)
    {
        const StereoPlacementGap gap(click.pair.left.orientation, click.pair.right.orientation, click.pair.left.pose,
                                     click.pair.right.pose, click.markLeft, true);
        benchmark::DoNotOptimize(TraceEpipolarColumns(std::cref(gap), 6000.0, 4000.0));
    }
}
BENCHMARK(BM_GuideLineInvariantsOnce)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
