/*
 * Draws an arc of a plan, either plain or as an angle mark with arrow heads and its sweep in
 * degrees as a label, and lets its radius be dragged. Centre and label position are kept in world
 * coordinates with y up, while the angles are drawing angles in degrees that grow clockwise, so y
 * is negated on output. Paint records the label's box, HitTest reads it to set hovered, and
 * OnEditClick acts on hovered. Between the two clicks of a drag, Draw shows a temporary arc and
 * leaves this one unchanged.
 */
#include "plan/Arc1.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/ShapeFactory.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/CustomLineCap.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/GraphicsPath.h"
#include "platform/NumberText.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr Color kHighlight(0xFFFF0000u);

// The arrow head of an angle's arc, larger than a dimension's, in pen widths.
CustomLineCap ArcArrowCap()
{
    return CustomLineCap({PointF(-3.0f, -11.0f), PointF(0.0f, -1.0f), PointF(3.0f, -11.0f)});
}

Font LabelFont() { return Font("Arial", float(Project().dimFontPlan * 16.0)); }
} // namespace

Arc1::Arc1() : Arc1(PointD(), 0.0, 0.0f, 0.0f, false) {}

Arc1::Arc1(PointD centre, double radius, float startAngle, float sweepAngle, bool labelled)
    : bStrel(labelled), centre(centre), radius(radius), startAngle(startAngle), sweepAngle(sweepAngle)
{
    const ProjectSettings& project = Project();
    fontSize = project.dimFontPlan;
    SetPen(0, 0, 0, project.dimWid);
    if (bStrel)
    {
        MakeLabelText();
        PlaceLabel();
    }
    layer = bStrel ? 90 : 50;
}

// The members are listed by hand, so a field added to the class must be added here too, or clones
// will silently lose its value.
Arc1::Arc1(const Arc1& other)
    : BaseDraw(), bStrel(other.bStrel), centre(other.centre), radius(other.radius), penWidth(other.penWidth),
      pen(other.pen), brush(other.brush), startAngle(other.startAngle), sweepAngle(other.sweepAngle),
      labelText(other.labelText), labelValue(other.labelValue), labelX(other.labelX), labelY(other.labelY),
      fontSize(other.fontSize), labelBox(other.labelBox)
{
    r = other.r;
    g = other.g;
    b = other.b;
    CopyFrom(other);
}

Shape* Arc1::Clone() const { return new Arc1(*this); }

void Arc1::MakeLabelText()
{
    // The label shows the sweep alone, so turning or moving the arc leaves the text valid.
    labelValue = sweepAngle;
    labelText = FormatNumber(sweepAngle, 1) + "гр";
}

void Arc1::SetColor(int red, int green, int blue)
{
    Shape::SetColor(red, green, blue);
    const Color colour = Color::FromRgb(r, g, b);
    // The pen and brush are rebuilt from the stored colour and penWidth. Changing those fields
    // directly would leave the old pen in use.
    pen = Pen(colour, float(penWidth));
    brush = Brush(colour);
}

void Arc1::SetPen(int red, int green, int blue, double width)
{
    // The width must be set before SetColor, which builds the pen from it.
    penWidth = width;
    SetColor(red, green, blue);
}

void Arc1::SetGeometry(PointD newCentre, double newRadius, float newStart, float newSweep)
{
    centre = newCentre;
    radius = newRadius;
    startAngle = newStart;
    sweepAngle = newSweep;
    PlaceLabel();
    layer = 90;
}

void Arc1::PlaceLabel()
{
    // The label sits on the circle at the middle of the sweep. Start 350 and sweep 40 give 370,
    // folded to 10, which is 350 degrees in the world: just below the positive x axis.
    double middle = double(startAngle) + double(sweepAngle) / 2.0;
    if (middle >= 360.0)
        middle -= 360.0;
    const double worldAngle = DegToRad(360.0 - middle);
    labelX = float(centre.x + radius * std::cos(worldAngle));
    labelY = float(centre.y + radius * std::sin(worldAngle));
}

// ---- drawing ----

void Arc1::DrawArc(Graphics& graphics, const ViewPort& view, const Pen& arcPen) const
{
    view.Apply(graphics);
    // The box's top edge is the highest world y, negated. Centre (10, 5) with radius 2 gives left
    // 8, top -7 and size 4.
    graphics.DrawArc(arcPen, float(centre.x - radius), float(-(centre.y + radius)), float(2.0 * radius),
                     float(2.0 * radius), startAngle, sweepAngle);
}

