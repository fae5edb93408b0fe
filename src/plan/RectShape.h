#pragma once

#include "model/BaseDraw.h"

// Filled area (kind 11).
class RectShape : public BaseDraw
{
public:
    RectShape() { layer = 50; }

    bool IsFilledArea() const override { return true; }
};
