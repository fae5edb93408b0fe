/*
 * Keeps a straight line between points[0] and points[1] and changes it by clicks, drags, node
 * moves and construction operations. A click places an end from what the snap search last found
 * and ties it when that was a node; UpdateFromNodes then carries tied ends along until bModify
 * marks the line as changed by a tool. The construction operations work in world coordinates and a
 * finished change ends with UpdateGeometry, while drags and node moves end with RefreshDerived.
 * Exactly vertical and exactly level lines take branches of their own, as the rest is computed
 * from slope and intercept.
 */
#include "plan/Sline.h"

#include "model/DocumentService.h"
#include "model/PlanNodeIndex.h"
#include "model/ShapeFactory.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/LinePanel.h"
#include "platform/Graphics.h"
#include "platform/GraphicsPath.h"
#include "platform/NumberText.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr Color kHighlight(0xFFFF0000u);

// World y grows upward and drawing y downward, so (3, 5) becomes (3, -5). Anything compared with
// mouseDraw has to pass through here first.
PointF Drawing(PointD world) { return PointF(float(world.x), float(-world.y)); }

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The foot of the perpendicular from q on y = k x + b, in the form that
// stays exact for nearly level lines (where -1 / k would be huge).
PointD Foot(double k, double b, PointD q)
{
    // For y = x and q = (0, 2) this gives x = (0 + 2) / 2 = 1, so the foot is (1, 1). A level line
    // has k = 0 and simply keeps q.x.
    const double x = (q.x + k * (q.y - b)) / (1.0 + k * k);
    return PointD(x, k * x + b);
}

// Unit vectors along the line of slope k (x growing) and across it, upward:
// the point p + d * up lies above the line when d > 0.
PointD Along(double k)
{
    // A slope of 0.75 gives n = 1.25, so the unit vector along the line is (0.8, 0.6) and the one
    // across it in Up is (-0.6, 0.8).
    const double n = std::sqrt(1.0 + k * k);
    return PointD(1.0 / n, k / n);
}

PointD Up(double k)
{
    const double n = std::sqrt(1.0 + k * k);
    return PointD(-k / n, 1.0 / n);
}

PointD Plus(PointD p, PointD direction, double d) { return PointD(p.x + d * direction.x, p.y + d * direction.y); }

bool SameToSixDecimals(double a, double b)
{
    // The rounded values are compared, not the difference: 0.0000004 and 0.0000006 read as 0 and
    // 0.000001 and count as different, however close they are.
    return NumberText::RoundThroughText(a, 6) == NumberText::RoundThroughText(b, 6);
}
} // namespace

Sline::Sline()
{
    layer = 50;
    picsPlan = Project().lineThickness;
}

// Written out because the unique_ptr dragBackup cannot be copied; it starts empty here. A member
// added to the class must be added to this list too, or clones and drag backups silently get its
// default value.
Sline::Sline(const Sline& other)
    : StraightLine(other), picked(other.picked), stretchFromBegin(other.stretchFromBegin),
      stretchFromEnd(other.stretchFromEnd), stretchBegin(other.stretchBegin), stretchVertical(other.stretchVertical),
      stretchHorizontal(other.stretchHorizontal), stretchSlope(other.stretchSlope),
      stretchIntercept(other.stretchIntercept), stretchPickPoints(other.stretchPickPoints),
      stretchPickModify(other.stretchPickModify)
{
}

Shape* Sline::Clone() const { return new Sline(*this); }

MapNode* Sline::EndMarker(EndMarkerKind kind, int end)
{
    if (kind != EndMarkerKind::Line)
        return nullptr;
    return end == 0 ? &beginMarker : &endMarker;
}

bool Sline::RefersToNode(const MapNode* node) const { return linkedBeginNode == node || linkedEndNode == node; }

bool Sline::ApplyWidthSetting()
{
    picsPlan = Project().lineThickness;
    return true;
}

// ---- hover and pick ----

bool Sline::HitTest(Graphics& graphics, ViewPort& view)
{
    // During a drag hovered keeps its last value. That does no harm to the second click of
    // OnEditClick, which goes by editState alone.
    if (!Project().bShowLine || editState != 0)
        return false;
    hovered = PickAt(graphics, view) != nullptr;
    return hovered;
}

