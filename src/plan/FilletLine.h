#pragma once

#include "model/BaseDraw.h"

// The fillet tool (kind 25): a construction tool that leaves an arc.
class FilletLine : public BaseDraw
{
public:
    FilletLine() { isTool = true; }
};
