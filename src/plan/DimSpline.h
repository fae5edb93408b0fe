#pragma once

#include "model/BaseDraw.h"
#include "platform/Brush.h"
#include "platform/Pen.h"
#include "platform/PointF.h"

#include <memory>
#include <string>

class Spline;
class XmlDoc;
struct XmlRange;
class PlanNodeIndex;
struct ShapeReading;

// The length of a spline on the plan (kind 28): a leader whose arrow points at
// the spline and the text "L=" and the length standing on a short underline
// at its other end. Point 0 is where the arrow points, point 1 the label point
// (world). The length is measured once, when the spline is picked, and is not
// followed afterwards. Dimensions are picked before ordinary figures and drawn
// above them.
class DimSpline : public BaseDraw
{
public:
    // The project's dimension colour, no label, no spline measured.
    DimSpline();
    // Label, colour, length, spline number, hovered, edit state, links and the
    // points; a copy has no drag backup of its own and no spline measured.
    DimSpline(const DimSpline& other);
    DimSpline& operator=(const DimSpline&) = delete;
    ~DimSpline() override;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    bool UndoPoint() override { return TakeBackLastPoint(); }
    bool RedoPoint() override { return RestoreLastPoint(); }
    // Complete once the label is placed (tool step 2).
    void UpdateComplete() override;
    void CancelEdit() override;
    bool IsComplete() const override { return points.size() > 1; }
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void SetPrintLook(bool printing) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;
    // A null `to` (the node deleted) also drops the node keys of the tied
    // point, here and in the drag backup.
    void ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex) override;

    void SetLabel(const std::string& text) { label = text; }
    // The length of the spline under the cursor at the last preview, "L=" with
    // one decimal, and its number; nothing without one.
    void MeasureSpline();

    // The "Object" of type "DimSpline"; null without "vecBeg" or "vecEnd". The
    // ends' ties are resolved in the plan of `nodes` (none without it).
    static DimSpline* CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes);

    double GetLength() const { return length; }
    const std::string& GetLabel() const { return label; }
    const RectF& TextBox() const { return textBox; }
    PointD UnderlineEnd() const { return underlineEnd; }
    bool IsDragging() const { return dragBackup != nullptr; }
    const Pen& LeaderPen() const { return leaderPen; }

    int splNum = -1; // the number of the spline measured; kept, used for nothing else

private:
    // The leader from point 0 to the label point C, and the label standing on
    // C (drawing coordinates) with its underline.
    void DrawAt(Graphics& graphics, PointF labelDrawing);
    void MakePens();

    Pen leaderPen;
    Pen underlinePen;
    Brush textBrush;
    double length = 0.0;
    std::string label;
    std::unique_ptr<DimSpline> dragBackup;
    Spline* measuredSpline = nullptr; // under the cursor at the last step-0 preview; not owned
    PointD pickPoint;                 // the cursor then (world)
    RectF textBox;                    // x, y: the label point (drawing); the text's width and height
    PointD underlineEnd;              // far end of the underline (drawing)
};

// The "Plan" stream's reader of "DimSpline", registered with the shape factory.
Shape* ReadPlanDimSpline(const ShapeReading& reading);
