/*
 * Keeps a line of two points together with its band, the four corners at half the width to either
 * side of its ends. The points are the source; RefreshDerived carries them over to the end markers
 * and the band, and has to run after they change. While a line is being placed or an end dragged,
 * the drawing methods instead span the band to the cursor and then run the snap search. An end may
 * be linked to a node, which then decides whether it turns with the line and where it lies in
 * space.
 */
#include "plan/StraightLine.h"

#include "geometry/GeometryHelpers.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <cmath>

namespace
{
PointF Drawing(PointD world) { return PointF(float(world.x), float(-world.y)); }

void Mirror(MapNode& marker, PointD at)
{
    marker.position = at;
    marker.point3D = Point3D{at.x, at.y, 0.0};
}
} // namespace

StraightLine::StraightLine()
{
    const ProjectSettings& project = Project();
    r = project.rLine;
    g = project.gLine;
    b = project.bLine;
    brush = Brush(Color::FromRgb(r, g, b));
    // A width of -1 marks a line without a band; GetBoundPoints tests for exactly this value.
    wdt = project.bLine1Pic ? -1.0 : project.lineWidth;
    dashType = project.iDashType;
    beginMarker.number = endMarker.number = DimPoint::kNone;
}

StraightLine::StraightLine(const StraightLine& other)
    : BaseDraw(), bandCorners(other.bandCorners), beginMarker(other.beginMarker), endMarker(other.endMarker),
      bModify(other.bModify), wdt(other.wdt), picsPlan(other.picsPlan), dashType(other.dashType), brush(other.brush),
      dashPattern(other.dashPattern)
{
    CopyFrom(other);
    r = other.r;
    g = other.g;
    b = other.b;
    // The copy refers to the same nodes as the original. The result of the last snap search is not
    // taken over.
    linkedBeginNode = other.linkedBeginNode;
    linkedEndNode = other.linkedEndNode;
}

PointD StraightLine::Begin() const { return points.empty() ? PointD() : PointD(points[0].x, points[0].y); }

// With a single point the end falls back to the beginning, and without points both are (0, 0), so
// callers get a segment of zero length rather than a bad index.
PointD StraightLine::End() const { return points.size() < 2 ? Begin() : PointD(points[1].x, points[1].y); }

std::array<PointD, 4> StraightLine::ComputeBand(PointD a, PointD b, double width)
{
    const double h = width / 2.0;
    // A level segment has slope 0 and no finite perpendicular slope, so it is handled apart. This
    // also catches two equal ends, which would otherwise divide 0 by 0.
    if (a.y == b.y)
        return {PointD(a.x, a.y + h), PointD(a.x, a.y - h), PointD(b.x, b.y + h), PointD(b.x, b.y - h)};
    // The corners lie on the perpendicular through each end, slope e, at h
    // from it: the end +- h (1, e) / |(1, e)|, the + corner having the larger
    // x. (The circle-and-line form gives the same points, but cancels badly
    // far from the origin and for nearly level segments.) A vertical segment
    // has e = -0: the corners lie at x +- h.
    const double e = -1.0 / ((b.y - a.y) / (b.x - a.x));
    // From (0, 0) to (3, 4) with width 2, h is 1, e is -0.75 and n is 1.25, so the offset is (0.8,
    // -0.6). The corners are (0.8, -0.6) and (-0.8, 0.6) at the first end, (3.8, 3.4) and (2.2,
    // 4.6) at the second.
    const double n = std::sqrt(1.0 + e * e);
    const double dx = h / n;
    const double dy = h * e / n;
    return {PointD(a.x + dx, a.y + dy), PointD(a.x - dx, a.y - dy), PointD(b.x + dx, b.y + dy),
            PointD(b.x - dx, b.y - dy)};
}

void StraightLine::RefreshDerived()
{
    // With fewer than two points the markers and the band keep their former values.
    if (points.size() < 2)
        return;
    Mirror(beginMarker, Begin());
    Mirror(endMarker, End());
    bandCorners = ComputeBand(Begin(), End(), wdt);
}

void StraightLine::UpdateGeometry()
{
    // Unlike RefreshDerived alone, this also takes the node number from every point, so it does
    // not suit a change that should keep them.
    RefreshDerived();
    for (DimPoint& p : points)
        p.nodeNumber = DimPoint::kNone;
}

bool StraightLine::EndFollowsNode(int end) const
{
    // While bModify is set neither end follows its node, whatever the links say.
    return !bModify && (end == 0 ? linkedBeginNode : linkedEndNode) != nullptr;
}

