// Noise study of the engine: with 0.5 px of Gaussian noise on every mark, the
// errors of camera centres, stereo points and mono points over a few hundred
// synthetic scenes, beside the same figures for the true pose of cv::solveP3P
// (SOLVEPNP_AP3P) with midpoint rays, which serves as the reference here only.
// Two sets of scenes: acute triangles from anywhere around and above, and
// triangles with a right or an obtuse angle at A from eye height to a few metres
// up. Run once each; the figures are printed and given as counters (millimetres).
#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/RayIntersection.h"
#include "photomath/TriangleFit.h"
#include "photomath/Vector3.h"
#include "settings/ProjectSettings.h"
#include "SyntheticScene.h"

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Draws random scenes of one triangle seen from two stations, disturbs the marks, and hands the
// same marks to the engine and to the solveP3P reference. The errors against the known truth are
// collected in metres and reduced to medians and 95th percentiles in millimetres. RunNoiseStudy
// does this for both benchmarks, which differ in the function that draws a scene. One generator
// with a fixed seed feeds the scenes, the noise and the test points, so adding, removing or
// reordering a draw changes the figures that follow.
constexpr int sceneCount = 400;
constexpr double noisePx = 0.5;

struct ReferencePose
{
    Point3D centre;
    // The rotation alone; the translation is already folded into centre.
    cv::Matx33d worldToCamera; // OpenCV camera frame
};

// Every solveP3P solution as a camera centre and turn.
std::vector<ReferencePose> ReferencePoses(const SyntheticScene& scene, const Point3D& a, const Point3D& b,
                                          const Point3D& c)
{
    const SyntheticCamera& lens = scene.Camera();
    // The corners have z = 0 because the triangle lies in the ground plane. Their order A, B, C
    // must match that of the images below, since solveP3P pairs the two lists by index.
    std::vector<cv::Point3d> objects{
        {scene.A().x, scene.A().y, 0}, {scene.B().x, scene.B().y, 0}, {scene.C().x, scene.C().y, 0}};
    // Marks count y upwards from the bottom of the picture, OpenCV downwards from the top: in a
    // picture 300 high, y = 100 becomes 200.
    std::vector<cv::Point2d> images{{a.x, lens.height - a.y}, {b.x, lens.height - b.y}, {c.x, lens.height - c.y}};
    std::vector<cv::Mat> rvecs, tvecs;
    // Three point pairs leave up to four possible poses, hence the lists. The empty matrix tells
    // OpenCV to assume no lens distortion.
    cv::solveP3P(objects, images, cv::Mat(lens.Matrix()), cv::Mat(), rvecs, tvecs, cv::SOLVEPNP_AP3P);
    std::vector<ReferencePose> poses;
    for (std::size_t i = 0; i < rvecs.size(); ++i)
    {
        cv::Mat r;
        cv::Rodrigues(rvecs[i], r);
        const cv::Matx33d rm(r);
        const cv::Vec3d t(tvecs[i]);
        // OpenCV maps a world point X to R * X + t, and the camera centre is the point that maps
        // to zero, so X = -R^T * t. With no rotation and t = (0, 0, 5) the centre is (0, 0, -5).
        const cv::Vec3d centre = -(rm.t() * t);
        poses.push_back({MakePoint(centre[0], centre[1], centre[2]), rm});
    }
    return poses;
}

// The direction is not of unit length; Midpoint and OnGround both work with any length but zero.
struct Ray
{
    cv::Vec3d origin, direction;
};

Ray ReferenceRay(const SyntheticScene& scene, const ReferencePose& pose, const Point3D& mark)
{
    const cv::Matx33d k = scene.Camera().Matrix();
    // The mark is turned into the point at depth 1 in front of the camera, with y flipped as in
    // ReferencePoses; a mark on the principal point gives (0, 0, 1). The transposed rotation then
    // turns this direction back into the world.
    const cv::Vec3d inCamera((mark.x - k(0, 2)) / k(0, 0), ((scene.Camera().height - mark.y) - k(1, 2)) / k(1, 1), 1);
    return {cv::Vec3d(pose.centre.x, pose.centre.y, pose.centre.z), pose.worldToCamera.t() * inCamera};
}

