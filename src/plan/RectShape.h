#pragma once

#include "plan/BaseDraw.h"

// Filled area (kind 11).
class RectShape : public BaseDraw
{
public:
    RectShape() { layer = 50; }
};
