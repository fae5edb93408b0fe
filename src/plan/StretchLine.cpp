#include "plan/StretchLine.h"

#include "model/DocumentService.h"
#include "model/ShapeList.h"
#include "model/ViewPort.h"
#include "plan/LinePanel.h"
#include "plan/LinePicking.h"
#include "plan/Sline.h"
#include "platform/UserService.h"

#include <algorithm>

StretchLine::~StretchLine()
{
    if (!line || finished)
        return;
    // Given up after the pick: the preview has moved the line's end with the
    // mouse and the pick marked it changed, all without an undo step. The
    // line is put back - unless it has left the plan's figures meanwhile
    // (then the pointer must not be followed).
    ShapeList* figures = Document().CurrentFigures();
    if (figures && figures == pickedFrom && std::find(figures->begin(), figures->end(), line) != figures->end())
        line->AbandonStretch();
}

void StretchLine::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (toolStep == 0)
    {
        FindLineAt(graphics, view);
        return;
    }
    if (line && !finished)
        line->StretchPreview(view.mouseWorld);
    snap.Run(*this, graphics, view);
}

void StretchLine::OnClick(ViewPort& view)
{
    if (toolStep == 0)
    {
        auto* picked = dynamic_cast<Sline*>(GetPickedLine());
        if (!picked)
        {
            ShowMessage("Укажите прямую");
            return;
        }
        line = picked;
        pickedFrom = Document().CurrentFigures();
        line->Stretch(0, view.mouseWorld);
        toolStep = 1;
        EnableLinePanel(LinePanelControl::OffsetField, false);
        EnableLinePanel(LinePanelControl::OffsetOk, false);
        EnableLinePanel(LinePanelControl::ParallelRadio, false);
        EnableLinePanel(LinePanelControl::PerpendicularRadio, false);
        EnableLinePanel(LinePanelControl::StretchRadio, true);
        return;
    }
    if (!line || finished)
        return;
    line->Stretch(1, Target(view.mouseWorld));
    finished = true;
    UpdateComplete();
    EnableLinePanel(LinePanelControl::ParallelRadio, true);
    EnableLinePanel(LinePanelControl::PerpendicularRadio, true);
    EnableLinePanel(LinePanelControl::StretchRadio, true);
}