// Finds the point on each line that is nearest to the other line and returns the middle between
// them, since noisy rays hardly ever meet. For the x axis and a line through (0, 1, 1) along y,
// the nearest points are (0, 0, 0) and (0, 0, 1), and the result is (0, 0, 0.5).
Point3D Midpoint(const Ray& r1, const Ray& r2)
{
    const cv::Vec3d w = r1.origin - r2.origin;
    const double a = r1.direction.dot(r1.direction), b = r1.direction.dot(r2.direction),
                 c = r2.direction.dot(r2.direction), d = r1.direction.dot(w), e = r2.direction.dot(w);
    // This is zero for parallel rays, so the two directions must differ.
    const double den = a * c - b * b;
    const cv::Vec3d f1 = r1.origin + r1.direction * ((b * e - c * d) / den);
    const cv::Vec3d f2 = r2.origin + r2.direction * ((a * e - b * d) / den);
    const cv::Vec3d m = (f1 + f2) * 0.5;
    return MakePoint(m[0], m[1], m[2]);
}

// Follows the ray to the plane z = 0, so it must not run level. From (0, 0, 3) along (1, 0, -1.5)
// the factor is 2 and the point (2, 0, 0).
Point3D OnGround(const Ray& r)
{
    const cv::Vec3d p = r.origin + r.direction * (-r.origin[2] / r.direction[2]);
    return MakePoint(p[0], p[1], 0);
}

// The three lists grow independently: a scene adds up to two camera errors and up to five each of
// stereo and mono errors.
struct Figures
{
    std::vector<double> camera, stereo, mono; // metres
};

// Takes its list by value, so sorting leaves the caller's order alone. An empty list gives 0,
// which the printed count of 0 tells apart from a perfect result.
double Percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank without interpolating: for 800 values, q = 0.95 gives 0.95 * 799
    // + 0.5 = 759.55 and so index 759.
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5));
    return v[i];
}

void Print(const char* what, const Figures& f, benchmark::State& state, const std::string& key)
{
    std::printf("%-34s camera %7.2f / %8.2f mm (%zu)   stereo %7.2f / %8.2f mm (%zu)   mono %7.2f / %8.2f mm (%zu)\n",
                what, 1000 * Percentile(f.camera, 0.5), 1000 * Percentile(f.camera, 0.95), f.camera.size(),
                1000 * Percentile(f.stereo, 0.5), 1000 * Percentile(f.stereo, 0.95), f.stereo.size(),
                1000 * Percentile(f.mono, 0.5), 1000 * Percentile(f.mono, 0.95), f.mono.size());
    // The key keeps the sets apart among the counters; two calls with the same key would overwrite
    // each other's values.
    state.counters[key + "_camera_p50_mm"] = 1000 * Percentile(f.camera, 0.5);
    state.counters[key + "_camera_p95_mm"] = 1000 * Percentile(f.camera, 0.95);
    state.counters[key + "_stereo_p50_mm"] = 1000 * Percentile(f.stereo, 0.5);
    state.counters[key + "_stereo_p95_mm"] = 1000 * Percentile(f.stereo, 0.95);
    state.counters[key + "_mono_p50_mm"] = 1000 * Percentile(f.mono, 0.5);
    state.counters[key + "_mono_p95_mm"] = 1000 * Percentile(f.mono, 0.95);
}

// One scene of a study: the triangle's sides and the two stations.
struct StudyScene
{
    double ab, bc, ca;
    double distance[2], elevation[2], azimuth[2]; // m, degrees
};

