#include "plan/FilletLine.h"

#include "geometry/GeometryHelpers.h"
#include "model/ViewPort.h"
#include "plan/Arc1.h"
#include "plan/LineCorner.h"
#include "plan/LinePanel.h"
#include "plan/LinePicking.h"
#include "plan/Sline.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
FilletLine* activeTool = nullptr;

// The radius the tangent construction runs with when the setting is not
// above 0: the tangent points then lie just inside the picked sector, which
// tells which end of each line is kept.
constexpr double kLeastRadius = 0.001;

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

PointD Unit(PointD from, PointD to)
{
    const double d = Distance(from, to);
    return PointD((to.x - from.x) / d, (to.y - from.y) / d);
}

double Six(double v) { return NumberText::RoundThroughText(v, 6); }

// Which side of the endless line a point lies on: the sign of
// y - (k x + b), of x - a for an upright line; a point on it counts as -1.
int SideOf(const Sline& line, PointD p)
{
    if (IsVertical(line))
        return Sign(p.x - line.Begin().x);
    if (IsHorizontal(line))
        return Sign(p.y - line.Begin().y);
    double k = 0.0, b = 0.0;
    line.GetSlopeIntercept(k, b);
    return Sign(p.y - (k * p.x + b));
}

// The unit direction that halves the angle at `corner` between the
// directions to a and b: the bisector of the sector they span.
PointD Bisector(PointD corner, PointD a, PointD b)
{
    const PointD ua = Unit(corner, a), ub = Unit(corner, b);
    const PointD sum(ua.x + ub.x, ua.y + ub.y);
    const double n = std::hypot(sum.x, sum.y);
    return PointD(sum.x / n, sum.y / n);
}

DimPoint FreePoint(PointD p) { return DimPoint(p); }
} // namespace

FilletLine::FilletLine()
{
    isTool = true;
    activeTool = this;
}

FilletLine::~FilletLine()
{
    if (activeTool == this)
        activeTool = nullptr;
}

FilletLine* FilletLine::Active() { return activeTool; }

void FilletLine::UpdateComplete() { complete = toolStep == 2 && built; }

std::vector<Shape*> FilletLine::GetResults()
{
    std::vector<Shape*> handed;
    if (!complete)
        return handed;
    for (auto& shape : results)
        handed.push_back(shape.release());
    results.clear();
    return handed;
}

FilletLine::Corner FilletLine::CornerKind() const
{
    const bool firstLevel = IsHorizontal(*firstLine), firstUpright = IsVertical(*firstLine);
    const bool secondLevel = IsHorizontal(*secondLine), secondUpright = IsVertical(*secondLine);
    if ((firstLevel && secondUpright) || (firstUpright && secondLevel))
        return Corner::LevelAndUpright;
    if ((firstUpright && !secondLevel) || (secondUpright && !firstLevel))
        return Corner::UprightAndSloped;
    return Corner::Other;
}

// ---- picks and the cursor's radius ----

void FilletLine::DrawCreating(Graphics& graphics, ViewPort& view)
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
    if (built || !firstLine || !secondLine)
        return;
    const CursorCircle circle = RadiusFromCursor(view.mouseWorld);
    ShowRadiusInPanel(circle.radius);
    if (!circle.centre)
        return;
    Arc1 preview(*circle.centre, circle.radius, 0.0f, 360.0f, false);
    preview.SetPen(firstLine->r, firstLine->g, firstLine->b, firstLine->picsPlan);
    preview.Paint(graphics, view);
}

void FilletLine::OnClick(ViewPort& view)
{
    const PointD click = view.mouseWorld;
    if (toolStep == 0 || toolStep == 1)
    {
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
        sectorPoint = PointD(firstFoot.x + secondFoot.x - intersection.x, firstFoot.y + secondFoot.y - intersection.y);
        toolStep = 2;
        return;
    }
    if (toolStep != 2 || built)
        return;
    const CursorCircle circle = RadiusFromCursor(click);
    Project().filletRadius = circle.radius;
    ShowRadiusInPanel(circle.radius);
    Build();
    UpdateComplete();
    EnableLinePanel(LinePanelControl::RadiusField, true);
    EnableLinePanel(LinePanelControl::RadiusOk, true);
}

