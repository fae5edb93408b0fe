/*
 * Draws a measured point as an outlined cross with texts, tests it against the mouse, moves it in
 * two clicks and writes it to XML. AnchorForDrawing and HitFrame choose between device pixels for
 * a photograph and drawing coordinates for a plan. HitTest and IsUnderCursor leave their answer in
 * hovered; OnEditClick reads it to start a drag, and editState carries the drag to the second
 * click. The label is a stored string, so changing a number member directly does not update the
 * text. The pens and brushes are optionals that InitDefaults must fill before drawing dereferences
 * them.
 */
#include "model/MapNode.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/DrawHelpers.h"
#include "model/EngineService.h"
#include "model/Manag.h"
#include "model/PhotoSet.h"
#include "model/ShapeList.h"
#include "model/ShellService.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>

// An empty view yields -1, the same value an unset partnerPhoto holds, so a node without a partner
// matches a view without a photograph.
int MapNode::PhotoNumberOf(const Manag* photo) { return photo ? photo->photoNumber : -1; }

const ShapeList* MapNode::MainListOf(const Manag* photo) { return photo ? &photo->MainList() : nullptr; }

// The result is empty for a null list, when there is no photo set, and when no photograph owns the
// list. SetNumberOnPhoto turns that into -1, while SaveXml leaves the leaf out.
std::optional<int> MapNode::PhotoNumberOfList(const ShapeList* list)
{
    const PhotoSet* photos = PhotoSet::Instance();
    const Manag* photo = list && photos ? photos->FindByShapeList(list) : nullptr;
    if (!photo)
        return std::nullopt;
    return photo->photoNumber;
}

void MapNode::SelectNodeAt(Manag* photo, ViewPort& vp)
{
    if (photo)
        photo->SelectNodeAt(vp);
}

void MapNode::ShowResiduals(Manag* photo, bool on)
{
    if (photo)
        photo->ShowResiduals(on);
}

namespace
{
constexpr Color kGreen(0xFF00FF00u);
constexpr Color kRed(0xFFFF0000u);
constexpr Color kBlack(0xFF000000u);
constexpr Color kWhite(0xFFFFFFFFu);
// The text of a node whose pair is not on screen: green, translucent.
constexpr Color kAltGreen(0x9600FF00u);
} // namespace

// The order is ignored because a node on one photograph names the pair the other way round from
// its counterpart: (3, 5) and (5, 3) are the same pair, (3, 5) and (3, 4) are not.
bool MapNode::SamePair(int a, int b, int c, int d) { return (a == c && b == d) || (a == d && b == c); }

void MapNode::SetMarkerPens(Color colour, float w)
{
    lineWidth = w;
    crossHalf = 7.0 * w;
    // This must be read before selectPen is assigned below, otherwise the pen would always count
    // as existing. With w = 2 the first call gives a selection pen of 6 and a drag pen of 4; later
    // calls give 4 and 2.
    const bool first = !selectPen.has_value();
    crossPen = Pen(colour, w);
    selectPen = Pen(kRed, first ? 3.0f * w : 2.0f * w);
    // The drag pen tests its own optional, which is still unassigned at this point on the first
    // call.
    dragPen = Pen(colour, !dragPen.has_value() ? 2.0f * w : w);
    labelBrush = Brush(colour);
}

// The height is reset to 0 because a mouse click gives only two coordinates. Both callers hand the
// node to the engine afterwards, so position and editState are already final when the engine sees
// it.
void MapNode::PutDownAt(ViewPort& vp)
{
    position = vp.mouseWorld;
    point3D = Point3D{position.x, position.y, 0.0};
    editState = 0;
}

MapNode::MapNode() { InitDefaults(); }

MapNode::MapNode(const MapNode& other) : Shape() { CopyNodeMembers(other, true); }

MapNode& MapNode::operator=(const MapNode& other)
{
    // Self-assignment is skipped, and the Shape part of the target is left as it was.
    if (this != &other)
        CopyNodeMembers(other, false);
    return *this;
}