// makeScene receives the shared generator by reference and must advance it, and its scenes must be
// visible often enough, because the loop runs on until sceneCount of them have been accepted.
template <typename MakeScene>
void RunNoiseStudy(benchmark::State& state, MakeScene makeScene)
{
    for (auto _ : state)
    {
        Registered<CameraModel> camera;
        SyntheticCamera lens;
        lens.ApplyTo(camera);
        // Seeded inside the loop, so a further iteration would repeat the same study. The standard
        // leaves the algorithms of the distributions open, so another standard library may give
        // other figures.
        std::mt19937 random(20261221);
        // referenceTrueBranch: the reference on exactly the stations and points of
        // engineTrueBranch, so that the two compare like for like.
        Figures engine, engineTrueBranch, reference, referenceTrueBranch;
        int scenes = 0, otherBranch = 0, unfitted = 0;

        while (scenes < sceneCount)
        {
            const StudyScene study = makeScene(random);
            SyntheticScene scene(lens, study.ab, study.bc, study.ca);
            const SyntheticShot shots[2] = {
                SyntheticShot::Around(scene.Centroid(), study.distance[0], study.elevation[0], study.azimuth[0]),
                SyntheticShot::Around(scene.Centroid(), study.distance[1], study.elevation[1], study.azimuth[1])};
            Point3D marks[2][3];
            bool seen = true;
            // The first mark that fails ends the chain, and no further noise is drawn for this
            // scene.
            for (int s = 0; s < 2; ++s)
                seen = seen && scene.NoisyMark(shots[s], scene.A(), marks[s][0], noisePx, random)
                    && scene.NoisyMark(shots[s], scene.B(), marks[s][1], noisePx, random)
                    && scene.NoisyMark(shots[s], scene.C(), marks[s][2], noisePx, random);
            // A rejected scene is not counted and is replaced by a fresh draw.
            if (!seen)
                continue;
            ++scenes;

            PhotoOrientation orientation[2];
            CameraPose pose[2];
            ReferencePose truePose[2];
            // Both flags speak for the pair of stations: one station that fails clears them for
            // the scene.
            bool fitted = true, trueBranch = true;
            for (int s = 0; s < 2; ++s)
            {
                // orientation[s] is kept beside the pose because the stereo and mono computations
                // below need both.
                const TriangleFitResult fit =
                    FitTriangle(orientation[s], camera, marks[s][0], marks[s][1], marks[s][2], lens.width, lens.height,
                                scene.SideAB(), scene.SideBC(), scene.SideCA(), Project().bVert);
                pose[s] = fit.pose;
                fitted = fitted && fit.Fitted();
                const std::vector<ReferencePose> solutions =
                    ReferencePoses(scene, marks[s][0], marks[s][1], marks[s][2]);
                // The reference's true pose: its solution nearest the truth.
                std::size_t best = 0, nearestToEngine = 0;
                for (std::size_t i = 1; i < solutions.size(); ++i)
                {
                    // Choosing by the known truth spares the reference the ambiguity between
                    // solutions, so its errors show the effect of the noise and not of a wrong
                    // choice.
                    if (vec3::Distance(solutions[i].centre, shots[s].centre)
                        < vec3::Distance(solutions[best].centre, shots[s].centre))
                        best = i;
                    // Finds which solution the engine settled on. If solution 0 lies nearest the
                    // truth but solution 1 nearest the engine's camera, the station counts as
                    // being on another branch.
                    if (vec3::Distance(solutions[i].centre, pose[s].camera)
                        < vec3::Distance(solutions[nearestToEngine].centre, pose[s].camera))
                        nearestToEngine = i;
                }
                truePose[s] = solutions[best];
                // Recorded whether or not the engine fits, so the reference can have more samples
                // than the engine.
                reference.camera.push_back(vec3::Distance(truePose[s].centre, shots[s].centre));
                if (fit.Fitted())
                {
                    engine.camera.push_back(vec3::Distance(pose[s].camera, shots[s].centre));
                    const bool sameBranch = nearestToEngine == best;
                    trueBranch = trueBranch && sameBranch;
                    if (sameBranch)
                    {
                        // Camera errors are paired station by station, so a station on the true
                        // branch counts even if the other one is not. back() is the value just
                        // added for this station, in both lists.
                        engineTrueBranch.camera.push_back(engine.camera.back());
                        referenceTrueBranch.camera.push_back(reference.camera.back());
                    }
                }
            }
            // The two counts exclude each other: a scene with one unfitted station and one on
            // another branch counts as unfitted.
            if (!fitted)
                ++unfitted;
            else if (!trueBranch)
                ++otherBranch;

            std::uniform_real_distribution<double> across(-3.0, 5.0), up(0.0, 2.0);
            for (int i = 0; i < 5; ++i)
            {
                const Point3D p = MakePoint(across(random), across(random), up(random));
                Point3D m1, m2, measured;
                // A point that either station misses is dropped without a replacement, so a scene
                // may give fewer than five.
                if (!scene.NoisyMark(shots[0], p, m1, noisePx, random)
                    || !scene.NoisyMark(shots[1], p, m2, noisePx, random))
                    continue;
                reference.stereo.push_back(vec3::Distance(
                    Midpoint(ReferenceRay(scene, truePose[0], m1), ReferenceRay(scene, truePose[1], m2)), p));
                double error = 0, base = 0;
                // fitted is tested first, so no stereo point is computed from a failed pose.
                if (fitted
                    && ComputeStereoPoint(measured, orientation[0], orientation[1], m1, m2, pose[0], pose[1], error,
                                          base))
                {
                    engine.stereo.push_back(vec3::Distance(measured, p));
                    // A stereo point rests on both poses, so both stations must be on the true
                    // branch for it to enter the paired lists.
                    if (trueBranch)
                    {
                        engineTrueBranch.stereo.push_back(engine.stereo.back());
                        referenceTrueBranch.stereo.push_back(reference.stereo.back());
                    }
                }
            }
            for (int i = 0; i < 5; ++i)
            {
                // Mono points lie at height 0 because OnGround intersects the ray with that plane.
                const Point3D p = MakePoint(across(random), across(random), 0.0);
                Point3D m, measured;
                if (!scene.NoisyMark(shots[0], p, m, noisePx, random))
                    continue;
                reference.mono.push_back(vec3::Distance(OnGround(ReferenceRay(scene, truePose[0], m)), p));
                // Only station 0 measures here, yet fitted and trueBranch cover both, so a failure
                // at station 1 also keeps this scene's mono points out of the engine's lists.
                if (fitted && ComputeMonoPoint(measured, orientation[0], pose[0], m))
                {
                    engine.mono.push_back(vec3::Distance(measured, p));
                    if (trueBranch)
                    {
                        engineTrueBranch.mono.push_back(engine.mono.back());
                        referenceTrueBranch.mono.push_back(reference.mono.back());
                    }
                }
            }
        }

        std::printf("%d scenes (two stations each), %.1f px noise; %d with a station on another solution, %d not "
                    "fitted\nmedian / 95th percentile (count):\n",
                    scenes, noisePx, otherBranch, unfitted);
        Print("engine, all", engine, state, "engine");
        Print("engine, true solution chosen", engineTrueBranch, state, "engineTrue");
        Print("solveP3P AP3P true pose, midpoint", reference, state, "p3p");
        Print("solveP3P true pose, same stations", referenceTrueBranch, state, "p3pTrue");
        state.counters["scenes_other_solution"] = otherBranch;
        state.counters["scenes_unfitted"] = unfitted;
    }
}

