#pragma once

#include "model/BaseDraw.h"
#include "plan/SplineMarkerList.h"
#include "platform/Pen.h"

#include <optional>
#include <vector>

class XmlDoc;
struct XmlRange;
struct ShapeReading;

// A curved line of the plan (kind 27): a cardinal curve through the points
// the user clicks, open or closed, with colour, width and dash type. Its
// points are world plan coordinates (metres, y up) and tied to no node; it is
// drawn in drawing coordinates (x, -y) under the view's transform.
//
// The curves are those of the graphics layer with the tensions the plan has
// always shown: 0.5 for an open curve, 0.8 for a closed one; the hit test
// follows the curve with 0.5 in both cases.
class Spline : public BaseDraw
{
public:
    // The project's spline colour, line width and spline dash type; open.
    Spline();
    // Colour, width, open flag, dash type, number and the points; the markers
    // are made again (green), the grab point is (0, 0).
    Spline(const Spline& other);
    Spline& operator=(const Spline&) = delete;
    ~Spline() override;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    // Take back and restore the last point, the markers rebuilt; the answer is
    // always false.
    bool UndoPoint() override;
    bool RedoPoint() override;
    // Complete only once finished, and only with a point: a spline without one
    // could be neither seen, picked nor deleted.
    bool IsComplete() const override;
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;
    // The project's line width for the spline being drawn.
    bool ApplyWidthSetting() override;
    int SplineNumber() const override { return number; }
    void ApplyNewSplineDashStyle(int style) override { SetDashType(style); }

    // Two points: their distance; more: the chord sum (closed: with the chord
    // back to the first point) times 1.05; one point or none: 0.
    double GetLength() const;

    // The pick of the line tools: the hit test, remembered in `picked`.
    Spline* PickAt(Graphics& graphics, ViewPort& view);
    Spline* GetPicked() { return picked ? this : nullptr; }

    // The parallel tool's copy: drawn moved by (cursor - grab point), and moved
    // by (target - grab point), the target being the cursor when none is given.
    void DrawTranslated(Graphics& graphics, ViewPort& view);
    void TranslateTo(ViewPort& view, std::optional<PointD> targetWorld = std::nullopt);

    void SetDashType(int type);
    void SetWidth(double width);

    // The "Object" of type "Spline"; null without a point count of at least 1.
    static Spline* CreateFromXml(const XmlDoc& doc, const XmlRange& element);

    const Pen& GetPen() const { return pen; }
    const SplineMarkerList& Markers() const { return markers; }

    PointD grabPoint; // where the parallel tool took hold of a copy (world)
    bool bOpenSpline = true;
    int dashType = 0;       // the pen's dash style: 0 solid, 1 dash, 3 dash-dot
    double picsPlan = 0.02; // line width, world units
    int number = -1;        // one above the plan's highest when finished
    int editedIndex = -1;   // the point moved in edit state 2
    bool picked = false;

private:
    // The points in drawing coordinates, the one being moved at the cursor.
    std::vector<PointF> DrawingPoints(const ViewPort& view, PointD offsetWorld = PointD()) const;
    void StrokeCurve(Graphics& graphics, const Pen& curvePen, const std::vector<PointF>& pointsDrawing) const;
    // The outline test of the hit test and the pick; on a hit the curve is
    // drawn in red, twice as wide.
    bool CurveUnderCursor(Graphics& graphics, ViewPort& view);
    // False only where the stroke cannot reach: the outline test, the dear
    // part of a hover pass over a plan of many splines, is spared there.
    bool NearCurve(PointD cursorWorld, double pixelsPerUnit) const;
    void MovePoints(double dx, double dy);

    Pen pen;
    SplineMarkerList markers;
    bool snappedToNode = false; // the last preview found a node under the cursor
};

// The "Plan" stream's reader of "Spline", registered with the shape factory.
Shape* ReadPlanSpline(const ShapeReading& reading);