// A new data member has to be added here by hand, or copies and clones lose it silently. The
// partner list and the two links are copied as plain pointers, so the copy refers to the same
// objects as the source.
void MapNode::CopyNodeMembers(const MapNode& o, bool withComputedPoint)
{
    hovered = o.hovered;
    editState = o.editState;
    if (withComputedPoint)
        computedPoint = o.computedPoint;
    position = o.position;
    point3D = o.point3D;
    number = o.number;
    partnerPhoto = o.partnerPhoto;
    ownPhoto = o.ownPhoto;
    label = o.label;
    str2 = o.str2;
    crossPen = o.crossPen;
    dragPen = o.dragPen;
    selectPen = o.selectPen;
    labelBrush = o.labelBrush;
    altLabelBrush = o.altLabelBrush;
    page1 = o.page1;
    page2 = o.page2;
    linkedBeginNode = o.linkedBeginNode;
    linkedEndNode = o.linkedEndNode;
    partnerList = o.partnerList;
    onPlan = o.onPlan;
    lineWidth = o.lineWidth;
    crossHalf = o.crossHalf;
    showResidual = o.showResidual;
    baseRatio = o.baseRatio;
    bShowNomer = o.bShowNomer;
    bShowInfo = o.bShowInfo;
    residual = o.residual;
}

void MapNode::InitDefaults()
{
    // Clearing the pens first makes the SetLineWidth call below count as the first one, which
    // gives the wider selection and drag pens even when this runs on a node that already had pens.
    crossPen.reset();
    dragPen.reset();
    selectPen.reset();
    labelBrush.reset();
    altLabelBrush.reset();
    hovered = false;
    editState = 0;
    // The qualified name bypasses virtual dispatch, so a derived constructor calling InitDefaults
    // gets this class's width and green pens, and can replace them afterwards.
    MapNode::SetLineWidth(float(Project().nodeSize));
    number = -1;
    partnerPhoto = -1;
    ownPhoto = -1;
    page1 = -1;
    page2 = -1;
    residual = -1.0;
    complete = true;
    partnerList = nullptr;
    linkedBeginNode = nullptr;
    linkedEndNode = nullptr;
    showResidual = false;
    bShowNomer = true;
    bShowInfo = false;
    layer = 5;
}

// ---------------------------------------------------------------- drawing

PointD MapNode::AnchorForDrawing(Graphics& g, ViewPort& vp) const
{
    // World y grows upward and drawing y downward, hence the negated y. On a plan the transform
    // stays applied for the caller's drawing calls; on a photograph the point is converted through
    // the matrix first and the transform is then reset, so the caller draws in pixels.
    vp.Apply(g);
    PointD p(position.x, -position.y);
    if (onPlan)
        return p;
    PointF device = vp.GetMatrix().TransformPoint(PointF(float(p.x), float(p.y)));
    g.ResetTransform();
    return PointD(device.x, device.y);
}

// Has to be drawn before the coloured cross, which then lies between the black lines. With w = 1
// and c = 7 the horizontal pair runs from x - 7 to x + 7 at y - 1 and y + 1.
void MapNode::DrawOutline(Graphics& g, PointD p) const
{
    const double c = crossHalf;
    const double w = lineWidth;
    Pen outline(kBlack, float(w));
    g.DrawLine(outline, p.x - c, p.y + w, p.x + c, p.y + w);
    g.DrawLine(outline, p.x - c, p.y - w, p.x + c, p.y - w);
    g.DrawLine(outline, p.x + w, p.y - c, p.x + w, p.y + c);
    g.DrawLine(outline, p.x - w, p.y - c, p.x - w, p.y + c);
}

void MapNode::DrawCross(Graphics& g, PointD p, const Pen& pen) const
{
    const double c = crossHalf;
    g.DrawLine(pen, p.x - c, p.y, p.x + c, p.y);
    g.DrawLine(pen, p.x, p.y - c, p.x, p.y + c);
}

