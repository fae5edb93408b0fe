#pragma once

#include "geometry/PointD.h"
#include "model/BaseDraw.h"
#include "model/MapNode.h"
#include "plan/SnapSearch.h"
#include "platform/Brush.h"
#include "platform/Pen.h"

#include <array>
#include <vector>

class Graphics;
class ViewPort;

// The straight segment that the plan's line (Sline) and the photographs'
// hidden line (SlineHide) are made of: two ends, each of which may be tied to
// a node, an optional band around the segment that only bounds it, two
// node-like markers on the ends that other shapes snap to, and the pen. The
// two kinds share this code but not their class, so the plan's line searches,
// which look for Sline, never meet a hidden line.
//
// Ends, band corners and markers are world coordinates (metres on a plan,
// pixels on a photograph, y up); the segment is drawn in drawing coordinates
// (x, -y) under the view's transform. Pen widths are in world units.
class StraightLine : public BaseDraw
{
public:
    // Colour, band width and dash type of new lines from the project; the
    // kinds set their pen width and layer.
    StraightLine();
    // The line's own fields and the Shape part (CopyFrom), the colour and the
    // two links; the copy starts idle, whatever the source was doing.
    StraightLine(const StraightLine& other);
    StraightLine& operator=(const StraightLine&) = delete;

    void Draw(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    // Refused with "Введите другую координату" when it repeats the one point
    // held; a typed point is never tied.
    bool AddTypedPoint(PointD point) override;
    bool UndoPoint() override { return TakeBackLastPoint(); }
    bool RedoPoint() override { return RestoreLastPoint(); }
    // Complete with two points; the edit state is left alone.
    void UpdateComplete() override;
    // The band corners of a band, else the ends.
    std::vector<PointD> GetBoundPoints() const override;
    void Rotate(double angleRad, PointD centre) override;
    void SetColor(int red, int green, int blue) override;

    // The band width (-1 a plain line); with two points the geometry follows.
    void SetBandWidth(double width);
    // The two ends, then the markers and the band (node numbers kept).
    void SetPoints(const DimPoint& begin, const DimPoint& end);
    // Slope and intercept of the segment, unguarded (a vertical one gives infinities).
    void GetSlopeIntercept(double& k, double& b) const;
    // The ends in space: a tied end is its node's point (heights, and the
    // side view's coordinates), a free end (x, y, 0).
    void GetEnds3D(Point3D& begin, Point3D& end) const;

    PointD Begin() const;
    PointD End() const;
    const Brush& GetBrush() const { return brush; }

    // The band's corners: 1 and 2 across the begin, 3 and 4 across the end,
    // the first of each pair the one with the larger x (larger y across a
    // level segment).
    static std::array<PointD, 4> ComputeBand(PointD a, PointD b, double width);

    std::array<PointD, 4> bandCorners{};
    // Mirror the ends after every change of them (number -1000); never drawn.
    MapNode beginMarker;
    MapNode endMarker;
    // Made or changed by a construction tool: the line no longer follows its nodes.
    bool bModify = false;
    double wdt = -1.0;     // band width, world units; -1 a plain line
    double picsPlan = 0.0; // pen width, world units
    int dashType = 0;      // dash style 0..5; above 5 the pattern {5, 1} where it is asked for

protected:
    // An end that stays with its node when the plan is moved or turned: tied,
    // on a line that follows its nodes. A line a tool changed no longer does,
    // so its ends move with the plan like any free point.
    bool EndFollowsNode(int end) const;
    // Markers and band from the ends.
    void RefreshDerived();
    // The same after a construction operation, which also leaves both ends
    // without a node number.
    void UpdateGeometry();
    // The pen of the brush colour and width picsPlan; with patternAboveFive
    // a dash type above 5 strokes the {5, 1} pattern, else the type is the
    // dash style as it stands (the pen keeps solid for one it has not).
    Pen MakePen(bool patternAboveFive) const;
    // The segment in drawing coordinates with the pen, the transform applied.
    void DrawSegment(Graphics& graphics, PointD fromWorld, PointD toWorld, const Pen& pen) const;

    Brush brush;
    SnapSearch snap;        // the last snap search while creating or dragging
    bool dragBegin = false; // during an end drag: the begin is the dragged end
    std::array<float, 2> dashPattern{5.0f, 1.0f};
};
