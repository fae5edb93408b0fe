#pragma once

#include "plan/BaseDraw.h"

class Spline : public BaseDraw  // kind 27
{
public:
    Spline() { layer = 50; }

    int number = -1;
    int dashStyle = 0;
};

// Length dimension of a spline (kind 28): dimensions are picked before
// ordinary figures and drawn above them.
class DimSpline : public BaseDraw
{
public:
    DimSpline()
    {
        pickOrder = 100;
        layer = 90;
    }
};
