#pragma once

#include "geometry/PointD.h"
#include "plan/StraightLine.h"
#include "platform/PointF.h"

#include <memory>
#include <optional>
#include <vector>

class Graphics;
class Matrix;
class PlanNodeIndex;
class ViewPort;
class XmlDoc;
struct XmlRange;
struct ShapeReading;

// The plan's straight line (kind 1): drawn with two clicks or two typed
// points, each end tied to the node (stereo point, mono point or vertex of
// the measuring object) it was placed on, which it then follows; picked by
// the construction tools, which change copies of it (or, stretching, the
// line itself) with the operations below.
class Sline : public StraightLine
{
public:
    // Pen width from the project's lineThickness, layer 50.
    Sline();
    // Everything of the line; a copy is never in the middle of a drag and
    // holds no drag backup of its own.
    Sline(const Sline& other);

    // The hover of the move and delete modes; nothing while lines are hidden
    // or the line is dragged.
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    // A click while the line is drawn: the snapped node or line end, else
    // the click; a node ties the end to it.
    void OnClick(ViewPort& view) override;
    // The end drag: the hovered line's nearer end is taken up by one click
    // and put down by the next, on a node (tied), a line end or anywhere
    // (free), and the plan edit is committed.
    void OnEditClick(ViewPort& view) override;
    // A drag given up: the ends as they were.
    void CancelEdit() override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;

    // Tied ends take their nodes' positions, unless a tool changed the line.
    void UpdateFromNodes() override;
    // Pen width from the project's lineThickness (the panel's width spin).
    bool ApplyWidthSetting() override;
    bool RefersToNode(const MapNode* node) const override;
    // A line of dash type 3 is the construction modes' pick tool.
    bool IsLinePickTool() const override { return dashType == 3; }
    void ApplyNewLineDashType(int type) override { dashType = type; }
    MapNode* EndMarker(EndMarkerKind kind, int end) override;

    // The "Plan" stream's reader: null without "vecBeg" or "vecEnd". Ties are
    // resolved among the nodes of the plan being read (nodes null: none).
    static Sline* CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes);

    // The tools' pick: the outline test of the segment at the mouse with the
    // line's pen under the view's transform, so the pen's width, dashes and
    // flat ends count. A hit is drawn red and remembered.
    Sline* PickAt(Graphics& graphics, ViewPort& view);
    Sline* GetPicked() { return picked ? this : nullptr; }
    // The segment in red, twice the pen's width.
    void DrawHighlight(Graphics& graphics, ViewPort& view);
    // The same for a plain line only, under the transform in force; the band width.
    double DrawPickHighlight(Graphics& graphics);

    // The construction operations of the tools, on their copy of a line (the
    // stretch on the line itself). Each leaves the geometry derived again and
    // the ends without node numbers.
    // A typed offset: up (right for a vertical line) when positive.
    void ApplyOffset(double offset);
    // The parallel through the cursor, drawn; the panel shows its offset.
    void DrawParallelPreview(Graphics& graphics, ViewPort& view);
    void MoveThroughPoint(PointD q);
    // The segment slid along itself, its midpoint at the foot from q.
    void DrawSlidPreview(Graphics& graphics, ViewPort& view);
    void SlideToPoint(PointD q);
    // Step 0 (the pick) chooses the nearer end and marks the line changed;
    // step 1 moves that end to the foot from q.
    void Stretch(int step, PointD q);
    // The chosen end at the foot from the cursor, nothing else updated.
    void StretchPreview(PointD q);
    // A stretch given up after its pick: the ends and the changed flag as the
    // pick found them, the markers and band with them.
    void AbandonStretch();
    // A right-angle turn (step 0 only): about the pivot's end, or about the
    // midpoint without a pivot.
    void TurnPerpendicular(int step, std::optional<PointD> pivot);

    // The ends the parallel through q has, and its signed offset from the
    // line (positive above, or to the right of a vertical line).
    void ParallelThrough(PointD q, PointD& begin, PointD& end) const;
    double OffsetThrough(PointD q) const;
    // The ends the slide to q gives.
    void SlidTo(PointD q, PointD& begin, PointD& end) const;

    bool picked = false; // the last pick test found the line

private:
    // Whether the cursor lies within the segment's device bounds widened by
    // half the pen: outside them the outline test cannot find it.
    bool BoundsHold(const Matrix& toDevice, PointF mouseDraw) const;
    // The chosen end of a stretch to the foot from q on the line (k, b).
    void MoveStretchedEnd(PointD q, double k, double b);
    // The end of the drag put down where the snap search or the click says.
    void PutDownDraggedEnd(ViewPort& view);

    std::unique_ptr<Sline> dragBackup; // the line as the drag found it
    // The stretch as its pick left it.
    double stretchFromBegin = 0.0, stretchFromEnd = 0.0;
    bool stretchBegin = false, stretchVertical = false, stretchHorizontal = false;
    double stretchSlope = 0.0, stretchIntercept = 0.0;
    std::vector<DimPoint> stretchPickPoints;
    bool stretchPickModify = false;
};

// Whether the two ends' x (or y) read alike with six decimals.
bool IsVertical(const Sline& line);
bool IsHorizontal(const Sline& line);
// Both vertical, both level, or slopes alike to six decimals.
bool AreParallel(const Sline& a, const Sline& b);
// The value as it reads with three decimals (what the panels show).
double RoundTo3Decimals(double value);

// The reader registered for "Sline" in the "Plan" stream.
Shape* ReadPlanSline(const ShapeReading& reading);
