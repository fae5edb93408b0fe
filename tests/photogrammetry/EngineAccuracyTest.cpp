// The engine's figures against synthetic scenes with a known truth: camera centres,
// stereo points and mono points within 1 mm, with and without lens distortion.
#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/RayIntersection.h"
#include "photomath/TriangleFit.h"
#include "photomath/Vector3.h"
#include "settings/ProjectSettings.h"
#include "SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr double oneMillimetre = 1e-3;

SyntheticCamera LensWith(double k1, double k2 = 0.0, double p1 = 0.0, double p2 = 0.0)
{
    SyntheticCamera lens;
    lens.cx = 1987.5;
    lens.cy = 1520.25;
    lens.k1 = k1;
    lens.k2 = k2;
    lens.p1 = p1;
    lens.p2 = p2;
    return lens;
}

struct Fitted
{
    SyntheticShot shot;
    PhotoOrientation orientation;
    CameraPose pose;
};

// Scene points to measure: poles of different heights and ground points around the triangle.
const Point3D stereoPoints[] = {MakePoint(0.9, 0.5, 0.0), MakePoint(-1.5, 2.0, 1.2), MakePoint(2.5, -1.0, 0.4),
                                MakePoint(0.0, 0.0, 0.0), MakePoint(1.0, 3.0, 2.0)};
const Point3D groundPoints[] = {MakePoint(0.9, 0.5, 0.0), MakePoint(-2.0, 1.0, 0.0), MakePoint(3.0, 2.5, 0.0),
                                MakePoint(1.7, 0.0, 0.0)};

struct Tally
{
    int scenes = 0, truePoses = 0, stereo = 0, mono = 0;
    std::vector<std::string> otherPoses;     // another exact solution of the marks
    std::vector<std::string> startPositions; // a start position a solver fell back on
};

// Camera stations around the triangle's centroid: distances (m) and elevations
// (degrees), each at six azimuths.
struct Grid
{
    std::vector<double> distances;
    std::vector<double> elevations;
};

const Grid wideGrid{{3.0, 6.0, 12.0, 20.0, 30.0}, {10.0, 25.0, 45.0, 70.0, 88.0}};