bool Sline::BoundsHold(const Matrix& toDevice, PointF mouseDraw) const
{
    // The stroke of a segment with flat ends lies within half the pen's
    // width of it, and the outline test strokes at least one device pixel.
    const double width = std::max(picsPlan * toDevice.ScaleFactor(), 1.0);
    // A pen of 0.5 under a scale of 4 is 2 pixels wide and gives a margin of 2. The added pixel is
    // slack: a box too wide costs one needless outline test, a box too narrow would lose a pick.
    const double margin = width / 2.0 + 1.0;
    const PointF a = toDevice.TransformPoint(Drawing(Begin()));
    const PointF b = toDevice.TransformPoint(Drawing(End()));
    const PointF m = toDevice.TransformPoint(mouseDraw);
    // The view may turn or mirror the plan, so either end can be the left or the upper one in
    // device pixels; hence min and max on both axes.
    return m.x >= std::min(a.x, b.x) - margin && m.x <= std::max(a.x, b.x) + margin
        && m.y >= std::min(a.y, b.y) - margin && m.y <= std::max(a.y, b.y) + margin;
}

Sline* Sline::PickAt(Graphics& graphics, ViewPort& view)
{
    // Cleared before the early returns, so that GetPicked gives null after a miss of whatever kind
    // and not the hit of an earlier test.
    picked = false;
    if (points.size() < 2)
        return nullptr;
    // The view's transform has to be in force before GetTransform is read below; the bounds test
    // and the outline test both measure in its device pixels.
    view.Apply(graphics);
    const PointF mouse(float(view.mouseDraw.x), float(view.mouseDraw.y));
    // A tool's hover pass tests every line of the plan; building a line's
    // stroke is the dear part, and most lines are nowhere near the cursor.
    if (!BoundsHold(graphics.GetTransform(), mouse))
        return nullptr;
    GraphicsPath path;
    path.AddLine(Drawing(Begin()), Drawing(End()));
    picked = path.IsOutlineVisible(mouse, MakePen(true), graphics);
    if (!picked)
        return nullptr;
    DrawHighlight(graphics, view);
    return this;
}

void Sline::DrawHighlight(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    DrawSegment(graphics, Begin(), End(), Pen(kHighlight, float(2.0 * picsPlan)));
}

double Sline::DrawPickHighlight(Graphics& graphics)
{
    // A wdt of exactly -1 stands for a plain line. With another width nothing is drawn, but the
    // width is still returned, so the caller can tell the two cases apart.
    if (wdt == -1.0 && points.size() >= 2)
        DrawSegment(graphics, Begin(), End(), Pen(kHighlight, float(2.0 * picsPlan)));
    return wdt;
}

// ---- drawing and dragging ----

void Sline::OnClick(ViewPort& view)
{
    // Neither call searches: both read what the last run of the snap search left, so the position
    // and the tie come from the same result.
    const DimPoint point = snap.PointAt(*this, view.mouseWorld);
    if (MapNode* node = snap.Node(*this))
    {
        // The number of points before the push decides which end this click sets, so the tie has
        // to be stored before push_back.
        if (points.empty())
            linkedBeginNode = node;
        else if (points.size() == 1)
            linkedEndNode = node;
    }
    undonePoints.clear();
    points.push_back(point);
    UpdateComplete();
    if (points.size() == 2)
        RefreshDerived();
}

void Sline::OnEditClick(ViewPort& view)
{
    if (hovered && editState == 0 && points.size() >= 2)
    {
        editState = 1;
        // With the cursor equally far from both ends the begin is taken.
        dragBegin = Distance(view.mouseWorld, Begin()) <= Distance(view.mouseWorld, End());
        // What the line was snapped to while it was drawn says nothing of
        // where the end is put down.
        snap.Forget();
        Document().SetEditAllowed(false);
        // The backup is copied before the end moves. It holds the line at pick-up, which is what
        // CancelEdit puts back.
        dragBackup = std::make_unique<Sline>(*this);
        return;
    }
    if (editState != 1)
        return;
    PutDownDraggedEnd(view);
    RefreshDerived();
    // Once the end is down the backup goes, before the commit; a later CancelEdit then finds
    // nothing to restore and only resets editState.
    dragBackup.reset();
    editState = 0;
    DocumentService& document = Document();
    document.SetEditAllowed(true);
    document.CommitPlanEdit();
}

