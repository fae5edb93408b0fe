#pragma once

#include "model/Shape.h"

// The crater figure of a plan (kind 19).
class Voronka : public Shape
{
public:
    Voronka() { layer = 50; }
    std::vector<PointD> GetBoundPoints() const override { return {}; }
};
