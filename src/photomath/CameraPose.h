#pragma once

#include "geometry/PointD.h"
#include "photomath/Matrix3.h"
#include "photomath/TriangleCandidate.h"

// A photograph's camera pose: a point P of the camera frame has the triangle-frame
// coordinates rotation x (P - candidate.a). Default-constructed it is the empty pose.
struct CameraPose
{
    TriangleCandidate candidate;
    Point3D a;             // triangle frame: the origin
    Point3D b;             // on the positive x axis
    Point3D c;             // in the plane z = 0
    Point3D camera;        // camera centre, triangle frame
    double angleY = 0.0;   // radians, applied first
    double angleX = 0.0;   // applied third
    double angleZ = 0.0;   // applied second
    bool invalid = false;  // c.x of the other sign than the known triangle's, c.y < 0 or camera.z < 0
    bool computed = false; // built from a found candidate: the photograph counts as fitted
    Matrix3 rotation{};    // camera frame -> triangle frame, row-major
    Point3D position;      // equal to camera
};
