/*
 * Finds the camera's pose from one photograph of a triangle with known sides. Both entry points
 * load sensor points and rays into members through SetUpPass, and only then may RunPass call the
 * solvers, which read those members. The winning triangle, still in the camera frame, goes to
 * MakePose, which shifts and turns it into the triangle frame. In upright mode chosenIndex picks
 * among several answers and carries over from pass to pass.
 */
#include "photomath/PhotoOrientation.h"

#include "photomath/Matrix3.h"
#include "photomath/ResectionMath.h"
#include "photomath/Vector3.h"

#include <cmath>

void PhotoOrientation::SetUpPass(const Point3D& pa, const Point3D& pb, const Point3D& pc, double offX, double offY,
                                 double metresPerPixel)
{
    // The centre sits at z = focal and the sensor points at z = 0, so each ray direction has z =
    // -focal and runs on to the scene at negative z. With width 4000 and 0.00001 m per pixel, x =
    // 3000 lands at 0.01 m.
    cameraCentre = vec3::Make(offX, offY, focal);
    const double s = metresPerPixel;
    auto onSensor = [&](const Point3D& p)
    { return vec3::Make((p.x - width * 0.5) * s, (p.y - height * 0.5) * s, 0.0); };
    sensorA = onSensor(pa);
    sensorB = onSensor(pb);
    sensorC = onSensor(pc);
    auto rayTo = [&](const Point3D& onSensorPoint)
    {
        SensorRay ray;
        ray.origin = cameraCentre;
        ray.through = onSensorPoint;
        ray.direction = vec3::Sub(onSensorPoint, cameraCentre);
        return ray;
    };
    rayA = rayTo(sensorA);
    rayB = rayTo(sensorB);
    rayC = rayTo(sensorC);
}

CameraPose PhotoOrientation::Resect(double offX, double offY, double metresPerPixel, bool vertical)
{
    SetUpPass(imageA, imageB, imageC, offX, offY, metresPerPixel);
    return RunPass(false, vertical);
}

CameraPose PhotoOrientation::RefineResect(double offX, double offY, double metresPerPixel, bool vertical)
{
    // Step comes first because it moves the vertices read on the next line; the true passed to
    // RunPass keeps a retry from overwriting lastCandidate.
    vertexSearch.Step();
    SetUpPass(vertexSearch.currentA, vertexSearch.currentB, vertexSearch.currentC, offX, offY, metresPerPixel);
    return RunPass(true, vertical);
}

CameraPose PhotoOrientation::RunPass(bool keepLastCandidate, bool vertical)
{
    // Sensor length per metre of real side: 0.01 m for a 2 m side gives 0.005. The solver starting
    // on the side with the largest ratio is preferred; a tie for the largest goes to CA.
    const double qAB = vec3::Distance(sensorA, sensorB) / sideAB;
    const double qBC = vec3::Distance(sensorB, sensorC) / sideBC;
    const double qCA = vec3::Distance(sensorC, sensorA) / sideCA;

    TriangleCandidate chosen;
    if (!vertical)
    {
        TriangleCandidate r1 = SolveFromAB(false, false);
        TriangleCandidate r2 = SolveFromBC(false, false);
        TriangleCandidate r3 = SolveFromCA(false, false);
        // Each solver builds two sides to their known lengths, so only its closing side can miss:
        // CA when starting on AB, AB from BC, BC from CA.
        r1.deviation = std::fabs(sideCA - r1.closing);
        r2.deviation = std::fabs(sideAB - r2.closing);
        r3.deviation = std::fabs(sideBC - r3.closing);
        if (qAB > qBC && qAB > qCA)
            r1.preferred = true;
        else if (qBC > qAB && qBC > qCA)
            r2.preferred = true;
        else
            r3.preferred = true;
        chosen = ChooseCandidate(r1, r2, r3);
        if (!keepLastCandidate)
            lastCandidate = chosen;
    }
    else
    {
        const TriangleCandidate results[] = {SolveFromAB(false, true), SolveFromAB(true, true),
                                             SolveFromBC(false, true), SolveFromBC(true, true),
                                             SolveFromCA(false, true), SolveFromCA(true, true)};
        candidatePoses.clear();
        CandidateList distinct;
        for (const TriangleCandidate& r : results)
            if (r.found)
                distinct.push_back(r);
        RemoveDuplicateCandidates(distinct);
        for (const TriangleCandidate& r : distinct)
            candidatePoses.push_back(MakeCandidatePose(r));
        if (!distinct.empty())
        {
            const auto count = static_cast<std::int32_t>(distinct.size());
            // An index left from a pass with more candidates falls back to the last one: 3 with
            // two candidates becomes 1 and stays so for later passes.
            if (chosenIndex < 0 || chosenIndex >= count)
                chosenIndex = count - 1;
            chosen = distinct[static_cast<std::size_t>(chosenIndex)];
        }
    }
    return chosen.found ? MakePose(chosen) : CameraPose();
}

