/*
 * Keeps a distance dimension on the plan: two ends that may be tied to nodes, and a third point
 * through which the dimension line runs. Clicks fill points in the order begin, end, label point,
 * and the drawing pass before a click records the snap target that the click uses. Points are in
 * world coordinates, while drawing works with y negated. Drawing also lays out labelBox, so
 * HitTest relies on the last drawing. Linked ends take their node's position in ComputeGeometry,
 * and saving writes the node's own point.
 */
#include "plan/DimPlan.h"

#include "geometry/GeometryHelpers.h"
#include "model/DimLine.h"
#include "model/DocumentService.h"
#include "model/PlanNodeIndex.h"
#include "model/ShapeFactory.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/DimensionArrow.h"
#include "plan/LinePicking.h"
#include "plan/Sline.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

#include <cmath>

namespace
{
// The drawing's y runs opposite to the world's: (3, 4) becomes (3, -4).
PointD Drawing(const DimPoint& p) { return PointD(p.x, -p.y); }

PointF ToF(PointD p) { return PointF(float(p.x), float(p.y)); }

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

Font LabelFont() { return Font("Arial", float(Project().dimFontPlan * 16.0)); }

// The foot of the perpendicular from a point onto the line through a and b.
PointD FootOnLine(PointD from, PointD a, PointD b)
{
    // Vertical and horizontal lines are handled apart: the slope of the first would divide by
    // zero, and so would the perpendicular's slope for the second. Coinciding a and b also end
    // here.
    if (a.x == b.x)
        return PointD(a.x, from.y);
    if (a.y == b.y)
        return PointD(from.x, a.y);
    // Both lines are written as y = kx + c and intersected. From (0, 2) onto the line through (0,
    // 0) and (2, 2): k = 1, c = 0, the perpendicular has slope -1 and intercept 2, and the foot is
    // (1, 1).
    const double k = (b.y - a.y) / (b.x - a.x);
    const double c = a.y - k * a.x;
    const double kPerpendicular = -1.0 / k;
    return LineIntersection(k, c, kPerpendicular, from.y - kPerpendicular * from.x);
}
} // namespace

DimPlan::DimPlan()
{
    pickOrder = 100;
    layer = 90;
    beginMarker.number = endMarker.number = -1000;
    beginMarker.SetOnPlan();
    endMarker.SetOnPlan();
    const ProjectSettings& project = Project();
    r = project.rDimLineP;
    g = project.gDimLineP;
    b = project.bDimLineP;
    MakePens();
}

DimPlan::DimPlan(const DimPlan& other)
    : Shape(), beginMarker(other.beginMarker), endMarker(other.endMarker), legDist(other.legDist), legZn(other.legZn),
      arrowPen(other.arrowPen), plainPen(other.plainPen), textBrush(other.textBrush), label(other.label),
      length(other.length), legEnd1(other.legEnd1), legEnd2(other.legEnd2), labelPosition(other.labelPosition),
      labelBox(other.labelBox)
{
    CopyFrom(other);
    pickOrder = 100;
    r = other.r;
    g = other.g;
    b = other.b;
    hovered = other.hovered;
    editState = other.editState;
    linkedBeginNode = other.linkedBeginNode;
    linkedEndNode = other.linkedEndNode;
}

DimPlan::~DimPlan() = default;

Shape* DimPlan::Clone() const { return new DimPlan(*this); }

void DimPlan::MakePens()
{
    const Color colour = Color::FromRgb(r, g, b);
    const float width = Project().dimWid;
    arrowPen = Pen(colour, width);
    plainPen = Pen(colour, width);
    textBrush = Brush(colour);
}

void DimPlan::SetColor(int red, int green, int blue)
{
    Shape::SetColor(red, green, blue);
    MakePens();
}

// Black replaces the colour in the pens and brush while r, g and b stay, so a call with false can
// rebuild the usual look from them.
void DimPlan::SetPrintLook(bool printing)
{
    if (!printing)
    {
        MakePens();
        return;
    }
    const Color black(0xFF000000u);
    arrowPen.SetColor(black);
    plainPen.SetColor(black);
    textBrush = Brush(black);
}

