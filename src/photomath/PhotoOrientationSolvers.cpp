// The three scanning solvers of the space resection and their scans.
#include "photomath/PhotoOrientation.h"

#include "geometry/GeometryHelpers.h"
#include "photomath/ResectionMath.h"
#include "photomath/Vector3.h"
#include "platform/UserService.h"

#include <cmath>

namespace
{
enum class StartSide
{
    AB,
    BC,
    CA
};
} // namespace

// Which vertex, ray, sensor point and side plays which part in a solver: it starts
// on the side first-second, puts third at secondSide from second and measures the
// closing side third-first against its known length.
struct PhotoOrientation::SolverRoles
{
    // The rays and sensor points are pointers into the PhotoOrientation that made the roles, so
    // they must not outlive it; the side lengths below are copies.
    const SensorRay* firstRay;
    const SensorRay* secondRay;
    const SensorRay* thirdRay;
    const Point3D* firstSensor;
    const Point3D* secondSensor;
    const Point3D* thirdSensor;
    double firstSide;
    double secondSide;
    double closingKnown;
    // Where first, second and third go among the candidate's a, b, c.
    Point3D TriangleCandidate::*firstVertex;
    // Pointers to members let one shared scan write its vertices to the right places: starting on
    // BC, first goes to b, second to c and third to a.
    Point3D TriangleCandidate::*secondVertex;
    Point3D TriangleCandidate::*thirdVertex;
    StartSide side;
};

// The values are matched to the struct's fields by position, so a change in the field order has to
// be repeated in all three role functions. BC and CA are this list with the vertices moved round
// by one and two places.
PhotoOrientation::SolverRoles PhotoOrientation::RolesAB() const
{
    return {&rayA,
            &rayB,
            &rayC,
            &sensorA,
            &sensorB,
            &sensorC,
            sideAB,
            sideBC,
            sideCA,
            &TriangleCandidate::a,
            &TriangleCandidate::b,
            &TriangleCandidate::c,
            StartSide::AB};
}

PhotoOrientation::SolverRoles PhotoOrientation::RolesBC() const
{
    return {&rayB,
            &rayC,
            &rayA,
            &sensorB,
            &sensorC,
            &sensorA,
            sideBC,
            sideCA,
            sideAB,
            &TriangleCandidate::b,
            &TriangleCandidate::c,
            &TriangleCandidate::a,
            StartSide::BC};
}

PhotoOrientation::SolverRoles PhotoOrientation::RolesCA() const
{
    return {&rayC,
            &rayA,
            &rayB,
            &sensorC,
            &sensorA,
            &sensorB,
            sideCA,
            sideAB,
            sideBC,
            &TriangleCandidate::c,
            &TriangleCandidate::a,
            &TriangleCandidate::b,
            StartSide::CA};
}

CandidateList PhotoOrientation::ScanAB(double start, double dir, CandidateList& startList) const
{
    return Scan(RolesAB(), start, dir, startList);
}

CandidateList PhotoOrientation::ScanBC(double start, double dir, CandidateList& startList) const
{
    return Scan(RolesBC(), start, dir, startList);
}

CandidateList PhotoOrientation::ScanCA(double start, double dir, CandidateList& startList) const
{
    return Scan(RolesCA(), start, dir, startList);
}

