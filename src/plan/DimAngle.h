#pragma once

#include "model/BaseDraw.h"

// Angle dimension (kind 14): a tool that picks two lines and leaves a labelled arc.
class DimAngle : public BaseDraw
{
public:
    DimAngle()
    {
        isTool = true;
        layer = 90;
    }

    bool IsLinePickTool() const override { return true; }
};
