#pragma once

#include "model/BaseDraw.h"

class Spline : public BaseDraw // kind 27
{
public:
    Spline() { layer = 50; }

    // Gives the line being created the current width for new lines.
    bool ApplyWidthSetting() override { return true; }

    int SplineNumber() const override { return number; }
    void ApplyNewSplineDashStyle(int style) override { dashStyle = style; }

    // The pick test of the line tools: the spline's own hit test, remembered.
    Spline* PickAt(Graphics& g, ViewPort& vp)
    {
        picked = HitTest(g, vp);
        return picked ? this : nullptr;
    }
    Spline* GetPicked() { return picked ? this : nullptr; }

    int number = -1;
    int dashStyle = 0;
    bool picked = false;
};
