// The views as the user drives them, in the started program: both clicks of a
// stereo point on a pair of 6000 x 4000 photographs (after the first the guide
// line is traced over the other photograph, after the second the point is
// intersected and put on the plan; each click with the repaint it asks for),
// and the repaint after one wheel notch on a photograph with 200 nodes, beside
// the decode of one of those JPEGs. A click or a notch should stay well below
// the decode.
#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/ProgramKinds.h"
#include "common/PinholeScene.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"

#include "PhotoBenchSupport.h"
#include "StartedBenchProgram.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <map>

namespace
{
using namespace photobench;

// The program started on data folders of its own, with two photographs of a
// 3-5-4 measuring triangle fitted.
struct StartedPair : StartedBenchProgram
{
    StartedPair() : StartedBenchProgram("vistrab_bench_views")
    {
        if (!started)
            return;
        static_cast<CameraCalibration&>(doc->camera) = lens;
        doc->camera.SetFocal(lens.focal, false);
        const Point3D vertices[] = {{0.0, 0.0, 0.0}, {3.0, 0.0, 0.0}, {0.0, 4.0, 0.0}};
        for (std::size_t i = 0; i < 2; ++i)
        {
            Manag& photo = *doc->photos.At(i);
            photo.Photo().LoadFromStream(PhotoJpeg(), "photo*" + std::to_string(i + 1), "", "IMG.JPG");
            auto* triangle = new Orientir;
            const char* names[] = {"A", "B", "C"};
            for (int v = 0; v < 3; ++v)
            {
                const Point3D mark = stations[i].Mark(lens, vertices[v]);
                triangle->corners.AddVertex(MapNodeOrient(PointD(mark.x, mark.y), names[v]));
            }
            photo.MainList().Add(triangle);
            stationOf[&photo] = &stations[i];
        }
        doc->photos.sides[0] = 3.0;
        doc->photos.sides[1] = 5.0;
        doc->photos.sides[2] = 4.0;
        doc->camera.FitAllPhotos();
        QApplication::processEvents();
        Bmp1View::Instance()->FitToPhoto();
        Bmp2View::Instance()->FitToPhoto();
        QApplication::processEvents();
        ok = doc->ViewManag(ShellView::Left)->currentPose.computed
            && doc->ViewManag(ShellView::Right)->currentPose.computed;
    }

    // Where a view shows a scene point of its photograph.
    QPointF DeviceOf(const PhotoView& view, const Point3D& world) const
    {
        const Point3D mark = stationOf.at(view.CurrentManag())->Mark(lens, world);
        const PointF device =
            view.viewPort.GetMatrix().TransformPoint(PointF(static_cast<float>(mark.x), static_cast<float>(-mark.y)));
        return QPointF(device.x, device.y);
    }

    CameraCalibration lens = pinhole::Camera(kPhotoWidth, kPhotoHeight, 5000.0);
    pinhole::Station stations[2] = {{vec3::Make(-4.0, -6.0, 5.0), vec3::Make(1.0, 1.3, 0.0)},
                                    {vec3::Make(7.0, -5.0, 4.0), vec3::Make(1.0, 1.3, 0.0)}};
    std::map<const Manag*, const pinhole::Station*> stationOf;
    bool ok = false;
};

// Made by main, after the Qt application and before the benchmarks run.
StartedPair* startedPair = nullptr;

StartedPair& Pair() { return *startedPair; }

void Click(QWidget* view, QPointF at)
{
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // The repaints the click asked for.
    QApplication::processEvents();
}

// The stereo node 1 of both photographs taken back, with its plan node.
void TakeBackPoint(CPraxaDoc& doc)
{
    Manag* left = doc.ViewManag(ShellView::Left);
    Manag* right = doc.ViewManag(ShellView::Right);
    for (auto [on, partner] : {std::pair{left, right}, std::pair{right, left}})
        if (MapNode* node = on->DeleteMapNode(&partner->MainList(), 1))
        {
            doc.DeleteStereoNode(*node);
            delete node;
        }
    left->RemoveLineViews();
    right->RemoveLineViews();
}
} // namespace

static void BM_DecodePhotoJpeg(benchmark::State& state) { DecodePhotoJpeg(state); }
BENCHMARK(BM_DecodePhotoJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_StereoPointBothClicks(benchmark::State& state)
{
    StartedPair& pair = Pair();
    if (!pair.ok)
    {
        state.SkipWithError("the pair did not fit");
        return;
    }
    Bmp1View& leftView = *Bmp1View::Instance();
    Bmp2View& rightView = *Bmp2View::Instance();
    const Point3D point = vec3::Make(1.5, 2.5, 0.8);
    const QPointF onLeft = pair.DeviceOf(leftView, point);
    const QPointF onRight = pair.DeviceOf(rightView, point);
    pair.doc->toolMode = 3;
    for (auto _ : state)
    {
        Click(&leftView, onLeft);
        Click(&rightView, onRight);
        state.PauseTiming();
        if (!pair.doc->plans[1]->FindMapNode(1, 1, 2))
        {
            state.SkipWithError("the point did not reach the plan");
            break;
        }
        TakeBackPoint(*pair.doc);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    pair.doc->toolMode = 0;
}
BENCHMARK(BM_StereoPointBothClicks)->Unit(benchmark::kMillisecond);

static void BM_WheelNotchRepaint200Nodes(benchmark::State& state)
{
    StartedPair& pair = Pair();
    if (!pair.ok)
    {
        state.SkipWithError("the pair did not fit");
        return;
    }
    Bmp1View& view = *Bmp1View::Instance();
    Manag& photo = *view.CurrentManag();
    Manag& partner = *pair.doc->ViewManag(ShellView::Right);
    for (int i = 0; i < 200; ++i)
    {
        auto* node = new MapNode;
        node->SetNumberOnPhoto(i + 1, &partner.MainList(), photo.photoNumber);
        node->position = PointD(150.0 + (i % 20) * 290.0, 150.0 + (i / 20) * 390.0);
        photo.MainList().Add(node);
    }
    const QPointF cursor(view.width() / 2.0, view.height() / 2.0);
    view.repaint(); // the first paint makes the reduced copy of the picture
    int notch = 120;
    for (auto _ : state)
    {
        QWheelEvent wheel(cursor, view.mapToGlobal(cursor), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        view.repaint();
        notch = -notch; // in and out again: the zoom stays about the fit
    }
}
BENCHMARK(BM_WheelNotchRepaint200Nodes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterProgramKinds();
    benchmark::Initialize(&argc, argv);
    {
        StartedPair pair;
        startedPair = &pair;
        benchmark::RunSpecifiedBenchmarks();
        startedPair = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