void Sline::PutDownDraggedEnd(ViewPort& view)
{
    const std::size_t end = dragBegin ? 0 : 1;
    points[end] = snap.PointAt(*this, view.mouseWorld);
    // On a node the end is tied to it (a mono node as well as a stereo node
    // or a vertex). On another line's end or on empty space it is free: an
    // end kept tied there would jump back to its old node at the next undo
    // or node move, and a reopened project would find it free anyway, its
    // point naming no node.
    (end == 0 ? linkedBeginNode : linkedEndNode) = snap.Node(*this);
}

void Sline::CancelEdit()
{
    // The ties need no restoring, because a drag changes them only in PutDownDraggedEnd, after
    // which the backup is dropped.
    if (dragBackup)
    {
        points = dragBackup->points;
        undonePoints = dragBackup->undonePoints;
        minPointCount = dragBackup->minPointCount;
        dragBackup.reset();
        // The drag's preview moved the band with the cursor.
        RefreshDerived();
    }
    editState = 0;
}

// ---- the plan moved and its nodes ----

void Sline::Shift(Point3D offset)
{
    bool changed = false;
    for (int end = 0; end < 2 && end < int(points.size()); ++end)
    {
        // A following end is left where it is, since UpdateFromNodes takes its position from the
        // node. When just one end is shifted, the line changes length and direction, so the
        // derived geometry is refreshed even for a single moved end.
        if (EndFollowsNode(end))
            continue;
        points[std::size_t(end)].x += offset.x;
        points[std::size_t(end)].y += offset.y;
        changed = true;
    }
    if (changed)
        RefreshDerived();
}

void Sline::UpdateFromNodes()
{
    // A line changed by a tool keeps its place even though its ties may still be set; without this
    // test the next node update would undo the tool's work.
    if (bModify || points.size() < 2)
        return;
    if (linkedBeginNode)
    {
        points[0].x = linkedBeginNode->position.x;
        points[0].y = linkedBeginNode->position.y;
    }
    if (linkedEndNode)
    {
        points[1].x = linkedEndNode->position.x;
        points[1].y = linkedEndNode->position.y;
    }
    RefreshDerived();
}

// ---- the "Plan" stream ----

XmlElement Sline::SaveXml(XmlDoc& doc)
{
    // A line has its two ends once it is a figure; one without them would
    // not read back.
    if (points.size() < 2)
        return XmlElement();
    const XmlElement e = SaveObjectHead(doc, "Sline");
    doc.AddInt(e, "r", r);
    doc.AddInt(e, "g", g);
    doc.AddInt(e, "b", b);
    doc.AddDouble(e, "picsPlan", picsPlan);
    doc.AddInt(e, "dashType", dashType);
    doc.AddBool(e, "bModify", bModify);
    points[0].SaveXml(doc, doc.AddElement(e, "vecBeg"));
    points[1].SaveXml(doc, doc.AddElement(e, "vecEnd"));
    return e;
}

Sline* Sline::CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes)
{
    const std::vector<XmlRange> begins = doc.FindChildren(element, "vecBeg");
    const std::vector<XmlRange> ends = doc.FindChildren(element, "vecEnd");
    if (begins.empty() || ends.empty())
        return nullptr;
    auto line = std::make_unique<Sline>();
    std::int32_t value = 0;
    // An attribute that cannot be read leaves the constructor's value in place; the same goes for
    // width, dash type and bModify below.
    if (doc.GetInt(element, "orientNumber", value))
        line->orientNumber = value;
    const DimPoint begin = DimPoint::CreateFromXml(doc, begins.front());
    const DimPoint end = DimPoint::CreateFromXml(doc, ends.front());
    line->linkedBeginNode = nodes ? nodes->Resolve(begin) : nullptr;
    line->linkedEndNode = nodes ? nodes->Resolve(end) : nullptr;
    std::int32_t red = 0, green = 0, blue = 0;
    // The colour is taken only when all three parts are there; with one missing the line keeps its
    // default colour instead of a mixture.
    if (doc.GetInt(element, "r", red) && doc.GetInt(element, "g", green) && doc.GetInt(element, "b", blue))
        line->SetColor(red, green, blue);
    double width = 0.0;
    if (doc.GetDouble(element, "picsPlan", width))
        line->picsPlan = width;
    if (doc.GetInt(element, "dashType", value))
        line->dashType = value;
    double modify = 0.0;
    if (doc.GetDouble(element, "bModify", modify))
        line->bModify = modify != 0.0;
    line->SetPoints(begin, end);
    return line.release();
}

