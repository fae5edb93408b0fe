/*
 * Builds a moved copy of a plan line or spline in two steps. While toolStep is 0, DrawCreating
 * looks for a figure under the mouse and OnClick copies the one found; at step 1 the copy is
 * previewed and then placed by a second click or a typed offset. Only one of lineCopy and
 * splineCopy is ever filled, and it selects the branch in the later methods. Placing sets
 * finished, which blocks further clicks, and GetResults then passes the copy to its caller.
 */
#include "plan/ParalLine.h"

#include "model/ViewPort.h"
#include "plan/LinePanel.h"
#include "plan/LinePicking.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/UserService.h"

// Defined where Sline and Spline are complete types, which unique_ptr needs to delete them; the
// header only declares them.
ParalLine::~ParalLine() = default;

void ParalLine::TakeCopyOf(const Sline& line)
{
    lineCopy = std::make_unique<Sline>(line);
    // The copy leaves the original's place, so it must not stay tied to the nodes at the
    // original's ends.
    lineCopy->linkedBeginNode = nullptr;
    lineCopy->linkedEndNode = nullptr;
    lineCopy->bModify = true;
    EnableLinePanel(LinePanelControl::OffsetField, true);
    EnableLinePanel(LinePanelControl::OffsetOk, true);
    EnableLinePanel(LinePanelControl::PerpendicularRadio, false);
    EnableLinePanel(LinePanelControl::StretchRadio, false);
}

void ParalLine::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (toolStep == 0)
    {
        FindLineAt(graphics, view);
        return;
    }
    if (lineCopy)
    {
        if (slide)
            lineCopy->DrawSlidPreview(graphics, view);
        else
            lineCopy->DrawParallelPreview(graphics, view);
    }
    else if (splineCopy)
    {
        splineCopy->DrawTranslated(graphics, view);
    }
    snap.Run(*this, graphics, view);
}

void ParalLine::OnClick(ViewPort& view)
{
    if (toolStep == 0)
    {
        Shape* picked = GetPickedLine();
        if (auto* line = dynamic_cast<Sline*>(picked))
        {
            toolStep = 1;
            TakeCopyOf(*line);
        }
        else if (auto* spline = dynamic_cast<Spline*>(picked))
        {
            toolStep = 1;
            splineCopy = std::make_unique<Spline>(*spline);
            // The first click becomes the start of the spline's displacement; the second supplies
            // only its end.
            splineCopy->grabPoint = view.mouseWorld;
            EnableLinePanel(LinePanelControl::OffsetField, false);
            EnableLinePanel(LinePanelControl::OffsetOk, false);
            EnableLinePanel(LinePanelControl::PerpendicularRadio, false);
            EnableLinePanel(LinePanelControl::StretchRadio, false);
        }
        else
        {
            ShowMessage("Укажите прямую или сплайн");
        }
        return;
    }
    // Testing finished also keeps a click after a typed offset from moving the placed copy again.
    if ((!lineCopy && !splineCopy) || finished)
        return;
    const PointD target = Target(view.mouseWorld);
    if (lineCopy && slide)
        lineCopy->SlideToPoint(target);
    else if (lineCopy)
        lineCopy->MoveThroughPoint(target);
    else
        splineCopy->TranslateTo(view, target);
    finished = true;
    UpdateComplete();
    EnableLinePanel(LinePanelControl::OffsetOk, false);
    EnableLinePanel(LinePanelControl::PerpendicularRadio, true);
    EnableLinePanel(LinePanelControl::StretchRadio, true);
}

void ParalLine::ApplyOffset(double offset)
{
    if (!lineCopy)
        return;
    lineCopy->ApplyOffset(offset);
    finished = true;
    UpdateComplete();
    EnableLinePanel(LinePanelControl::PerpendicularRadio, true);
    EnableLinePanel(LinePanelControl::StretchRadio, true);
}

void ParalLine::TakeTypedOffset(double offset, Shape* lastFigure)
{
    if (offset == 0.0)
    {
        // Only the mode changes here, so 0 may be typed before a line is picked as well as after.
        slide = true;
        return;
    }
    if (!lineCopy)
    {
        // Nothing picked yet: the offset is for the line drawn last.
        auto* last = dynamic_cast<Sline*>(lastFigure);
        // Past step 0 without a line copy, the tool holds a spline or has handed its copy over,
        // and the offset is ignored. A null lastFigure also ends here, since its cast gives null.
        if (toolStep != 0 || !last)
            return;
        TakeCopyOf(*last);
        toolStep = 1;
    }
    ApplyOffset(offset);
}

std::vector<Shape*> ParalLine::GetResults()
{
    if (!complete)
        return {};
    // Releasing empties the pointer, so the destructor leaves the caller's shape alone and a
    // second call returns an empty list.
    if (lineCopy)
        return {lineCopy.release()};
    if (splineCopy)
        return {splineCopy.release()};
    return {};
}
