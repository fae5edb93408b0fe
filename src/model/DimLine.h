#pragma once

#include "model/Shape.h"

// Dimension line of a photograph (kind 12). Identity only so far: dimensions
// are picked before ordinary figures and drawn above them.
class DimLine : public Shape
{
public:
    DimLine()
    {
        pickOrder = 100;
        layer = 90;
    }
    std::vector<PointD> GetBoundPoints() const override { return {}; }

    // Renews the length from the plan nodes (after an undo restored a copy).
    void UpdatePlanLength() {}
    // Follows a moved end node on the photograph, and takes the length in
    // space of its two plan nodes.
    void UpdateLeg() {}
    void SetLength(double) {}
};