Shape* ReadPlanSline(const ShapeReading& reading)
{
    return Sline::CreateFromXml(reading.doc, reading.element, reading.planNodes);
}

// ---- construction operations ----

void Sline::ApplyOffset(double offset)
{
    if (!Project().bShowLine || points.size() < 2)
        return;
    PointD p1 = Begin(), p2 = End();
    // The comparison is exact, unlike the six-decimal IsVertical: only equal x leave the line
    // without a slope, and a nearly vertical line still goes through the slope formulas.
    if (p1.x == p2.x)
    {
        p1.x += offset;
        p2.x += offset;
    }
    else if (p1.y == p2.y)
    {
        p1.y += offset;
        p2.y += offset;
    }
    else
    {
        // Of the two points at |offset| on the perpendicular through each
        // end, the one above the line for a positive offset.
        double k = 0.0, b = 0.0;
        GetSlopeIntercept(k, b);
        // With slope 0.75 and an offset of 5, Up is (-0.6, 0.8) and both ends move by (-3, 4); an
        // offset of -5 moves them by (3, -4).
        const double d = offset > 0.0 ? std::fabs(offset) : -std::fabs(offset);
        p1 = Plus(p1, Up(k), d);
        p2 = Plus(p2, Up(k), d);
    }
    points[0].x = p1.x;
    points[0].y = p1.y;
    points[1].x = p2.x;
    points[1].y = p2.y;
    UpdateGeometry();
}

void Sline::ParallelThrough(PointD q, PointD& begin, PointD& end) const
{
    const PointD p1 = Begin(), p2 = End();
    if (p1.x == p2.x)
    {
        begin = PointD(q.x, p1.y);
        end = PointD(q.x, p2.y);
        return;
    }
    if (p1.y == p2.y)
    {
        begin = PointD(p1.x, q.y);
        end = PointD(p2.x, q.y);
        return;
    }
    double k = 0.0, b = 0.0;
    GetSlopeIntercept(k, b);
    // The parallel keeps the slope and takes its intercept from q. For the line (0, 0) to (4, 4)
    // and q = (0, 2) the intercept is 2 and the feet are (-1, 1) and (3, 5), so the length is
    // unchanged and each end moves straight across.
    const double through = q.y - k * q.x;
    begin = Foot(k, through, p1);
    end = Foot(k, through, p2);
}

double Sline::OffsetThrough(PointD q) const
{
    const PointD p1 = Begin(), p2 = End();
    if (p1.x == p2.x)
        return q.x - p1.x;
    if (p1.y == p2.y)
        return q.y - p1.y;
    double k = 0.0, b = 0.0;
    GetSlopeIntercept(k, b);
    const double through = q.y - k * q.x;
    const double distance = Distance(p1, Foot(k, through, p1));
    // The distance has no sign, so the intercepts supply it: a higher one means above. ApplyOffset
    // with this value leads to the same parallel as ParallelThrough with q, apart from rounding.
    return through > b ? distance : through < b ? -distance : 0.0;
}

void Sline::DrawParallelPreview(Graphics& graphics, ViewPort& view)
{
    if (points.size() < 2)
        return;
    view.Apply(graphics);
    PointD begin, end;
    // The preview and MoveThroughPoint share this computation, so the line lands where it was
    // shown. The line's own points stay untouched here.
    ParallelThrough(view.mouseWorld, begin, end);
    DrawSegment(graphics, begin, end, MakePen(false));
    ShowOffsetInPanel(OffsetThrough(view.mouseWorld));
}

