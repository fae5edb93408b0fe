/*
 * Measures a picked spline once and shows the length as text on a short underline, with an arrowed
 * leader back to the picked spot. Placing takes two clicks counted by toolStep: DrawCreating finds
 * the spline under the cursor, the first OnClick fixes the arrow point and the text, the second
 * the label point. A later drag runs on editState, from one OnEditClick to the next, with a backup
 * that CancelEdit restores. The drawing methods end in DrawAt, which also records the text box and
 * underline end that HitTest and GetBoundPoints read, so those answer for the last draw. SaveXml
 * and CreateFromXml carry the result to and from the plan's XML.
 */
#include "plan/DimSpline.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/MapNode.h"
#include "model/PlanNodeIndex.h"
#include "model/ShapeFactory.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/DimensionArrow.h"
#include "plan/LinePicking.h"
#include "plan/SnapTarget.h"
#include "plan/Spline.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

namespace
{
// World y grows upwards and drawing y downwards, so the sign flips: world (3, 5) becomes drawing
// (3, -5).
PointF Drawing(const DimPoint& p) { return PointF(float(p.x), float(-p.y)); }

Font LabelFont() { return Font("Arial", float(Project().dimFontPlan * 16.0)); }

// A loaded length names its unit, a fresh one does not.
const char* const kMetre = "м";
} // namespace

DimSpline::DimSpline()
{
    pickOrder = 100;
    layer = 90;
    const ProjectSettings& project = Project();
    r = project.rDimLine;
    g = project.gDimLine;
    b = project.bDimLine;
    MakePens();
}

// Pens and brush are copied as they stand, not rebuilt from r, g, b, so a copy taken in print look
// stays black until MakePens runs.
DimSpline::DimSpline(const DimSpline& other)
    : BaseDraw(), splNum(other.splNum), leaderPen(other.leaderPen), underlinePen(other.underlinePen),
      textBrush(other.textBrush), length(other.length), label(other.label), textBox(other.textBox),
      underlineEnd(other.underlineEnd)
{
    CopyFrom(other);
    pickOrder = 100;
    r = other.r;
    g = other.g;
    b = other.b;
    hovered = other.hovered;
    editState = other.editState;
    toolStep = other.toolStep;
    linkedBeginNode = other.linkedBeginNode;
    linkedEndNode = other.linkedEndNode;
}

DimSpline::~DimSpline() = default;

Shape* DimSpline::Clone() const { return new DimSpline(*this); }

// Builds the tools from r, g, b, so these must be set first. The new leader pen has no arrow cap;
// DrawAt sets it at each draw.
void DimSpline::MakePens()
{
    const Color colour = Color::FromRgb(r, g, b);
    const float width = Project().dimWid;
    leaderPen = Pen(colour, width);
    underlinePen = Pen(colour, width);
    textBrush = Brush(colour);
}

void DimSpline::SetColor(int red, int green, int blue)
{
    Shape::SetColor(red, green, blue);
    MakePens();
}

void DimSpline::SetPrintLook(bool printing)
{
    if (!printing)
    {
        MakePens();
        return;
    }
    // Black goes into the pens and brush only. r, g, b keep the real colour, from which MakePens
    // restores the look after printing.
    const Color black(0xFF000000u);
    leaderPen.SetColor(black);
    underlinePen.SetColor(black);
    textBrush = Brush(black);
}

void DimSpline::ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex)
{
    // Done ahead of the base call, while the links can still be compared with the node that is
    // going.
    if (!to)
    {
        if (linkedBeginNode == from && !points.empty())
            UntieDimPoint(points[0]);
        if (linkedEndNode == from && points.size() > 1)
            UntieDimPoint(points[1]);
    }
    Shape::ReplaceNodeLink(from, to, triangleVertex);
    // CancelEdit puts the backup's points back, so without this a cancelled drag would bring back
    // the keys of a deleted node.
    if (dragBackup)
        dragBackup->ReplaceNodeLink(from, to, triangleVertex);
}

void DimSpline::UpdateComplete()
{
    editState = 0;
    // Depends on toolStep, while IsComplete counts points; whoever finishes the label must set
    // toolStep to 2 first.
    complete = toolStep == 2;
}

