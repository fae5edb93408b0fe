#pragma once

#include "plan/BaseDraw.h"

// Line of a photograph between measured points (kind 30). Identity only so far.
class OrientLine : public BaseDraw
{
};
