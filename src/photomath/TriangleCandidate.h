#pragma once

#include "geometry/PointD.h"

// One solution of a resection solver: the triangle's vertices in the camera frame
// (metres), each on its own vertex ray. a, b, c always hold A, B, C whichever
// solver built them. Default-constructed it is the empty candidate.
struct TriangleCandidate
{
    Point3D a;
    Point3D b;
    Point3D c;
    double closing = 0.0; // length of the solver's closing side, metres
    bool found = false;
    bool fromAB = false;
    bool fromBC = false;
    bool fromCA = false;
    double deviation = 0.0; // |known length of the closing side - closing|
    bool preferred = false; // its start side is the longest on the sensor relative to its true length
};
