#pragma once

#include "plan/ModifLine.h"

class ShapeList;
class Sline;

// The line-stretching tool (kind 24): picks a plain line of the plan and
// moves its nearer end along the line to the foot of the second click. It
// works on the line itself, which the plan shows stretched while the mouse
// moves; given up before the second click, the tool puts the line back as
// the pick found it.
class StretchLine : public ModifLine
{
public:
    ~StretchLine() override;

    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;

    const Sline* PickedLine() const { return line; }

private:
    Sline* line = nullptr;           // the plan's, not owned
    ShapeList* pickedFrom = nullptr; // the figures it was picked among
};
