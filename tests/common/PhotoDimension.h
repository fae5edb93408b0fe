#pragma once

// A dimension line of a photograph between two of its nodes, as the dimension
// tool leaves it once its length is typed in: tied to both, its legs 30 px out.
#include "model/DimLine.h"
#include "model/Manag.h"
#include "model/MapNode.h"

inline DimLine* PhotoDimension(Manag& photo, MapNode& a, MapNode& b, double length)
{
    auto* dimension = new DimLine;
    dimension->linkedBeginNode = &a;
    dimension->linkedEndNode = &b;
    dimension->legDist = 30.0;
    dimension->legZn = 1.0;
    dimension->SetLength(length);
    dimension->UpdateLeg();
    photo.MainList().Add(dimension);
    return dimension;
}
