#pragma once

#include "model/BaseDraw.h"
#include "platform/Pen.h"

class Graphics;
class ViewPort;

// The temporary guide line of a photograph (kind 31): one segment of the
// epipolar guide of the stereo point `nodeNumber`, drawn semi-transparent and
// as thin as "dimWid" in photograph pixels, so it scales with the zoom. Never
// saved and never copied.
class LineView : public BaseDraw
{
public:
    LineView();
    // Grey (50, 50, 50) or green (0, 255, 0), through a and b.
    LineView(PointD a, PointD b, int nodeNumber, bool grey);

    void Draw(Graphics& graphics, ViewPort& view) override;
    std::vector<PointD> GetBoundPoints() const override { return {}; }
    XmlElement SaveXml(XmlDoc&) override { return XmlElement(); }
    Shape* Clone() const override { return nullptr; }
    // The pen becomes the colour at alpha 180, width "dimWid".
    void SetColor(int red, int green, int blue) override;

    // The point list becomes exactly a and b.
    void SetPoints(PointD a, PointD b);
    const Pen& GetPen() const { return pen; }

    int nodeNumber = -1;

private:
    Pen pen;
};
