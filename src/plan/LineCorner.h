#pragma once

#include "geometry/PointD.h"

class Sline;

// The corner two picked lines of the plan make, as the angle dimension and
// the fillet tool see it: where the lines meet, where a pick's perpendicular
// falls on its line, and the arc that spans the angle between two directions
// from a centre. Lines are level or upright when their ends read alike with
// six decimals (IsHorizontal, IsVertical), and points are world coordinates.

// Where the two lines (taken as endless) meet; the lines must not be parallel.
PointD IntersectLines(const Sline& a, const Sline& b);
// The foot of the perpendicular from the pick on the endless line: (pick x,
// line y) on a level line, (line x, pick y) on an upright one.
PointD FootOnLine(const Sline& line, PointD pick);
// Both coordinates alike when printed with six decimals.
bool PointsEqual6(PointD a, PointD b);
// The second pick refused, with its message: the first line again ("Укажите
// вторую прямую") or one parallel to it ("Линии параллельны. Укажите другую
// прямую"). False when the second line can be taken.
bool CheckSecondLine(const Sline& first, const Sline& second);

// The two-line pick both corner tools start with: the first pick keeps its
// line and foot, the second must give a corner the feet stand away from.
enum class CornerPickOutcome
{
    Refused,      // nothing taken, the step stays
    FirstDropped, // the first foot lies on the corner: pick the first line again
    FirstTaken,
    Complete
};
struct CornerPickResult
{
    CornerPickOutcome outcome = CornerPickOutcome::Refused;
    Sline* secondLine = nullptr; // with Complete
    PointD secondFoot;
    PointD corner;
};
// One pick on `picked` (null when no line was hit) at `click`; `secondPick`
// once the first line is held. The tool's own firstLine and firstFoot are
// set on the first pick and cleared when dropped; refusals show their message.
CornerPickResult PickCornerLine(Sline*& firstLine, PointD& firstFoot, Sline* picked, PointD click, bool secondPick);

// An arc's angles in the arc's convention (degrees in drawing coordinates).
struct ArcAngles
{
    double start = 0.0;
    double sweep = 0.0; // 0 to 180
};
// The arc about `centre` from the direction of one point to that of the other,
// over the angle between them (less than 180 degrees): it starts at the one
// from which the clockwise sweep reaches the other.
ArcAngles ComputeAngles(PointD centre, PointD first, PointD second);
