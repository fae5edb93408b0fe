#pragma once

#include "model/MapNode.h"
#include "model/Shape.h"
#include "plan/SnapTarget.h"
#include "platform/Brush.h"
#include "platform/Pen.h"
#include "platform/PointF.h"

#include <array>
#include <memory>
#include <string>

class XmlDoc;
struct XmlRange;
class PlanNodeIndex;
struct ShapeReading;

// The plan's dimension (kind 13): the plane distance between two points of a
// plan, drawn as a dimension line with an arrow at each end, two extension
// lines back to the points and the length followed by "*". Points (world):
// [0] the begin, [1] the end, [2] the label point. An end may be tied to a
// plan node (a stereo or mono point, a vertex of the measuring object) and
// then follows it. The label box and position are in drawing coordinates.
//
// Everything it does waits for the project's "bShowDimLine": hidden, it is
// neither drawn, previewed, placed, dragged nor hovered.
class DimPlan : public Shape
{
public:
    // The project's plan dimension colour, no points, markers numbered -1000.
    DimPlan();
    // Markers, label, links, points, legs, label position and box, colour,
    // hovered and edit state; a copy has no drag backup of its own.
    DimPlan(const DimPlan& other);
    DimPlan& operator=(const DimPlan&) = delete;
    ~DimPlan() override;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    bool UndoPoint() override { return TakeBackLastPoint(); }
    bool RedoPoint() override { return RestoreLastPoint(); }
    // Complete with its three points.
    void UpdateComplete() override;
    void CancelEdit() override;
    bool IsComplete() const override { return points.size() > 2; }
    std::vector<PointD> GetBoundPoints() const override { return {legEnd1, legEnd2}; }
    XmlElement SaveXml(XmlDoc& doc) override;
    void SetPrintLook(bool printing) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;

    void UpdateFromNodes() override;
    void RemeasureOnPlan() override { UpdateFromNodes(); }
    bool RefersToNode(const MapNode* node) const override { return linkedBeginNode == node || linkedEndNode == node; }
    bool FollowsDimensionColour() const override { return true; }
    MapNode* EndMarker(EndMarkerKind kind, int end) override
    {
        if (kind != EndMarkerKind::Dimension)
            return nullptr;
        return end == 0 ? &beginMarker : &endMarker;
    }

    // The label: the length with the project's decimals and "*". Callers pass
    // the plane distance divided by the project's unit factor.
    void SetLength(double len);
    // Linked ends from their nodes, then the leg ends and the end markers.
    void ComputeGeometry();
    // Drawn with the label point S (drawing coordinates), or with the cursor.
    void DrawWithLabelPoint(Graphics& graphics, ViewPort& view, PointD labelDrawing);
    void DrawAtCursor(Graphics& graphics, ViewPort& view);

    // The "Object" of type "DimPlan"; null unless it holds "vecBeg", "vecEnd"
    // and a label point ("real", or both "legDist" and "legZn" of the older
    // form). The ends' ties are resolved in the plan of `nodes`.
    static DimPlan* CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes);

    double GetLength() const { return length; }
    const std::string& GetLabel() const { return label; }
    const std::array<PointD, 4>& LabelBox() const { return labelBox; }
    PointF LabelPosition() const { return labelPosition; }
    PointD LegEnd1() const { return legEnd1; }
    PointD LegEnd2() const { return legEnd2; }
    bool IsDragging() const { return dragBackup != nullptr; }
    const Pen& ArrowPen() const { return arrowPen; }

    // Mirror the begin and the end after every geometry update; other plan
    // dimensions snap to them.
    MapNode beginMarker;
    MapNode endMarker;
    double legDist = 0.0; // offset of the dimension line from the segment; not saved
    double legZn = 0.0;   // its side: only the sign counts; not saved

private:
    // The plane distance between the ends, in the project's unit.
    double PlaneLength() const;
    // The label measured with its layout origin at the middle of P-Q
    // (drawing), placed on P-Q and drawn turned along it.
    void DrawLabelOn(Graphics& graphics, ViewPort& view, PointD p, PointD q);
    void SetLegFromPoint(PointD pointWorld);
    void MakePens();

    Pen arrowPen;
    Pen plainPen;
    Brush textBrush;
    std::string label;
    double length = 0.0;
    PointD legEnd1;
    PointD legEnd2;
    PointF labelPosition;
    std::array<PointD, 4> labelBox{};
    std::unique_ptr<DimPlan> dragBackup;
    SnapTarget snapTarget = SnapTarget::None; // of the last preview
};

// The "Plan" stream's reader of "DimPlan", registered with the shape factory.
Shape* ReadPlanDimPlan(const ShapeReading& reading);