TriangleCandidate PhotoOrientation::ChooseCandidate(TriangleCandidate r1, TriangleCandidate r2,
                                                    TriangleCandidate r3) const
{
    CandidateList found;
    for (const TriangleCandidate* r : {&r1, &r2, &r3})
        if (r->found)
            found.push_back(*r);
    if (found.empty())
        return TriangleCandidate();
    if (found.size() == 1)
        return found.front();

    // Candidates closer than a fifth of the mean side describe the same triangle.
    const double tol = (sideBC + sideAB + sideCA) / 3.0 / 5.0;
    // Sides of 3, 4 and 5 m give a tolerance of 0.8 m. One vertex farther apart than that is
    // enough to make two candidates different triangles.
    auto agree = [tol](const TriangleCandidate& p, const TriangleCandidate& q)
    { return vec3::Distance(p.a, q.a) <= tol && vec3::Distance(p.b, q.b) <= tol && vec3::Distance(p.c, q.c) <= tol; };

    CandidateList pool;
    if (found.size() == 2)
    {
        // The preferred solver may be the one that found nothing; then neither is marked and the
        // second is taken.
        if (!agree(found[0], found[1]))
            return found[0].preferred ? found[0] : found[1];
        pool = found;
    }
    else
    {
        // The pass marks exactly one candidate preferred; a list without one is
        // taken as if the last were.
        std::size_t k = 2;
        for (std::size_t i = 0; i < 3; ++i)
            if (found[i].preferred)
            {
                k = i;
                break;
            }
        for (std::size_t i = 0; i < 3; ++i)
            if (i != k && agree(found[k], found[i]))
                pool.push_back(found[i]);
        // Goes in last so that the <= below lets the preferred candidate win a tie in deviation.
        pool.push_back(found[k]);
    }

    std::size_t best = 0;
    for (std::size_t i = 1; i < pool.size(); ++i)
        if (pool[i].deviation <= pool[best].deviation)
            best = i;
    return pool[best];
}

CameraPose PhotoOrientation::MakeCandidatePose(const TriangleCandidate& candidate) const
{
    CameraPose pose;
    pose.candidate = candidate;
    pose.invalid = false;
    pose.computed = false;
    pose.a = Point3D();
    pose.b = vec3::Sub(candidate.b, candidate.a);
    pose.c = vec3::Sub(candidate.c, candidate.a);
    pose.camera = vec3::Sub(cameraCentre, candidate.a);

    // The three turns build on each other. This one brings B's z to 0, for example (3, 0, 4) to
    // (5, 0, 0); the next, about z, keeps that 0 and clears B's y; the last, about x, clears C's z
    // without moving B, which lies on the axis by then.
    pose.angleY = -AtanQuadrant(pose.b.z, pose.b.x);
    RotatePoint3(pose.angleY, 0.0, 0.0, pose.b);
    RotatePoint3(pose.angleY, 0.0, 0.0, pose.c);
    RotatePoint3(pose.angleY, 0.0, 0.0, pose.camera);

    pose.angleZ = AtanQuadrant(pose.b.y, pose.b.x);
    RotatePoint3(0.0, 0.0, pose.angleZ, pose.b);
    RotatePoint3(0.0, 0.0, pose.angleZ, pose.c);
    RotatePoint3(0.0, 0.0, pose.angleZ, pose.camera);

    pose.angleX = -AtanQuadrant(pose.c.z, pose.c.y);
    RotatePoint3(0.0, pose.angleX, 0.0, pose.c);
    RotatePoint3(0.0, pose.angleX, 0.0, pose.b);
    RotatePoint3(0.0, pose.angleX, 0.0, pose.camera);

    // Valid only seen from the side from which A, B, C run counter-clockwise, with C
    // on the side of the y axis where the known triangle has it. Only the sign can
    // be asked of c.x: at a refined root it is the known triangle's own value for
    // every root, and at a scan's start position it is off by up to a few per cent
    // of the sides. A right angle at A asks nothing of it, since a root's x of C
    // then falls either side of 0.
    const int cxSign = ExpectedSignOfCx(sideAB, sideBC, sideCA);
    const bool cxOnWrongSide = (cxSign > 0 && pose.c.x < 0.0) || (cxSign < 0 && pose.c.x > 0.0);
    pose.invalid = cxOnWrongSide || pose.c.y < 0.0 || pose.camera.z < 0.0;
    pose.computed = true;
    return pose;
}

CameraPose PhotoOrientation::MakePose(const TriangleCandidate& candidate) const
{
    CameraPose pose = MakeCandidatePose(candidate);
    Point3D unused;
    const Matrix3 m1 = RotatePoint3(pose.angleY, 0.0, 0.0, unused);
    const Matrix3 m2 = RotatePoint3(0.0, 0.0, pose.angleZ, unused);
    const Matrix3 m3 = RotatePoint3(0.0, pose.angleX, 0.0, unused);
    // The first turn stands rightmost. The order y, z, x differs from the y, x, z of a single
    // RotatePoint3 call, so the three angles cannot be passed together. The product applies to
    // camera-frame points only after candidate.a has been subtracted.
    pose.rotation = MultiplyMatrix3x3(MultiplyMatrix3x3(m3, m2), m1);
    pose.position = pose.camera;
    return pose;
}
