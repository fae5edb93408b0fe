#pragma once

#include "model/Shape.h"

// Marks the drawn line-like figures and the line tools (and the photograph's
// guide and link lines); the creation mode asks for it. No members of its own.
class BaseDraw : public Shape
{
public:
    std::vector<PointD> GetBoundPoints() const override { return {}; }
};
