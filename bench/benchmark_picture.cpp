// Loading a 6000 x 4000 photograph (its time and its peak memory) and painting
// it into a view-sized offscreen image at fit zoom and at 1:1, the paths a
// photograph view takes on every repaint while the user pans and zooms.
#include "geometry/RectD.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include "PhotoBenchSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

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

// Resident and peak resident memory of this process (kB), from /proc.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Sets the peak back to what is resident now, so the next peak is one load's.
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// The most resident memory a picture load takes above what was resident before
// it (peakMB), and what the loaded picture keeps (heldMB).
template <typename Load>
void MeasureLoadMemory(benchmark::State& state, int expectedWidth, Load load)
{
    double peakMb = 0.0, heldMb = 0.0;
    for (auto _ : state)
    {
        if (!ResetPeak())
        {
            state.SkipWithError("the peak resident size cannot be reset here");
            break;
        }
        const long before = StatusKb("VmRSS");
        Picture picture = load();
        const long peak = StatusKb("VmHWM");
        const long held = StatusKb("VmRSS");
        if (picture.GetWidth() != expectedWidth)
        {
            state.SkipWithError("the picture did not load");
            break;
        }
        peakMb = std::max(peakMb, double(peak - before) / 1024.0);
        heldMb = std::max(heldMb, double(held - before) / 1024.0);
    }
    state.counters["peakMB"] = peakMb;
    state.counters["heldMB"] = heldMb;
}

// A GIF of 8000 x 6000 pixels with a transparent colour, all of one colour: its
// decoder gives a 32-bit image with alpha, which is converted to the
// premultiplied form the picture keeps.
std::vector<char> TransparentGif8000x6000()
{
    const unsigned char gif[] = {'G',  'I',  'F',  '8', '9', 'a',  0x40, 0x1F, 0x70, 0x17,
                                 0x80, 0,    0,    0,   0,   0,    255,  255,  255,     // two colours
                                 '!',  0xF9, 4,    1,   0,   0,    0,    0,             // colour 0 transparent
                                 ',',  0,    0,    0,   0,   0x40, 0x1F, 0x70, 0x17, 0, // the frame
                                 2,    1,    0x2C, 0,   ';'};                           // clear, end
    return std::vector<char>(gif, gif + sizeof gif);
}

} // namespace

// What loading a photograph from its file costs in memory at its worst: the
// file's bytes, the decoder's work and the decoded pixels together. The picture
// then keeps the bytes and one 32-bit image (92 MB for 6000 x 4000).
static void BM_LoadJpeg6000x4000PeakMemory(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("photo.jpg").toStdString();
    {
        const auto& bytes = PhotoJpeg();
        std::ofstream out(path, std::ios::binary);
        out.write(bytes->data(), std::streamsize(bytes->size()));
    }
    MeasureLoadMemory(state, kPhotoWidth, [&] { return Picture::FromFile(path); });
}
BENCHMARK(BM_LoadJpeg6000x4000PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

// The conversion to the picture's own format is made in place: one 183 MB
// image at the peak, not two.
static void BM_LoadTransparentGif8000x6000PeakMemory(benchmark::State& state)
{
    const auto bytes = std::make_shared<const std::vector<char>>(TransparentGif8000x6000());
    MeasureLoadMemory(state, 8000, [&] { return Picture::FromBytes(bytes); });
}
BENCHMARK(BM_LoadTransparentGif8000x6000PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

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
