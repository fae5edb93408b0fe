#pragma once

#include "model/BaseDraw.h"

// The plan's arc, made by the angle and fillet tools (never by the factory).
class Arc1 : public BaseDraw
{
public:
    explicit Arc1(bool labelled = false) : labelled(labelled) { layer = labelled ? 90 : 50; }

    bool IsArc() const override { return true; }

    bool labelled = false;
};
