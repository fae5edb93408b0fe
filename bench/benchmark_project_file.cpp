// The project file: Save and Load of a project of 20 photographs of about 5 MB
// each and 1,000 figures on the plan, beside a plain copy of the same picture
// bytes into one file with fsync and a plain read of them back. The load also
// decodes every photograph, together over the machine's threads; the decode of
// the 20 pictures alone is measured that way (what the load adds is its time
// less that) and one after another, as a load without the threads would take.
//
// Memory: rss_MB is the resident size after the last iteration, peak_MB the
// process's high-water mark; run one benchmark per process (--benchmark_filter)
// to see each one's own peak. A flat rss across iteration counts means a save
// or a load holds nothing of the one before.
#include "app/ProgramKinds.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "plan/Sline.h"
#include "platform/DataFolders.h"
#include "platform/Picture.h"
#include "platform/ScriptedUserService.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr int kPhotos = 20;
constexpr int kFigures = 1000;

// A JPEG of noise, which does not compress: 2700 x 1950 pixels at quality 92
// come to about 5 MB.
QByteArray NoiseJpeg()
{
    QImage image(2700, 1950, QImage::Format_RGB32);
    std::mt19937 random(5);
    for (int y = 0; y < image.height(); ++y)
    {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random() | 0xFF000000u;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return jpeg;
}

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void ReportMemory(benchmark::State& state, std::int64_t bytesPerIteration)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["rss_MB"] = ResidentMegabytes();
    state.SetBytesProcessed(state.iterations() * bytesPerIteration);
}

// A document on data folders of its own with the 20 photographs (each a file
// of its own bytes: the same noise with its number after the end marker) and
// 1,000 lines on plan 1.
struct BenchProject
{
    BenchProject()
    {
        root = (fs::temp_directory_path() / ("vistrab_bench_project_" + std::to_string(::getpid()))).string() + "/";
        fs::remove_all(root);
        for (const char* sub : {"common", "local", "photos"})
            fs::create_directories(root + sub);
        setenv("VISTRAB_COMMON_DATA_DIR", (root + "common").c_str(), 1);
        setenv("VISTRAB_LOCAL_DATA_DIR", (root + "local").c_str(), 1);
        DataFolders::ForgetCachedRoots();
        doc = std::make_unique<CPraxaDoc>();

        const QByteArray noise = NoiseJpeg();
        for (int i = 0; i < kPhotos; ++i)
        {
            QByteArray bytes = noise;
            bytes.append(("photo " + std::to_string(i)).c_str());
            const std::string path = root + "photos/IMG_" + std::to_string(1000 + i) + ".JPG";
            std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
            photoPaths.push_back(path);
            photoBytes += bytes.size();
        }
        LoadPhotos();
        ManagPlan& plan = *doc->plans[1];
        std::mt19937 random(11);
        std::uniform_real_distribution<double> across(0.0, 100.0), length(0.5, 5.0), turn(0.0, 6.283);
        for (int i = 0; i < kFigures; ++i)
        {
            const DimPoint begin(PointD(across(random), across(random)));
            const double l = length(random), a = turn(random);
            auto* line = new Sline;
            line->SetPoints(begin, DimPoint(PointD(begin.x + l * std::cos(a), begin.y + l * std::sin(a))));
            line->onPlan = true;
            line->SetOwnerList(&plan.NodeList());
            plan.FigureList().PushBack(line);
        }
    }

    ~BenchProject()
    {
        doc.reset();
        fs::remove_all(root);
    }

    void LoadPhotos()
    {
        for (int i = 0; i < kPhotos; ++i)
        {
            if (i < 2)
                doc->photos.At(static_cast<std::size_t>(i))->Photo().LoadPhotoFile(photoPaths[i]);
            else
                doc->photos.AddPhoto(photoPaths[i]);
        }
    }

    void Empty()
    {
        doc->photos.RemoveAll();
        doc->ClearPlans();
        doc->project.Reset();
    }

