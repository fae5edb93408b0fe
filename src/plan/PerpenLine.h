#pragma once

#include "plan/ModifLine.h"

// The perpendicular-line tool (kind 23).
class PerpenLine : public ModifLine
{
};
