#pragma once

#include "geometry/PointD.h"
#include "model/BaseDraw.h"
#include "platform/Brush.h"
#include "platform/Pen.h"

#include <array>
#include <string>

class Graphics;
class ViewPort;
class XmlDoc;
struct XmlRange;
struct ShapeReading;

// A circular arc of the plan, made by the fillet tool (unlabelled, between the
// two trimmed lines) and by the angle dimension (labelled: an arrow head at
// each end and the sweep in degrees at its middle); never drawn by the user.
//
// Angles are degrees in drawing coordinates (x, -y): an angle a points at the
// world direction 360 - a, so angles grow clockwise as the plan shows it, and
// the sweep runs the same way - the convention the graphics' arcs take. The
// centre and the label point are world coordinates; the label box is in
// drawing coordinates, as the text was last drawn.
class Arc1 : public BaseDraw
{
public:
    // An unlabelled arc of radius 0 at the origin.
    Arc1();
    // Black, of the project's dimension width; a labelled arc gets its text
    // and label point. Layer 90 when labelled, else 50.
    Arc1(PointD centre, double radius, float startAngle, float sweepAngle, bool labelled);
    // Geometry, colour, pens, label and its box; then the Shape part.
    Arc1(const Arc1& other);
    Arc1& operator=(const Arc1&) = delete;

    // The arc, or while its radius is dragged a labelled arc out to the cursor.
    void Draw(Graphics& graphics, ViewPort& view) override;
    // A labelled arc: the cursor strictly inside the label box; an unlabelled
    // one: on the stroke of its pen. A hit is outlined red. Never while dragged.
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    // The tools' previews paint through this.
    void DrawCreating(Graphics& graphics, ViewPort& view) override { Paint(graphics, view); }
    // The radius drag: the hovered arc is taken up by one click, and the next
    // gives it the radius out to that click (only while dimensions are shown).
    void OnEditClick(ViewPort& view) override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void Rotate(double angleRad, PointD pivot) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;
    bool IsArc() const override { return true; }

    // The pen of the colour and width (world units), and the text brush.
    void SetPen(int red, int green, int blue, double width);
    // New geometry; the label point follows and the arc goes to layer 90.
    void SetGeometry(PointD centre, double radius, float startAngle, float sweepAngle);
    // The label point: on the circle at the arc's middle angle.
    void PlaceLabel();
    // The arc (and a labelled arc's heads and text) under the view's transform.
    void Paint(Graphics& graphics, ViewPort& view);
    // Only the arc with the pen, under the view's transform.
    void DrawArc(Graphics& graphics, const ViewPort& view, const Pen& arcPen) const;

    // The "Plan" stream's "Arc1": null when any of "picsPlan", "r", "g", "b",
    // "cenx", "ceny", "rad", "startAng", "endAng" is missing.
    static Arc1* CreateFromXml(const XmlDoc& doc, const XmlRange& element);

    PointD Centre() const { return centre; }
    double Radius() const { return radius; }
    double PenWidth() const { return penWidth; }
    float StartAngle() const { return startAngle; }
    float SweepAngle() const { return sweepAngle; }
    const std::string& LabelText() const { return labelText; }
    PointD LabelPosition() const { return PointD(labelX, labelY); }
    // Top-left, top-right, bottom-left, bottom-right (drawing coordinates).
    const std::array<PointD, 4>& LabelBox() const { return labelBox; }
    const Pen& GetPen() const { return pen; }

    bool bStrel = false; // labelled: arrow heads and the angle text

private:
    // Whether the cursor can be on the stroke at all: within half the pen
    // (at least a pixel) and a pixel of the circle.
    bool NearCircle(const ViewPort& view) const;
    void MakeLabelText();

    PointD centre;
    double radius = 0.0;
    double penWidth = 0.0; // world units ("picsPlan")
    Pen pen;
    Brush brush;
    float startAngle = 0.0f; // degrees ("startAng")
    float sweepAngle = 0.0f; // degrees ("endAng")
    std::string labelText;   // the sweep with one decimal and "гр"
    float labelValue = 0.0f; // the sweep the text was made from
    float labelX = 0.0f;     // world point the text is drawn at
    float labelY = 0.0f;
    double fontSize = 0.0; // dimFontPlan when made; drawing takes the current one
    std::array<PointD, 4> labelBox{};
};

// The reader registered for "Arc1" in the "Plan" stream.
Shape* ReadPlanArc1(const ShapeReading& reading);