    ScriptedUserService user;
    std::string root;
    std::unique_ptr<CPraxaDoc> doc;
    std::vector<std::string> photoPaths;
    std::int64_t photoBytes = 0;
};

BenchProject& TheProject()
{
    static BenchProject project;
    return project;
}
} // namespace

static void BM_ProjectSave(benchmark::State& state)
{
    BenchProject& p = TheProject();
    const std::string path = p.root + "bench.tri";
    for (auto _ : state)
        if (!p.doc->project.Save(path))
            state.SkipWithError("save failed");
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
    ReportMemory(state, p.photoBytes);
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PlainCopyWithFsync(benchmark::State& state)
{
    BenchProject& p = TheProject();
    const std::string path = p.root + "bench.bin";
    std::vector<std::vector<char>> pictures;
    for (const std::string& photo : p.photoPaths)
    {
        std::ifstream in(photo, std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (auto _ : state)
    {
        // Aside and renamed, as a careful copy is made.
        const std::string aside = path + ".new";
        const int out = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (const auto& bytes : pictures)
            if (::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                state.SkipWithError("write failed");
        ::fsync(out);
        ::close(out);
        ::rename(aside.c_str(), path.c_str());
    }
    ReportMemory(state, p.photoBytes);
}
BENCHMARK(BM_PlainCopyWithFsync)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ProjectLoad(benchmark::State& state)
{
    BenchProject& p = TheProject();
    const std::string path = p.root + "bench_load.tri";
    if (!p.doc->project.Save(path))
        state.SkipWithError("save failed");
    for (auto _ : state)
    {
        state.PauseTiming();
        p.Empty();
        state.ResumeTiming();
        if (!p.doc->project.Load(path) || p.doc->photos.Count() != kPhotos
            || p.doc->plans[1]->FigureList().size() != kFigures)
            state.SkipWithError("load failed");
    }
    ReportMemory(state, p.photoBytes);
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PlainRead(benchmark::State& state)
{
    BenchProject& p = TheProject();
    const std::string path = p.root + "bench_read.bin";
    {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& photo : p.photoPaths)
            out << std::ifstream(photo, std::ios::binary).rdbuf();
    }
    std::vector<char> back(static_cast<std::size_t>(p.photoBytes));
    for (auto _ : state)
    {
        const int in = ::open(path.c_str(), O_RDONLY);
        if (::read(in, back.data(), back.size()) != static_cast<ssize_t>(back.size()))
            state.SkipWithError("read failed");
        ::close(in);
    }
    ReportMemory(state, p.photoBytes);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);

std::vector<PictureBytes> ThePhotographsBytes(const BenchProject& p)
{
    std::vector<PictureBytes> pictures;
    for (const std::string& photo : p.photoPaths)
    {
        std::ifstream in(photo, std::ios::binary);
        pictures.push_back(std::make_shared<const std::vector<char>>(std::istreambuf_iterator<char>(in),
                                                                     std::istreambuf_iterator<char>()));
    }
    return pictures;
}

static void BM_DecodeThePhotographs(benchmark::State& state)
{
    BenchProject& p = TheProject();
    const std::vector<PictureBytes> pictures = ThePhotographsBytes(p);
    for (auto _ : state)
        for (const PictureBytes& bytes : pictures)
            if (Picture::FromBytes(bytes).IsEmpty())
                state.SkipWithError("decode failed");
    ReportMemory(state, p.photoBytes);
}
BENCHMARK(BM_DecodeThePhotographs)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_DecodeThePhotographsTogether(benchmark::State& state)
{
    BenchProject& p = TheProject();
    const std::vector<PictureBytes> pictures = ThePhotographsBytes(p);
    for (auto _ : state)
        for (const Picture& picture : Picture::FromBytesConcurrently(pictures))
            if (picture.IsEmpty())
                state.SkipWithError("decode failed");
    ReportMemory(state, p.photoBytes);
}
BENCHMARK(BM_DecodeThePhotographsTogether)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RegisterProgramKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