void DimPlan::UpdateComplete()
{
    editState = 0;
    complete = points.size() > 2;
}

// Without a backup nothing is restored and just the state is cleared. The links and the leg need
// no restoring, since a drag moves the label point alone.
void DimPlan::CancelEdit()
{
    if (dragBackup)
    {
        points = dragBackup->points;
        undonePoints = dragBackup->undonePoints;
        minPointCount = dragBackup->minPointCount;
        dragBackup.reset();
    }
    editState = 0;
}

// ---- geometry ----

void DimPlan::SetLength(double len)
{
    length = len;
    label = FormatNumber(len, Project().iZnak) + "*";
}

// World distance divided by unitFactor: ends (0, 0) and (3, 4) with a unitFactor of 2 give 2.5.
// Fewer than two points give 0.
double DimPlan::PlaneLength() const
{
    if (points.size() < 2)
        return 0.0;
    return std::hypot(points[1].x - points[0].x, points[1].y - points[0].y) / Project().unitFactor;
}

// Refreshes linked ends first, because the leg ends and the markers are derived from the two
// points. The length and its label are not touched here; UpdateFromNodes sets them.
void DimPlan::ComputeGeometry()
{
    if (points.size() < 2)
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
    const PointD begin(points[0].x, points[0].y), end(points[1].x, points[1].y);
    double slope = 0.0, intercept = 0.0;
    LegEndsFromOffset(begin, end, legDist, legZn, legEnd1, legEnd2, slope, intercept);
    beginMarker.position = begin;
    beginMarker.point3D = Point3D{begin.x, begin.y, 0.0};
    endMarker.position = end;
    endMarker.point3D = Point3D{end.x, end.y, 0.0};
}

void DimPlan::UpdateFromNodes()
{
    if (points.size() < 2)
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
    // The ends must already be at their nodes here, as PlaneLength reads points and
    // ComputeGeometry would refresh them too late.
    SetLength(PlaneLength());
    ComputeGeometry();
}

// Reads the first two points without a check, so the caller must have both; OnClick calls it once
// the third is in. The stored legDist and legZn are what ComputeGeometry rebuilds the leg from.
void DimPlan::SetLegFromPoint(PointD pointWorld)
{
    const DimLegFromPoint leg =
        LegThroughPoint(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y), pointWorld);
    legEnd1 = leg.end1;
    legEnd2 = leg.end2;
    legDist = leg.legDist;
    legZn = leg.legZn;
}

void DimPlan::Rotate(double angleRad, PointD centre)
{
    if (points.size() < 3)
        return;
    auto turn = [&](DimPoint& p)
    {
        PointD q(p.x, p.y);
        RotatePointDAbout(q, centre, angleRad);
        p.x = q.x;
        p.y = q.y;
    };
    // A linked end is left to its node: ComputeGeometry would overwrite a position turned here
    // with the node's own.
    if (!linkedBeginNode)
        turn(points[0]);
    if (!linkedEndNode)
        turn(points[1]);
    turn(points[2]);
    if (!linkedBeginNode || !linkedEndNode)
        ComputeGeometry();
}

// Same scheme as Rotate: free ends and the label point move, linked ends keep to their nodes, and
// an unfinished dimension stays put. The offset's z is not used.
void DimPlan::Shift(Point3D offset)
{
    if (points.size() < 3)
        return;
    auto move = [&](DimPoint& p)
    {
        p.x += offset.x;
        p.y += offset.y;
    };
    if (!linkedBeginNode)
        move(points[0]);
    if (!linkedEndNode)
        move(points[1]);
    move(points[2]);
    if (!linkedBeginNode || !linkedEndNode)
        ComputeGeometry();
}

// ---- drawing ----

