#pragma once

#include "model/BaseDraw.h"
#include "platform/Brush.h"
#include "platform/Pen.h"

#include <array>
#include <vector>

class Graphics;
class Manag;
class ViewPort;
class XmlDoc;
struct XmlRange;

// A directed line on a photograph between two of its stereo nodes (kind 30):
// the two corresponding points with which measuring objects are tied
// together, drawn as a thin yellow arrow. It reaches a photograph from a
// project file; the photo set shows the two photographs that hold one.
class OrientLine : public BaseDraw
{
public:
    OrientLine();
    OrientLine(const OrientLine& other);
    OrientLine& operator=(const OrientLine&) = delete;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    bool UndoPoint() override { return TakeBackLastPoint(); }
    bool RedoPoint() override { return RestoreLastPoint(); }
    void UpdateComplete() override;
    std::vector<PointD> GetBoundPoints() const override;
    // Nothing for a line that lacks a link: its reader needs both node numbers.
    XmlElement SaveXml(XmlDoc& doc) override;
    Shape* Clone() const override;
    // The brush, and with it the hit-test pen; the arrow stays yellow.
    void SetColor(int red, int green, int blue) override;

    // An "Object" of type "OrientLine" read for the photo manager being loaded;
    // null when "nodeNumber1", "nodeNumber2" or "zavodNumber" is missing, or the
    // saved partner photograph cannot be found after a reorder.
    static OrientLine* CreateFromXml(const XmlDoc& doc, const XmlRange& element, Manag& photo);

    const Brush& GetBrush() const { return brush; }
    const Pen& GetArrowPen() const { return arrowPen; }

    std::array<PointD, 4> bandCorners{};
    double width = -1.0;    // world units; -1 a plain one-pixel line
    double hitWidth = 0.02; // world units
    int dashType = 0;       // dash style 0..5, above 5 the pattern {5, 1}

private:
    Brush brush;
    Pen arrowPen;
};