void Arc1::Paint(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    // A copy takes the caps and the project's width, so the member pen stays as SetPen made it.
    Pen arcPen = pen;
    if (bStrel)
    {
        const ProjectSettings& project = Project();
        arcPen.SetCustomStartCap(ArcArrowCap());
        arcPen.SetCustomEndCap(ArcArrowCap());
        arcPen.SetWidth(project.dimWid);
        const Font font = LabelFont();
        const PointF origin(labelX, -labelY);
        graphics.DrawString(labelText, font, brush, origin);
        const RectF box = font.MeasureString(labelText, origin);
        // Corners are stored in drawing coordinates (y down) as top left, top right, bottom left,
        // bottom right. HitTest relies on this order and on the box of the latest Paint.
        labelBox = {PointD(box.Left(), box.Top()), PointD(box.Right(), box.Top()), PointD(box.Left(), box.Bottom()),
                    PointD(box.Right(), box.Bottom())};
    }
    DrawArc(graphics, view, arcPen);
}

void Arc1::Draw(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (editState == 1)
    {
        // The new radius is the cursor's distance from the centre: a cursor 3 across and 4 up
        // gives 5. The angles stay as they are.
        const double dragged = std::hypot(view.mouseWorld.x - centre.x, view.mouseWorld.y - centre.y);
        Arc1 preview(centre, dragged, startAngle, sweepAngle, true);
        preview.SetPen(r, g, b, 1.0);
        preview.Paint(graphics, view);
        return;
    }
    Paint(graphics, view);
}

// ---- hover and the radius drag ----

bool Arc1::NearCircle(const ViewPort& view) const
{
    // Without a usable scale the margin cannot be worked out, so the arc passes on to the exact
    // test.
    const double scale = view.GetMatrix().ScaleFactor();
    if (scale <= 0.0)
        return true;
    // Half the stroke, at least one device pixel wide, plus one pixel of slack, brought back to
    // world units. A 0.02 pen at scale 100 is 2 px wide, so the margin is (1 + 1) / 100 = 0.02.
    const double strokeDevice = std::max(penWidth * scale, 1.0);
    const double marginWorld = (strokeDevice / 2.0 + 1.0) / scale;
    const double fromCentre = std::hypot(view.mouseWorld.x - centre.x, view.mouseWorld.y - centre.y);
    // The whole circle is compared, including the part outside the sweep. The outline test in
    // HitTest settles that, so this filter may let through too much but must not reject a real
    // hit.
    return std::fabs(fromCentre - radius) <= marginWorld;
}

bool Arc1::HitTest(Graphics& graphics, ViewPort& view)
{
    // Cleared before the early return, so an arc being dragged is not reported as hovered.
    // OnEditClick therefore recognises its second click by editState.
    hovered = false;
    if (editState != 0)
        return false;
    view.Apply(graphics);
    const PointD m = view.mouseDraw;
    if (bStrel)
    {
        const PointD topLeft = labelBox[0], bottomRight = labelBox[3];
        // A labelled arc is picked by its text, not its stroke. The strict comparisons mean that a
        // box without area is never hit.
        hovered = m.x > topLeft.x && m.x < bottomRight.x && m.y > topLeft.y && m.y < bottomRight.y;
        if (hovered)
            graphics.DrawRectangle(Pen(kHighlight, 2.0f * Project().dimWid), float(topLeft.x), float(topLeft.y),
                                   float(bottomRight.x - topLeft.x), float(bottomRight.y - topLeft.y));
        return hovered;
    }
    // A hover pass tests every figure of the plan; most arcs are nowhere
    // near the cursor, and stroking an arc is the dear part.
    if (!NearCircle(view))
        return false;
    GraphicsPath path;
    path.AddArc(float(centre.x - radius), float(-(centre.y + radius)), float(2.0 * radius), float(2.0 * radius),
                startAngle, sweepAngle);
    hovered = path.IsOutlineVisible(PointF(float(m.x), float(m.y)), pen, graphics);
    if (hovered)
        DrawArc(graphics, view, Pen(kHighlight, float(2.0 * penWidth)));
    return hovered;
}

void Arc1::OnEditClick(ViewPort& view)
{
    // Both the click that starts a drag and the one that ends it are ignored while bShowDimLine is
    // off.
    if (!Project().bShowDimLine)
        return;
    DocumentService& document = Document();
    if (hovered && editState == 0)
    {
        editState = 1;
        // Other editing is held off from the first click until the second has been committed.
        document.SetEditAllowed(false);
        return;
    }
    if (editState != 1)
        return;
    // The new radius is stored and the edit state closed before the commit, so CommitPlanEdit runs
    // with the arc already in its final form.
    SetGeometry(centre, std::hypot(view.mouseWorld.x - centre.x, view.mouseWorld.y - centre.y), startAngle, sweepAngle);
    editState = 0;
    document.CommitPlanEdit();
    document.SetEditAllowed(true);
}