// Offsets scale with the marker: for c = 7 the label starts 0.7 right of and 17.5 above the
// anchor, and the description 0.7 right and 1.4 below.
void MapNode::DrawTexts(Graphics& g, PointD p, float fontSize, bool bold, const Brush& brush)
{
    const double c = crossHalf;
    const PointF labelAt(float(p.x + 0.1 * c), float(p.y - 2.5 * c));
    const PointF descriptionAt(float(p.x + 0.1 * c), float(p.y + 0.2 * c));
    Font font("Arial", fontSize, bold ? FontStyleBold : FontStyleRegular);

    // With both display flags off nothing is drawn, and labelBox is filled from this default
    // rectangle.
    RectF box;
    if (bShowNomer && bShowInfo)
    {
        g.DrawString(label, font, brush, labelAt);
        g.DrawString(str2, font, brush, descriptionAt);
        const RectF a = font.MeasureString(label, labelAt);
        const RectF b = font.MeasureString(str2, descriptionAt);
        // The box is the union of both text rectangles, since either text may be the wider one.
        const float left = std::min(a.Left(), b.Left());
        const float top = std::min(a.Top(), b.Top());
        const float right = std::max(a.Right(), b.Right());
        const float bottom = std::max(a.Bottom(), b.Bottom());
        box = RectF(left, top, right - left, bottom - top);
    }
    else if (bShowNomer)
    {
        g.DrawString(label, font, brush, labelAt);
        box = font.MeasureString(label, labelAt);
    }
    else if (bShowInfo)
    {
        // The description takes the label's place.
        g.DrawString(str2, font, brush, labelAt);
        box = font.MeasureString(str2, labelAt);
    }
    labelBox = {PointD(box.Left(), box.Top()), PointD(box.Right(), box.Top()), PointD(box.Left(), box.Bottom()),
                PointD(box.Right(), box.Bottom())};
}

void MapNode::Draw(Graphics& g, ViewPort& vp)
{
    if (!Project().bShowNode)
        return;
    const PointD p = AnchorForDrawing(g, vp);

    DocumentService& document = Document();
    const Manag* left = document.ViewManag(ShellView::Left);
    const Manag* right = document.ViewManag(ShellView::Right);
    const int leftPhoto = PhotoNumberOf(left);
    const int rightPhoto = PhotoNumberOf(right);

    bool selected = false;
    // The value -2 in page3 is what OnEditClick stores when a node is selected; records with
    // another value are ignored here.
    if (const std::optional<SelectedNode> record = document.FindNodeSelection(number); record && record->page3 == -2)
    {
        // A photo node compares its own pair with the recorded one. A plan node compares its two
        // pages with the photographs now in the left and right views.
        if (IsPhotoNode())
            selected = SamePair(partnerPhoto, ownPhoto, record->page1, record->page2);
        else
            selected = SamePair(page1, page2, leftPhoto, rightPhoto);
    }
    // The layer is refreshed on each visible draw, so a deselected node falls back from 6 to 5.
    layer = selected ? 6 : 5;

    DrawOutline(g, p);
    DrawCross(g, p, selected ? *selectPen : *crossPen);

    bool unpaired = false;
    if (IsPhotoNode())
    {
        // The owner list tells which view's photograph the node belongs to, and its pair must then
        // match the views in that direction. With photographs 3 and 4 shown, a node of 3 paired
        // with 4 is paired, while a node of 3 paired with 5 is marked unpaired.
        if (left && ownerList == MainListOf(left) && (ownPhoto != leftPhoto || partnerPhoto != rightPhoto))
            unpaired = true;
        if (right && ownerList == MainListOf(right) && (ownPhoto != rightPhoto || partnerPhoto != leftPhoto))
            unpaired = true;
    }
    // The white cross goes over the coloured one, so it also covers the selection colour.
    if (unpaired)
        DrawCross(g, p, Pen(kWhite, float(lineWidth)));

    DrawTexts(g, p, float(16.0 * lineWidth), unpaired, unpaired ? *altLabelBrush : *labelBrush);
}

// Uses the same y flip and the same choice of frame as AnchorForDrawing, but touches no Graphics,
// which lets IsUnderCursor run without one. Anchor and mouse must come from the same frame, or the
// comparison with crossHalf mixes units.
void MapNode::HitFrame(ViewPort& vp, PointD& anchor, PointD& mouse) const
{
    if (onPlan)
    {
        anchor = PointD(position.x, -position.y);
        mouse = vp.mouseDraw;
        return;
    }
    const PointF device = vp.GetMatrix().TransformPoint(PointF(float(position.x), float(-position.y)));
    anchor = PointD(device.x, device.y);
    mouse = vp.mouseDevice;
}

