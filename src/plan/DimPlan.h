#pragma once

#include "model/Shape.h"

// Plan dimension between two plan points (kind 13).
class DimPlan : public Shape
{
public:
    DimPlan()
    {
        pickOrder = 100;
        layer = 90;
    }
    std::vector<PointD> GetBoundPoints() const override { return {}; }

    // Recomputes the dimension from the linked nodes (after an undo restored a copy).
    void UpdateFromNodes() {}
};
