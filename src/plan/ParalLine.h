#pragma once

#include "plan/ModifLine.h"

// The parallel-line tool (kind 22): a construction tool with the tool flag,
// which hands the shapes it made to the plan when it finishes and is then deleted.
class ParalLine : public ModifLine
{
};
