/*
 * Makes a perpendicular from a picked line in two clicks: the first copies the line and turns the
 * copy, the second shifts it through the target point. OnClick takes the pivot from what the last
 * DrawCreating pass left in snap and snappedPoint, so drawing has to run before the click.
 */
#include "plan/PerpenLine.h"

#include "model/ViewPort.h"
#include "plan/LinePanel.h"
#include "plan/LinePicking.h"
#include "plan/Sline.h"
#include "platform/UserService.h"

#include <optional>

PerpenLine::~PerpenLine() = default;

void PerpenLine::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (toolStep == 0)
    {
        // Over a line, its end (or another line's) under the mouse is the pivot.
        if (FindLineAt(graphics, view))
            snap.RunLineEnds(*this, graphics, view);
        else
            snap.Forget();
        return;
    }
    if (lineCopy)
        lineCopy->DrawParallelPreview(graphics, view);
    snap.Run(*this, graphics, view);
}

void PerpenLine::OnClick(ViewPort& view)
{
    if (toolStep == 0)
    {
        auto* line = dynamic_cast<Sline*>(GetPickedLine());
        if (!line)
        {
            ShowMessage("Укажите прямую");
            return;
        }
        lineCopy = std::make_unique<Sline>(*line);
        // The original is never altered: the mark, the cut node ties and the turn all apply to the
        // copy.
        lineCopy->bModify = true;
        lineCopy->linkedBeginNode = nullptr;
        lineCopy->linkedEndNode = nullptr;
        // Stays empty unless a line end was found, which lets TurnPerpendicular tell a chosen
        // pivot from none.
        std::optional<PointD> pivot;
        if (snap.found != SnapSearch::Found::Nothing)
            pivot = snappedPoint;
        // The turn happens once, before step 1; from then on the preview and the second click work
        // on a copy that already has its final direction.
        lineCopy->TurnPerpendicular(0, pivot);
        toolStep = 1;
        EnableLinePanel(LinePanelControl::OffsetField, false);
        EnableLinePanel(LinePanelControl::OffsetOk, false);
        EnableLinePanel(LinePanelControl::ParallelRadio, false);
        EnableLinePanel(LinePanelControl::StretchRadio, false);
        EnableLinePanel(LinePanelControl::PerpendicularRadio, true);
        return;
    }
    if (!lineCopy || finished)
        return;
    lineCopy->MoveThroughPoint(Target(view.mouseWorld));
    finished = true;
    UpdateComplete();
    EnableLinePanel(LinePanelControl::OffsetField, false);
    EnableLinePanel(LinePanelControl::OffsetOk, false);
    EnableLinePanel(LinePanelControl::ParallelRadio, true);
    EnableLinePanel(LinePanelControl::PerpendicularRadio, true);
    EnableLinePanel(LinePanelControl::StretchRadio, true);
}

std::vector<Shape*> PerpenLine::GetResults()
{
    // After the first handover lineCopy is null, so a repeated call returns an empty list.
    if (!complete || !lineCopy)
        return {};
    return {lineCopy.release()};
}
