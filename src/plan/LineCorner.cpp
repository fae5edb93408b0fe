/*
 * Turns two clicks on lines into a corner and supplies the geometry for building on it.
 * PickCornerLine is called once per click; the first line and its foot live in the caller's
 * variables between the calls. The second call rejects unusable pairs before it intersects them.
 */
#include "plan/LineCorner.h"

#include "geometry/GeometryHelpers.h"
#include "plan/Sline.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"

namespace
{
const char* const kAwayFromCorner = "Укажите прямую в стороне от точки пересечения";
}

// The lines must not be parallel, or the divisions below have no result; CheckSecondLine comes
// first for that reason. Upright lines have no usable slope, so their x is taken directly.
PointD IntersectLines(const Sline& a, const Sline& b)
{
    const bool aVertical = IsVertical(a), bVertical = IsVertical(b);
    const bool aLevel = IsHorizontal(a), bLevel = IsHorizontal(b);
    if (aVertical && bLevel)
        return PointD(a.Begin().x, b.Begin().y);
    if (bVertical && aLevel)
        return PointD(b.Begin().x, a.Begin().y);
    double ka = 0.0, ba = 0.0, kb = 0.0, bb = 0.0;
    a.GetSlopeIntercept(ka, ba);
    b.GetSlopeIntercept(kb, bb);
    // The other line is sloped here: x = 2 and y = 3x + 1 meet at (2, 7).
    if (aVertical)
        return PointD(a.Begin().x, kb * a.Begin().x + bb);
    if (bVertical)
        return PointD(b.Begin().x, ka * b.Begin().x + ba);
    if (aLevel)
        return PointD((a.Begin().y - bb) / kb, a.Begin().y);
    if (bLevel)
        return PointD((b.Begin().y - ba) / ka, b.Begin().y);
    return LineIntersection(ka, ba, kb, bb);
}

// For a sloped line y = x, the pick (0, 2) gives x = (0 + 1 * 2) / 2 = 1 and so the foot (1, 1).
PointD FootOnLine(const Sline& line, PointD pick)
{
    if (IsHorizontal(line))
        return PointD(pick.x, line.Begin().y);
    if (IsVertical(line))
        return PointD(line.Begin().x, pick.y);
    double k = 0.0, b = 0.0;
    line.GetSlopeIntercept(k, b);
    // The projection on y = k x + b, exact for nearly level lines too.
    const double x = (pick.x + k * (pick.y - b)) / (1.0 + k * k);
    return PointD(x, k * x + b);
}

bool PointsEqual6(PointD a, PointD b)
{
    return NumberText::RoundThroughText(a.x, 6) == NumberText::RoundThroughText(b.x, 6)
        && NumberText::RoundThroughText(a.y, 6) == NumberText::RoundThroughText(b.y, 6);
}

// True means refused, with the message already shown. The same line is tested first, as it would
// otherwise count as parallel to itself.
bool CheckSecondLine(const Sline& first, const Sline& second)
{
    if (&first == &second)
    {
        ShowMessage("Укажите вторую прямую");
        return true;
    }
    if (AreParallel(first, second))
    {
        ShowMessage("Линии параллельны. Укажите другую прямую");
        return true;
    }
    return false;
}

CornerPickResult PickCornerLine(Sline*& firstLine, PointD& firstFoot, Sline* picked, PointD click, bool secondPick)
{
    CornerPickResult result;
    if (!picked)
    {
        ShowMessage("Укажите прямую");
        return result;
    }
    if (!secondPick)
    {
        firstLine = picked;
        firstFoot = FootOnLine(*picked, click);
        result.outcome = CornerPickOutcome::FirstTaken;
        return result;
    }
    // The first pick stays, so the next click can try another second line.
    if (CheckSecondLine(*firstLine, *picked))
        return result;
    // A foot at the intersection gives no direction along its line: the
    // angle, the sector and everything built from them would be undefined.
    const PointD corner = IntersectLines(*firstLine, *picked);
    const PointD foot = FootOnLine(*picked, click);
    // This can only be tested now, since the corner is unknown until a second line is picked. The
    // first pick is dropped and picking starts over.
    if (PointsEqual6(firstFoot, corner))
    {
        ShowMessage(kAwayFromCorner);
        firstLine = nullptr;
        result.outcome = CornerPickOutcome::FirstDropped;
        return result;
    }
    if (PointsEqual6(foot, corner))
    {
        ShowMessage(kAwayFromCorner);
        return result;
    }
    result.outcome = CornerPickOutcome::Complete;
    result.secondLine = picked;
    result.secondFoot = foot;
    result.corner = corner;
    return result;
}

// The sweep is the angle between both directions, and the start is whichever direction lies
// counter-clockwise of the other across it. Subtracting from 360 turns it into a clockwise angle:
// directions 10 and 350 give start 350 and sweep 20. A direction of 0 gives start 360.
ArcAngles ComputeAngles(PointD centre, PointD first, PointD second)
{
    ArcAngles angles;
    angles.sweep = RadToDeg(AngleBetween(centre, first, second));
    // Counter-clockwise world directions, 0 to 360.
    const double a1 = RadToDeg(DirectionAngle(centre, first));
    const double a2 = RadToDeg(DirectionAngle(centre, second));
    const bool fromFirst = (a1 >= a2 && a1 - a2 < 180.0) || (a1 < a2 && a2 - a1 >= 180.0);
    angles.start = 360.0 - (fromFirst ? a1 : a2);
    return angles;
}
