/*
 * Gives the node its mono variant: cyan pens, labels ending in a star or carrying one photo
 * number, and its own selection, drag and XML handling. Geometry, hit testing and text drawing
 * come from MapNode, and so does the editState cycle, of which only the click handling is
 * replaced. The member source decides which label form UpdateLabel uses and whether coordinates
 * come from this node or from a plan node looked up in the document.
 */
#include "model/MapNodeMono.h"

#include "model/DocumentService.h"
#include "model/EngineService.h"
#include "model/ShellService.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

namespace
{
constexpr Color kCyan(0xFF00FFFFu);
constexpr Color kRed(0xFFFF0000u);
constexpr Color kBlack(0xFF000000u);
} // namespace

// The base constructor has already run InitDefaults, so lineWidth and crossHalf follow the
// project's node size, while InitPens replaces the green pens with cyan ones of fixed widths.
MapNodeMono::MapNodeMono() { InitPens(); }

MapNodeMono::MapNodeMono(const MapNodeMono& other)
    : MapNode(other), source(other.source), managNumber(other.managNumber)
{
}

Shape* MapNodeMono::Clone() const { return new MapNodeMono(*this); }

void MapNodeMono::InitPens()
{
    crossPen = Pen(kCyan, 1.0f);
    dragPen = Pen(kCyan, 2.0f);
    selectPen = Pen(kRed, 3.0f);
    labelBrush = Brush(kCyan);
}

// The pens exist since construction, so w = 2 gives a cross of 2, a selection pen of 4 and a drag
// pen of 2, with crossHalf 14.
void MapNodeMono::SetLineWidth(float w) { SetMarkerPens(kCyan, w); }

// Black is used on photographs and plans alike, and the cross pen is replaced by one of width 1
// instead of being recoloured.
void MapNodeMono::SetPrintLook(bool printing)
{
    const Color colour = printing ? kBlack : kCyan;
    crossPen = Pen(colour, 1.0f);
    labelBrush = Brush(colour);
}

// The star form is used even when managNumber is set; UpdateLabel(false) brings the photo number
// back if source is set.
void MapNodeMono::SetNumber(int n)
{
    number = n;
    SetLabel(FormatInteger(number, 3) + "*");
}

void MapNodeMono::SetNumberAndPhoto(int n, int m)
{
    number = n;
    managNumber = m;
    SetLabel(FormatInteger(number, 3) + "(" + FormatInteger(m, 3) + ")");
}

void MapNodeMono::UpdateLabel(bool withCoordinates)
{
    if (!withCoordinates)
    {
        if (source)
            SetLabel(FormatInteger(number, 3) + "(" + FormatInteger(managNumber, 3) + ")");
        else
            SetLabel(FormatInteger(number, 3) + "*");
        return;
    }
    // A photo mono node shows the coordinates of its plan node; while the plan
    // shown holds none there are none to show, and it keeps its plain label.
    const MapNode* planNode = source ? this : Document().FindPlanNode(*this);
    if (!planNode)
    {
        SetLabel(FormatInteger(number, 3) + "*");
        return;
    }
    // Unlike the base class, which gives an unlinked node only a height, this shows all three
    // coordinates, with z as stored.
    const int decimals = Project().iZnak;
    const Point3D& p = planNode->point3D;
    SetLabel(FormatInteger(number, 3) + "(" + FormatNumber(p.x, decimals) + ", " + FormatNumber(p.y, decimals) + ", "
             + FormatNumber(p.z, decimals) + ")");
}

DimPoint MapNodeMono::GetDimPoint()
{
    DimPoint d = MapNode::GetDimPoint();
    // The base fills in the stereo pages; they are overwritten with -1000 so that page3 alone, the
    // photo number, identifies the point.
    d.page1 = -1000;
    d.page2 = -1000;
    d.page3 = managNumber;
    return d;
}

void MapNodeMono::Draw(Graphics& g, ViewPort& vp)
{
    if (!Project().bShowNode)
        return;
    const PointD p = AnchorForDrawing(g, vp);

    DocumentService& document = Document();
    // Reads the single current selection, whereas MapNode::Draw searches the recorded selections
    // by number.
    const SelectedNode selectedNode = document.GetSelectedNode();
    bool selected = false;
    if (selectedNode.number == number && selectedNode.page3 == -2)
    {
        if (IsPhotoNode())
            selected = SamePair(partnerPhoto, ownPhoto, selectedNode.page1, selectedNode.page2);
        else
        {
            selected = SamePair(page1, page2, PhotoNumberOf(document.ViewManag(ShellView::Left)),
                                PhotoNumberOf(document.ViewManag(ShellView::Right)));
        }
    }

    DrawOutline(g, p);
    DrawCross(g, p, selected ? *selectPen : *crossPen);
    DrawTexts(g, p, float(16.0 * lineWidth), false, *labelBrush);
}

// The first click only arms the drag: it neither records a selection nor changes the views. The
// second is accepted anywhere, since hovered is not tested again.
void MapNodeMono::OnEditClick(ViewPort& vp)
{
    if (!Document().EditAllowed() || !Project().bShowNode)
        return;
    if (hovered && editState == 0)
    {
        editState = 1;
    }
    else if (editState == 1)
    {
        PutDownAt(vp);
        // Called after PutDownAt, so the engine receives the dropped position with the drag
        // already ended.
        Engine().MonoNodeDropped(*this, ownerList);
    }
}

// Builds the element head itself. The label is not written, and neither is managNumber.
XmlElement MapNodeMono::SaveXml(XmlDoc& doc)
{
    XmlElement object = doc.AddElement(doc.root, "Object");
    doc.SetAttribute(object, "type", "MapNodeMono");
    doc.AddInt(object, "orientNumber", orientNumber);
    doc.AddInt(object, "number", number);
    // The reader takes the display flags and the description when present;
    // an ordinary mono node keeps its four leaves, a changed one writes all three.
    if (!bShowNomer || bShowInfo || !str2.empty())
    {
        doc.AddBool(object, "bShowNomer", bShowNomer);
        doc.AddBool(object, "bShowInfo", bShowInfo);
        doc.AddText(object, "str2", str2.c_str());
    }
    XmlElement point = doc.AddElement(object, "PointD");
    doc.AddDoubleFixed(point, "x", position.x, 6);
    doc.AddDoubleFixed(point, "y", position.y, 6);
    return object;
}