void DimSpline::CancelEdit()
{
    if (dragBackup)
    {
        // Only the point data returns from the backup; links, colour and label are left as they
        // are now.
        points = dragBackup->points;
        undonePoints = dragBackup->undonePoints;
        minPointCount = dragBackup->minPointCount;
        dragBackup.reset();
    }
    editState = 0;
}

std::vector<PointD> DimSpline::GetBoundPoints() const
{
    std::vector<PointD> bounds;
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
        bounds.emplace_back(points[i].x, points[i].y);
    // The underline end is kept in drawing coordinates, so its y is negated back to world.
    if (points.size() > 1)
        bounds.emplace_back(underlineEnd.x, -underlineEnd.y);
    return bounds;
}

void DimSpline::Rotate(double angleRad, PointD centre)
{
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
    {
        PointD p(points[i].x, points[i].y);
        RotatePointDAbout(p, centre, angleRad);
        points[i].x = p.x;
        points[i].y = p.y;
    }
}

// The summary plan places each plan's copy with a shift: the label goes
// along with the spline it measures.
void DimSpline::Shift(Point3D offset)
{
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
    {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
}

void DimSpline::MeasureSpline()
{
    if (!measuredSpline)
        return;
    length = measuredSpline->GetLength();
    label = "L=" + FormatNumber(length, 1);
    splNum = measuredSpline->number;
}

// ---- drawing ----

void DimSpline::DrawAt(Graphics& graphics, PointF c)
{
    const Font font = LabelFont();
    const RectF measured = font.MeasureString(label, c);
    // The box hangs upwards from its y. With c at (100, 50) and text 40 by 10, the text fills y 40
    // to 50, and the underline runs from x 100 to 138, 0.95 of the width.
    textBox = RectF(c.x, c.y, measured.width, measured.height);
    leaderPen.SetCustomStartCap(DimensionArrowCap());
    if (!points.empty())
        graphics.DrawLine(leaderPen, Drawing(points[0]), c);
    graphics.DrawString(label, font, textBrush, PointF(c.x, c.y - measured.height));
    const PointF far(c.x + 0.95f * measured.width, c.y);
    graphics.DrawLine(underlinePen, c, far);
    underlineEnd = PointD(far.x, far.y);
}

void DimSpline::DrawCreating(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (toolStep == 0)
    {
        // Refreshed at every preview, null when no spline is under the cursor. The spline and the
        // spot are stored together so that the first click uses a matching pair.
        measuredSpline = FindSplineAt(graphics, view);
        pickPoint = view.mouseWorld;
        return;
    }
    if (toolStep == 1)
        DrawAt(graphics, PointF(float(view.mouseDraw.x), float(view.mouseDraw.y)));
}

void DimSpline::Draw(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    // During a drag the label follows the cursor while points[1] keeps its old place until the
    // second click.
    if (editState == 1)
    {
        DrawAt(graphics, PointF(float(view.mouseDraw.x), float(view.mouseDraw.y)));
        return;
    }
    if (points.size() < 2)
        return;
    DrawAt(graphics, Drawing(points[1]));
}

bool DimSpline::HitTest(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowDimLine)
    {
        // Hidden, it is not under the cursor: a hover left from before would
        // let the delete tool take a dimension nobody sees.
        hovered = false;
        return false;
    }
    const PointD m = view.mouseDraw;
    // Same upward box as in DrawAt; the borders themselves do not count as inside.
    const bool inside =
        m.x > textBox.x && m.x < textBox.x + textBox.width && m.y > textBox.y - textBox.height && m.y < textBox.y;
    hovered = inside;
    if (inside && editState == 0)
    {
        view.Apply(graphics);
        graphics.DrawRectangle(leaderPen, textBox.x, textBox.y - textBox.height, textBox.width, textBox.height);
    }
    return inside;
}

// ---- clicks ----

