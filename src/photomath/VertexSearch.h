#pragma once

#include "geometry/PointD.h"

// Displaces one vertex of a measuring triangle at a time on a small circle about
// its start position, so that a resection that found no pose can be retried on a
// slightly different triangle. One per photograph; the angle and the active vertex
// carry over from one fit to the next, the vertices and radii are renewed by Start.
class VertexSearch
{
public:
    // Image pixels (photograph frame), z = 0.
    void Start(const Point3D& a, const Point3D& b, const Point3D& c);
    void Step();

    Point3D currentA, currentB, currentC;
    Point3D startA, startB, startC;
    double radiusFraction = 0.01;
    double baseRadiusA = 0.0, baseRadiusB = 0.0, baseRadiusC = 0.0; // px
    double angle = 0.0;                                             // radians
    double angleStep = 0.628318530717958;
    double currentRadiusA = 0.0, currentRadiusB = 0.0, currentRadiusC = 0.0; // px
    bool activeA = true, activeB = false, activeC = false;
};