// The scenes of the first study, drawn in the order in which they always were
// (each station's elevation before its distance), so that its figures stay those
// of the earlier runs.
void BM_NoiseStudy(benchmark::State& state)
{
    RunNoiseStudy(state,
                  [](std::mt19937& random)
                  {
                      std::uniform_real_distribution<double> unit(0.0, 1.0);
                      StudyScene s;
                      // Half of the scenes on average use the equilateral triangle, the rest one
                      // of 2.0, 1.6 and 1.4 m, which is acute too: 1.6² + 1.4² = 4.52 exceeds 2.0²
                      // = 4.
                      const bool equilateral = unit(random) < 0.5;
                      s.ab = equilateral ? 1.7 : 2.0;
                      s.bc = equilateral ? 1.7 : 1.6;
                      s.ca = equilateral ? 1.7 : 1.4;
                      s.azimuth[0] = 360 * unit(random);
                      s.elevation[0] = 10 + 70 * unit(random);
                      s.distance[0] = 3 + 27 * unit(random);
                      // The second station stands 30 to 90 degrees further round, which gives the
                      // stereo rays a base. The sum is not wrapped and can pass 360.
                      s.azimuth[1] = s.azimuth[0] + 30 + 60 * unit(random);
                      s.elevation[1] = 10 + 70 * unit(random);
                      s.distance[1] = 3 + 27 * unit(random);
                      return s;
                  });
}
// One iteration already covers the whole study.
BENCHMARK(BM_NoiseStudy)->Iterations(1)->Unit(benchmark::kMillisecond);

// Tape-measured triangles with a right angle at A (3, 4, 5 and 1, 2.4, 2.6) and
// one obtuse at A (2, 3.5, 2), 4 to 20 m away and 5 to 25 degrees up.
void BM_NoiseStudyRightAndObtuseAtA(benchmark::State& state)
{
    RunNoiseStudy(state,
                  [](std::mt19937& random)
                  {
                      std::uniform_real_distribution<double> unit(0.0, 1.0);
                      // The columns are AB, BC, CA, so the side opposite A comes second and is the
                      // longest: 3² + 4² = 5² gives the right angle, while 2² + 2² = 8 is less
                      // than 3.5² = 12.25 and makes the angle at A about 122 degrees.
                      static const double triangles[][3] = {{3.0, 5.0, 4.0}, {2.4, 2.6, 1.0}, {2.0, 3.5, 2.0}};
                      // A draw of 0.5 gives 1.5 and so row 1; the cap at 2 keeps the index in
                      // range should rounding bring the product to 3.
                      const auto& t = triangles[std::min<std::size_t>(2, static_cast<std::size_t>(3 * unit(random)))];
                      StudyScene s;
                      s.ab = t[0];
                      s.bc = t[1];
                      s.ca = t[2];
                      // Drawn before the distances and elevations although it is stored after
                      // them; moving the call would change the scenes.
                      const double azimuth = 360 * unit(random);
                      for (int i = 0; i < 2; ++i)
                      {
                          s.distance[i] = 4 + 16 * unit(random);
                          s.elevation[i] = 5 + 20 * unit(random);
                      }
                      s.azimuth[0] = azimuth;
                      s.azimuth[1] = azimuth + 30 + 60 * unit(random);
                      return s;
                  });
}
BENCHMARK(BM_NoiseStudyRightAndObtuseAtA)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
