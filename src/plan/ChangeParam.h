#pragma once

#include "model/BaseDraw.h"

// The property change tool (kind 26): picks a line under the cursor.
class ChangeParam : public BaseDraw
{
public:
    ChangeParam() { isTool = true; }

    bool IsLinePickTool() const override { return true; }
};
