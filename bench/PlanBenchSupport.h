#pragma once

// What the plan benchmarks share: the document's answers for one plan shown
// in the plan view, the grid of 1 m cells the figures stand on, a view fitted
// to a full-screen picture, the paint of the plan into it, the "Plan" stream's
// save and its timed load, and the program's start.
#include "app/ProgramKinds.h"
#include "geometry/PointD.h"
#include "geometry/RectD.h"
#include "model/DocumentService.h"
#include "model/ManagPlan.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <string>

namespace planbench
{
inline constexpr int kPerRow = 100; // figures stand on a grid of 1 m cells, 100 to a row

// The plan the plan view shows, for the tools' searches of its figures and the readers.
class ShownPlan : public DocumentService
{
public:
    explicit ShownPlan(ManagPlan& p) : plan(p) { RegisterDocument(this); }
    ~ShownPlan() override { RegisterDocument(nullptr); }
    ManagPlan* CurrentPlan() const override { return &plan; }
    ShapeList* CurrentNodes() const override { return &plan.NodeList(); }
    ShapeList* CurrentFigures() const override { return &plan.FigureList(); }
    ManagPlan& plan;
};

inline PointD Cell(int i) { return PointD(double(i % kPerRow), double(i / kPerRow)); }

// The view of a picture of `image`'s size, fitted to `world`.
inline void FitView(ViewPort& view, const QImage& image, const RectD& world)
{
    view.InitMatrix();
    view.Resize(image.width(), image.height());
    view.FitRect(world, 0);
}

// The cursor's device point for a point of the plan (the plan's y grows upwards).
inline PointD DeviceAtWorld(const ViewPort& view, PointD world)
{
    PointD device(world.x, -world.y);
    view.WorldToDevice(device);
    return PointD(device.x, -device.y);
}

inline void PaintPlan(ManagPlan& plan, QImage& image, ViewPort& view)
{
    image.fill(Qt::white);
    Graphics g(&image);
    plan.PaintPlan(g, view);
}

inline std::string SavePlanStream(ManagPlan& plan)
{
    XmlDoc doc;
    doc.CreateRoot("name");
    plan.SaveXml(doc);
    return doc.ToString();
}

// The timed loads of `text` into `target`, its figures cleared untimed before each.
inline void LoadPlanStream(benchmark::State& state, ManagPlan& target, const std::string& text)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        target.FigureList().Clear();
        state.ResumeTiming();
        target.LoadXml(text);
    }
    state.counters["figures"] = double(target.FigureList().size());
}

// The photo set decodes its pictures, and texts and labels are measured and
// drawn, through the graphics layer; the managers make their shapes through
// the program's kinds.
inline int RunPlanBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    RegisterProgramKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace planbench
