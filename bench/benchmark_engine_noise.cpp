// Noise study of the engine: with 0.5 px of Gaussian noise on every mark, the
// errors of camera centres, stereo points and mono points over a few hundred
// synthetic scenes, beside the same figures for the true pose of cv::solveP3P
// (SOLVEPNP_AP3P) with midpoint rays, which serves as the reference here only.
// Run once; the figures are printed and given as counters (millimetres).
#include "SyntheticScene.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/PhotoOrientation.h"
#include "photogrammetry/RayIntersection.h"
#include "photogrammetry/TriangleFit.h"
#include "photogrammetry/Vector3.h"

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr int sceneCount = 400;
constexpr double noisePx = 0.5;

struct ReferencePose
{
    Point3D centre;
    cv::Matx33d worldToCamera; // OpenCV camera frame
};

// Every solveP3P solution as a camera centre and turn.
std::vector<ReferencePose> ReferencePoses(const SyntheticScene& scene, const Point3D& a, const Point3D& b,
                                          const Point3D& c)
{
    const SyntheticCamera& lens = scene.Camera();
    std::vector<cv::Point3d> objects{{scene.A().x, scene.A().y, 0}, {scene.B().x, scene.B().y, 0},
                                     {scene.C().x, scene.C().y, 0}};
    std::vector<cv::Point2d> images{{a.x, lens.height - a.y}, {b.x, lens.height - b.y}, {c.x, lens.height - c.y}};
    std::vector<cv::Mat> rvecs, tvecs;
    cv::solveP3P(objects, images, cv::Mat(lens.Matrix()), cv::Mat(), rvecs, tvecs, cv::SOLVEPNP_AP3P);
    std::vector<ReferencePose> poses;
    for (std::size_t i = 0; i < rvecs.size(); ++i)
    {
        cv::Mat r;
        cv::Rodrigues(rvecs[i], r);
        const cv::Matx33d rm(r);
        const cv::Vec3d t(tvecs[i]);
        const cv::Vec3d centre = -(rm.t() * t);
        poses.push_back({MakePoint(centre[0], centre[1], centre[2]), rm});
    }
    return poses;
}

struct Ray
{
    cv::Vec3d origin, direction;
};

Ray ReferenceRay(const SyntheticScene& scene, const ReferencePose& pose, const Point3D& mark)
{
    const cv::Matx33d k = scene.Camera().Matrix();
    const cv::Vec3d inCamera((mark.x - k(0, 2)) / k(0, 0), ((scene.Camera().height - mark.y) - k(1, 2)) / k(1, 1), 1);
    return {cv::Vec3d(pose.centre.x, pose.centre.y, pose.centre.z), pose.worldToCamera.t() * inCamera};
}

Point3D Midpoint(const Ray& r1, const Ray& r2)
{
    const cv::Vec3d w = r1.origin - r2.origin;
    const double a = r1.direction.dot(r1.direction), b = r1.direction.dot(r2.direction),
                 c = r2.direction.dot(r2.direction), d = r1.direction.dot(w), e = r2.direction.dot(w);
    const double den = a * c - b * b;
    const cv::Vec3d f1 = r1.origin + r1.direction * ((b * e - c * d) / den);
    const cv::Vec3d f2 = r2.origin + r2.direction * ((a * e - b * d) / den);
    const cv::Vec3d m = (f1 + f2) * 0.5;
    return MakePoint(m[0], m[1], m[2]);
}

Point3D OnGround(const Ray& r)
{
    const cv::Vec3d p = r.origin + r.direction * (-r.origin[2] / r.direction[2]);
    return MakePoint(p[0], p[1], 0);
}

struct Figures
{
    std::vector<double> camera, stereo, mono; // metres
};

double Percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5));
    return v[i];
}

void Print(const char* what, const Figures& f, benchmark::State& state, const std::string& key)
{
    std::printf("%-34s camera %7.2f / %8.2f mm (%zu)   stereo %7.2f / %8.2f mm (%zu)   mono %7.2f / %8.2f mm (%zu)\n",
                what, 1000 * Percentile(f.camera, 0.5), 1000 * Percentile(f.camera, 0.95), f.camera.size(),
                1000 * Percentile(f.stereo, 0.5), 1000 * Percentile(f.stereo, 0.95), f.stereo.size(),
                1000 * Percentile(f.mono, 0.5), 1000 * Percentile(f.mono, 0.95), f.mono.size());
    state.counters[key + "_camera_p50_mm"] = 1000 * Percentile(f.camera, 0.5);
    state.counters[key + "_camera_p95_mm"] = 1000 * Percentile(f.camera, 0.95);
    state.counters[key + "_stereo_p50_mm"] = 1000 * Percentile(f.stereo, 0.5);
    state.counters[key + "_stereo_p95_mm"] = 1000 * Percentile(f.stereo, 0.95);
    state.counters[key + "_mono_p50_mm"] = 1000 * Percentile(f.mono, 0.5);
    state.counters[key + "_mono_p95_mm"] = 1000 * Percentile(f.mono, 0.95);
}

