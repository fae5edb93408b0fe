#pragma once

#include "plan/ModifLine.h"

#include <memory>

class Sline;

// The perpendicular-line tool (kind 23): picks a plain line of the plan,
// turns a copy of it by a right angle about the end clicked on (or its
// midpoint), and moves the copy parallel through the second click.
class PerpenLine : public ModifLine
{
public:
    ~PerpenLine() override;

    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    std::vector<Shape*> GetResults() override;

    const Sline* LineCopy() const { return lineCopy.get(); }

private:
    std::unique_ptr<Sline> lineCopy;
};