void Sline::MoveThroughPoint(PointD q)
{
    if (points.size() < 2)
        return;
    PointD begin, end;
    ParallelThrough(q, begin, end);
    points[0].x = begin.x;
    points[0].y = begin.y;
    points[1].x = end.x;
    points[1].y = end.y;
    UpdateGeometry();
}

void Sline::SlidTo(PointD q, PointD& begin, PointD& end) const
{
    const PointD p1 = Begin(), p2 = End();
    // The length is kept and the midpoint goes to the foot of q: the level line (0, 0) to (4, 0)
    // slid to (10, 3) becomes (8, 0) to (12, 0). Begin takes the smaller coordinate on vertical
    // and level lines but the larger x on sloping ones, whichever way the line ran before.
    const double half = Distance(p1, p2) / 2.0;
    if (p1.x == p2.x)
    {
        begin = PointD(p1.x, q.y - half);
        end = PointD(p1.x, q.y + half);
        return;
    }
    if (p1.y == p2.y)
    {
        begin = PointD(q.x - half, p1.y);
        end = PointD(q.x + half, p1.y);
        return;
    }
    double k = 0.0, b = 0.0;
    GetSlopeIntercept(k, b);
    const PointD foot = Foot(k, b, q);
    begin = Plus(foot, Along(k), half); // the larger x
    end = Plus(foot, Along(k), -half);
}

void Sline::DrawSlidPreview(Graphics& graphics, ViewPort& view)
{
    if (points.size() < 2)
        return;
    view.Apply(graphics);
    PointD begin, end;
    SlidTo(view.mouseWorld, begin, end);
    DrawSegment(graphics, begin, end, MakePen(false));
}

void Sline::SlideToPoint(PointD q)
{
    if (points.size() < 2)
        return;
    PointD begin, end;
    SlidTo(q, begin, end);
    points[0].x = begin.x;
    points[0].y = begin.y;
    points[1].x = end.x;
    points[1].y = end.y;
    UpdateGeometry();
}

void Sline::MoveStretchedEnd(PointD q, double k, double b)
{
    DimPoint& moved = points[stretchBegin ? 0 : 1];
    if (stretchVertical)
    {
        moved.y = q.y;
        return;
    }
    if (stretchHorizontal)
    {
        moved.x = q.x;
        return;
    }
    // The foot lies on the line itself, so a stretch changes the length but not the direction.
    // Vertical and level lines have returned above and never use k and b.
    const PointD foot = Foot(k, b, q);
    moved.x = foot.x;
    moved.y = foot.y;
}

void Sline::Stretch(int step, PointD q)
{
    if (points.size() < 2)
        return;
    if (step == 0)
    {
        const PointD p1 = Begin(), p2 = End();
        stretchPickPoints = points;
        // Saved before bModify is set below; in the other order AbandonStretch would restore true
        // to a line that no tool had changed.
        stretchPickModify = bModify;
        stretchFromBegin = Distance(q, p1);
        stretchFromEnd = Distance(q, p2);
        stretchBegin = stretchFromBegin <= stretchFromEnd;
        stretchVertical = p1.x == p2.x;
        stretchHorizontal = p1.y == p2.y;
        if (!stretchVertical && !stretchHorizontal)
            GetSlopeIntercept(stretchSlope, stretchIntercept);
        bModify = true;
        return;
    }
    double k = 0.0, b = 0.0;
    if (!stretchVertical && !stretchHorizontal)
        GetSlopeIntercept(k, b);
    MoveStretchedEnd(q, k, b);
    bModify = true;
    UpdateGeometry();
}

void Sline::StretchPreview(PointD q)
{
    if (points.size() < 2)
        return;
    // Takes the slope stored at the pick, not one from ends that earlier previews have already
    // moved, so rounding does not build up while the cursor travels.
    MoveStretchedEnd(q, stretchSlope, stretchIntercept);
}

