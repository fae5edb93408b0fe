#pragma once

#include "geometry/PointD.h"
#include "photogrammetry/CameraPose.h"
#include "photogrammetry/CandidateList.h"
#include "photogrammetry/SensorRay.h"
#include "photogrammetry/TriangleCandidate.h"
#include "photogrammetry/VertexSearch.h"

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
    CameraPose Resect(double offX, double offY);
    // One retry on the vertices of vertexSearch after displacing one of them.
    CameraPose RefineResect(double offX, double offY);

    TriangleCandidate ChooseCandidate(TriangleCandidate r1, TriangleCandidate r2, TriangleCandidate r3) const;
    CameraPose MakePose(const TriangleCandidate& candidate) const;
    // MakePose without rotation and position: enough to tell whether it is invalid.
    CameraPose MakeCandidatePose(const TriangleCandidate& candidate) const;

    // The scanning solvers (each starts on one side and follows the closing side's
    // residual along the start vertex's ray).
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
    double width = 0.0;  // px, the photograph's picture
    double height = 0.0; // px
    double focal = 0.0;  // m
    double diag = 0.0;   // m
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
    void SetUpPass(const Point3D& pa, const Point3D& pb, const Point3D& pc, double offX, double offY);
    CameraPose RunPass(bool keepLastCandidate);
    CandidateList Scan(const SolverRoles& roles, double start, double dir, CandidateList& startList) const;
    TriangleCandidate Solve(const SolverRoles& roles, bool flipSide) const;
    SolverRoles RolesAB() const;
    SolverRoles RolesBC() const;
    SolverRoles RolesCA() const;
};