FilletLine::CursorCircle FilletLine::RadiusFromCursor(PointD p) const
{
    CursorCircle circle;
    if (!firstLine || !secondLine)
        return circle;
    const PointD i = intersection;
    const Corner kind = CornerKind();
    // The cursor must lie in the picked sector.
    if (kind == Corner::LevelAndUpright)
    {
        const bool firstLevel = IsHorizontal(*firstLine);
        const PointD levelFoot = firstLevel ? firstFoot : secondFoot;
        const PointD uprightFoot = firstLevel ? secondFoot : firstFoot;
        auto quadrant = [](double x, double y, double cx, double cy) {
            return x > cx && y > cy ? 0 : x < cx && y > cy ? 1 : x < cx && y < cy ? 2 : 3;
        };
        if (quadrant(p.x, p.y, i.x, i.y) != quadrant(Six(levelFoot.x), Six(uprightFoot.y), Six(i.x), Six(i.y)))
            return circle;
    }
    else
    {
        const PointD reference = kind == Corner::UprightAndSloped
            ? PointD((firstFoot.x + secondFoot.x) / 2.0, (firstFoot.y + secondFoot.y) / 2.0)
            : sectorPoint;
        if (SideOf(*firstLine, p) != SideOf(*firstLine, reference)
            || SideOf(*secondLine, p) != SideOf(*secondLine, reference))
            return circle;
    }

    // The centre lies on the bisector at s from the intersection, the radius
    // being s sin(alpha / 2); passing through P at rho from the intersection
    // and beta off the bisector, |centre - P| = s B gives
    //   s = rho (cos beta + sqrt(B^2 - sin^2 beta)) / (1 - B^2),  B = sin(alpha / 2),
    // the larger root. (Solving through arcsin and arccos of the same terms
    // divides 0 by 0 for a cursor on the bisector and loses the radius near it.)
    const double alpha = AngleBetween(i, firstFoot, secondFoot);
    const double sinHalf = std::sin(alpha / 2.0);
    const double rho = Distance(i, p);
    double s = 0.0;
    if (rho > 0.0)
    {
        const double beta = alpha / 2.0 - AngleBetween(i, p, firstFoot);
        const double sinBeta = std::sin(beta);
        const double radicand = std::max(0.0, sinHalf * sinHalf - sinBeta * sinBeta);
        s = rho * (std::cos(beta) + std::sqrt(radicand)) / (1.0 - sinHalf * sinHalf);
    }
    const PointD d = Bisector(i, firstFoot, secondFoot);
    if (kind == Corner::LevelAndUpright)
    {
        const double c = s * std::cos(kPi / 4.0);
        circle.centre = PointD(i.x + (d.x > 0.0 ? c : -c), i.y + (d.y > 0.0 ? c : -c));
        circle.radius = c;
        return circle;
    }
    const PointD inner(i.x + s * d.x, i.y + s * d.y), outer(i.x - s * d.x, i.y - s * d.y);
    circle.centre = Distance(inner, p) <= Distance(outer, p) ? inner : outer;
    circle.radius = Distance(*circle.centre, p);
    return circle;
}

void FilletLine::ApplyTypedRadius()
{
    if (toolStep == 0)
    {
        ShowMessage("Choose first line.");
        return;
    }
    if (toolStep == 1)
    {
        ShowMessage("Choose second line.");
        return;
    }
    if (built)
        return;
    toolStep = 2;
    Build();
    UpdateComplete();
    EnableLinePanel(LinePanelControl::RadiusField, true);
    EnableLinePanel(LinePanelControl::RadiusOk, true);
}

void ApplyFilletRadius()
{
    if (FilletLine* tool = FilletLine::Active())
        tool->ApplyTypedRadius();
}

// ---- the construction ----

void FilletLine::Build()
{
    if (built || !firstLine || !secondLine)
        return;
    built = true;
    // A setting not above 0 trims to the intersection. The construction then
    // runs with the least radius, so that the ends kept are those of the
    // sector the user picked (a negative radius would put the tangent points
    // into the opposite sector and drop the parts the user picked).
    const double setting = Project().filletRadius;
    radius = setting > 0.0 ? setting : kLeastRadius;
    if (CornerKind() == Corner::LevelAndUpright)
        BuildLevelAndUpright(setting, radius);
    else
        BuildWithSlopedLine(setting, radius);
}

void FilletLine::BuildLevelAndUpright(double setting, double r)
{
    const bool firstLevel = IsHorizontal(*firstLine);
    Sline& level = firstLevel ? *firstLine : *secondLine;
    Sline& upright = firstLevel ? *secondLine : *firstLine;
    const PointD levelFoot = firstLevel ? firstFoot : secondFoot;
    const PointD uprightFoot = firstLevel ? secondFoot : firstFoot;
    const PointD i(upright.Begin().x, level.Begin().y);
    intersection = i;
    if (levelFoot.x == i.x || uprightFoot.y == i.y)
        return;
    const double sx = levelFoot.x > i.x ? 1.0 : -1.0;
    const double sy = uprightFoot.y > i.y ? 1.0 : -1.0;
    const PointD levelTangent(i.x + sx * r, i.y), uprightTangent(i.x, i.y + sy * r);
    centre = PointD(i.x + sx * r, i.y + sy * r);
    (firstLevel ? firstTangent : secondTangent) = levelTangent;
    (firstLevel ? secondTangent : firstTangent) = uprightTangent;

    const bool arc = setting > 0.0;
    // The end farther in the picked direction is kept.
    const int levelKept = (level.End().x > level.Begin().x) == (sx > 0.0) ? 1 : 0;
    const int uprightKept = (upright.End().y > upright.Begin().y) == (sy > 0.0) ? 1 : 0;
    Cut(level, levelKept, arc ? levelTangent : i, arc, true);
    Cut(upright, uprightKept, arc ? uprightTangent : i, arc, true);
    if (!arc)
        return;
    const float start = sx > 0.0 ? (sy > 0.0 ? 90.0f : 180.0f) : (sy > 0.0 ? 0.0f : 270.0f);
    auto made = std::make_unique<Arc1>(centre, setting, start, 90.0f, false);
    made->SetPen(firstLine->r, firstLine->g, firstLine->b, firstLine->picsPlan);
    // Of the tool's plan: the "Plan" stream gives each plan the figures of its number.
    made->orientNumber = orientNumber;
    results.push_back(std::move(made));
}

