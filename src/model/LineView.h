#pragma once

#include "plan/BaseDraw.h"

// The epipolar guide line on a photograph (kind 31). Identity only so far.
class LineView : public BaseDraw
{
public:
    int nodeNumber = 0;
};
