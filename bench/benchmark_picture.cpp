// Decoding a 6000 x 4000 photograph and painting it into a view-sized offscreen
// image at fit zoom and at 1:1, the paths a photograph view takes on every
// repaint while the user pans and zooms.
#include "geometry/RectD.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include "PhotoBenchSupport.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace
{
using namespace photobench;

const Picture& Photo()
{
    static const Picture picture = Picture::FromBytes(PhotoJpeg());
    return picture;
}

// The photograph's corners in drawing coordinates: upper-left, upper-right, lower-left.
std::array<PointF, 3> PhotoDestination()
{
    return {PointF(0.0f, -float(kPhotoHeight)), PointF(float(kPhotoWidth), -float(kPhotoHeight)), PointF(0.0f, 0.0f)};
}

void Paint(QImage& target, const ViewPort& view, const Picture& picture)
{
    Graphics graphics(&target);
    view.Apply(graphics);
    graphics.DrawImage(picture, PhotoDestination());
}

} // namespace

static void BM_DecodeJpeg6000x4000(benchmark::State& state)
{
    const auto& bytes = PhotoJpeg();
    for (auto _ : state)
    {
        Picture picture = Picture::FromBytes(bytes);
        benchmark::DoNotOptimize(picture.GetWidth());
    }
    state.counters["MB"] = double(bytes->size()) / 1e6;
}
BENCHMARK(BM_DecodeJpeg6000x4000)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PaintFitZoom(benchmark::State& state)
{
    const Picture& picture = Photo();
    QImage target(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    const ViewPort view = FitView();
    Paint(target, view, picture); // the reduced copy is made on the first paint
    for (auto _ : state)
    {
        Paint(target, view, picture);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintFitZoom)->Unit(benchmark::kMillisecond);

// The first paint after loading also makes the reduced copies.
static void BM_FirstPaintFitZoom(benchmark::State& state)
{
    QImage target(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    const ViewPort view = FitView();
    for (auto _ : state)
    {
        state.PauseTiming();
        Picture picture = Photo();
        picture.RotateRight(); // pixels of its own, so no reduced copy yet
        picture.RotateLeft();
        state.ResumeTiming();
        Paint(target, view, picture);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FirstPaintFitZoom)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PaintOneToOne(benchmark::State& state)
{
    const Picture& picture = Photo();
    QImage target(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    const ViewPort view = OneToOneView();
    for (auto _ : state)
    {
        Paint(target, view, picture);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintOneToOne)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
