// Speed of the photogrammetric engine on a synthetic scene: one resection pass
// beside one cv::solveP3P call on the same marks (for their ratio), one stereo
// point, and the fit of every triangle of 20 photographs on the ordinary path and on
// the failing path (every one of the 21 retries).
#include "app/ProgramKinds.h"
#include "common/PictureFiles.h"
#include "common/Registered.h"
#include "model/Manag.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/RayIntersection.h"
#include "photomath/TriangleFit.h"
#include "settings/ProjectSettings.h"
#include "SyntheticScene.h"

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{
SyntheticCamera Lens()
{
    SyntheticCamera lens;
    lens.k1 = -0.08;
    lens.k2 = 0.02;
    return lens;
}

struct Station
{
    PhotoOrientation orientation;
    CameraPose pose;
    Point3D a, b, c;
};

// A photograph of the triangle 10 m away, fitted.
Station Fitted(const SyntheticScene& scene, CameraModel& camera, double azimuth)
{
    Station s;
    const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 10.0, 30.0, azimuth);
    scene.TriangleMarks(shot, s.a, s.b, s.c);
    s.pose = FitTriangle(s.orientation, camera, s.a, s.b, s.c, scene.Camera().width, scene.Camera().height,
                         scene.SideAB(), scene.SideBC(), scene.SideCA(), Project().bVert)
                 .pose;
    return s;
}

void BM_ResectionPass(benchmark::State& state)
{
    Registered<CameraModel> camera;
    Lens().ApplyTo(camera);
    SyntheticScene scene(Lens(), 1.7, 1.7, 1.7);
    Station s = Fitted(scene, camera, 40.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.orientation.Resect(camera.principalOffsetX, camera.principalOffsetY));
}
BENCHMARK(BM_ResectionPass)->Unit(benchmark::kMicrosecond);

void BM_SolveP3P(benchmark::State& state)
{
    Registered<CameraModel> camera;
    Lens().ApplyTo(camera);
    SyntheticScene scene(Lens(), 1.7, 1.7, 1.7);
    Station s = Fitted(scene, camera, 40.0);
    const double h = scene.Camera().height;
    const std::vector<cv::Point3d> objects{{0, 0, 0}, {scene.B().x, 0, 0}, {scene.C().x, scene.C().y, 0}};
    // Undistorted marks, as the resection gets them.
    const std::vector<cv::Point2d> images{{s.orientation.imageA.x, h - s.orientation.imageA.y},
                                          {s.orientation.imageB.x, h - s.orientation.imageB.y},
                                          {s.orientation.imageC.x, h - s.orientation.imageC.y}};
    const cv::Mat k(scene.Camera().Matrix());
    std::vector<cv::Mat> rvecs, tvecs;
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::solveP3P(objects, images, k, cv::Mat(), rvecs, tvecs, cv::SOLVEPNP_AP3P));
}
BENCHMARK(BM_SolveP3P)->Unit(benchmark::kMicrosecond);

void BM_ComputeStereoPoint(benchmark::State& state)
{
    Registered<CameraModel> camera;
    Lens().ApplyTo(camera);
    SyntheticScene scene(Lens(), 1.7, 1.7, 1.7);
    Station left = Fitted(scene, camera, 250.0);
    Station right = Fitted(scene, camera, 300.0);
    const Point3D pole = MakePoint(1.0, 2.0, 0.8);
    Point3D markLeft, markRight;
    scene.Mark(SyntheticShot::Around(scene.Centroid(), 10.0, 30.0, 250.0), pole, markLeft);
    scene.Mark(SyntheticShot::Around(scene.Centroid(), 10.0, 30.0, 300.0), pole, markRight);
    Point3D result;
    double error = 0, base = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ComputeStereoPoint(result, left.orientation, right.orientation, markLeft, markRight,
                                                    left.pose, right.pose, error, base));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeStereoPoint)->Unit(benchmark::kMicrosecond);

// CameraModel::FitAllPhotos over a photo set of 20 photographs with their measuring
// triangles. state.range(0) = 1 marks every triangle clockwise, which no pose sees,
// so each photograph runs its resection and all 21 retries and is reported.
void BM_FitAllPhotos(benchmark::State& state)
{
    const bool failing = state.range(0) == 1;
    SyntheticCamera lens = Lens();
    // The resection works in sensor metres and is the same on a smaller picture;
    // small pictures keep the set-up quick.
    lens.width = 400;
    lens.height = 300;
    lens.fpix = 300;
    lens.cx = 200;
    lens.cy = 150;
    Registered<CameraModel> camera;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, 1.7, 1.7, 1.7);
    QTemporaryDir dir;
    Registered<PhotoSet> set;
    for (int i = 0; i < 20; ++i)
    {
        const std::string path = (dir.path() + "/").toStdString() + std::to_string(i) + ".png";
        testpictures::WriteFile(path, testpictures::Encode(testpictures::Quadrants(400, 300), "PNG"));
        set.AddPhoto(path);
        Manag* m = set.At(set.Count() - 1);
        Point3D a, b, c;
        scene.TriangleMarks(SyntheticShot::Around(scene.Centroid(), 6.0 + i, 20.0 + 2 * i, 18.0 * i), a, b, c);
        if (failing)
            std::swap(b, c);
        auto* orientir = new Orientir;
        orientir->corners.AddVertex(MapNodeOrient(PointD(a.x, a.y), "A"));
        orientir->corners.AddVertex(MapNodeOrient(PointD(b.x, b.y), "B"));
        orientir->corners.AddVertex(MapNodeOrient(PointD(c.x, c.y), "C"));
        orientir->UpdateComplete();
        m->MainList().Add(orientir);
    }
    for (auto _ : state)
        camera.FitAllPhotos();
    int fitted = 0;
    for (std::size_t i = 0; i < set.Count(); ++i)
        fitted += set.At(i)->currentPose.computed;
    state.counters["fitted"] = fitted;
    for (std::size_t i = 0; i < set.Count(); ++i)
        set.At(i)->DeleteAllShapes();
}
BENCHMARK(BM_FitAllPhotos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The managers make their nodes and stations through the program's kinds.
    RegisterProgramKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
