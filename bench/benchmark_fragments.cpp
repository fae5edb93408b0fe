// Plans of large picture fragments: an undo step of a plan holding 20
// fragments of a 6000 x 4000 JPEG (its time, and the resident memory each step
// adds: a step copies no picture bytes and decodes nothing); reading a
// project's "Plan" stream of 50 such fragments on plans 1 to 3 into the six
// plans (each fragment is built by its own plan only, and the one picture is
// decoded once); and a paint of such a plan at fit zoom.
#include "app/ProgramKinds.h"
#include "geometry/RectD.h"
#include "model/ManagPlan.h"
#include "model/StoredPictures.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "model/XmlStorage.h"
#include "plan/BmpRectFrag.h"
#include "platform/CompoundStream.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include "PhotoBenchSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string kPictureName = "photo.jpg*1700000000";

const Picture& Photo()
{
    static const Picture picture = Picture::FromBytes(photobench::PhotoJpeg());
    return picture;
}

// Resident memory of this process, kB.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The n-th fragment of a plan: 4 m long, laid along +x on a grid 8 m by 4 m.
std::unique_ptr<BmpRectFrag> Fragment(int n, int plan)
{
    auto fragment = std::make_unique<BmpRectFrag>();
    fragment->scale = 4000.0;
    fragment->orientNumber = plan;
    const double x = 8.0 * (n % 5), y = 4.0 * (n / 5);
    fragment->LoadFromPicture(Photo(), kPictureName, DimPoint(PointD(x, y)), DimPoint(PointD(x + 10.0, y)));
    return fragment;
}

void BM_CommitUndoTwentyLargeFragments(benchmark::State& state)
{
    ManagPlan plan(1);
    for (int n = 0; n < 20; ++n)
        plan.FigureList().PushBack(Fragment(n, 1).release());
    plan.CommitUndo();
    const long before = ResidentKb();
    for (auto _ : state)
        plan.CommitUndo();
    const long after = ResidentKb();
    state.counters["rss_growth_kB_per_step"] = double(after - before) / double(state.iterations());
    state.counters["snapshots"] = double(plan.History().Count());
    plan.Clear();
}
BENCHMARK(BM_CommitUndoTwentyLargeFragments)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A project file of one picture stream and a "Plan" stream of 50 fragments
// on plans 1, 2 and 3 in turn.
const std::string& ProjectFile()
{
    static QTemporaryDir folder;
    static const std::string path = [&]
    {
        const std::string file = folder.path().toStdString() + "/fragments.tri";
        XmlDoc doc;
        doc.CreateRoot("Plan");
        for (int n = 0; n < 50; ++n)
            Fragment(n / 3, 1 + n % 3)->SaveXml(doc); // each plan its own grid
        XmlStorage storage;
        storage.CreateStorage(file);
        storage.WriteStringStream(doc.ToString(), "Plan");
        std::shared_ptr<CompoundStream> stream;
        storage.CreateStream(stream, kPictureName);
        Fragment(0, 1)->SaveImageToStream(*stream);
        storage.Commit();
        storage.Close();
        return file;
    }();
    return path;
}

void BM_LoadPlanStreamOfFiftyLargeFragments(benchmark::State& state)
{
    const std::string& file = ProjectFile();
    int decodes = 0;
    std::size_t fragments = 0;
    long heldKb = 0;
    for (auto _ : state)
    {
        const long before = ResidentKb();
        XmlStorage storage;
        storage.OpenStorage(file);
        StoredPictures pictures(&storage);
        const std::string text = storage.OpenWXmlStream("Plan");
        std::vector<std::unique_ptr<ManagPlan>> plans;
        for (int n = 1; n <= 6; ++n)
        {
            plans.push_back(std::make_unique<ManagPlan>(n));
            plans.back()->LoadXml(text, &pictures);
        }
        decodes = pictures.Decodes();
        fragments = 0;
        for (const auto& plan : plans)
            fragments += plan->GetFragments().size();
        heldKb = ResidentKb() - before;
        for (const auto& plan : plans)
            plan->Clear();
    }
    state.counters["decodes"] = decodes;
    state.counters["fragments"] = double(fragments);
    state.counters["held_MB"] = double(heldKb) / 1024.0;
}
BENCHMARK(BM_LoadPlanStreamOfFiftyLargeFragments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintPlanOfLargeFragmentsAtFitZoom(benchmark::State& state)
{
    XmlStorage storage;
    storage.OpenStorage(ProjectFile());
    StoredPictures pictures(&storage);
    ManagPlan plan(1);
    plan.LoadXml(storage.OpenWXmlStream("Plan"), &pictures);
    ViewPort view;
    view.InitMatrix();
    view.Resize(photobench::kViewWidth, photobench::kViewHeight);
    view.FitRect(plan.EstimateBounds(), 0);
    QImage target(photobench::kViewWidth, photobench::kViewHeight, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&]
    {
        target.fill(Qt::white);
        Graphics graphics(&target);
        plan.PaintPlan(graphics, view);
    };
    paint(); // the reduced copies are made once, on the first paint
    for (auto _ : state)
    {
        paint();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["fragments"] = double(plan.GetFragments().size());
    // How much of the view the pictures cover: a paint that drew nothing would be fast too.
    int inked = 0, sampled = 0;
    for (int y = 0; y < target.height(); y += 8)
        for (int x = 0; x < target.width(); x += 8, ++sampled)
            inked += target.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    state.counters["covered_share"] = double(inked) / double(sampled);
    plan.Clear();
}
BENCHMARK(BM_PaintPlanOfLargeFragmentsAtFitZoom)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterProgramKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
