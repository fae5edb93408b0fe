#pragma once

#include "geometry/PointD.h"
#include "photomath/CameraPose.h"
#include "photomath/CandidateList.h"
#include "photomath/SensorRay.h"
#include "photomath/TriangleCandidate.h"
#include "photomath/VertexSearch.h"

#include <cstdint>
#include <vector>

// A photograph's space resection: from the image positions of the measuring
// triangle's vertices, its known sides and the camera, the pose of the camera in
// the triangle frame (A at the origin, B on the positive x axis, C in the plane
// z = 0, metres). Each photograph's manager owns one.
//
// Camera frame (metres): origin at the picture's centre on the sensor plane z = 0,
// x right, y up; the camera centre at (principal offsets, focal); the scene at
// negative z.
class PhotoOrientation
{
public:
    // One pass on imageA..C; chooses among the solvers' candidates (or, for an
    // upright measuring object, keeps every distinct one in candidatePoses).
    // metresPerPixel scales the image points onto the sensor; vertical is the
    // project's bVert.
    CameraPose Resect(double offX, double offY, double metresPerPixel, bool vertical);
    // One retry on the vertices of vertexSearch after displacing one of them.
    CameraPose RefineResect(double offX, double offY, double metresPerPixel, bool vertical);
    // The same with the camera model in use and the project's bVert; the empty
    // pose while there is no camera model. They read the running program, so
    // they are defined with the engine's workflow (photogrammetry/), not here.
    CameraPose Resect(double offX, double offY);
    CameraPose RefineResect(double offX, double offY);

    TriangleCandidate ChooseCandidate(TriangleCandidate r1, TriangleCandidate r2, TriangleCandidate r3) const;
    CameraPose MakePose(const TriangleCandidate& candidate) const;
    // MakePose without rotation and position: enough to tell whether it is invalid.
    CameraPose MakeCandidatePose(const TriangleCandidate& candidate) const;

    // The scanning solvers (each starts on one side and follows the closing side's
    // residual along the start vertex's ray); vertical is the project's bVert.
    TriangleCandidate SolveFromAB(bool flipSide, bool vertical) const;
    TriangleCandidate SolveFromBC(bool flipSide, bool vertical) const;
    TriangleCandidate SolveFromCA(bool flipSide, bool vertical) const;
    // The same with the project's bVert (defined with the engine's workflow).
    TriangleCandidate SolveFromAB(bool flipSide) const;
    TriangleCandidate SolveFromBC(bool flipSide) const;
    TriangleCandidate SolveFromCA(bool flipSide) const;
    CandidateList ScanAB(double start, double dir, CandidateList& startList) const;
    CandidateList ScanBC(double start, double dir, CandidateList& startList) const;
    CandidateList ScanCA(double start, double dir, CandidateList& startList) const;
    void FilterCandidates(CandidateList& list, double knownLength) const;

    double steps = 5000.0;
    double fineDivisor = 1000.0;
    double tangentDivisor = 100.0;
    double tolerance = 0.97;
    double width = 0.0;             // px, the photograph's picture
    double height = 0.0;            // px
    double focal = 0.0;             // m
    double diag = 0.0;              // m
    Point3D imageA, imageB, imageC; // undistorted vertices, photograph frame (px, y up)
    SensorRay rayA, rayB, rayC;
    Point3D sensorA, sensorB, sensorC; // camera frame, z = 0
    Point3D cameraCentre;              // camera frame
    double sideAB = 0.0, sideBC = 0.0, sideCA = 0.0;
    VertexSearch vertexSearch;
    std::vector<CameraPose> candidatePoses;
    TriangleCandidate lastCandidate;
    std::int32_t chosenIndex = 0;

private:
    struct SolverRoles;
    void SetUpPass(const Point3D& pa, const Point3D& pb, const Point3D& pc, double offX, double offY,
                   double metresPerPixel);
    CameraPose RunPass(bool keepLastCandidate, bool vertical);
    CandidateList Scan(const SolverRoles& roles, double start, double dir, CandidateList& startList) const;
    TriangleCandidate Solve(const SolverRoles& roles, bool flipSide, bool vertical) const;
    SolverRoles RolesAB() const;
    SolverRoles RolesBC() const;
    SolverRoles RolesCA() const;
};