bool MapNode::HitTest(Graphics& g, ViewPort& vp)
{
    // While nodes are hidden, hovered keeps its last value; OnEditClick checks the same setting
    // before using it.
    if (!Project().bShowNode)
        return false;
    vp.Apply(g);
    PointD p, m;
    HitFrame(vp, p, m);
    const double c = crossHalf;
    // The hit area is a square with its edge included: with crossHalf 7, a mouse 7 units off in x
    // and y still hits.
    hovered = std::abs(m.x - p.x) <= c && std::abs(m.y - p.y) <= c;

    if (hovered && editState == 0)
    {
        // On a photograph p is already in device pixels, so the transform applied above would move
        // it a second time.
        if (!onPlan)
            g.ResetTransform();
        g.DrawEllipse(Pen(kRed, float(3.0 * lineWidth)), p.x - c, p.y - c, 2.0 * c, 2.0 * c);
    }
    // A drag is drawn whether or not the mouse is still over the node, because the mouse normally
    // leaves the old position at once.
    if (editState == 1)
    {
        if (!onPlan)
            g.ResetTransform();
        g.DrawLine(*dragPen, p.x, p.y, m.x, m.y);
        // The line above may have been drawn in plan coordinates, but the marker is placed at the
        // device position of the mouse, so the transform is reset in both cases.
        g.ResetTransform();
        DrawNodeMarker(g, *dragPen, vp.mouseDevice);
    }
    return hovered;
}

bool MapNode::IsUnderCursor(ViewPort& vp)
{
    if (!Project().bShowNode)
        return false;
    PointD p, m;
    HitFrame(vp, p, m);
    hovered = std::abs(m.x - p.x) <= crossHalf && std::abs(m.y - p.y) <= crossHalf;
    return hovered;
}

// Works in drawing coordinates for photographs and plans alike, without the conversion to pixels
// that Draw makes, and leaves labelBox as it was.
void MapNode::DrawCreating(Graphics& g, ViewPort& vp)
{
    vp.Apply(g);
    const double c = crossHalf;
    const PointD p(position.x, -position.y);
    DrawCross(g, p, *crossPen);
    Font font("Arial", float(16.0 * lineWidth), FontStyleRegular);
    g.DrawString(label, font, Brush(kGreen), PointF(float(p.x + c), float(p.y - 3.0 * c)));
    DrawNodeMarker(g, *dragPen, vp.mouseDraw);
}

// ---------------------------------------------------------------- clicks

void MapNode::OnClick(ViewPort& vp)
{
    position = vp.mouseWorld;
    point3D = Point3D{position.x, position.y, 0.0};
    complete = true;
}

// Moves a node with two clicks. The first, on a hovered node, brings its pair into the views,
// selects it and sets editState to 1; the second drops it at the mouse, wherever that is, and lets
// the engine process it.
void MapNode::OnEditClick(ViewPort& vp)
{
    ShellService& shell = Shell();
    DocumentService& document = Document();
    if (!document.EditAllowed() || !Project().bShowNode)
        return;

    if (hovered && editState == 0)
    {
        if (IsPhotoNode())
        {
            Manag* left = document.ViewManag(ShellView::Left);
            Manag* right = document.ViewManag(ShellView::Right);
            // A node of the left photograph needs its exact pair in the views before the drag
            // starts; if another pair is shown, the photograph's own selection is run to change
            // that.
            if (left && ownerList == MainListOf(left)
                && !(ownPhoto == PhotoNumberOf(left) && partnerPhoto == PhotoNumberOf(right)))
                SelectNodeAt(left, vp);
            // Selecting on the left may have brought another pair into the views.
            left = document.ViewManag(ShellView::Left);
            right = document.ViewManag(ShellView::Right);
            if (right && ownerList == MainListOf(right)
                && (ownPhoto != PhotoNumberOf(right) || partnerPhoto != PhotoNumberOf(left)))
                SelectNodeAt(right, vp);
        }
        // The pair is stored as partner then own; Draw compares it in either order, so the
        // counterpart with the swapped pair is recognised too.
        document.SetSelectedNode(SelectedNode{number, partnerPhoto, ownPhoto, -2});
        document.AddNodeSelection(number, partnerPhoto, ownPhoto);
        shell.RedrawAllViews();
        editState = 1;
        ShowResiduals(document.ViewManag(ShellView::Left), true);
        ShowResiduals(document.ViewManag(ShellView::Right), true);
    }
    else if (editState == 1)
    {
        PutDownAt(vp);
        // The engine comes after PutDownAt because it receives the node with its new position, and
        // the dialog is refreshed last so that it follows the engine's work.
        Engine().StereoNodeDropped(*this, ownerList);
        shell.RefreshDeltaNodesDlg();
    }
}

