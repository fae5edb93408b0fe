#pragma once

#include "model/BaseDraw.h"
#include "plan/ModifLine.h"

// The plan's construction tools: shapes with the tool flag, which hand the
// shapes they made to the plan when they finish and are then deleted.

class ParalLine : public ModifLine  // kind 22
{
};

class PerpenLine : public ModifLine  // kind 23
{
};

class StretchLine : public ModifLine  // kind 24
{
};

class FilletLine : public BaseDraw  // kind 25
{
public:
    FilletLine() { isTool = true; }
};

class ChangeParam : public BaseDraw  // kind 26
{
public:
    ChangeParam() { isTool = true; }

    bool IsLinePickTool() const override { return true; }
};

// Angle dimension (kind 14): a tool that leaves a labelled arc.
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