Pen StraightLine::MakePen(bool patternAboveFive) const
{
    Pen pen(brush.GetColor(), float(picsPlan));
    // The line's own pattern needs both the caller's request and a type above 5; otherwise the
    // type goes to SetDashStyle as it is.
    if (patternAboveFive && dashType > 5)
        pen.SetDashPattern({dashPattern[0], dashPattern[1]});
    else
        pen.SetDashStyle(dashType);
    return pen;
}

void StraightLine::DrawSegment(Graphics& graphics, PointD fromWorld, PointD toWorld, const Pen& pen) const
{
    graphics.DrawLine(pen, Drawing(fromWorld), Drawing(toWorld));
}

void StraightLine::Draw(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (editState == 1 && points.size() >= 2)
    {
        // The dragged end follows the cursor from the fixed one.
        const PointD fixed = dragBegin ? End() : Begin();
        // The band now belongs to the preview, and GetBoundPoints answers with it, while the
        // stored points have not moved yet.
        bandCorners = ComputeBand(fixed, view.mouseWorld, wdt);
        DrawSegment(graphics, fixed, view.mouseWorld, MakePen(true));
        snap.Run(*this, graphics, view);
        return;
    }
    if (points.size() < 2)
        return;
    DrawSegment(graphics, Begin(), End(), MakePen(false));
}

void StraightLine::DrawCreating(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (points.empty())
    {
        // Until the first point is set the width is read again at each drawing, so a changed
        // setting still counts; after that it stays fixed for this line.
        const ProjectSettings& project = Project();
        wdt = project.bLine1Pic ? -1.0 : project.lineWidth;
    }
    else
    {
        bandCorners = ComputeBand(Begin(), view.mouseWorld, wdt);
        DrawSegment(graphics, Begin(), view.mouseWorld, MakePen(false));
    }
    snap.Run(*this, graphics, view);
}

bool StraightLine::AddTypedPoint(PointD point)
{
    // Only a second point exactly equal to the first is refused, as it would give a line of no
    // length.
    if (points.size() == 1 && points[0].x == point.x && points[0].y == point.y)
    {
        ShowMessage("Введите другую координату");
        return false;
    }
    undonePoints.clear();
    points.push_back(DimPoint(point));
    UpdateComplete();
    if (points.size() == 2)
        RefreshDerived();
    return true;
}

void StraightLine::UpdateComplete() { complete = points.size() > 1; }

std::vector<PointD> StraightLine::GetBoundPoints() const
{
    // Any other width answers with the four band corners, which are only as fresh as the last
    // RefreshDerived or preview.
    if (wdt != -1.0)
        return {bandCorners.begin(), bandCorners.end()};
    std::vector<PointD> bound;
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
        bound.emplace_back(points[i].x, points[i].y);
    return bound;
}

void StraightLine::Rotate(double angleRad, PointD centre)
{
    bool changed = false;
    for (int end = 0; end < 2 && end < int(points.size()); ++end)
    {
        // An end that follows a node keeps its place here. With one end linked only the other
        // turns, and the band is then recomputed once for both.
        if (EndFollowsNode(end))
            continue;
        PointD p(points[std::size_t(end)].x, points[std::size_t(end)].y);
        RotatePointDAbout(p, centre, angleRad);
        points[std::size_t(end)].x = p.x;
        points[std::size_t(end)].y = p.y;
        changed = true;
    }
    if (changed)
        RefreshDerived();
}

void StraightLine::SetColor(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
    brush = Brush(Color::FromRgb(r, g, b));
}

void StraightLine::SetBandWidth(double width)
{
    wdt = width;
    // With a single point there is no band to refresh yet; DrawCreating computes it with the new
    // width at the next drawing.
    if (points.size() == 2)
        RefreshDerived();
}

void StraightLine::SetPoints(const DimPoint& begin, const DimPoint& end)
{
    // The points go in with the keys they carry, and the completion flag is left as it was.
    points = {begin, end};
    RefreshDerived();
}

void StraightLine::GetSlopeIntercept(double& k, double& b) const
{
    const PointD p1 = Begin(), p2 = End();
    // The ends must differ in x: a vertical line gives an infinite k, coinciding ends give NaN,
    // and b is not finite either. Ends (1, 2) and (3, 8) give k = 3 and b = -1.
    k = (p2.y - p1.y) / (p2.x - p1.x);
    b = p1.y - k * p1.x;
}

void StraightLine::GetEnds3D(Point3D& begin, Point3D& end) const
{
    const PointD p1 = Begin(), p2 = End();
    // Only a linked node supplies a height; a free end lies at z 0. The link counts here even
    // while bModify is set, unlike in EndFollowsNode.
    begin = linkedBeginNode ? linkedBeginNode->point3D : Point3D{p1.x, p1.y, 0.0};
    end = linkedEndNode ? linkedEndNode->point3D : Point3D{p2.x, p2.y, 0.0};
}
