#pragma once

#include "plan/BaseDraw.h"

// Link shape of a photograph (kind 34). Identity only so far.
class PointMulti2 : public BaseDraw
{
};