// ---------------------------------------------------------------- queries and XML

std::vector<PointD> MapNode::GetBoundPoints() const
{
    if (!Project().bShowNode)
        return {};
    // The position is included even when no text has been drawn yet.
    std::vector<PointD> points{position};
    // On a plan the corners were recorded with y pointing down; negating y returns them to the
    // frame of position, so a corner at -12 becomes 12.
    for (const PointD& corner : labelBox)
        points.emplace_back(corner.x, -corner.y);
    return points;
}

XmlElement MapNode::SaveXml(XmlDoc& doc)
{
    XmlElement object = SaveObjectHead(doc, "MapNode");
    doc.AddInt(object, "number", number);
    doc.AddInt(object, "page1", page1);
    doc.AddInt(object, "page2", page2);
    doc.AddBool(object, "bShowNomer", bShowNomer);
    doc.AddBool(object, "bShowInfo", bShowInfo);
    doc.AddText(object, "str2", str2.c_str());
    // The partner is saved by photo number, since a list pointer means nothing in a file. A node
    // whose partner list belongs to no loaded photograph gets no such leaf.
    if (const std::optional<int> partner = PhotoNumberOfList(partnerList))
        doc.AddInt(object, "zavodNumber", *partner);
    XmlElement point = doc.AddElement(object, "PointD");
    doc.AddDoubleFixed(point, "x", position.x, 6);
    doc.AddDoubleFixed(point, "y", position.y, 6);
    return object;
}

DimPoint MapNode::GetDimPoint()
{
    DimPoint d(position);
    // The position has only two coordinates, so the height has to come from point3D.
    d.z = point3D.z;
    d.nodeNumber = number;
    // A dimension line resolves a stereo node by its number and its pages, so
    // the pages travel with it; -1000 (none) is only for the mono number.
    d.page1 = page1;
    d.page2 = page2;
    d.page3 = -1000;
    return d;
}

// ---------------------------------------------------------------- pens and look

void MapNode::SetLineWidth(float w)
{
    SetMarkerPens(kGreen, w);
    altLabelBrush = Brush(kAltGreen);
}

// Only the cross and the label change; the selection and drag pens keep their colours. Recolouring
// the existing cross pen keeps its width, but requires that the pen is set.
void MapNode::SetPrintLook(bool printing)
{
    const Color colour = !printing ? kGreen : (onPlan ? kBlack : kWhite);
    crossPen->SetColor(colour);
    labelBrush = Brush(colour);
}

// The cross pen becomes 1 unit wide whatever lineWidth is, until the next SetLineWidth call.
void MapNode::SetColor(int red, int green, int blue)
{
    // Only the look changes: the Shape part's r, g, b stay.
    const Color colour = Color::FromRgb(red, green, blue);
    crossPen = Pen(colour, 1.0f);
    labelBrush = Brush(colour);
}

void MapNode::SetAnchorPen() { crossPen = Pen(kRed, 2.0f); }

// ---------------------------------------------------------------- labels

void MapNode::SetLabel(const std::string& text) { label = text; }

void MapNode::SetDescription(const std::string& text) { str2 = text; }

void MapNode::ApplyDescription(const std::string& text)
{
    SetDescription(text);
    // The node's counterparts on the other photographs and on the plan show
    // the same description.
    if (PhotoSet* photos = PhotoSet::Instance())
        photos->PropagateNodeDisplay(*this);
}

// A line end of \r\n becomes one space, so "a\r\nb" gives "a b". A lone \r disappears without a
// space.
std::string MapNode::GetDescriptionLine() const
{
    std::string line;
    line.reserve(str2.size());
    for (char ch : str2)
    {
        if (ch == '\r')
            continue;
        line += ch == '\n' ? ' ' : ch;
    }
    return line;
}

bool MapNode::IsLinked() const { return linkedBeginNode != nullptr && linkedEndNode != nullptr; }

std::string MapNode::PlainLabel() const
{
    return FormatInteger(number, 3) + " (" + FormatInteger(partnerPhoto, 3) + ")";
}