// Slides the first vertex along its ray in small steps and rebuilds the other two at their known
// side lengths by cutting their rays with spheres. A root is where the closing side's residual
// changes sign. Each of the four branches gives at most one root per direction, and ends at that
// root, at a second missed intersection, or when the second sample fits worse than the first.
// Roots with an invalid pose are dropped.
CandidateList PhotoOrientation::Scan(const SolverRoles& roles, double start, double dir, CandidateList& startList) const
{
    CandidateList result;
    // Branches by the intersection point taken for the second and the third vertex.
    const bool branches[4][2] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& branch : branches)
    {
        // A 2 m side with 5000 steps moves 0.4 mm at a time. The offset begins at one step, not 0,
        // so scans in the two directions do not both sample the start itself.
        double step = roles.firstSide / steps;
        double offset = step;
        bool reversed = false;
        bool retried = false;
        int i = 0;
        double r0 = 0.0;
        double r1 = 0.0;
        for (;;)
        {
            const double d = start - offset * dir;
            const Point3D first = roles.firstRay->PointAt(d);
            const RaySphereHits secondHits = IntersectRaySphere(*roles.secondRay, first, roles.firstSide);
            const Point3D second = branch[0] ? secondHits.second : secondHits.first;
            const RaySphereHits thirdHits = IntersectRaySphere(*roles.thirdRay, second, roles.secondSide);
            const Point3D third = branch[1] ? thirdHits.second : thirdHits.first;

            if (!secondHits.real || !thirdHits.real)
            {
                // Near a tangent: back up two steps and creep on a hundred times
                // finer; a second miss ends the branch.
                if (retried)
                    break;
                retried = true;
                // A miss at offset 10 steps resumes at 8 with a step of 0.01 of the old one. The
                // counter i is left alone, so residuals already sampled in r0 and r1 stay in use.
                offset -= 2.0 * step;
                step /= tangentDivisor;
                continue;
            }

            const double closing = vec3::Distance(third, first);
            const double r = roles.closingKnown - closing;
            auto candidate = [&]
            {
                TriangleCandidate t;
                t.*roles.firstVertex = first;
                t.*roles.secondVertex = second;
                t.*roles.thirdVertex = third;
                t.closing = closing;
                t.found = true;
                return t;
            };

            if (i == 0)
            {
                // The sign of this first residual is the reference for the whole branch. The
                // position itself is kept as a fallback for Solve, provided its pose is valid.
                r0 = r;
                const TriangleCandidate t = candidate();
                if (!MakeCandidatePose(t).invalid)
                    startList.push_back(t);
            }
            else if (i == 1)
            {
                r1 = r;
            }
            else
            {
                // A residual that grows from the first sample to the second means the walk leads
                // away from a root in this direction, so the branch is given up.
                if (std::fabs(r1) > std::fabs(r0))
                    break;
                if (Sign(r) != Sign(r0) && !reversed)
                {
                    // The root has just been passed: r0 = 0.05 and r = -0.0001, say. The walk
                    // turns back a thousand times finer until the sign is that of r0 again, which
                    // puts the accepted position within one fine step of the root.
                    step = -(step / fineDivisor);
                    reversed = true;
                }
                if (Sign(r) == Sign(r0) && reversed)
                {
                    const TriangleCandidate t = candidate();
                    if (!MakeCandidatePose(t).invalid)
                        result.push_back(t);
                    break;
                }
            }
            offset += step;
            ++i;
        }
    }
    return result;
}

void PhotoOrientation::FilterCandidates(CandidateList& list, double knownLength) const
{
    // With tolerance 0.97 a known length of 2 m admits closing sides between 1.94 and 2.06 m, both
    // limits excluded.
    const double lo = tolerance * knownLength;
    const double hi = ((1.0 - tolerance) + 1.0) * knownLength;
    CandidateList kept;
    for (const TriangleCandidate& t : list)
        if (lo < t.closing && t.closing < hi)
            kept.push_back(t);
    list = std::move(kept);
}

TriangleCandidate PhotoOrientation::SolveFromAB(bool flipSide, bool vertical) const
{
    return Solve(RolesAB(), flipSide, vertical);
}

TriangleCandidate PhotoOrientation::SolveFromBC(bool flipSide, bool vertical) const
{
    return Solve(RolesBC(), flipSide, vertical);
}

TriangleCandidate PhotoOrientation::SolveFromCA(bool flipSide, bool vertical) const
{
    return Solve(RolesCA(), flipSide, vertical);
}

