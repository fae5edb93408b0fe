// The plan's lines and areas: painting a plan of 10,000 lines and 1,000 areas
// at the zoom that fits it, one hover pass of a line tool over the lines with
// the cursor on none of them (every line's outline test runs), and the "Plan"
// stream's save and load of 10,000 lines.
#include "PlanBenchSupport.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/ViewPort.h"
#include "plan/LinePicking.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// A plan of 100 x 60 m with 200 stereo nodes, `lines` lines of 0.5 to 5 m,
// every third tied at its begin to a node, and `areas` areas; a view of
// 1600 x 900 pixels fitted to it.
struct DrawnPlan
{
    DrawnPlan(int lines, int areas)
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> across(5.0, 95.0), up(5.0, 55.0), length(0.5, 5.0), turn(0.0, 6.283);
        std::vector<MapNode*> nodes;
        for (int n = 1; n <= 200; ++n)
        {
            plan.AddStereoNode(Point3D{across(random), up(random), 0.0}, n, 1, 2, nullptr, nullptr);
            nodes.push_back(static_cast<MapNode*>(plan.NodeList().back()));
        }
        for (int i = 0; i < lines; ++i)
        {
            DimPoint begin(PointD(across(random), up(random)));
            if (i % 3 == 0)
                begin = nodes[std::size_t(i) % nodes.size()]->GetDimPoint();
            const double l = length(random), a = turn(random);
            const DimPoint end(PointD(begin.x + l * std::cos(a), begin.y + l * std::sin(a)));
            auto* line = new Sline;
            line->SetPoints(begin, end);
            if (i % 3 == 0)
                line->linkedBeginNode = nodes[std::size_t(i) % nodes.size()];
            line->onPlan = true;
            plan.FigureList().Add(line);
        }
        for (int i = 0; i < areas; ++i)
        {
            auto* area = new RectShape;
            const PointD p(across(random), up(random));
            area->p1 = DimPoint(p);
            area->p2 = DimPoint(PointD(p.x + 1.0, p.y + 0.3));
            area->p3 = DimPoint(PointD(p.x + 0.7, p.y + 1.3));
            area->p4 = DimPoint(PointD(p.x - 0.3, p.y + 1.0));
            area->SetColor(40, 160, 220);
            plan.FigureList().Add(area);
        }
        planbench::FitView(view, image, plan.EstimateBounds());
    }
    ~DrawnPlan() { plan.Clear(); }

    void MouseAtWorld(PointD world) { view.SetMousePoint(planbench::DeviceAtWorld(view, world)); }

    std::string Save() { return planbench::SavePlanStream(plan); }

    ManagPlan plan{1};
    planbench::ShownPlan shown{plan};
    QImage image{1600, 900, QImage::Format_ARGB32_Premultiplied};
    ViewPort view;
};

void BM_PaintLinesAndAreasAtFitZoom(benchmark::State& state)
{
    DrawnPlan drawn(10000, 1000);
    for (auto _ : state)
        planbench::PaintPlan(drawn.plan, drawn.image, drawn.view);
}
BENCHMARK(BM_PaintLinesAndAreasAtFitZoom)->Unit(benchmark::kMillisecond);

void BM_LineToolHoverOnNoLine(benchmark::State& state)
{
    DrawnPlan drawn(int(state.range(0)), 0);
    Graphics g(&drawn.image);
    // A cursor among the lines that none of them passes under.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> across(20.0, 80.0), up(15.0, 45.0);
    do
        drawn.MouseAtWorld(PointD(across(random), up(random)));
    while (FindLineAt(g, drawn.view));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindLineAt(g, drawn.view));
}
BENCHMARK(BM_LineToolHoverOnNoLine)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanStreamSaveLines(benchmark::State& state)
{
    DrawnPlan drawn(int(state.range(0)), 0);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = drawn.Save().size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PlanStreamSaveLines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanStreamLoadLines(benchmark::State& state)
{
    DrawnPlan drawn(int(state.range(0)), 0);
    const std::string text = drawn.Save();
    planbench::LoadPlanStream(state, drawn.plan, text);
}
BENCHMARK(BM_PlanStreamLoadLines)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) { return planbench::RunPlanBenchmarks(argc, argv); }
