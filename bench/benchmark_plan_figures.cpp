// The plan's curves, dimensions and texts in numbers: painting 10,000 splines
// of 10 points, 10,000 texts and 1,000 plan dimensions at the fit zoom (a text
// is measured at every paint), one hover pass of the spline length tool over
// 10,000 splines with the cursor on none, and the "Plan" stream's load of
// 10,000 figures of each kind.
#include "PlanBenchSupport.h"
#include "model/Draw.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/ViewPort.h"
#include "plan/DimPlan.h"
#include "plan/DimSpline.h"
#include "plan/MyText.h"
#include "plan/Spline.h"
#include "platform/Graphics.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{
using planbench::Cell;

// The ten points span 0.81 in x from the cell's origin and swing up to 0.3 either way in y. Adding
// i to the sine's argument shifts the phase, so neighbouring splines differ in shape.
Spline* MakeSpline(int i)
{
    auto* spline = new Spline;
    const PointD at = Cell(i);
    for (int k = 0; k < 10; ++k)
        spline->points.push_back(DimPoint::FromPointD(PointD(at.x + 0.09 * k, at.y + 0.3 * std::sin(k + i))));
    // Every fourth spline is closed: i = 0, 4 and 8 give false, the rest true.
    spline->bOpenSpline = i % 4 != 0;
    spline->number = i + 1;
    return spline;
}

// With a tie, the first point is the node's while the second still comes from cell i, so the two
// can lie far apart. A null tie puts both at the cell.
MyText* MakeText(int i, MapNode* tie)
{
    auto* text = new MyText;
    // The last arguments vary with i so that the texts are not all alike: i = 7 gives false and 2.
    text->SetText("Текст " + std::to_string(i), 0.25, i % 2 == 0, 1 + i % 6, 0x000000FFu);
    text->DimPoint1 = tie ? tie->GetDimPoint() : DimPoint::FromPointD(Cell(i));
    text->DimPoint1.z = 0.0;
    text->linkedBeginNode = tie;
    text->DimPoint2 = DimPoint::FromPointD(PointD(Cell(i).x + 0.5, Cell(i).y - 0.5));
    return text;
}

DimPlan* MakeDimPlan(int i, MapNode* tie)
{
    auto* dim = new DimPlan;
    const PointD at = Cell(i);
    dim->points = {tie ? tie->GetDimPoint() : DimPoint::FromPointD(at), DimPoint::FromPointD({at.x + 0.8, at.y + 0.3}),
                   DimPoint::FromPointD({at.x + 0.4, at.y + 0.6})};
    dim->linkedBeginNode = tie;
    dim->legDist = 0.3;
    dim->legZn = -1.0;
    // Called last, once the points, the tie and the leg values are all set.
    dim->UpdateFromNodes();
    return dim;
}

DimSpline* MakeDimSpline(int i)
{
    auto* dim = new DimSpline;
    const PointD at = Cell(i);
    dim->points = {DimPoint::FromPointD(at), DimPoint::FromPointD({at.x + 0.4, at.y + 0.5})};
    dim->SetLabel("L=" + std::to_string(i));
    dim->splNum = i;
    return dim;
}

// A plan with 200 stereo nodes (on the grid's first cells) and the figures
// `make` gives, painted into a full-screen picture at the plan's fit zoom.
struct FigurePlan
{
    // `make` is called as make(i, node) and returns a new figure. The nodes must exist before the
    // figures, which may tie to them, and the figures before the fit, which takes its bounds from
    // the plan.
    template <class Make>
    FigurePlan(int count, Make make) : image(1600, 900, QImage::Format_ARGB32)
    {
        // n is both the node's number and its cell index, so cell 0 gets no node.
        for (int n = 1; n <= 200; ++n)
            plan.AddStereoNode(Point3D{Cell(n).x, Cell(n).y, 0.0}, n, 1, 2, nullptr, nullptr);
        for (Shape* s : plan.NodeList())
            nodes.push_back(static_cast<MapNode*>(s));
        for (int i = 0; i < count; ++i)
        {
            // The nodes are handed out in turn and wrap round: figures 0 and 200 are both offered
            // nodes[0]. An empty node list would make this a division by zero.
            Shape* figure = make(i, nodes[std::size_t(i) % nodes.size()]);
            figure->onPlan = true;
            plan.FigureList().Add(figure);
        }
        planbench::FitView(view, image, plan.EstimateBounds());
        view.SetMousePoint(PointD(5.0, 5.0));
    }
    // This body runs before any member is destroyed, so `shown` still exists while the plan is
    // emptied.
    ~FigurePlan() { plan.Clear(); }

