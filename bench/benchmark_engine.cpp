// Speed of the photogrammetric engine on a synthetic scene: one resection pass
// beside one cv::solveP3P call on the same marks (for their ratio), one stereo
// point, and the fit of 20 photographs on the ordinary path and on the failing
// path (every one of the 21 retries).
#include "SyntheticScene.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/PhotoOrientation.h"
#include "photogrammetry/RayIntersection.h"
#include "photogrammetry/TriangleFit.h"

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>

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
                         scene.SideAB(), scene.SideBC(), scene.SideCA())
                 .pose;
    return s;
}

void BM_ResectionPass(benchmark::State& state)
{
    CameraModel camera;
    Lens().ApplyTo(camera);
    SyntheticScene scene(Lens(), 1.7, 1.7, 1.7);
    Station s = Fitted(scene, camera, 40.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.orientation.Resect(camera.principalOffsetX, camera.principalOffsetY));
}
BENCHMARK(BM_ResectionPass)->Unit(benchmark::kMicrosecond);

void BM_SolveP3P(benchmark::State& state)
{
    CameraModel camera;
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
    CameraModel camera;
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

// The per-photograph fit of 20 photographs: state.range(0) = 1 takes a triangle with
// an obtuse angle at A, which has no valid pose, so every photograph runs all 21 retries.
void BM_FitTwentyPhotographs(benchmark::State& state)
{
    const bool failing = state.range(0) == 1;
    CameraModel camera;
    Lens().ApplyTo(camera);
    SyntheticScene scene(Lens(), failing ? 1.0 : 1.7, failing ? 2.0 : 1.7, failing ? 1.2 : 1.7);
    std::vector<Station> stations;
    for (int i = 0; i < 20; ++i)
    {
        Station s;
        const SyntheticShot shot = SyntheticShot::Around(scene.Centroid(), 6.0 + i, 20.0 + 2 * i, 18.0 * i);
        scene.TriangleMarks(shot, s.a, s.b, s.c);
        stations.push_back(s);
    }
    int fitted = 0;
    for (auto _ : state)
    {
        fitted = 0;
        for (Station& s : stations)
            fitted += FitTriangle(s.orientation, camera, s.a, s.b, s.c, scene.Camera().width, scene.Camera().height,
                                  scene.SideAB(), scene.SideBC(), scene.SideCA())
                          .Fitted();
    }
    state.counters["fitted"] = fitted;
}
BENCHMARK(BM_FitTwentyPhotographs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