void FilletLine::BuildWithSlopedLine(double setting, double r)
{
    const bool firstIsA =
        IsHorizontal(*firstLine) || IsVertical(*firstLine) || !(IsHorizontal(*secondLine) || IsVertical(*secondLine));
    Sline& a = firstIsA ? *firstLine : *secondLine;
    Sline& b = firstIsA ? *secondLine : *firstLine;
    const PointD footA = firstIsA ? firstFoot : secondFoot;
    const PointD footB = firstIsA ? secondFoot : firstFoot;
    const PointD i = IntersectLines(a, b);
    intersection = i;
    // The one point of the picked sector at r from both lines: on the
    // sector's bisector, r / sin(alpha / 2) from the corner.
    const double alpha = AngleBetween(i, footA, footB);
    const PointD d = Bisector(i, footA, footB);
    const double s = r / std::sin(alpha / 2.0);
    centre = PointD(i.x + s * d.x, i.y + s * d.y);
    const PointD tangentA = FootOnLine(a, centre), tangentB = FootOnLine(b, centre);
    (firstIsA ? firstTangent : secondTangent) = tangentA;
    (firstIsA ? secondTangent : firstTangent) = tangentB;

    const bool arc = setting > 0.0;
    // The end kept is the one with the tangent point between it and the
    // corner: the point dividing end-to-corner in the ratio |end T| : |T
    // corner| is T itself only then.
    auto keptEnd = [&](const Sline& line, PointD t) -> int
    {
        const bool upright = IsVertical(line);
        for (int end = 0; end < 2; ++end)
        {
            const PointD e = end == 0 ? line.Begin() : line.End();
            const double toT = Distance(e, t), fromT = Distance(t, i);
            const double f = toT + fromT > 0.0 ? toT / (toT + fromT) : 0.0;
            const PointD divided(e.x + (i.x - e.x) * f, e.y + (i.y - e.y) * f);
            if (upright ? Six(divided.y) == Six(t.y) : Six(divided.x) == Six(t.x))
                return end;
        }
        return -1;
    };
    const int keptA = keptEnd(a, tangentA), keptB = keptEnd(b, tangentB);
    if (keptA >= 0)
        Cut(a, keptA, arc ? tangentA : i, arc, false);
    if (keptB >= 0)
        Cut(b, keptB, arc ? tangentB : i, arc, false);
    if (!arc)
        return;
    const ArcAngles angles = ComputeAngles(centre, tangentA, tangentB);
    auto made = std::make_unique<Arc1>(centre, setting, float(angles.start), float(angles.sweep), false);
    made->SetPen(a.r, a.g, a.b, a.picsPlan);
    made->orientNumber = orientNumber;
    results.push_back(std::move(made));
}

void FilletLine::Cut(Sline& line, int keptEnd, PointD cut, bool splitOff, bool eitherEndAtCorner)
{
    const DimPoint kept = line.GetPointVector()[std::size_t(keptEnd)];
    const DimPoint other = line.GetPointVector()[std::size_t(1 - keptEnd)];
    MapNode* keptLink = keptEnd == 0 ? line.linkedBeginNode : line.linkedEndNode;
    MapNode* otherLink = keptEnd == 0 ? line.linkedEndNode : line.linkedBeginNode;
    const PointD i = intersection;
    const bool otherAtCorner = PointsEqual6(PointD(other.x, other.y), i);
    const bool keptAtCorner = PointsEqual6(PointD(kept.x, kept.y), i);
    const bool nothingBeyond = otherAtCorner || (eitherEndAtCorner && keptAtCorner);
    // A trimmed or split-off line no longer follows its nodes, as the other
    // construction tools leave their lines: an undo, a redo or a moved node
    // would otherwise pull a trimmed end back over the corner. An end the
    // fillet put down is free; an end still where it was keeps its tie, so
    // the export and a reopened project find the ends where the plan shows them.
    if (!nothingBeyond && splitOff)
    {
        auto part = std::make_unique<Sline>(line);
        part->SetPoints(other, FreePoint(i));
        part->linkedBeginNode = otherLink;
        part->linkedEndNode = nullptr;
        part->bModify = true;
        part->picked = false;
        results.push_back(std::move(part));
    }
    line.SetPoints(kept, FreePoint(cut));
    line.linkedBeginNode = keptLink;
    line.linkedEndNode = nullptr;
    line.bModify = true;
}