    std::string Save() { return planbench::SavePlanStream(plan); }

    ManagPlan plan{1};
    // Initialised from `plan`, so it must stay declared after it.
    planbench::ShownPlan shown{plan};
    // Borrowed pointers, good only while the nodes in the plan's list live.
    std::vector<MapNode*> nodes;
    QImage image;
    ViewPort view;
};

void Paint(benchmark::State& state, FigurePlan& figures)
{
    for (auto _ : state)
        planbench::PaintPlan(figures.plan, figures.image, figures.view);
    state.counters["figures"] = double(figures.plan.FigureList().size());
}

void BM_PaintSplines(benchmark::State& state)
{
    FigurePlan figures(int(state.range(0)), [](int i, MapNode*) { return MakeSpline(i); });
    Paint(state, figures);
}
BENCHMARK(BM_PaintSplines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PaintTexts(benchmark::State& state)
{
    FigurePlan figures(int(state.range(0)), [](int i, MapNode* node) { return MakeText(i, i % 3 ? nullptr : node); });
    Paint(state, figures);
}
BENCHMARK(BM_PaintTexts)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PaintPlanDimensions(benchmark::State& state)
{
    FigurePlan figures(int(state.range(0)),
                       [](int i, MapNode* node) { return MakeDimPlan(i, i % 3 ? nullptr : node); });
    Paint(state, figures);
}
BENCHMARK(BM_PaintPlanDimensions)->Arg(1000)->Unit(benchmark::kMillisecond);

// The spline length tool before its first click: every spline of the plan is
// tried under the cursor, which lies between the grid's rows.
void BM_SplineLengthHover(benchmark::State& state)
{
    FigurePlan figures(int(state.range(0)), [](int i, MapNode*) { return MakeSpline(i); });
    // Must precede the loop, which hovers through the mode that CurrentMode() returns.
    figures.plan.StartNewShape(28);
    // Replaces the constructor's mouse point; the conversion needs the view already fitted.
    figures.view.SetMousePoint(planbench::DeviceAtWorld(figures.view, PointD(50.5, 50.5)));
    for (auto _ : state)
    {
        Graphics g(&figures.image);
        figures.plan.CurrentMode()->Hover(g, figures.view);
    }
    int picked = 0;
    // Reads the flags left by the last pass. The unchecked cast holds because MakeSpline made
    // every figure added here.
    for (Shape* s : figures.plan.FigureList())
        picked += static_cast<Spline*>(s)->picked ? 1 : 0;
    state.counters["picked"] = picked;
    figures.plan.EndTool();
}
BENCHMARK(BM_SplineLengthHover)->Arg(10000)->Unit(benchmark::kMillisecond);

template <class Make>
void Load(benchmark::State& state, Make make)
{
    FigurePlan figures(int(state.range(0)), make);
    // Saved once, outside the timing and before the swap, while the plan still has the nodes its
    // figures are tied to.
    const std::string text = figures.Save();
    ManagPlan target(1);
    // The same nodes, for the ties to be found again.
    figures.plan.NodeList().swap(target.NodeList());
    planbench::LoadPlanStream(state, target, text);
    state.counters["bytes"] = double(text.size());
    // The nodes go back before `target` is destroyed, which happens ahead of `figures`, whose
    // destructor then clears them with their own plan.
    target.NodeList().swap(figures.plan.NodeList());
    target.FigureList().Clear();
}

void BM_PlanLoadSplines(benchmark::State& state)
{
    Load(state, [](int i, MapNode*) { return MakeSpline(i); });
}
BENCHMARK(BM_PlanLoadSplines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanLoadSplineLengths(benchmark::State& state)
{
    Load(state, [](int i, MapNode*) { return MakeDimSpline(i); });
}
BENCHMARK(BM_PlanLoadSplineLengths)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanLoadPlanDimensions(benchmark::State& state)
{
    // Every third figure is tied: of 10,000 that is 3,334, or 16 to 17 for each of the 200 nodes.
    Load(state, [](int i, MapNode* node) { return MakeDimPlan(i, i % 3 ? nullptr : node); });
}
BENCHMARK(BM_PlanLoadPlanDimensions)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanLoadTexts(benchmark::State& state)
{
    Load(state, [](int i, MapNode* node) { return MakeText(i, i % 3 ? nullptr : node); });
}
BENCHMARK(BM_PlanLoadTexts)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) { return planbench::RunPlanBenchmarks(argc, argv); }
