#pragma once

#include "geometry/PointD.h"
#include "model/Shape.h"
#include "platform/Brush.h"
#include "platform/Pen.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Graphics;
class MapNode;
class ViewPort;

// The dimension between two measured nodes (kind 12): a line parallel to the
// segment between them at an offset the user chooses, arrowheads at both
// ends, two extension lines and the length above the line. The length is
// always the distance in space (metres) between the two nodes' spatial
// points; on a photograph those of the nodes' plan nodes on the plan shown.
//
// Label coordinates: device pixels on a photograph, drawing coordinates on a
// plan; y grows downward on the screen in both.
class DimLine : public Shape
{
public:
    DimLine();
    DimLine(const DimLine& other);
    DimLine& operator=(const DimLine&) = delete;
    ~DimLine() override;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    bool UndoPoint() override { return TakeBackLastPoint(); }
    bool RedoPoint() override { return RestoreLastPoint(); }
    void UpdateComplete() override;
    void CancelEdit() override;
    bool IsComplete() const override;
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void SetPrintLook(bool printing) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;
    bool RefersToNode(const MapNode* node) const override;
    bool FollowsDimensionColour() const override { return true; }

    // length = len and the label with the project's decimals ("iZnak").
    void SetLength(double len);
    // Length from the two nodes' spatial points on the plan shown, then the leg.
    void UpdateLength();
    // Length from the two linked plan nodes' spatial points, then the leg.
    void UpdatePlanLength();
    // The first two points from the nodes, the leg ends from legDist and legZn.
    void UpdateLeg();
    // Puts the dimension line through a world point.
    void SetLegFromPoint(PointD pointWorld);
    void SetPenWidth(float width);
    void RefreshPens();

    double GetLength() const { return length; }
    const std::string& GetLabel() const { return label; }
    PointD LegEnd1() const { return legEnd1; }
    PointD LegEnd2() const { return legEnd2; }
    const std::array<PointD, 4>& LabelBox() const { return labelBox; }
    bool IsDragging() const { return dragBackup != nullptr; }

    double legDist = 0.0; // offset from the measured segment, world units
    double legZn = 0.0;   // side of the offset: only its sign counts

    // Shared with the plan dimension: box corners of the last label placement.
    std::array<PointD, 4> labelBox{};

private:
    // The dimension line's three strokes, the leg ends and points given in the
    // frame the graphics draws in.
    void DrawStrokes(Graphics& graphics, PointD end1, PointD end2, PointD begin, PointD end, bool large);
    void DrawLabel(Graphics& graphics, ViewPort& view, PointD end1Label, PointD end2Label);
    // The offset preview with the cursor: legs built in drawing coordinates.
    void DrawPreview(Graphics& graphics, ViewPort& view);
    // The spatial point a node's end stands for, false when it has none yet.
    bool SpatialPointOf(const MapNode* node, Point3D& out) const;
    PointD NodePositionForLeg(const MapNode* node) const;
    void MakePens(Color color, float width);

    Pen dimensionPen;
    Pen extensionPen;
    Brush textBrush;
    double length = 0.0;
    std::string label;
    double slope = 0.0;
    double intercept = 0.0;
    PointD legEnd1;
    PointD legEnd2;
    PointF labelPosition;
    std::unique_ptr<DimLine> dragBackup;
};

// The leg ends of a dimension line through the offset point T of the segment
// P0-P1 (vertical, horizontal or sloped segment), with the resulting legDist
// and legZn and, for a sloped segment, its slope and intercept.
struct DimLegFromPoint
{
    PointD end1;
    PointD end2;
    double legDist = 0.0;
    double legZn = 0.0;
    double slope = 0.0;
    double intercept = 0.0;
};
DimLegFromPoint LegThroughPoint(PointD p0, PointD p1, PointD t);

// The leg ends at legDist on the side `Sign(legZn)` of the segment P0-P1.
void LegEndsFromOffset(PointD p0, PointD p1, double legDist, double legZn, PointD& end1, PointD& end2, double& slope,
                       double& intercept);

// Places a label of size W x H over the leg ends E1, E2 (label coordinates):
// the text origin and the turn in degrees (counter-clockwise on the screen);
// the four corners of the label's box go to `box`.
double PlaceDimensionLabel(std::array<PointD, 4>& box, PointD e1, PointD e2, double textWidth, double textHeight,
                           PointD& origin);
