#pragma once

#include "model/BaseDraw.h"

// Common base of the line modification tools (parallel, perpendicular,
// stretch); their completion rule comes with the tools.
class ModifLine : public BaseDraw
{
public:
    ModifLine() { isTool = true; }

    bool IsLinePickTool() const override { return true; }
};
