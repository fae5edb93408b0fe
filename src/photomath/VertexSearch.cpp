/*
 * Walks the vertices of a triangle round small circles, one position per Step. Start must come
 * first, as it supplies the centres and radii. It leaves the angle and the active vertex alone, so
 * a new triangle continues the turn where the last one stopped.
 */
#include "photomath/VertexSearch.h"

#include "geometry/GeometryHelpers.h"
#include "photomath/Vector3.h"

#include <cmath>

void VertexSearch::Start(const Point3D& a, const Point3D& b, const Point3D& c)
{
    currentA = startA = a;
    currentB = startB = b;
    currentC = startC = c;
    // The radius follows the mean of the two sides meeting at the vertex: sides of 300 and 500 px
    // at a fraction of 0.01 give 4 px.
    baseRadiusA = radiusFraction * (vec3::Distance(c, a) + vec3::Distance(b, a)) / 2.0;
    baseRadiusB = radiusFraction * (vec3::Distance(c, b) + vec3::Distance(a, b)) / 2.0;
    baseRadiusC = radiusFraction * (vec3::Distance(a, c) + vec3::Distance(b, c)) / 2.0;
    currentRadiusA = baseRadiusA;
    currentRadiusB = baseRadiusB;
    currentRadiusC = baseRadiusC;
}

void VertexSearch::Step()
{
    // The limit lies just above ten accumulated steps, so one turn places a vertex
    // eleven times (the last on top of the first) and the twelfth call moves on.
    if (angle > kTwoPi)
    {
        if (activeA)
        {
            activeA = false;
            activeB = true;
        }
        else if (activeB)
        {
            activeB = false;
            activeC = true;
        }
        else if (activeC)
        {
            // After all three have turned, the circles widen by one base radius: 4, 8, 12 px.
            currentRadiusA += baseRadiusA;
            currentRadiusB += baseRadiusB;
            currentRadiusC += baseRadiusC;
            activeC = false;
            activeA = true;
        }
        // A handover call moves no vertex. The one just finished stays at its last displaced place
        // while the next one turns.
        angle = 0.0;
        return;
    }
    auto place = [this](Point3D& current, const Point3D& start, double radius)
    {
        current.x = start.x + radius * std::cos(angle);
        current.y = start.y + radius * std::sin(angle);
    };
    if (activeA)
        place(currentA, startA, currentRadiusA);
    else if (activeB)
        place(currentB, startB, currentRadiusB);
    else if (activeC)
        place(currentC, startC, currentRadiusC);
    angle += angleStep;
}
