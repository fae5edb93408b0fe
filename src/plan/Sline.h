#pragma once

#include "plan/BaseDraw.h"

// The plan's straight line (kind 1). Identity only so far: layer, pick order
// and the two fields the modes and pickers test.
class Sline : public BaseDraw
{
public:
    Sline() { layer = 50; }

    // Takes the ends from the linked nodes (after an undo restored a copy).
    void UpdateFromNodes() {}

    // Band width in world units; -1 is a plain line without band.
    double wdt = -1.0;
    // Dash type; 3 makes the line a pick tool for the construction modes.
    int dashType = 0;
};

// The hidden line of the photographs (kind 32): the fields of Sline, but not
// an Sline to the pickers, and no layer (photographs draw in list order).
class SlineHide : public BaseDraw
{
public:
    double wdt = -1.0;
    int dashType = 0;
};