void RunGrid(const SyntheticCamera& lens, double ab, double bc, double ca, Tally& tally, const Grid& grid = wideGrid)
{
    Registered<CameraModel> camera;
    lens.ApplyTo(camera);
    SyntheticScene scene(lens, ab, bc, ca);
    const double azimuths[] = {0.0, 60.0, 135.0, 200.0, 260.0, 320.0};
    for (double distance : grid.distances)
        for (double elevation : grid.elevations)
        {
            std::vector<Fitted> truePoses;
            for (double azimuth : azimuths)
            {
                Fitted f{SyntheticShot::Around(scene.Centroid(), distance, elevation, azimuth), {}, {}};
                Point3D a, b, c;
                if (!scene.TriangleMarks(f.shot, a, b, c))
                    continue;
                ++tally.scenes;
                const TriangleFitResult fit =
                    FitTriangle(f.orientation, camera, a, b, c, lens.width, lens.height, ab, bc, ca, Project().bVert);
                ASSERT_TRUE(fit.Fitted()) << distance << " " << elevation << " " << azimuth;
                f.pose = fit.pose;
                const double miss = vec3::Distance(f.pose.camera, f.shot.centre);
                if (miss < oneMillimetre)
                {
                    ++tally.truePoses;
                    truePoses.push_back(f);
                    continue;
                }
                // Three points on the ground always admit a second pose that sees the
                // same marks; the choice rules may pick it. Or a solver found no root
                // and fell back on a scan's start position, whose closing side is only
                // within 3 %. Either is counted, so that a change of the rules shows.
                const TriangleCandidate& t = f.pose.candidate;
                const bool exact = std::fabs(vec3::Distance(t.a, t.b) - ab) < 1e-4
                    && std::fabs(vec3::Distance(t.b, t.c) - bc) < 1e-4
                    && std::fabs(vec3::Distance(t.c, t.a) - ca) < 1e-4;
                char line[200];
                std::snprintf(line, sizeof line,
                              "k1 %+.2f sides %.2f %.2f %.2f: d %4.1f m, elev %4.1f, azim %5.1f: off by %.3f m",
                              lens.k1, ab, bc, ca, distance, elevation, azimuth, miss);
                (exact ? tally.otherPoses : tally.startPositions).push_back(line);
            }

            // Stereo points from neighbouring stations, mono points from each.
            for (std::size_t i = 0; i < truePoses.size(); ++i)
            {
                const Fitted& left = truePoses[i];
                for (const Point3D& p : groundPoints)
                {
                    Point3D mark, measured;
                    if (!scene.Mark(left.shot, p, mark))
                        continue;
                    ASSERT_TRUE(ComputeMonoPoint(measured, left.orientation, left.pose, mark));
                    EXPECT_LT(vec3::Distance(measured, p), oneMillimetre) << distance << " " << elevation;
                    ++tally.mono;
                }
                if (i + 1 >= truePoses.size())
                    continue;
                const Fitted& right = truePoses[i + 1];
                for (const Point3D& p : stereoPoints)
                {
                    Point3D markLeft, markRight, measured;
                    if (!scene.Mark(left.shot, p, markLeft) || !scene.Mark(right.shot, p, markRight))
                        continue;
                    double error = 0, base = 0;
                    ASSERT_TRUE(ComputeStereoPoint(measured, left.orientation, right.orientation, markLeft, markRight,
                                                   left.pose, right.pose, error, base));
                    EXPECT_LT(vec3::Distance(measured, p), oneMillimetre) << distance << " " << elevation;
                    EXPECT_LT(std::fabs(error), oneMillimetre);
                    EXPECT_GT(base, 0.0);
                    ++tally.stereo;
                }
            }
        }
}

void Report(const char* what, const Tally& tally)
{
    std::printf("%s: %d scenes, %d true poses, %d stereo and %d mono points checked; %zu other poses, %zu start "
                "positions\n",
                what, tally.scenes, tally.truePoses, tally.stereo, tally.mono, tally.otherPoses.size(),
                tally.startPositions.size());
    for (const std::string& line : tally.otherPoses)
        std::printf("  other pose: %s\n", line.c_str());
    for (const std::string& line : tally.startPositions)
        std::printf("  start position: %s\n", line.c_str());
}
} // namespace

TEST(EngineAccuracyTest, DistortionFreeScenesWithinOneMillimetre)
{
    Tally tally;
    RunGrid(LensWith(0.0), 1.7, 1.7, 1.7, tally);
    RunGrid(LensWith(0.0), 2.0, 1.6, 1.4, tally);
    Report("distortion-free", tally);
    // The choice rules pick another exact solution of the marks in this many scenes
    // of the grid (mostly cameras looking almost straight down, and some near ones
    // where a second solution lies close); a different count means different rules.
    EXPECT_EQ(tally.scenes, 300);
    EXPECT_EQ(tally.otherPoses.size(), 30u);
    EXPECT_TRUE(tally.startPositions.empty());
    EXPECT_GT(tally.stereo, 300);
    EXPECT_GT(tally.mono, 300);
}

TEST(EngineAccuracyTest, DistortedScenesWithinOneMillimetre)
{
    Tally tally;
    for (double k1 : {-0.3, -0.1, 0.1, 0.3})
        RunGrid(LensWith(k1, -0.2 * k1, 0.0008, -0.0005), 1.7, 1.7, 1.7, tally);
    Report("distorted", tally);
    EXPECT_EQ(tally.scenes, 600);
    EXPECT_EQ(tally.otherPoses.size(), 39u);
    EXPECT_TRUE(tally.startPositions.empty());
    EXPECT_GT(tally.stereo, 600);
    EXPECT_GT(tally.mono, 600);
}

