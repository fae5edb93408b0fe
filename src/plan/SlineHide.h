#pragma once

#include "model/BaseDraw.h"

// The hidden line of the photographs (kind 32): the fields of Sline, but not
// an Sline to the pickers, and no layer (photographs draw in list order).
class SlineHide : public BaseDraw
{
public:
    double wdt = -1.0;
    int dashType = 0;
};
