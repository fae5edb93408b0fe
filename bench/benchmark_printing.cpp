// Printing as the user starts it in the running program, each job written to
// a PDF file: one photograph page from a 6000 x 4000 JPEG (beside the decode
// of that JPEG), a plan page with 1,000 figures, and notes of 20 pages. The
// counters give the file's size and the process's peak memory; the photograph
// page holds the photograph as one image of its own pixel size (check with
// `pdfimages -list`), never a rasterised page.
#include "app/PhotoView.h"
#include "app/PlanView.h"
#include "app/ProgramKinds.h"
#include "app/TextDlg.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "plan/Sline.h"

#include "PhotoBenchSupport.h"
#include "StartedBenchProgram.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using namespace photobench;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The program started on data folders of its own, printing to PDF files.
struct StartedProgram : StartedBenchProgram
{
    StartedProgram() : StartedBenchProgram("vistrab_bench_printing")
    {
        if (!started)
            return;
        QPrinter& printer = app.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        ok = true;
    }

    // The chosen views printed into name-1.pdf, ...; the size of the first.
    double Print(const std::string& name, bool left, bool right, bool plan)
    {
        app.Printer().setOutputFileName(QString::fromStdString(root + name + ".pdf"));
        doc->project.bPrintLeft = left;
        doc->project.bPrintRight = right;
        doc->project.bPrintPlan = plan;
        frame->PrintSelectedViews();
        return double(fs::file_size(root + name + "-1.pdf"));
    }

    bool ok = false;
};

StartedProgram* program = nullptr;
} // namespace

static void BM_DecodePhotoJpeg(benchmark::State& state)
{
    DecodePhotoJpeg(state);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_DecodePhotoJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PrintPhotoPage(benchmark::State& state)
{
    StartedProgram& p = *program;
    Manag& photo = *p.doc->ViewManag(ShellView::Left);
    photo.Photo().LoadFromStream(PhotoJpeg(), "photo*1", "", "IMG_0001.JPG");
    photo.Photo().SetPlacement(PointD(0.0, 0.0), PointD(0.0, 100.0));
    p.frame->PhotoViewOf(ShellView::Left)->FitToPhoto();
    QApplication::processEvents();
    double bytes = 0.0;
    for (auto _ : state)
        bytes = p.Print("photo", true, false, false);
    state.counters["pdf_MB"] = bytes / 1e6;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_PrintPhotoPage)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PrintPlanPage1000Figures(benchmark::State& state)
{
    StartedProgram& p = *program;
    ManagPlan& plan = *p.doc->CurrentPlan();
    for (int i = 0; i < 1000; ++i)
    {
        auto* line = new Sline;
        const double x = (i % 40) * 0.5, y = (i / 40) * 0.8;
        line->SetPoints(DimPoint(PointD(x, y)), DimPoint(PointD(x + 0.4, y + 0.6)));
        line->onPlan = true;
        plan.FigureList().PushBack(line);
    }
    p.frame->planView->FitToPlan();
    double bytes = 0.0;
    for (auto _ : state)
        bytes = p.Print("plan", false, false, true);
    state.counters["pdf_MB"] = bytes / 1e6;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_PrintPlanPage1000Figures)->Unit(benchmark::kMillisecond);

static void BM_PrintNotes20Pages(benchmark::State& state)
{
    StartedProgram& p = *program;
    std::string text;
    for (int line = 1; line <= 880; ++line) // 44 lines a page
        text += "Строка " + std::to_string(line) + " заметок к снимкам места происшествия\n";
    p.doc->project.noteText = text;
    p.frame->OnCommand(32782);
    TextDlg* dialog = p.frame->textDlg;
    const std::string pdf = p.root + "notes.pdf";
    p.user.defaultPrinterFile = pdf;
    for (auto _ : state)
        dialog->OnPrint();
    state.counters["pdf_MB"] = double(fs::file_size(pdf)) / 1e6;
    state.counters["peak_MB"] = PeakMegabytes();
    p.frame->CloseTools(false);
}
BENCHMARK(BM_PrintNotes20Pages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterProgramKinds();
    benchmark::Initialize(&argc, argv);
    {
        StartedProgram started;
        if (!started.ok)
            return 1;
        program = &started;
        benchmark::RunSpecifiedBenchmarks();
        program = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
