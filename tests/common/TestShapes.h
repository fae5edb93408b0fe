#pragma once

// Small shapes for tests of the managers and the edit modes: a probe that says
// whether the mouse is on it and counts what was asked of it.
#include "model/Shape.h"

#include <vector>

class ProbeShape : public Shape
{
public:
    explicit ProbeShape(bool onMouse = false, std::vector<PointD> bounds = {})
        : onMouse(onMouse), bounds(std::move(bounds))
    {
    }

    bool HitTest(Graphics&, ViewPort&) override
    {
        ++hitTests;
        hovered = onMouse;
        return onMouse;
    }
    void DrawCreating(Graphics&, ViewPort&) override { ++creatingDraws; }
    void OnClick(ViewPort&) override { ++clicks; }
    void OnEditClick(ViewPort&) override { ++editClicks; }
    void CancelEdit() override
    {
        ++cancels;
        editState = 0;
    }
    std::vector<PointD> GetBoundPoints() const override { return bounds; }
    // As the kinds copy: the kind's own fields, then CopyFrom (no owner list).
    Shape* Clone() const override
    {
        auto* copy = new ProbeShape(onMouse, bounds);
        copy->CopyFrom(*this);
        return copy;
    }

    bool onMouse;
    std::vector<PointD> bounds;
    int hitTests = 0, creatingDraws = 0, clicks = 0, editClicks = 0, cancels = 0;
};