void DimPlan::DrawLabelOn(Graphics& graphics, ViewPort& view, PointD p, PointD q)
{
    const Font font = LabelFont();
    const PointD mid((p.x + q.x) * 0.5, (p.y + q.y) * 0.5);
    const RectF measured = font.MeasureString(label, ToF(mid));
    PointD origin;
    // Fills labelBox with the label's quad, the area HitTest compares the cursor with, and gives
    // the place and turn of the text.
    const double angle = PlaceDimensionLabel(labelBox, p, q, measured.width, measured.height, origin);
    labelPosition = ToF(origin);
    view.ApplyRotation(graphics, labelPosition, float(angle));
    graphics.DrawString(label, font, textBrush, labelPosition);
    // Puts back the plain view transform, so that later drawing is not turned with the label.
    view.Apply(graphics);
}

void DimPlan::DrawWithLabelPoint(Graphics& graphics, ViewPort& view, PointD s)
{
    if (points.size() < 2)
        return;
    const PointD p0 = Drawing(points[0]), p1 = Drawing(points[1]);
    // The dimension line through S, between the perpendiculars through the ends.
    const DimLegFromPoint leg = LegThroughPoint(p0, p1, s);
    const PointD a = leg.end1, b = leg.end2;

    const Font font = LabelFont();
    const RectF measured = font.MeasureString(label, ToF(PointD((a.x + b.x) * 0.5, (a.y + b.y) * 0.5)));
    const CustomLineCap arrow = DimensionArrowCap();
    arrowPen.SetCustomStartCap(arrow);
    arrowPen.SetCustomEndCap(arrow);
    graphics.DrawLine(arrowPen, ToF(a), ToF(b));
    graphics.DrawLine(plainPen, ToF(a), ToF(p0));
    graphics.DrawLine(plainPen, ToF(b), ToF(p1));

    const double lineLength = Distance(a, b);
    if (lineLength > measured.width)
    {
        DrawLabelOn(graphics, view, a, b);
        return;
    }
    // A label wider than its line stands beside it, on the line's extension
    // through S, with a leader from the nearer arrow end to its far end.
    PointD i1, i2;
    // A vertical line has no finite slope, so its stretch is set directly, half a line length to
    // each side of S.
    if (p0.x == p1.x)
    {
        i1 = PointD(s.x, s.y - lineLength / 2.0);
        i2 = PointD(s.x, s.y + lineLength / 2.0);
    }
    else
    {
        const double k = (p1.y - p0.y) / (p1.x - p0.x);
        // The circle is centred on S, which lies on the line, so there are two crossings. With
        // ends (0, 0) and (4, 0) and S at (10, -3), the line is 4 long and the crossings are (8,
        // -3) and (12, -3).
        const std::vector<PointD> found = LineCircleIntersections(k, s.y - k * s.x, s, lineLength / 2.0);
        i1 = found[0];
        i2 = found[1];
    }
    // In that example the arrow end (4, -3) is the nearer to S and (12, -3) is the far end, so the
    // leader runs from x = 4 to 12, along the whole stretch the label is centred on.
    const PointD nearEnd = Distance(a, s) < Distance(b, s) ? a : b;
    const PointD farEnd = Distance(i1, nearEnd) > Distance(i2, nearEnd) ? i1 : i2;
    graphics.DrawLine(plainPen, ToF(nearEnd), ToF(farEnd));
    DrawLabelOn(graphics, view, i1, i2);
}

void DimPlan::DrawAtCursor(Graphics& graphics, ViewPort& view) { DrawWithLabelPoint(graphics, view, view.mouseDraw); }

void DimPlan::Draw(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (!Project().bShowDimLine)
        return;
    if (editState == 1)
        DrawAtCursor(graphics, view);
    else if (points.size() > 2)
        DrawWithLabelPoint(graphics, view, Drawing(points[2]));
}

