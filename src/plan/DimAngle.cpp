/*
 * Builds an angle dimension from a sequence of clicks, with toolStep as the state. In steps 0 and
 * 1 the drawing pass looks for the line under the cursor and the click hands the picked line to
 * PickCornerLine, whose outcome moves the step to 1, back to 0 or on to 2. Step 2 previews an arc
 * about the intersection, and the next click makes it. Step 3 completes the tool, and GetResults
 * then gives the arc away.
 */
#include "plan/DimAngle.h"

#include "model/ViewPort.h"
#include "plan/Arc1.h"
#include "plan/LineCorner.h"
#include "plan/LinePicking.h"
#include "plan/Sline.h"
#include "settings/ProjectSettings.h"

#include <cmath>

DimAngle::DimAngle()
{
    isTool = true;
    layer = 90;
    const ProjectSettings& project = Project();
    r = project.rDimLine;
    g = project.gDimLine;
    b = project.bDimLine;
}

DimAngle::DimAngle(const DimAngle& other)
    : BaseDraw(), firstLine(other.firstLine), secondLine(other.secondLine), intersection(other.intersection),
      radiusPoint(other.radiusPoint), firstFoot(other.firstFoot), secondFoot(other.secondFoot),
      startAngle(other.startAngle), sweepAngle(other.sweepAngle),
      result(other.result ? std::make_unique<Arc1>(*other.result) : nullptr)
{
    CopyFrom(other);
    isTool = true;
    r = other.r;
    g = other.g;
    b = other.b;
    toolStep = other.toolStep;
}

// Defined here, where Arc1 is complete: the header only forward-declares it, and unique_ptr needs
// the full type to delete it.
DimAngle::~DimAngle() = default;

std::vector<Shape*> DimAngle::GetResults()
{
    if (!result)
        return {};
    // Release passes ownership to the caller, so a second call returns an empty list.
    return {result.release()};
}

void DimAngle::ComputeAngles()
{
    // The :: picks the free function; unqualified, the name would find this member, which takes no
    // arguments.
    const ArcAngles angles = ::ComputeAngles(intersection, firstFoot, secondFoot);
    startAngle = angles.start;
    sweepAngle = angles.sweep;
}

void DimAngle::DrawCreating(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (toolStep == 0)
    {
        FindLineAt(graphics, view);
        return;
    }
    if (toolStep == 1)
    {
        if (firstLine)
            firstLine->DrawPickHighlight(graphics);
        FindLineAt(graphics, view);
        return;
    }
    if (toolStep != 2)
        return;
    const double out = std::hypot(view.mouseWorld.x - intersection.x, view.mouseWorld.y - intersection.y);
    Arc1 preview(intersection, out, float(startAngle), float(sweepAngle), true);
    preview.SetPen(r, g, b, 1.0);
    preview.Paint(graphics, view);
}

void DimAngle::OnClick(ViewPort& view)
{
    const PointD click = view.mouseWorld;
    if (toolStep == 2)
    {
        radiusPoint = click;
        // The radius is the distance from the corner to the click: corner (1, 1) and click (4, 5)
        // give 5.
        const double out = std::hypot(click.x - intersection.x, click.y - intersection.y);
        result = std::make_unique<Arc1>(intersection, out, float(startAngle), float(sweepAngle), true);
        // Drawn with the project's dimension width whatever it holds; the
        // width shows only in the saved arc.
        result->SetPen(r, g, b, 1.0);
        // Of the tool's plan: the "Plan" stream gives each plan the figures of its number.
        result->orientNumber = orientNumber;
        toolStep = 3;
        UpdateComplete();
        return;
    }
    if (toolStep != 0 && toolStep != 1)
        return;
    const CornerPickResult pick =
        PickCornerLine(firstLine, firstFoot, dynamic_cast<Sline*>(GetPickedLine()), click, toolStep == 1);
    if (pick.outcome == CornerPickOutcome::FirstTaken)
        toolStep = 1;
    if (pick.outcome == CornerPickOutcome::FirstDropped)
        toolStep = 0;
    if (pick.outcome != CornerPickOutcome::Complete)
        return;
    secondLine = pick.secondLine;
    secondFoot = pick.secondFoot;
    intersection = pick.corner;
    ComputeAngles();
    toolStep = 2;
}
