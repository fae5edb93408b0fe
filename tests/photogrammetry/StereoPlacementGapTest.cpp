/*
 * Checks that StereoPlacementGap gives exactly the gaps of the full ComputeStereoPoint call when
 * one mark is fixed and the other is a trial position. FullGap wraps that full call in a callable,
 * so the two are compared at single trials and then traced by TraceEpipolarColumns into guide
 * lines that must match end for end. DistanceToGuide ties the line to the scene: the pole's known
 * mark on the other photograph has to lie on it.
 */
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/RayIntersection.h"
#include "photomath/StereoPlacementGap.h"
#include "photomath/StereoPlacementTrace.h"
#include "photomath/Vector3.h"
#include "StereoPairFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The gap as every trial used to compute it: the whole stereo computation.
EpipolarGap FullGap(const StereoPairFixture& f, Point3D fixedMark, bool fixedOnLeft)
{
    // The fixture is captured by reference and must outlive the returned callable; the mark and
    // the side are copied.
    return [&f, fixedMark, fixedOnLeft](double x, double y)
    {
        Point3D trial = MakePoint(x, y, 0.0), result;
        double error = 0.0, base = 0.0;
        const bool ok = fixedOnLeft ? ComputeStereoPoint(result, f.left.orientation, f.right.orientation, fixedMark,
                                                         trial, f.left.pose, f.right.pose, error, base)
                                    : ComputeStereoPoint(result, f.left.orientation, f.right.orientation, trial,
                                                         fixedMark, f.left.pose, f.right.pose, error, base);
        // NaN equals nothing, itself included, so a trial without a solution fails EXPECT_EQ even
        // when both ways agree on it.
        return ok ? error : std::numeric_limits<double>::quiet_NaN();
    };
}

// Distance from a point to the polyline of the guide line, pixels.
double DistanceToGuide(const std::vector<EpipolarSegment>& segments, PointD p)
{
    // Stays infinite for an empty list, which then fails the caller's upper bound.
    double best = std::numeric_limits<double>::infinity();
    for (const EpipolarSegment& s : segments)
    {
        const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
        const double len2 = dx * dx + dy * dy;
        // Position of the foot of the perpendicular along the segment, clamped below to its ends;
        // a zero-length segment counts as its start point. From (0, 0) to (10, 0) with p = (13,
        // 4), t = 1.3 becomes 1 and the distance is 5.
        double t = len2 > 0.0 ? ((p.x - s.from.x) * dx + (p.y - s.from.y) * dy) / len2 : 0.0;
        t = std::fmax(0.0, std::fmin(1.0, t));
        best = std::fmin(best, std::hypot(s.from.x + t * dx - p.x, s.from.y + t * dy - p.y));
    }
    return best;
}
} // namespace

TEST(StereoPlacementGapTest, SameGapsAndSameGuideLineAsTheFullComputation)
{
    StereoPairFixture f;
    ASSERT_TRUE(f.ok);
    const Point3D pole = MakePoint(1.5, 2.5, 0.8);
    Point3D markLeft, markRight;
    ASSERT_TRUE(f.scene.Mark(f.left.shot, pole, markLeft));
    ASSERT_TRUE(f.scene.Mark(f.right.shot, pole, markRight));

    for (bool fixedOnLeft : {true, false})
    {
        const Point3D fixedMark = fixedOnLeft ? markLeft : markRight;
        const StereoPlacementGap fast(&f.camera, f.left.orientation, f.right.orientation, f.left.pose, f.right.pose,
                                      fixedMark, fixedOnLeft);
        ASSERT_TRUE(fast.IsValid());
        const EpipolarGap full = FullGap(f, fixedMark, fixedOnLeft);
        const double trials[][2] = {{0.0, 0.0}, {3000.0, 2000.0}, {5999.0, 10.0}, {1234.5, 3876.25}};
        for (const auto& t : trials)
            EXPECT_EQ(fast(t[0], t[1]), full(t[0], t[1])) << t[0] << " " << t[1];

        const std::vector<EpipolarSegment> byFull = TraceEpipolarColumns(full, 6000.0, 4000.0);
        const std::vector<EpipolarSegment> byFast = TraceEpipolarColumns(std::cref(fast), 6000.0, 4000.0);
        ASSERT_EQ(byFast.size(), byFull.size());
        // Keeps two empty traces from passing as equal.
        ASSERT_GT(byFast.size(), 10u);
        for (std::size_t i = 0; i < byFast.size(); ++i)
        {
            EXPECT_EQ(byFast[i].from, byFull[i].from);
            EXPECT_EQ(byFast[i].to, byFull[i].to);
        }
        // The true mark of the pole on the other photograph lies on the guide line.
        const Point3D other = fixedOnLeft ? markRight : markLeft;
        EXPECT_LT(DistanceToGuide(byFast, PointD(other.x, other.y)), 1.0);
    }
}

TEST(StereoPlacementGapTest, WithoutCameraEveryGapIsNotANumber)
{
    PhotoOrientation left, right;
    left.width = right.width = 100.0;
    left.height = right.height = 100.0;
    const StereoPlacementGap gap(nullptr, left, right, CameraPose{}, CameraPose{}, MakePoint(10.0, 10.0, 0.0), true);
    EXPECT_FALSE(gap.IsValid());
    // The trial lies inside the 100 x 100 picture, so its position is no reason for the NaN.
    EXPECT_TRUE(std::isnan(gap(50.0, 50.0)));
}
