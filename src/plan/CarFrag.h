#pragma once

#include "model/MapNode.h"
#include "model/Shape.h"

// Car symbol made of picture fragments; built by the car dialog, not the factory.
class CarFrag : public Shape
{
public:
    CarFrag() { layer = 75; }
    std::vector<PointD> GetBoundPoints() const override { return {}; }
    Shape* Clone() const override
    {
        auto* copy = new CarFrag(*this);
        copy->listPosition.reset();
        copy->ownerList = nullptr;
        return copy;
    }

    CarFrag* AsCar() override { return this; }

    double dlina = 0.0; // length, metres
    MapNode anchor;     // the attachment point chosen on the fragment sheet
};
