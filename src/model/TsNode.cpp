/*
 * Draws a camera station as an outline, a cross and a label, and keeps its pens and brushes in the
 * station's own colours. Whatever else sets colours, such as a new line width or the end of
 * printing, is followed by SetColorByName, so that call has to stay last.
 */
#include "model/TsNode.h"

#include "model/XmlDoc.h"
#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

namespace
{
constexpr Color kOrange(0xFFFFA500u);
} // namespace

TsNode::TsNode() { SetColorByName("Orange"); }

TsNode::TsNode(const TsNode& other) : MapNode(other), mark(other.mark), stationList(other.stationList) {}

void TsNode::SetColorByName(const std::string& name)
{
    if (name != "Orange")
        return;
    crossPen->SetColor(kOrange);
    labelBrush->SetColor(kOrange);
    altLabelBrush->SetColor(Color(0xFFFF0000u));
}

void TsNode::SetLineWidth(float w)
{
    MapNode::SetLineWidth(w);
    SetColorByName("Orange");
}

void TsNode::SetPrintLook(bool printing)
{
    if (printing)
    {
        crossPen->SetColor(Color(0xFF000000u));
        labelBrush = Brush(Color(0xFF000000u));
        return;
    }
    crossPen->SetColor(Color(0xFF00FF00u));
    labelBrush = Brush(Color(0xFF00FF00u));
    SetColorByName("Orange");
}

void TsNode::UpdateLabel(bool withCoordinates)
{
    if (!withCoordinates)
    {
        // FormatInteger ignores its second argument, so the 3 pads nothing.
        SetLabel(FormatInteger(number, 3));
        return;
    }
    const int decimals = Project().iZnak;
    SetLabel(FormatInteger(number, 3) + "(" + FormatNumber(point3D.x, decimals) + ", "
             + FormatNumber(point3D.y, decimals) + ", " + FormatNumber(point3D.z, decimals) + ")");
}

std::vector<PointD> TsNode::GetBoundPoints() const
{
    // A hidden station adds no points, so it can't stretch the bounds of what is shown.
    if (!Project().bShowTsNode)
        return {};
    std::vector<PointD> points{position};
    // The label's corners have y down while position has y up, hence the sign change.
    for (const PointD& corner : labelBox)
        points.emplace_back(corner.x, -corner.y);
    return points;
}

void TsNode::Draw(Graphics& g, ViewPort& vp)
{
    if (!Project().bShowTsNode)
        return;
    const PointD p = AnchorForDrawing(g, vp);
    DrawOutline(g, p);
    DrawCross(g, p, *crossPen);
    if (mark != 0)
        DrawTexts(g, p, float(20.0 * lineWidth), true, *altLabelBrush);
    else
        DrawTexts(g, p, float(16.0 * lineWidth), false, *labelBrush);
}
