// The DXF export of a large plan: n measured nodes and n straight lines (a
// third of them tied to nodes at their begin), the drawing made in memory and
// the file written, for n from 1,250 to 10,000. Both should grow linearly: the
// drawing is built in one buffer and written at once, not flushed line by line.
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/ShapeList.h"
#include "plan/ExportDxf.h"
#include "plan/Sline.h"
#include "settings/ProjectSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// A plan of 200 x 120 m: its triangle, n nodes with labels and some with
// descriptions, n lines of up to 5 m.
struct LargePlan
{
    explicit LargePlan(int n)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(0.0, 200.0), y(0.0, 120.0), d(-2.5, 2.5), z(0.0, 3.0);
        auto* triangle = new Orientir;
        triangle->corners.vertices = {MapNodeOrient(PointD(0, 0), "A"), MapNodeOrient(PointD(3, 0), "B"),
                                      MapNodeOrient(PointD(0.5, 4), "C")};
        nodes.PushBack(triangle);
        std::vector<MapNode*> made;
        for (int i = 0; i < n; ++i)
        {
            auto* node = new MapNode;
            node->number = i + 1;
            node->position = PointD(x(random), y(random));
            node->point3D = Point3D{node->position.x, node->position.y, z(random)};
            node->label = std::to_string(i + 1) + "(1-2)";
            if (i % 4 == 0)
                node->str2 = "Опора освещения\r\nу обочины";
            nodes.PushBack(node);
            made.push_back(node);
        }
        for (int i = 0; i < n; ++i)
        {
            auto* line = new Sline;
            const double bx = x(random), by = y(random);
            DimPoint from(PointD(bx, by)), to(PointD(bx + d(random), by + d(random)));
            line->SetPoints(from, to);
            if (i % 3 == 0)
                line->linkedBeginNode = made[i % made.size()];
            figures.PushBack(line);
        }
    }
    ~LargePlan()
    {
        figures.Clear();
        nodes.Clear();
    }
    ShapeList nodes, figures;
};

void BM_DxfDrawing(benchmark::State& state)
{
    const LargePlan plan(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string drawing = DxfDrawing(plan.nodes, plan.figures, 0.3);
        bytes = drawing.size();
        benchmark::DoNotOptimize(drawing.data());
    }
    state.counters["bytes"] = double(bytes);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DxfDrawing)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_ExportDxfFile(benchmark::State& state)
{
    const LargePlan plan(int(state.range(0)));
    QTemporaryDir folder;
    const std::string path = folder.filePath("plan.dxf").toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportDxf(plan.nodes, plan.figures, path));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExportDxfFile)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ProjectSettings project;
    SetProject(&project);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetProject(nullptr);
    return 0;
}