void DimPlan::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowDimLine)
        return;
    view.Apply(graphics);
    if (points.empty())
    {
        // The order sets the priority: a node wins over a line's end, and that over a dimension's
        // end. OnClick reads the snapTarget left by the last pass.
        if (SnapToNode(*this, graphics, view, true, false))
            snapTarget = SnapTarget::Node;
        else if (SnapToSlineEnd(*this, graphics, view) || SnapToDimPlanEnd(*this, graphics, view))
            snapTarget = SnapTarget::End;
        else
            snapTarget = SnapTarget::None;
        return;
    }
    if (points.size() == 1)
    {
        const PointD begin = Drawing(points[0]);
        const CustomLineCap arrow = DimensionArrowCap();
        arrowPen.SetCustomStartCap(arrow);
        arrowPen.SetCustomEndCap(arrow);
        graphics.DrawLine(arrowPen, ToF(begin), ToF(view.mouseDraw));
        SetLength(Distance(PointD(points[0].x, points[0].y), view.mouseWorld) / Project().unitFactor);
        DrawLabelOn(graphics, view, begin, view.mouseDraw);
        // The end: a node; else a line's end; else a line or spline under the
        // cursor, whose foot the click may take; else a dimension's end.
        if (SnapToNode(*this, graphics, view, true, false))
            snapTarget = SnapTarget::Node;
        else if (SnapToSlineEnd(*this, graphics, view))
            snapTarget = SnapTarget::End;
        else if (FindLineAt(graphics, view))
            snapTarget = SnapTarget::None;
        else if (SnapToDimPlanEnd(*this, graphics, view))
            snapTarget = SnapTarget::End;
        else
            snapTarget = SnapTarget::None;
        return;
    }
    if (points.size() == 2)
        DrawAtCursor(graphics, view);
}

bool DimPlan::HitTest(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowDimLine)
    {
        // Hidden, it is not under the cursor: a hover left from before would
        // let the delete tool take a dimension nobody sees.
        hovered = false;
        return false;
    }
    if (editState != 0)
        return false;
    if (!PointInQuad(view.mouseDraw, labelBox[0], labelBox[1], labelBox[2], labelBox[3]))
    {
        hovered = false;
        return false;
    }
    hovered = true;
    view.Apply(graphics);
    graphics.DrawPolygon(plainPen, {ToF(labelBox[0]), ToF(labelBox[1]), ToF(labelBox[2]), ToF(labelBox[3])});
    return true;
}

// ---- clicks ----

void DimPlan::OnClick(ViewPort& view)
{
    if (!Project().bShowDimLine)
        return;
    const std::size_t n = points.size();
    if (n > 2)
        return;
    if (n == 2)
    {
        undonePoints.clear();
        points.push_back(DimPoint::FromPointD(view.mouseWorld));
        // The leg comes first: ComputeGeometry works from the legDist and legZn set here.
        SetLegFromPoint(view.mouseWorld);
        ComputeGeometry();
        return;
    }
    MapNode* link = nullptr;
    DimPoint point = SnappedDimPoint(*this, snapped ? snapTarget : SnapTarget::None, view.mouseWorld, link);
    if (n == 1 && (!snapped || snapTarget == SnapTarget::None))
    {
        // On a straight line picked under the cursor the end is the foot of
        // the perpendicular from the begin; a picked spline does not count.
        const auto* line = dynamic_cast<const Sline*>(GetPickedLine());
        if (line && line->GetPointVector().size() >= 2)
        {
            const auto& ends = line->GetPointVector();
            point = DimPoint::FromPointD(FootOnLine(PointD(points[0].x, points[0].y), PointD(ends[0].x, ends[0].y),
                                                    PointD(ends[1].x, ends[1].y)));
            // The foot is a computed place, so the end is not tied to a node even if
            // SnappedDimPoint gave one.
            link = nullptr;
        }
    }
    undonePoints.clear();
    points.push_back(point);
    if (n == 0)
    {
        linkedBeginNode = link;
        return;
    }
    linkedEndNode = link;
    SetLength(PlaneLength());
}

