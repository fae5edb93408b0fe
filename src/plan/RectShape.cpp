/*
 * A filled rectangle, possibly tilted, built from three clicks: two give the first side and the
 * third sets how far the opposite side lies. FarCorners derives p3 and p4 for both the preview and
 * the final click, so the two share one geometry. The corners run round the outline in the order
 * p1 to p4, which filling, hit testing and saving rely on. Drawing uses the brush while saving
 * uses r, g and b, so the two must change together.
 */
#include "plan/RectShape.h"

#include "geometry/GeometryHelpers.h"
#include "model/PlanNodeIndex.h"
#include "model/MapNode.h"
#include "model/ShapeFactory.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Graphics.h"
#include "platform/GraphicsPath.h"
#include "settings/ProjectSettings.h"

#include <memory>

namespace
{
constexpr Color kHighlight(0xFFFF0000u);
// The first side's rubber band while the second corner is placed, world units.
constexpr float kPreviewPenWidth = 0.01f;

// World y points up and drawing y down, so (2, 3) is drawn at (2, -3).
PointF Drawing(const DimPoint& p) { return PointF(float(p.x), float(-p.y)); }
PointF Drawing(PointD p) { return PointF(float(p.x), float(-p.y)); }
PointD Plane(const DimPoint& p) { return PointD(p.x, p.y); }

// The foot of the perpendicular from q on y = k x + b, exact for nearly level lines.
PointD Foot(double k, double b, PointD q)
{
    // For y = x and q = (2, 0), k is 1 and b is 0: x = (2 + 0) / 2 = 1, and the foot is (1, 1).
    const double x = (q.x + k * (q.y - b)) / (1.0 + k * k);
    return PointD(x, k * x + b);
}

// Writes the plane coordinates only, so the corner's node number and other fields survive a move.
void Place(DimPoint& corner, PointD at)
{
    corner.x = at.x;
    corner.y = at.y;
}
} // namespace

RectShape::RectShape()
{
    layer = 50;
    const ProjectSettings& project = Project();
    r = project.rArea;
    g = project.gArea;
    b = project.bArea;
    brush = Brush(Color::FromRgb(r, g, b));
}

// Written by hand, so a field added to this class has to be copied here too, or Clone would lose
// it.
RectShape::RectShape(const RectShape& other)
    : BaseDraw(), p1(other.p1), p2(other.p2), p3(other.p3), p4(other.p4), brush(other.brush)
{
    CopyFrom(other);
    r = other.r;
    g = other.g;
    b = other.b;
}

Shape* RectShape::Clone() const { return new RectShape(*this); }

void RectShape::SetColor(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
    brush = Brush(Color::FromRgb(r, g, b));
}

std::vector<PointD> RectShape::GetBoundPoints() const { return {Plane(p1), Plane(p2), Plane(p3), Plane(p4)}; }

void RectShape::FarCorners(PointD a, PointD b, PointD c, PointD& far3, PointD& far4)
{
    // A level first side needs no slope: a (0, 0), b (4, 0) and c (1, 3) give (4, 3) and (0, 3).
    // Coinciding a and b also end here, with both far corners equal, and never reach the division
    // below.
    if (a.y == b.y)
    {
        far3 = PointD(b.x, c.y);
        far4 = PointD(a.x, c.y);
        return;
    }
    // An upright side has no finite slope, so it must be handled before k is computed.
    if (a.x == b.x)
    {
        far3 = PointD(c.x, b.y);
        far4 = PointD(c.x, a.y);
        return;
    }
    // The far side: the parallel to the first side through c; its corners
    // the feet of the perpendiculars through the first side's ends.
    const double k = (b.y - a.y) / (b.x - a.x);
    const double through = c.y - k * c.x;
    // With a (0, 0), b (2, 2) and c (0, 2), k is 1 and the far side is y = x + 2. The feet are (1,
    // 3) from b and (-1, 1) from a. Swapping them would make the outline cross itself.
    far3 = Foot(k, through, b);
    far4 = Foot(k, through, a);
}

void RectShape::Fill(Graphics& graphics, ViewPort& view) const
{
    GraphicsPath path;
    // Tension 0 makes the curve's segments straight, and p1 is repeated to end the outline where
    // it began.
    path.AddClosedCurve({Drawing(p1), Drawing(p2), Drawing(p3), Drawing(p4), Drawing(p1)}, 0.0f);
    view.Apply(graphics);
    graphics.FillPath(brush, path);
}

void RectShape::Draw(Graphics& graphics, ViewPort& view) { Fill(graphics, view); }