TriangleCandidate PhotoOrientation::Solve(const SolverRoles& roles, bool flipSide, bool vertical) const
{
    // Start where two points of the two start rays at equal distance from the camera
    // are one side length apart.
    const double farDistance = 10.0 * roles.firstSide;
    const Point3D p1 = roles.firstRay->PointAt(farDistance);
    const Point3D p2 = roles.secondRay->PointAt(farDistance);
    // The gap between the two points grows in proportion to their distance from the camera: for a
    // 2 m side, points 5 m apart at 20 m give a start of 20 / 5 * 2 = 8 m.
    const double start = farDistance / vec3::Distance(p1, p2) * roles.firstSide;

    const Point3D& s1 = *roles.firstSensor;
    const Point3D& s2 = *roles.secondSensor;
    const Point3D& s3 = *roles.thirdSensor;
    // The slope k below divides by s2.x - s1.x, so a start side that is exactly vertical on the
    // sensor ends this solver with a message and no candidate.
    if (s1.x == s2.x)
    {
        ShowMessage("Треугольник не подогнан.\nОдна из сторон строго вертикальна.\n"
                    "Попробуйте чуть изменить положение точек мерного обекта.");
        return TriangleCandidate();
    }

    CandidateList startList;
    const CandidateList plus = Scan(roles, start, +1.0, startList);
    const CandidateList minus = Scan(roles, start, -1.0, startList);
    const CandidateList all = ConcatCandidates(plus, minus);
    // Runs after both scans because both append to startList. The roots in all need no such
    // filter, since their closing side was already driven to its known length.
    FilterCandidates(startList, roles.closingKnown);

    // Positive when the third vertex's sensor point lies below the line through the
    // start side's two sensor points.
    const double k = (s2.y - s1.y) / (s2.x - s1.x);
    // For s1 (0, 0), s2 (2, 0) and s3 (1, -1) this is 0 + 0 + 1 = 1, so above is true although the
    // vertex lies below the line: it is the line that is above.
    double side = k * s3.x + (s1.y - k * s1.x) - s3.y;
    if (flipSide)
        side = -side;
    const bool above = side > 0.0; // false also for a side that is not a number

    auto mark = [&roles](TriangleCandidate t)
    {
        t.fromAB = roles.side == StartSide::AB;
        t.fromBC = roles.side == StartSide::BC;
        t.fromCA = roles.side == StartSide::CA;
        return t;
    };
    auto third = [&roles](const TriangleCandidate& t) -> const Point3D& { return t.*roles.thirdVertex; };
    // The scene lies at negative z, so a smaller z is farther from the sensor. Both tests are
    // strict: a third vertex level with either of the others is neither farthest nor nearest.
    auto farthest = [&](const TriangleCandidate& t)
    {
        const double z = third(t).z;
        return z < (t.*roles.firstVertex).z && z < (t.*roles.secondVertex).z;
    };
    auto nearest = [&](const TriangleCandidate& t)
    {
        const double z = third(t).z;
        return z > (t.*roles.firstVertex).z && z > (t.*roles.secondVertex).z;
    };

    if (!all.empty())
    {
        // Extremes over the third vertex; among equal values the last one wins.
        auto pick = [&](auto value, bool greatest)
        {
            std::size_t best = 0;
            for (std::size_t i = 1; i < all.size(); ++i)
            {
                const double v = value(all[i]);
                const double b = value(all[best]);
                if (greatest ? v >= b : v <= b)
                    best = i;
            }
            return all[best];
        };
        auto distance = [&](const TriangleCandidate& t) { return vec3::Norm(third(t)); };
        auto height = [&](const TriangleCandidate& t) { return third(t).z; };
        // An upright object takes the root by the third vertex's distance from the camera frame's
        // origin, smallest when above and greatest otherwise, without the depth tests below.
        // Calling with flipSide both ways therefore yields both extremes.
        if (vertical)
            return mark(pick(distance, !above));
        if (above)
        {
            // A third vertex below the line should be on the near side, so the root with its
            // greatest z is taken; if even there it lies behind both others, the root is refused
            // and the fallback decides. The other case mirrors this.
            const TriangleCandidate t = pick(height, true);
            if (!farthest(t))
                return mark(t);
        }
        else
        {
            const TriangleCandidate t = pick(height, false);
            if (!nearest(t))
                return mark(t);
        }
    }

    // Fall back on the scans' first positions whose closing side already fits.
    const TriangleCandidate* best = nullptr;
    double bestDeviation = 0.0;
    for (const TriangleCandidate& t : startList)
    {
        if (!vertical && (above ? farthest(t) : nearest(t)))
            continue;
        const double deviation = std::fabs(roles.closingKnown - t.closing);
        if (!best || deviation < bestDeviation)
        {
            // Points into startList, which must not change from here until mark copies the entry.
            // The strict comparison keeps the earlier entry on equal deviations.
            best = &t;
            bestDeviation = deviation;
        }
    }
    return best ? mark(*best) : TriangleCandidate();
}