void DimPlan::OnEditClick(ViewPort& view)
{
    if (!Project().bShowDimLine)
        return;
    DocumentService& document = Document();
    if (editState == 0 && hovered)
    {
        editState = 1;
        // CancelEdit restores the points from this copy. Editing of the plan stays disallowed
        // until the click that drops the label.
        dragBackup = std::make_unique<DimPlan>(*this);
        document.SetEditAllowed(false);
        return;
    }
    if (editState == 1)
    {
        // The drag moves the label point only; the ends and the leg stay.
        if (points.size() > 2)
        {
            points[2].x = view.mouseWorld.x;
            points[2].y = view.mouseWorld.y;
        }
        // Cleared before the commit: the copy constructor carries editState, and a copy made while
        // it is 1 would draw its line at the cursor.
        editState = 0;
        dragBackup.reset();
        document.CommitPlanEdit();
        document.SetEditAllowed(true);
    }
}

// ---- the "Plan" stream ----

XmlElement DimPlan::SaveXml(XmlDoc& doc)
{
    if (points.size() < 3)
        return XmlElement();
    const XmlElement e = SaveObjectHead(doc, "DimPlan");
    doc.AddInt(e, "rc", r);
    doc.AddInt(e, "gc", g);
    doc.AddInt(e, "bc", b);
    // A linked end is written as its node's own point, so that Resolve can look the node up again
    // on loading. The leg is not written; drawing derives it from the label point.
    const DimPoint begin = linkedBeginNode ? linkedBeginNode->GetDimPoint() : points[0];
    const DimPoint end = linkedEndNode ? linkedEndNode->GetDimPoint() : points[1];
    begin.SaveXml(doc, doc.AddElement(e, "vecBeg"));
    end.SaveXml(doc, doc.AddElement(e, "vecEnd"));
    points[2].SaveXml(doc, doc.AddElement(e, "real"));
    return e;
}

DimPlan* DimPlan::CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes)
{
    const std::vector<XmlRange> begins = doc.FindChildren(element, "vecBeg");
    const std::vector<XmlRange> ends = doc.FindChildren(element, "vecEnd");
    if (begins.empty() || ends.empty())
        return nullptr;
    double legDist = 0.0, legZn = 0.0;
    const bool olderForm = doc.GetDouble(element, "legDist", legDist) && doc.GetDouble(element, "legZn", legZn);
    const std::vector<XmlRange> reals = doc.FindChildren(element, "real");
    // Without a label point the dimension could not be drawn, hovered or
    // deleted: it is left out, as one without an end is.
    if (!olderForm && reals.empty())
        return nullptr;

    auto* dim = new DimPlan;
    std::int32_t value = 0;
    if (doc.GetInt(element, "orientNumber", value))
        dim->orientNumber = value;
    const DimPoint begin = DimPoint::CreateFromXml(doc, begins.front());
    const DimPoint end = DimPoint::CreateFromXml(doc, ends.front());
    // Without an index both ends stay free, at the saved positions.
    dim->linkedBeginNode = nodes ? nodes->Resolve(begin) : nullptr;
    dim->linkedEndNode = nodes ? nodes->Resolve(end) : nullptr;
    std::int32_t red = 0, green = 0, blue = 0;
    // The colour is taken when all three parts read; otherwise the constructor's project colour
    // stays.
    if (doc.GetInt(element, "rc", red) && doc.GetInt(element, "gc", green) && doc.GetInt(element, "bc", blue))
        dim->SetColor(red, green, blue);
    DimPoint labelPoint;
    // In the form with legDist and legZn the label point is the middle of the ends: (0, 0) and (4,
    // 2) give (2, 1), so the dimension line runs through the ends themselves.
    if (olderForm)
        labelPoint = DimPoint::FromPointD(PointD((begin.x + end.x) * 0.5, (begin.y + end.y) * 0.5));
    else
        labelPoint = DimPoint::CreateFromXml(doc, reals.front());
    dim->points = {begin, end, labelPoint};
    dim->SetLength(dim->PlaneLength());
    dim->complete = true;
    // The end markers other dimensions snap to stand on the ends at once.
    dim->ComputeGeometry();
    return dim;
}

Shape* ReadPlanDimPlan(const ShapeReading& reading)
{
    return DimPlan::CreateFromXml(reading.doc, reading.element, reading.planNodes);
}
