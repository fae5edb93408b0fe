// A photograph view's repaint: the 6000 x 4000 photograph (BmpRect) and 200
// measured nodes of its manager (Manag::Paint), into a view-sized offscreen
// image at fit zoom and at 1:1, beside the decode of that JPEG. One repaint
// runs on every pan and zoom step, so it must stay well below the decode.
#include "geometry/RectD.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/ShapeList.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include "app/ProgramKinds.h"
#include "PhotoBenchSupport.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace photobench;

const int kNodes = 200;

// A photograph with its picture and 200 stereo nodes spread over it.
struct PhotoScene
{
    PhotoScene()
    {
        manag.Photo().LoadFromStream(PhotoJpeg(), "photo*1", "", "IMG_0001.JPG");
        for (int i = 0; i < kNodes; ++i)
        {
            auto* node = new MapNode;
            node->SetNumberOnPhoto(i + 1, &partner.MainList(), 1);
            node->position = PointD(150.0 + (i % 20) * 290.0, 150.0 + (i / 20) * 390.0);
            manag.MainList().Add(node);
        }
    }
    ~PhotoScene() { manag.DeleteAllShapes(); }

    Manag manag;
    Manag partner;
};

PhotoScene& Scene()
{
    static PhotoScene scene;
    return scene;
}

// What the photograph view paints: the picture first, then the manager.
void PaintView(QImage& target, ViewPort& view)
{
    PhotoScene& scene = Scene();
    target.fill(Qt::white);
    Graphics graphics(&target);
    scene.manag.Photo().Draw(graphics, view);
    scene.manag.Paint(graphics, view);
}

} // namespace

static void BM_DecodePhotoJpeg(benchmark::State& state) { DecodePhotoJpeg(state); }
BENCHMARK(BM_DecodePhotoJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PaintPhotoViewFit(benchmark::State& state)
{
    QImage target(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    ViewPort view = FitView();
    PaintView(target, view); // the first paint makes the reduced copy
    for (auto _ : state)
    {
        PaintView(target, view);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintPhotoViewFit)->Unit(benchmark::kMillisecond);

static void BM_PaintPhotoViewOneToOne(benchmark::State& state)
{
    QImage target(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    ViewPort view = OneToOneView();
    PaintView(target, view);
    for (auto _ : state)
    {
        PaintView(target, view);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintPhotoViewOneToOne)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The managers make their nodes and stations through the program's kinds.
    RegisterProgramKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
