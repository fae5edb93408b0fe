/*
 * Builds, draws and drags one corner of a measuring triangle. The name given at construction
 * becomes both the label and a negative number. Dragging takes two clicks: one picks the corner
 * up, the next puts it down and has the engine recompute everything that depends on it.
 */
#include "model/MapNodeOrient.h"

#include "model/DocumentService.h"
#include "model/EngineService.h"
#include "model/ShellService.h"
#include "model/ViewPort.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

MapNodeOrient::MapNodeOrient(PointD p, const std::string& name)
{
    position = p;
    point3D = Point3D{p.x, p.y, 0.0};
    SetLabel(name);
    if (name == "B")
        number = -2;
    else if (name == "C")
        number = -3;
    else
        number = -1;
}

void MapNodeOrient::SetPrintLook(bool printing) { MapNode::SetPrintLook(printing); }

void MapNodeOrient::Draw(Graphics& g, ViewPort& vp)
{
    if (!Project().bShowOrient)
        return;
    const PointD p = AnchorForDrawing(g, vp);
    DrawCross(g, p, *crossPen);
    const double c = crossHalf;
    Font font("Arial", float(12.0 * lineWidth), FontStyleRegular);
    // The text is offset in multiples of crossHalf: at 10 it starts 7 right of the anchor and 15
    // less in y.
    g.DrawString(label, font, *labelBrush, PointF(float(p.x + 0.7 * c), float(p.y - 1.5 * c)));
}

void MapNodeOrient::OnEditClick(ViewPort& vp)
{
    ShellService& shell = Shell();
    DocumentService& document = Document();
    if (!document.EditAllowed() || !Project().bShowOrient)
        return;
    if (hovered && editState == 0)
    {
        editState = 1;
    }
    else if (editState == 1)
    {
        PutDownAt(vp);
        // Every measuring object is fitted again, the photographs reordered and
        // every node recomputed.
        Engine().Recompute(true);
        // Refreshed after the recompute, once the new fit exists.
        shell.RefreshDeltaNodesDlg();
    }
}
