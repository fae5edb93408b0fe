#pragma once

#include "model/BaseDraw.h"
#include "plan/SnapSearch.h"

// Common base of the line modification tools (parallel, perpendicular,
// stretch): construction tools at tool step 0 until a line is picked and 1
// after. A tool is complete once its last step ran - the second click, or the
// panel's typed offset - and only then; the creation mode ends a tool by
// asking whether it is complete, and a tool left at step 1 (Esc, another
// tool) is discarded with nothing added to the plan.
class ModifLine : public BaseDraw
{
public:
    ModifLine() { isTool = true; }

    bool IsLinePickTool() const override { return true; }
    void UpdateComplete() override { complete = toolStep == 1 && finished; }

protected:
    // The snapped point when the last snap search found one, else the click.
    PointD Target(PointD clickWorld) const { return snap.PositionAt(*this, clickWorld); }

    bool finished = false; // the tool's last step ran
    SnapSearch snap;
};
