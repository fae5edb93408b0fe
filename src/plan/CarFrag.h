#pragma once

#include "model/Shape.h"

// Car symbol made of picture fragments; built by the car dialog, not the factory.
class CarFrag : public Shape
{
public:
    CarFrag() { layer = 75; }
    std::vector<PointD> GetBoundPoints() const override { return {}; }

    double dlina = 0.0;  // length, metres
};
