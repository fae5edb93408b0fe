#pragma once

#include "plan/ModifLine.h"

#include <memory>

class Sline;
class Spline;

// The parallel-line tool (kind 22): picks a plain line or a spline of the
// plan. A line's copy is moved parallel through the second click, slid along
// itself (after the panel's offset 0), or moved by a typed offset; a spline's
// copy is moved by the vector from the first click to the second. The copy is
// the tool's until it completes, then the plan's.
class ParalLine : public ModifLine
{
public:
    ~ParalLine() override;

    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    // The copy, handed over; nothing before the tool completed.
    std::vector<Shape*> GetResults() override;

    // The panel's offset OK: the copy moved by the offset, the tool complete.
    void ApplyOffset(double offset);
    // The panel's offset OK as the tool takes it: 0 makes the next click
    // slide the copy; another offset moves the copy, or, before a line was
    // picked, a copy of the plan's last figure when that is a line.
    void TakeTypedOffset(double offset, Shape* lastFigure);

    const Sline* LineCopy() const { return lineCopy.get(); }
    const Spline* SplineCopy() const { return splineCopy.get(); }

    bool slide = false; // the next click slides the copy along its own line

private:
    // Step 0 with a line: its copy, free of the nodes and marked changed.
    void TakeCopyOf(const Sline& line);

    std::unique_ptr<Sline> lineCopy;
    std::unique_ptr<Spline> splineCopy;
};