// ---- the plan turned and moved ----

void Arc1::Rotate(double angleRad, PointD pivot)
{
    RotatePointDAbout(centre, pivot, angleRad);
    PointD label(labelX, labelY);
    RotatePointDAbout(label, pivot, angleRad);
    labelX = float(label.x);
    labelY = float(label.y);
    // A turn counter-clockwise in the world lowers every drawing angle by as
    // much. Found from the start angle itself rather than from a start point
    // on the circle: a point matched by its printed direction is missed where
    // a start of 0 prints as 360.0, and the arc would have turned about (0, 0).
    double start = std::fmod(double(startAngle) - RadToDeg(angleRad), 360.0);
    if (start < 0.0)
        start += 360.0;
    startAngle = float(start);
    // A value just under 360 can round up to 360 when narrowed to float. It is folded to 0 so that
    // the start stays in [0, 360).
    if (startAngle >= 360.0f)
        startAngle = 0.0f;
}

// The summary plan places each plan's copy with a shift: a fillet's arc and
// an angle go along with the lines they were made on.
void Arc1::Shift(Point3D offset)
{
    // Only x and y move, as the plan is flat. The angles do not depend on position.
    centre.x += offset.x;
    centre.y += offset.y;
    labelX = float(labelX + offset.x);
    labelY = float(labelY + offset.y);
}

// ---- the "Plan" stream ----

XmlElement Arc1::SaveXml(XmlDoc& doc)
{
    const XmlElement e = SaveObjectHead(doc, "Arc1");
    doc.AddInt(e, "r", r);
    doc.AddInt(e, "g", g);
    doc.AddInt(e, "b", b);
    doc.AddDouble(e, "picsPlan", penWidth);
    doc.AddDouble(e, "cenx", centre.x);
    doc.AddDouble(e, "ceny", centre.y);
    doc.AddDouble(e, "rad", radius);
    doc.AddFloat(e, "startAng", startAngle);
    // Despite its name, "endAng" holds the sweep, and CreateFromXml reads it back as such. The
    // label's text and position are not written, because the constructor derives them again on
    // loading.
    doc.AddFloat(e, "endAng", sweepAngle);
    doc.AddBool(e, "bStrel", bStrel);
    return e;
}

Arc1* Arc1::CreateFromXml(const XmlDoc& doc, const XmlRange& element)
{
    double width = 0.0, red = 0.0, green = 0.0, blue = 0.0, x = 0.0, y = 0.0, rad = 0.0, start = 0.0, sweep = 0.0;
    // These nine values are required: if one cannot be read, no arc is made and the caller gets
    // null. "bStrel" and "orientNumber" may be absent.
    if (!doc.GetDouble(element, "picsPlan", width) || !doc.GetDouble(element, "r", red)
        || !doc.GetDouble(element, "g", green) || !doc.GetDouble(element, "b", blue)
        || !doc.GetDouble(element, "cenx", x) || !doc.GetDouble(element, "ceny", y)
        || !doc.GetDouble(element, "rad", rad) || !doc.GetDouble(element, "startAng", start)
        || !doc.GetDouble(element, "endAng", sweep))
        return nullptr;
    double strel = 0.0;
    const bool hasStrel = doc.GetDouble(element, "bStrel", strel);
    auto arc = std::make_unique<Arc1>(PointD(x, y), rad, float(start), float(sweep), hasStrel && strel != 0.0);
    // Without "bStrel" the width is taken whole, as stored files were read
    // before: such an arc of width 0.0166 draws one device pixel wide.
    if (!hasStrel)
        width = std::trunc(width);
    // The constructor has already set black and the project's width, so the stored pen must be
    // applied after it.
    arc->SetPen(NumberText::TruncateToInt32(red), NumberText::TruncateToInt32(green), NumberText::TruncateToInt32(blue),
                width);
    double orient = 0.0;
    if (doc.GetDouble(element, "orientNumber", orient))
        arc->orientNumber = NumberText::TruncateToInt32(orient);
    // Ownership passes to the caller here. Until then the smart pointer frees the arc if a step
    // throws.
    return arc.release();
}

Shape* ReadPlanArc1(const ShapeReading& reading) { return Arc1::CreateFromXml(reading.doc, reading.element); }
