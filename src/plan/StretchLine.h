#pragma once

#include "plan/ModifLine.h"

// The line-stretching tool (kind 24).
class StretchLine : public ModifLine
{
};
