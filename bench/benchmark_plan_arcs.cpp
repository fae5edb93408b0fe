// The plan's arcs and its last tools in numbers: painting 10,000 labelled
// arcs (an angle's arc: two arrow heads and its text, measured at every
// paint) at the fit zoom, one hover pass of the property tool over a plan of
// 10,000 figures of mixed kinds with the cursor on none (every figure is hit
// tested), and the "Plan" stream's load of 10,000 arcs.
#include "PlanBenchSupport.h"
#include "geometry/RectD.h"
#include "model/Draw.h"
#include "model/ManagPlan.h"
#include "model/ViewPort.h"
#include "plan/Arc1.h"
#include "plan/ChangeParam.h"
#include "plan/DimPlan.h"
#include "plan/MyText.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/Graphics.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{
using planbench::Cell;
using planbench::kPerRow;

// An angle's arc (labelled, 30 to 150 degrees) or a fillet's (unlabelled) in its cell.
Arc1* MakeArc(int i, bool labelled)
{
    const PointD at = Cell(i);
    auto* arc = new Arc1(PointD(at.x + 0.2, at.y + 0.2), 0.3 + 0.002 * (i % 50), float((37 * i) % 360),
                         float(30 + (i % 5) * 30), labelled);
    arc->SetPen(labelled ? 252 : 0, labelled ? 75 : 0, labelled ? 217 : 0, labelled ? 1.0 : 0.02);
    return arc;
}

// The kinds in turn: lines, splines, areas, fillet arcs, angle arcs, texts
// and plan dimensions.
Shape* MakeMixed(int i)
{
    const PointD at = Cell(i);
    switch (i % 7)
    {
    case 0:
    {
        auto* line = new Sline;
        line->SetPoints(DimPoint(at), DimPoint(PointD(at.x + 0.8, at.y + 0.4)));
        return line;
    }
    case 1:
    {
        auto* spline = new Spline;
        for (int k = 0; k < 6; ++k)
            spline->points.push_back(DimPoint(PointD(at.x + 0.15 * k, at.y + 0.3 * std::sin(k + i))));
        spline->number = i + 1;
        return spline;
    }
    case 2:
    {
        auto* area = new RectShape;
        area->p1 = DimPoint(at);
        area->p2 = DimPoint(PointD(at.x + 0.6, at.y));
        area->p3 = DimPoint(PointD(at.x + 0.6, at.y + 0.3));
        area->p4 = DimPoint(PointD(at.x, at.y + 0.3));
        return area;
    }
    case 3: return MakeArc(i, false);
    case 4: return MakeArc(i, true);
    case 5:
    {
        auto* text = new MyText;
        text->SetText("Текст " + std::to_string(i), 0.25, false, 1 + i % 6, 0x000000FFu);
        text->DimPoint1 = DimPoint(at);
        text->DimPoint2 = DimPoint(PointD(at.x + 0.5, at.y + 0.5));
        return text;
    }
    default:
    {
        auto* dim = new DimPlan;
        dim->points = {DimPoint(at), DimPoint(PointD(at.x + 0.8, at.y + 0.3)),
                       DimPoint(PointD(at.x + 0.4, at.y + 0.6))};
        dim->legDist = 0.3;
        dim->legZn = -1.0;
        dim->UpdateFromNodes();
        return dim;
    }
    }
}

// A plan of `count` figures on the grid, painted into a full-screen picture
// fitted to the grid (arcs have no bound points for the plan's own fit).
struct FigurePlan
{
    template <class Make>
    FigurePlan(int count, Make make) : image(1600, 900, QImage::Format_ARGB32)
    {
        for (int i = 0; i < count; ++i)
        {
            Shape* figure = make(i);
            figure->onPlan = true;
            plan.FigureList().Add(figure);
        }
        planbench::FitView(view, image, RectD(0.0, 0.0, double(kPerRow), double((count + kPerRow - 1) / kPerRow)));
        view.SetMousePoint(PointD(5.0, 5.0));
    }
    ~FigurePlan() { plan.Clear(); }

    void Paint() { planbench::PaintPlan(plan, image, view); }
    std::string Save() { return planbench::SavePlanStream(plan); }

    ManagPlan plan{1};
    planbench::ShownPlan shown{plan};
    QImage image;
    ViewPort view;
};

void BM_PaintLabelledArcs(benchmark::State& state)
{
    FigurePlan figures(int(state.range(0)), [](int i) { return MakeArc(i, true); });
    for (auto _ : state)
        figures.Paint();
    state.counters["figures"] = double(figures.plan.FigureList().size());
}
BENCHMARK(BM_PaintLabelledArcs)->Arg(10000)->Unit(benchmark::kMillisecond);

// The property tool's hover: the shape under the cursor, which lies where
// four cells meet, away from every figure (the texts' and labels' boxes are
// laid out by a paint first).
void BM_PropertyToolHover(benchmark::State& state)
{
    FigurePlan figures(int(state.range(0)), MakeMixed);
    figures.Paint();
    figures.plan.StartNewShape(26);
    figures.view.SetMousePoint(planbench::DeviceAtWorld(figures.view, PointD(50.97, 50.97)));
    auto* tool = static_cast<ChangeParam*>(figures.plan.ShapeBeingCreated());
    for (auto _ : state)
    {
        Graphics g(&figures.image);
        figures.plan.CurrentMode()->Hover(g, figures.view);
    }
    state.counters["hovered"] = tool->Hovered() ? 1.0 : 0.0;
    figures.plan.EndTool();
}
BENCHMARK(BM_PropertyToolHover)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanLoadArcs(benchmark::State& state)
{
    FigurePlan figures(int(state.range(0)), [](int i) { return MakeArc(i, i % 2 == 0); });
    const std::string text = figures.Save();
    ManagPlan target(1);
    planbench::LoadPlanStream(state, target, text);
    state.counters["bytes"] = double(text.size());
    target.FigureList().Clear();
}
BENCHMARK(BM_PlanLoadArcs)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) { return planbench::RunPlanBenchmarks(argc, argv); }