// Triangles with a right angle at A (the tape-measured 3, 4, 5 and a non-integer
// one) and one obtuse at A, photographed from eye height to a few metres up, with
// and without a strong lens. Every photograph fits. In one view of 3, 4, 5 (the
// BC solver's scan starting within a step of the root, which the first two
// positions then walk away from) the pose is a start position whose closing side
// AB is 0.9 mm short: the camera 6 mm off, with every lens.
TEST(EngineAccuracyTest, RightAndObtuseAnglesAtAWithinOneMillimetre)
{
    const Grid lowGrid{{4.0, 8.0, 13.0, 20.0}, {5.0, 10.0, 17.0, 25.0}};
    const struct
    {
        double ab, bc, ca;
        int scenes;
        std::size_t startPositions;
    } rows[] = {
        {3.0, 5.0, 4.0, 241, 3},
        {2.4, 2.6, 1.0, 288, 0},
        {2.0, 3.5, 2.0, 288, 0},
    };
    for (const auto& row : rows)
    {
        Tally tally;
        for (double k1 : {0.0, -0.25, 0.25})
            RunGrid(k1 == 0.0 ? LensWith(0.0) : LensWith(k1, -0.2 * k1, 0.0008, -0.0005), row.ab, row.bc, row.ca, tally,
                    lowGrid);
        Report("right or obtuse at A", tally);
        EXPECT_EQ(tally.scenes, row.scenes) << row.ab << " " << row.bc << " " << row.ca;
        EXPECT_TRUE(tally.otherPoses.empty()) << row.ab << " " << row.bc << " " << row.ca;
        EXPECT_EQ(tally.startPositions.size(), row.startPositions) << row.ab << " " << row.bc << " " << row.ca;
        EXPECT_GT(tally.stereo, tally.scenes);
        EXPECT_GT(tally.mono, tally.scenes);
    }
}

// The choice among the solvers trusts the preferred start side even when its
// solver found no root and fell back on a start position whose closing side is
// only within 3 %: the exact pose of another solver then loses. Found in random
// scenes (about one in 180, mostly elongated triangles); pinned here so that the
// rule is known to whoever reads the figures it gives.
TEST(EngineAccuracyTest, PreferredSolversFallbackOutranksTheTruePoseOfAnother)
{
    SyntheticCamera lens = LensWith(0.0);
    lens.cx = 2032.5;
    lens.cy = 1503.0;
    Registered<CameraModel> camera;
    lens.ApplyTo(camera);
    const double ab = 4.8415, bc = 3.2425, ca = 1.9555;
    SyntheticScene scene(lens, ab, bc, ca);
    const SyntheticShot shot = SyntheticShot::Around(MakePoint(2.7288, 0.78, 0.0), 11.511, 60.67, 104.39);
    Point3D a, b, c;
    ASSERT_TRUE(scene.TriangleMarks(shot, a, b, c));
    PhotoOrientation o;
    const TriangleFitResult fit = FitTriangle(o, camera, a, b, c, lens.width, lens.height, ab, bc, ca, Project().bVert);
    ASSERT_EQ(fit.outcome, TriangleFitResult::Outcome::FirstPass);

    // The solver from BC finds the true pose...
    const CameraPose fromBC = o.MakePose(o.SolveFromBC(false));
    EXPECT_LT(vec3::Distance(fromBC.camera, shot.centre), oneMillimetre);
    // ...but CA, the preferred side, disagrees with it and wins with a start
    // position whose closing side BC is 1 % short: the camera metres away.
    const TriangleCandidate& chosen = fit.pose.candidate;
    EXPECT_TRUE(chosen.fromCA);
    EXPECT_TRUE(chosen.preferred);
    EXPECT_GT(std::fabs(chosen.closing - bc), 0.01);
    EXPECT_GT(vec3::Distance(fit.pose.camera, shot.centre), 1.0);
}
