#pragma once

#include "model/BaseDraw.h"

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