void DimSpline::OnClick(ViewPort& view)
{
    if (toolStep == 0)
    {
        if (!measuredSpline)
        {
            ShowMessage("Укажите сплайн");
            return;
        }
        toolStep = 1;
        // A new point makes the points taken back earlier obsolete, so they can no longer be
        // restored.
        undonePoints.clear();
        points.push_back(DimPoint::FromPointD(pickPoint));
        // Must come before the pointer is cleared, since MeasureSpline does nothing without a
        // spline.
        MeasureSpline();
        // Measured once: the spline may change or go afterwards.
        measuredSpline = nullptr;
        return;
    }
    if (toolStep == 1)
    {
        undonePoints.clear();
        points.push_back(DimPoint::FromPointD(view.mouseWorld));
        toolStep = 2;
        UpdateComplete();
    }
}

void DimSpline::OnEditClick(ViewPort& view)
{
    if (!Project().bShowDimLine)
        return;
    DocumentService& document = Document();
    if (hovered && editState == 0)
    {
        editState = 1;
        // Taken before any point moves, so it holds the position to return to; it also makes
        // IsDragging true.
        dragBackup = std::make_unique<DimSpline>(*this);
        document.SetEditAllowed(false);
        return;
    }
    if (editState == 1)
    {
        if (points.size() > 1)
        {
            points[1].x = view.mouseWorld.x;
            points[1].y = view.mouseWorld.y;
        }
        editState = 0;
        // Dropped before the commit, so the dimension no longer reports itself as dragged by then.
        dragBackup.reset();
        document.CommitPlanEdit();
        document.SetEditAllowed(true);
    }
}

// ---- the "Plan" stream ----

XmlElement DimSpline::SaveXml(XmlDoc& doc)
{
    // Only a placed dimension has both points to write.
    if (points.size() < 2)
        return XmlElement();
    const XmlElement e = SaveObjectHead(doc, "DimSpline");
    doc.AddDouble(e, "length", length);
    doc.AddInt(e, "rc", r);
    doc.AddInt(e, "gc", g);
    doc.AddInt(e, "bc", b);
    doc.AddInt(e, "splNum", splNum);
    // A tied end is written from its node's current point, a free one from the stored coordinates.
    const DimPoint begin = linkedBeginNode ? linkedBeginNode->GetDimPoint() : points[0];
    const DimPoint end = linkedEndNode ? linkedEndNode->GetDimPoint() : points[1];
    begin.SaveXml(doc, doc.AddElement(e, "vecBeg"));
    end.SaveXml(doc, doc.AddElement(e, "vecEnd"));
    return e;
}

DimSpline* DimSpline::CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes)
{
    const std::vector<XmlRange> begins = doc.FindChildren(element, "vecBeg");
    const std::vector<XmlRange> ends = doc.FindChildren(element, "vecEnd");
    if (begins.empty() || ends.empty())
        return nullptr;
    // Created only after both ends are known to be present, so the early return has nothing to
    // free. The caller owns the result.
    auto* dim = new DimSpline;
    std::int32_t value = 0;
    if (doc.GetInt(element, "orientNumber", value))
        dim->orientNumber = value;
    const DimPoint begin = DimPoint::CreateFromXml(doc, begins.front());
    const DimPoint end = DimPoint::CreateFromXml(doc, ends.front());
    dim->linkedBeginNode = nodes ? nodes->Resolve(begin) : nullptr;
    dim->linkedEndNode = nodes ? nodes->Resolve(end) : nullptr;
    std::int32_t red = 0, green = 0, blue = 0;
    // The colour is taken only when all three parts are present; otherwise the project's colour
    // from the constructor stays.
    if (doc.GetInt(element, "rc", red) && doc.GetInt(element, "gc", green) && doc.GetInt(element, "bc", blue))
        dim->SetColor(red, green, blue);
    dim->points.push_back(begin);
    dim->points.push_back(end);
    if (doc.GetInt(element, "splNum", value))
        dim->splNum = value;
    double length = 0.0;
    // Without a stored length the label stays empty and the length 0; the spline is not measured
    // again.
    if (doc.GetDouble(element, "length", length))
    {
        dim->length = length;
        dim->label = "L=" + FormatNumber(length, 2) + kMetre;
    }
    // A loaded dimension enters the state that the second placing click leaves, so further OnClick
    // calls do nothing.
    dim->toolStep = 2;
    dim->complete = true;
    return dim;
}

Shape* ReadPlanDimSpline(const ShapeReading& reading)
{
    return DimSpline::CreateFromXml(reading.doc, reading.element, reading.planNodes);
}