void Sline::AbandonStretch()
{
    // Without two saved ends there is no pick to give up. The saved ends are cleared afterwards,
    // so a second call changes nothing.
    if (stretchPickPoints.size() != 2)
        return;
    points = stretchPickPoints;
    bModify = stretchPickModify;
    stretchPickPoints.clear();
    RefreshDerived();
}

void Sline::TurnPerpendicular(int step, std::optional<PointD> pivot)
{
    if (step != 0 || points.size() < 2)
        return;
    PointD p1 = Begin(), p2 = End();
    const double length = Distance(p1, p2);
    const bool vertical = p1.x == p2.x;
    const bool horizontal = p1.y == p2.y;
    double k = 0.0, b = 0.0;
    if (!vertical && !horizontal)
        GetSlopeIntercept(k, b);
    if (pivot)
    {
        // The pivot must match an end exactly. If it equals the begin, the end turns; every other
        // value is handled as if it were the end, and the begin turns.
        const bool moveBegin = !(pivot->x == p1.x && pivot->y == p1.y);
        if (vertical)
        {
            // Vertical and level lines turn clockwise about the pivot: with begin (0, 0), end (0,
            // 5) and the end as pivot, the begin goes to (-5, 5).
            if (moveBegin)
                p1 = p2.y > p1.y ? PointD(p2.x - length, p2.y) : PointD(p2.x + length, p2.y);
            else
                p2 = p2.y < p1.y ? PointD(p1.x - length, p1.y) : PointD(p1.x + length, p1.y);
        }
        else if (horizontal)
        {
            if (moveBegin)
                p1 = p1.x < p2.x ? PointD(p2.x, p2.y + length) : PointD(p2.x, p2.y - length);
            else
                p2 = p1.x > p2.x ? PointD(p1.x, p1.y + length) : PointD(p1.x, p1.y - length);
        }
        else
        {
            // The two points at the line's length on the perpendicular
            // through the pivot: a moving begin takes the one above the line
            // as it was, a moving end the one below.
            const PointD first = Plus(*pivot, Up(k), length);
            const PointD second = Plus(*pivot, Up(k), -length);
            const bool firstAbove = first.y > k * first.x + b;
            if (moveBegin)
                p1 = firstAbove ? first : second;
            else
                p2 = firstAbove ? second : first;
        }
    }
    else
    {
        const PointD mid((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0);
        const double half = length / 2.0;
        if (vertical)
        {
            const double x = p1.x;
            p1 = PointD(x + half, mid.y);
            p2 = PointD(x - half, mid.y);
        }
        else if (horizontal)
        {
            const double y = p1.y;
            p1 = PointD(mid.x, y + half);
            p2 = PointD(mid.x, y - half);
        }
        else
        {
            // For (0, 0) to (4, 3) the midpoint is (2, 1.5) and half the length 2.5, giving (0.5,
            // 3.5) and (3.5, -0.5). Begin takes the larger x, here the second point.
            const PointD first = Plus(mid, Up(k), half);
            const PointD second = Plus(mid, Up(k), -half);
            p1 = first.x > second.x ? first : second;
            p2 = first.x > second.x ? second : first;
        }
    }
    points[0].x = p1.x;
    points[0].y = p1.y;
    points[1].x = p2.x;
    points[1].y = p2.y;
    UpdateGeometry();
}

// ---- tests of the line tools ----

bool IsVertical(const Sline& line) { return SameToSixDecimals(line.Begin().x, line.End().x); }

bool IsHorizontal(const Sline& line) { return SameToSixDecimals(line.Begin().y, line.End().y); }

bool AreParallel(const Sline& a, const Sline& b)
{
    // Vertical pairs are settled first because they have no usable slope to compare. Slopes such
    // as 0.5000001 and 0.5000004 both read 0.500000 and count as parallel.
    if ((IsVertical(a) && IsVertical(b)) || (IsHorizontal(a) && IsHorizontal(b)))
        return true;
    double ka = 0.0, ba = 0.0, kb = 0.0, bb = 0.0;
    a.GetSlopeIntercept(ka, ba);
    b.GetSlopeIntercept(kb, bb);
    return SameToSixDecimals(ka, kb);
}

double RoundTo3Decimals(double value) { return NumberText::RoundThroughText(value, 3); }