namespace
{
std::string PagesLabel(int number, int page1, int page2)
{
    return FormatInteger(number, 3) + "(" + FormatInteger(page1, 3) + "-" + FormatInteger(page2, 3) + ")";
}

std::string CoordinatesLabel(int number, const Point3D& p)
{
    const int decimals = Project().iZnak;
    return FormatInteger(number, 3) + "(" + FormatNumber(p.x, decimals) + ", " + FormatNumber(p.y, decimals) + ", "
        + FormatNumber(p.z, decimals) + ")";
}
} // namespace

void MapNode::SetNumberOnPhoto(int n, ShapeList* partner, int own)
{
    number = n;
    partnerPhoto = PhotoNumberOfList(partner).value_or(-1);
    ownPhoto = own;
    partnerList = partner;
    // PlainLabel reads number and partnerPhoto, so the label can only be built after both are set.
    SetLabel(PlainLabel());
}

void MapNode::SetNumberAndPages(int n, int p1, int p2)
{
    number = n;
    page1 = p1;
    page2 = p2;
    SetLabel(PagesLabel(number, page1, page2));
}

void MapNode::SetNumber(int n)
{
    number = n;
    // One missing page is enough for the plain form, because the pages form needs both numbers.
    if (page1 == -1 || page2 == -1)
        SetLabel(PlainLabel());
    else
        SetLabel(PagesLabel(number, page1, page2));
}

// The flag is stored for every node, but a linked plan node keeps its label. For the others,
// switching off restores the plain label rather than whatever text stood there before.
void MapNode::SetShowResidual(bool on)
{
    showResidual = on;
    if (IsLinked())
        return;
    if (on)
        SetLabel(FormatInteger(number, 3) + "(" + FormatNumber(residual, 3) + ")");
    else
        SetLabel(PlainLabel());
}

// Without coordinates, a linked node shows its pages and others show the partner. With them, a
// linked node shows x, y and z, and others show only a height.
void MapNode::UpdateLabel(bool withCoordinates)
{
    if (!withCoordinates)
    {
        SetLabel(IsLinked() ? PagesLabel(number, page1, page2) : PlainLabel());
        return;
    }
    if (IsLinked())
    {
        SetLabel(CoordinatesLabel(number, point3D));
        return;
    }
    // A photo node shows the height of its plan node; while the plan shown
    // holds none (the pair not computed yet, another plan shown) there is no
    // height to show, and the label stays the one without coordinates.
    const MapNode* planNode = onPlan ? this : Document().FindPlanNode(*this);
    if (!planNode)
    {
        SetLabel(PlainLabel());
        return;
    }
    // The project's zMoLeg is added to the stored height for display only: a z of 1.25 with zMoLeg
    // 0.5 shows 1.75, and point3D stays unchanged.
    SetLabel(FormatInteger(number, 3) + "(Z = " + FormatNumber(planNode->point3D.z + Project().zMoLeg, Project().iZnak)
             + ")");
}

// ---------------------------------------------------------------- placing, turning, moving

void MapNode::SetPoint3D(const Point3D& p)
{
    // For p = (1, 2, 3) the position becomes (1, 3) when vidPlan is 2 and (1, 2) otherwise, while
    // point3D keeps all three values.
    point3D = p;
    position = Project().vidPlan == 2 ? PointD(p.x, p.z) : PointD(p.x, p.y);
}

// The pens already exist by now, so this width call gives the narrower selection and drag pens:
// with nodeSizeP 0.5 they are 1 and 0.5 wide, and crossHalf is 3.5.
void MapNode::SetOnPlan()
{
    onPlan = true;
    SetLineWidth(float(Project().nodeSizeP));
}

void MapNode::Rotate(double angleRad, PointD centre)
{
    // The turn of a spatial point about a vertical axis through the centre:
    // x and y turn, z stays.
    PointD turned(point3D.x, point3D.y);
    // Works on a two-dimensional copy, which is written back before position is rebuilt from it.
    RotatePointDAbout(turned, centre, angleRad);
    point3D.x = turned.x;
    point3D.y = turned.y;
    position = PointD(point3D.x, point3D.y);
}

// The offset is added to position as well, keeping it in step with point3D; its z goes to point3D
// alone.
void MapNode::Shift(Point3D offset)
{
    point3D.x += offset.x;
    point3D.y += offset.y;
    point3D.z += offset.z;
    position.x += offset.x;
    position.y += offset.y;
}

// The caller receives a newly allocated object and has to take ownership of it.
Shape* MapNode::Clone() const { return new MapNode(*this); }
