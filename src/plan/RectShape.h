#pragma once

#include "model/BaseDraw.h"
#include "model/DimPoint.h"
#include "plan/SnapSearch.h"
#include "platform/Brush.h"

#include <array>
#include <vector>

class Graphics;
class PlanNodeIndex;
class ViewPort;
class XmlDoc;
struct XmlRange;
struct ShapeReading;

// Filled area (kind 11): a rectangle of one opaque colour without outline,
// drawn with three clicks - the first side (p1 to p2), then the distance of
// the opposite side. A corner placed on a node carries the node's identity
// but no tie: it moves to the node only when the plan is read again.
// Corners are world plan coordinates; the fill is drawn in drawing
// coordinates under the view's transform.
class RectShape : public BaseDraw
{
public:
    // The colour of new areas from the project, layer 50.
    RectShape();
    RectShape(const RectShape& other);
    RectShape& operator=(const RectShape&) = delete;

    bool IsFilledArea() const override { return true; }

    void Draw(Graphics& graphics, ViewPort& view) override;
    // Hovered while the mouse is inside the area; the hover draws its edges red.
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    // Complete after the third click.
    void UpdateComplete() override { complete = toolStep == 3; }
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;

    // Always an area; a missing corner is (0, 0). A corner that names a node
    // of the plan being read takes that node's position.
    static RectShape* CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes);

    // The third and fourth corners for the first side and the point c: the
    // far side passes through c, parallel to the first one.
    static void FarCorners(PointD p1, PointD p2, PointD c, PointD& p3, PointD& p4);

    const Brush& GetBrush() const { return brush; }

    // In drawing order: p1-p2 the first side, p3 opposite p2, p4 opposite p1.
    DimPoint p1, p2, p3, p4;

private:
    std::array<DimPoint*, 4> Corners() { return {&p1, &p2, &p3, &p4}; }
    void Fill(Graphics& graphics, ViewPort& view) const;

    Brush brush;
    SnapSearch snap;
};

// The reader registered for "RectShape" in the "Plan" stream.
Shape* ReadPlanRectShape(const ShapeReading& reading);