void BM_NoiseStudy(benchmark::State& state)
{
    for (auto _ : state)
    {
        CameraModel camera;
        SyntheticCamera lens;
        lens.ApplyTo(camera);
        std::mt19937 random(20261221);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Figures engine, engineTrueBranch, reference;
        int scenes = 0, otherBranch = 0, unfitted = 0;

        while (scenes < sceneCount)
        {
            const bool equilateral = unit(random) < 0.5;
            SyntheticScene scene(lens, equilateral ? 1.7 : 2.0, equilateral ? 1.7 : 1.6, equilateral ? 1.7 : 1.4);
            const double azimuth = 360 * unit(random);
            const SyntheticShot shots[2] = {
                SyntheticShot::Around(scene.Centroid(), 3 + 27 * unit(random), 10 + 70 * unit(random), azimuth),
                SyntheticShot::Around(scene.Centroid(), 3 + 27 * unit(random), 10 + 70 * unit(random),
                                      azimuth + 30 + 60 * unit(random))};
            Point3D marks[2][3];
            bool seen = true;
            for (int s = 0; s < 2; ++s)
                seen = seen && scene.NoisyMark(shots[s], scene.A(), marks[s][0], noisePx, random)
                       && scene.NoisyMark(shots[s], scene.B(), marks[s][1], noisePx, random)
                       && scene.NoisyMark(shots[s], scene.C(), marks[s][2], noisePx, random);
            if (!seen)
                continue;
            ++scenes;

            PhotoOrientation orientation[2];
            CameraPose pose[2];
            ReferencePose truePose[2];
            bool fitted = true, trueBranch = true;
            for (int s = 0; s < 2; ++s)
            {
                const TriangleFitResult fit =
                    FitTriangle(orientation[s], camera, marks[s][0], marks[s][1], marks[s][2], lens.width,
                                lens.height, scene.SideAB(), scene.SideBC(), scene.SideCA());
                pose[s] = fit.pose;
                fitted = fitted && fit.Fitted();
                const std::vector<ReferencePose> solutions =
                    ReferencePoses(scene, marks[s][0], marks[s][1], marks[s][2]);
                // The reference's true pose: its solution nearest the truth.
                std::size_t best = 0, nearestToEngine = 0;
                for (std::size_t i = 1; i < solutions.size(); ++i)
                {
                    if (vec3::Distance(solutions[i].centre, shots[s].centre)
                        < vec3::Distance(solutions[best].centre, shots[s].centre))
                        best = i;
                    if (vec3::Distance(solutions[i].centre, pose[s].camera)
                        < vec3::Distance(solutions[nearestToEngine].centre, pose[s].camera))
                        nearestToEngine = i;
                }
                truePose[s] = solutions[best];
                reference.camera.push_back(vec3::Distance(truePose[s].centre, shots[s].centre));
                if (fit.Fitted())
                {
                    engine.camera.push_back(vec3::Distance(pose[s].camera, shots[s].centre));
                    const bool sameBranch = nearestToEngine == best;
                    trueBranch = trueBranch && sameBranch;
                    if (sameBranch)
                        engineTrueBranch.camera.push_back(engine.camera.back());
                }
            }
            if (!fitted)
                ++unfitted;
            else if (!trueBranch)
                ++otherBranch;

            std::uniform_real_distribution<double> across(-3.0, 5.0), up(0.0, 2.0);
            for (int i = 0; i < 5; ++i)
            {
                const Point3D p = MakePoint(across(random), across(random), up(random));
                Point3D m1, m2, measured;
                if (!scene.NoisyMark(shots[0], p, m1, noisePx, random)
                    || !scene.NoisyMark(shots[1], p, m2, noisePx, random))
                    continue;
                reference.stereo.push_back(vec3::Distance(
                    Midpoint(ReferenceRay(scene, truePose[0], m1), ReferenceRay(scene, truePose[1], m2)), p));
                double error = 0, base = 0;
                if (fitted && ComputeStereoPoint(measured, orientation[0], orientation[1], m1, m2, pose[0], pose[1],
                                                 error, base))
                {
                    engine.stereo.push_back(vec3::Distance(measured, p));
                    if (trueBranch)
                        engineTrueBranch.stereo.push_back(engine.stereo.back());
                }
            }
            for (int i = 0; i < 5; ++i)
            {
                const Point3D p = MakePoint(across(random), across(random), 0.0);
                Point3D m, measured;
                if (!scene.NoisyMark(shots[0], p, m, noisePx, random))
                    continue;
                reference.mono.push_back(vec3::Distance(OnGround(ReferenceRay(scene, truePose[0], m)), p));
                if (fitted && ComputeMonoPoint(measured, orientation[0], pose[0], m))
                {
                    engine.mono.push_back(vec3::Distance(measured, p));
                    if (trueBranch)
                        engineTrueBranch.mono.push_back(engine.mono.back());
                }
            }
        }

        std::printf("%d scenes (two stations each), %.1f px noise; %d with a station on another solution, %d not "
                    "fitted\nmedian / 95th percentile (count):\n",
                    scenes, noisePx, otherBranch, unfitted);
        Print("engine, all", engine, state, "engine");
        Print("engine, true solution chosen", engineTrueBranch, state, "engineTrue");
        Print("solveP3P AP3P true pose, midpoint", reference, state, "p3p");
        state.counters["scenes_other_solution"] = otherBranch;
        state.counters["scenes_unfitted"] = unfitted;
    }
}
BENCHMARK(BM_NoiseStudy)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