bool RectShape::HitTest(Graphics& graphics, ViewPort& view)
{
    // A rectangle being edited reports no hit, and hovered keeps its earlier value.
    if (editState != 0)
        return false;
    hovered = PointInQuad(view.mouseWorld, Plane(p1), Plane(p2), Plane(p3), Plane(p4));
    if (!hovered)
        return false;
    view.Apply(graphics);
    graphics.DrawPolygon(Pen(kHighlight, 2.0f * Project().dimWid),
                         {Drawing(p1), Drawing(p2), Drawing(p3), Drawing(p4)});
    return true;
}

void RectShape::DrawCreating(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (toolStep == 1)
    {
        graphics.DrawLine(Pen(brush.GetColor(), kPreviewPenWidth), Drawing(p1), Drawing(view.mouseWorld));
    }
    else if (toolStep == 2)
    {
        PointD far3, far4;
        FarCorners(Plane(p1), Plane(p2), view.mouseWorld, far3, far4);
        // The preview writes the real p3 and p4 because Fill draws the members; the last click
        // computes them again from the snapped position.
        Place(p3, far3);
        Place(p4, far4);
        Fill(graphics, view);
    }
    snap.Run(*this, graphics, view);
}

void RectShape::OnClick(ViewPort& view)
{
    switch (toolStep)
    {
    case 0:
        p1 = snap.PointAt(*this, view.mouseWorld);
        toolStep = 1;
        break;
    case 1:
        p2 = snap.PointAt(*this, view.mouseWorld);
        toolStep = 2;
        break;
    case 2:
    {
        PointD far3, far4;
        FarCorners(Plane(p1), Plane(p2), snap.PositionAt(*this, view.mouseWorld), far3, far4);
        Place(p3, far3);
        Place(p4, far4);
        // Further clicks fall to the default case and leave the finished corners alone.
        toolStep = 3;
        UpdateComplete();
        break;
    }
    default: break;
    }
}

void RectShape::Rotate(double angleRad, PointD centre)
{
    for (DimPoint* corner : Corners())
    {
        // The rotation works on a plain point, and Place writes back only x and y.
        PointD p = Plane(*corner);
        RotatePointDAbout(p, centre, angleRad);
        Place(*corner, p);
    }
}

void RectShape::Shift(Point3D offset)
{
    for (DimPoint* corner : Corners())
    {
        corner->x += offset.x;
        corner->y += offset.y;
    }
}

XmlElement RectShape::SaveXml(XmlDoc& doc)
{
    const XmlElement e = SaveObjectHead(doc, "RectShape");
    doc.AddInt(e, "r", r);
    doc.AddInt(e, "g", g);
    doc.AddInt(e, "b", b);
    p1.SaveXml(doc, doc.AddElement(e, "p1"));
    p2.SaveXml(doc, doc.AddElement(e, "p2"));
    p3.SaveXml(doc, doc.AddElement(e, "p3"));
    p4.SaveXml(doc, doc.AddElement(e, "p4"));
    return e;
}

RectShape* RectShape::CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes)
{
    auto area = std::make_unique<RectShape>();
    std::int32_t value = 0;
    if (doc.GetInt(element, "orientNumber", value))
        area->orientNumber = value;
    std::int32_t red = 0, green = 0, blue = 0;
    // The colour is taken only when all three channels are present; otherwise the project's area
    // colour set by the constructor stays.
    if (doc.GetInt(element, "r", red) && doc.GetInt(element, "g", green) && doc.GetInt(element, "b", blue))
        area->SetColor(red, green, blue);
    const char* const names[] = {"p1", "p2", "p3", "p4"};
    const std::array<DimPoint*, 4> corners = area->Corners();
    // Names and corners are paired by index, so both arrays must keep the same order.
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        DimPoint& corner = *corners[i];
        const std::vector<XmlRange> found = doc.FindChildren(element, names[i]);
        // A corner absent from the file keeps its default value, and of several with one name the
        // first counts.
        if (!found.empty())
            corner = DimPoint::CreateFromXml(doc, found.front());
        // A corner placed on a node goes to where that node is now; it stays
        // there afterwards, holding no tie.
        if (corner.nodeNumber > 0 && nodes)
            if (const MapNode* node = nodes->Resolve(corner))
                Place(corner, node->position);
    }
    // Until here the unique_ptr frees the area if reading throws; from here the caller owns it.
    return area.release();
}

Shape* ReadPlanRectShape(const ShapeReading& reading)
{
    return RectShape::CreateFromXml(reading.doc, reading.element, reading.planNodes);
}
