/*
 * Creates, edits, draws and saves a line that shows the distance between two nodes. Two clicks on
 * nodes fix the ends and the length, and a third sets how far the line stands off. That offset is
 * kept as legDist and the side as the sign of legZn; UpdateLeg derives the leg ends from them and
 * the node positions whenever nodes move. Drawing stores the label's box, which HitTest reads, so
 * a line has to be drawn before it can be hovered and then edited.
 */
#include "model/DimLine.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/CustomLineCap.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
// Pen width the photographs' dimension lines are drawn with once placed or
// read: with it the large arrowhead is 8 device pixels wide.
constexpr float kPhotoPenWidth = 0.05f;

CustomLineCap LargeArrowhead()
{
    // The head is 160 units across and a cap scales with the pen width, so 160 x 0.05 gives the 8
    // pixels.
    return CustomLineCap({PointF(-80.0f, -320.0f), PointF(0.0f, -40.0f), PointF(80.0f, -320.0f)});
}

CustomLineCap SmallArrowhead()
{
    return CustomLineCap({PointF(-2.0f, -8.0f), PointF(0.0f, -1.0f), PointF(2.0f, -8.0f)});
}

PointF ToF(PointD p) { return PointF(float(p.x), float(p.y)); }

PointD Drawing(PointD world) { return PointD(world.x, -world.y); }

// A world point on the device, for the strokes drawn in device pixels.
PointD Device(const ViewPort& view, PointD world)
{
    PointD p = Drawing(world);
    view.WorldToDevice(p);
    return PointD(p.x, -p.y);
}

// The two points at distance r from c on the line of slope s, greater x first.
std::pair<PointD, PointD> AlongSlope(PointD c, double s, double r)
{
    // Slope 0.75 and distance 5 give k = 1.25 and the step (4, 3). The slope must be finite, so
    // callers deal with vertical lines first.
    const double k = std::sqrt(1.0 + s * s);
    const double dx = r / k;
    const double dy = s * r / k;
    return {PointD(c.x + dx, c.y + dy), PointD(c.x - dx, c.y - dy)};
}

double Distance3(const Point3D& a, const Point3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Gives -1 for a null list, without a photo set, and for a list that no photo manager owns.
int PhotoNumberOfList(const ShapeList* list)
{
    if (!list)
        return -1;
    PhotoSet* photos = PhotoSet::Instance();
    Manag* m = photos ? photos->FindByShapeList(list) : nullptr;
    return m ? m->photoNumber : -1;
}
} // namespace

// Lays a parallel to p0-p1 through t and cuts it with the perpendiculars at p0 and p1. For (0,0),
// (10,10) and t = (0,4) the ends are (-2,2) and (8,12), legZn is -4 and legDist about 2.83.
// LegEndsFromOffset is the inverse and gets the same ends from legDist and legZn.
DimLegFromPoint LegThroughPoint(PointD p0, PointD p1, PointD t)
{
    DimLegFromPoint leg;
    // A vertical or horizontal base would make a slope infinite, here or in the perpendicular.
    // These branches return before slope and intercept are assigned, and callers take two zeros as
    // none given.
    if (p0.x == p1.x)
    {
        leg.legZn = t.x - p0.x;
        leg.end1 = PointD(t.x, p0.y);
        leg.end2 = PointD(t.x, p1.y);
        leg.legDist = std::fabs(t.x - p0.x);
        return leg;
    }
    if (p0.y == p1.y)
    {
        leg.legZn = t.y - p0.y;
        leg.end1 = PointD(p0.x, t.y);
        leg.end2 = PointD(p1.x, t.y);
        leg.legDist = std::fabs(t.y - p0.y);
        return leg;
    }
    const double m = (p1.y - p0.y) / (p1.x - p0.x);
    const double b = p0.y - m * p0.x;
    const double p = -1.0 / m;
    const double b0 = p0.y - p * p0.x;
    const double b1 = p1.y - p * p1.x;
    const double bt = t.y - m * t.x;
    const double x1 = (bt - b0) / (p - m);
    const double x2 = (bt - b1) / (p - m);
    leg.end1 = PointD(x1, p * x1 + b0);
    leg.end2 = PointD(x2, p * x2 + b1);
    leg.slope = m;
    leg.intercept = b;
    // On a slanted base the value is positive below the line and negative above it, while on the
    // axis-parallel ones positive means right or up. LegEndsFromOffset reads the sign case by case
    // in the same way, so the two must change together.
    leg.legZn = (m * leg.end1.x + b) - leg.end1.y;
    leg.legDist = std::hypot(leg.end1.x - p0.x, leg.end1.y - p0.y);
    return leg;
}

void LegEndsFromOffset(PointD p0, PointD p1, double legDist, double legZn, PointD& end1, PointD& end2, double& slope,
                       double& intercept)
{
    // Only the sign of legZn counts here; the distance comes from legDist. Zero counts as
    // negative, which makes no difference when legDist is 0 too.
    const double s = Sign(legZn);
    if (p0.x == p1.x)
    {
        // The axis-parallel cases leave the caller's slope and intercept as they were.
        end1 = PointD(p0.x + s * legDist, p0.y);
        end2 = PointD(p0.x + s * legDist, p1.y);
        return;
    }
    if (p0.y == p1.y)
    {
        end1 = PointD(p0.x, p0.y + s * legDist);
        end2 = PointD(p1.x, p1.y + s * legDist);
        return;
    }
    slope = (p1.y - p0.y) / (p1.x - p0.x);
    intercept = p0.y - slope * p0.x;
    // Along the unit normal u = (-m, 1) / |.|, m x + b - y falls by |.| per unit:
    // the side of sign s lies at -s u.
    const double k = std::sqrt(1.0 + slope * slope);
    const double ux = -slope / k;
    const double uy = 1.0 / k;
    end1 = PointD(p0.x - s * legDist * ux, p0.y - s * legDist * uy);
    end2 = PointD(p1.x - s * legDist * ux, p1.y - s * legDist * uy);
}

// Works where y grows downward, in drawing or device coordinates, and puts the text on the upper
// side of the line, centred on its middle. It returns the text's angle in degrees and fills the
// box in order around it, as PointInQuad expects.
double PlaceDimensionLabel(std::array<PointD, 4>& box, PointD e1, PointD e2, double textWidth, double textHeight,
                           PointD& origin)
{
    const PointD mid((e1.x + e2.x) * 0.5, (e1.y + e2.y) * 0.5);
    // Half of nine tenths of the measured width: a text 100 wide gets a box 90 wide, 45 to each
    // side.
    const double w = textWidth * 0.9 * 0.5;
    const double h = textHeight;
    if (e1.y == e2.y)
    {
        origin = PointD(mid.x - w, mid.y - h);
        box = {PointD(mid.x + w, mid.y - h), PointD(mid.x - w, mid.y - h), PointD(mid.x - w, mid.y),
               PointD(mid.x + w, mid.y)};
        return 0.0;
    }
    if (e1.x == e2.x)
    {
        origin = PointD(mid.x - h, mid.y + w);
        box = {PointD(mid.x - h, mid.y + w), PointD(mid.x - h, mid.y - w), PointD(mid.x, mid.y - w),
               PointD(mid.x, mid.y + w)};
        return 90.0;
    }
    const PointD v = e1.y > e2.y ? e1 : e2;
    const PointD u = e1.y > e2.y ? e2 : e1;
    // The angle is taken at the end with the greater y, so it lies between 0 and 180. Past 90 the
    // text would stand on its head, and a half turn is added: a line from (0,0) to (10,10) gives
    // 135 and becomes 315.
    const double theta = RadToDeg(AngleBetween(v, PointD(v.x + 1.0, v.y), u));
    const double angle = theta > 90.0 ? theta + 180.0 : theta;
    const double m = (e2.y - e1.y) / (e2.x - e1.x);
    const auto across = AlongSlope(mid, -1.0 / m, h);
    // Either choice is the point with the smaller y, one text height above the line. The text then
    // starts at the end of that upper edge with the smaller x.
    const PointD q = theta > 90.0 ? across.first : across.second;
    const auto top = AlongSlope(q, m, w);
    const auto base = AlongSlope(mid, m, w);
    box = {top.first, top.second, base.second, base.first};
    origin = top.second;
    return angle;
}

DimLine::DimLine()
{
    pickOrder = 100;
    layer = 90;
    const ProjectSettings& project = Project();
    r = project.rDimLine;
    g = project.gDimLine;
    b = project.bDimLine;
    MakePens(Color::FromRgb(r, g, b), project.dimWid);
}

// The copy points at the same nodes as the original. dragBackup is not copied, so a backup does
// not carry a further backup inside it.
DimLine::DimLine(const DimLine& other)
    : Shape(), legDist(other.legDist), legZn(other.legZn), labelBox(other.labelBox), dimensionPen(other.dimensionPen),
      extensionPen(other.extensionPen), textBrush(other.textBrush), length(other.length), label(other.label),
      slope(other.slope), intercept(other.intercept), legEnd1(other.legEnd1), legEnd2(other.legEnd2),
      labelPosition(other.labelPosition)
{
    CopyFrom(other);
    pickOrder = 100;
    hovered = other.hovered;
    editState = other.editState;
    r = other.r;
    g = other.g;
    b = other.b;
    iLine = other.iLine;
    linkedBeginNode = other.linkedBeginNode;
    linkedEndNode = other.linkedEndNode;
}

DimLine::~DimLine() = default;

void DimLine::MakePens(Color color, float width)
{
    dimensionPen = Pen(color, width);
    extensionPen = Pen(color, width);
    textBrush = Brush(color);
}

void DimLine::SetColor(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
    MakePens(Color::FromRgb(r, g, b), Project().dimWid);
}

// Handing the line's own colour back rebuilds the pens with the width the settings hold now.
void DimLine::RefreshPens() { SetColor(r, g, b); }

void DimLine::SetPenWidth(float width) { MakePens(Color::FromRgb(r, g, b), width); }

void DimLine::SetPrintLook(bool printing)
{
    // Printing uses black on a plan and white on a photograph. The fields r, g and b are not
    // touched, so a call with false brings the line's own colour back.
    const Color color = printing ? Color(onPlan ? 0xFF000000u : 0xFFFFFFFFu) : Color::FromRgb(r, g, b);
    dimensionPen.SetColor(color);
    extensionPen.SetColor(color);
    textBrush = Brush(color);
}

Shape* DimLine::Clone() const { return new DimLine(*this); }

void DimLine::UpdateComplete()
{
    editState = 0;
    // The first two points are the measured ends; a third one marks that the offset has been set.
    complete = points.size() > 2;
}

bool DimLine::IsComplete() const { return points.size() > 2; }

void DimLine::CancelEdit()
{
    if (!dragBackup)
        return;
    // The offset and the leg ends need no restoring: DrawPreview puts legDist back after use, and
    // SetLegFromPoint runs only in the click that ends the edit. Without a backup there is no edit
    // to cancel.
    points = dragBackup->points;
    undonePoints = dragBackup->undonePoints;
    minPointCount = dragBackup->minPointCount;
    dragBackup.reset();
    editState = 0;
}

std::vector<PointD> DimLine::GetBoundPoints() const { return {legEnd1, legEnd2}; }

void DimLine::SetLength(double len)
{
    length = len;
    // The text is made here once, so a change of iZnak shows when the length is next set.
    label = FormatNumber(len, Project().iZnak);
}

// Finds a node's space point by trying sources in order: a mono node with a source has its own,
// the numbers -1 to -3 are triangle vertices taken from the current plan, a node on the plan has
// its own, and any other is looked up as a plan node. On false, out is unchanged. The node must
// not be null.
bool DimLine::SpatialPointOf(const MapNode* node, Point3D& out) const
{
    if (const auto* mono = dynamic_cast<const MapNodeMono*>(node); mono && mono->source)
    {
        out = mono->point3D;
        return true;
    }
    ManagPlan* plan = Document().CurrentPlan();
    const bool vertex = !dynamic_cast<const MapNodeMono*>(node) && node->number <= -1 && node->number >= -3;
    if (!vertex && node->onPlan)
    {
        out = node->point3D; // a plan node is its own plan node
        return true;
    }
    if (!plan)
        return false;
    if (vertex)
    {
        out = plan->GetOrientirVertex(node->number);
        return true;
    }
    const MapNode* planNode = plan->FindPlanNode(node);
    if (!planNode)
        return false;
    out = planNode->point3D;
    return true;
}

void DimLine::UpdateLength()
{
    if (!linkedBeginNode || !linkedEndNode)
        return;
    Point3D begin, end;
    // When either point cannot be found, the earlier length and label stay, but the leg still
    // follows the nodes.
    if (SpatialPointOf(linkedBeginNode, begin) && SpatialPointOf(linkedEndNode, end))
        SetLength(Distance3(begin, end));
    UpdateLeg();
}

void DimLine::UpdatePlanLength()
{
    if (!linkedBeginNode || !linkedEndNode)
        return;
    // Both nodes are plan nodes here, so their points are read directly, without the search
    // UpdateLength makes. Points (0,0,0) and (3,4,12) give 13.
    SetLength(Distance3(linkedBeginNode->point3D, linkedEndNode->point3D));
    UpdateLeg();
}

PointD DimLine::NodePositionForLeg(const MapNode* node) const
{
    if (dynamic_cast<const MapNodeOrient*>(node))
    {
        ManagPlan* plan = Document().CurrentPlan();
        if (plan)
        {
            const ShapeList& figures = plan->FigureList();
            // Only a line among the current plan's figures takes the position of the plan's corner
            // node. Elsewhere, or when the plan finds no such corner, the node's own position
            // holds.
            if (std::find(figures.begin(), figures.end(), static_cast<const Shape*>(this)) != figures.end())
            {
                if (const MapNode* corner = plan->FindOrientirVertexNode(node))
                    return corner->position;
            }
        }
    }
    return node->position;
}

void DimLine::UpdateLeg()
{
    if (linkedBeginNode && linkedEndNode)
    {
        const PointD begin = NodePositionForLeg(linkedBeginNode);
        const PointD end = NodePositionForLeg(linkedEndNode);
        if (points.empty())
        {
            points.push_back(DimPoint(begin));
            points.push_back(DimPoint(end));
        }
        else
        {
            // Just the coordinates are overwritten: the node number and pages OnClick stored
            // remain, and so does a third point, which keeps the line complete.
            points[0].x = begin.x;
            points[0].y = begin.y;
            if (points.size() == 1)
                points.push_back(DimPoint(end));
            points[1].x = end.x;
            points[1].y = end.y;
        }
    }
    if (points.size() < 2)
        return;
    LegEndsFromOffset(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y), legDist, legZn, legEnd1,
                      legEnd2, slope, intercept);
}

void DimLine::SetLegFromPoint(PointD pointWorld)
{
    if (points.size() < 2)
        return;
    const DimLegFromPoint leg =
        LegThroughPoint(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y), pointWorld);
    legEnd1 = leg.end1;
    legEnd2 = leg.end2;
    legDist = leg.legDist;
    legZn = leg.legZn;
    // A slanted base has a slope other than 0, so two zeros mean an axis-parallel one, and the
    // former values are kept.
    if (leg.slope != 0.0 || leg.intercept != 0.0)
    {
        slope = leg.slope;
        intercept = leg.intercept;
    }
}

void DimLine::OnClick(ViewPort& view)
{
    const ProjectSettings& project = Project();
    if (!project.bShowDimLine)
        return;
    // This comes before the points are handled, because onPlan decides below about the pen width
    // and the way the length is found.
    if (ManagPlan* plan = Document().CurrentPlan(); plan && plan->ShapeBeingCreated() == this)
    {
        SetColor(project.rDimLineP, project.gDimLineP, project.bDimLineP);
        // The creation mode does not mark its shape; the length of a plan
        // dimension comes from the plan nodes themselves.
        onPlan = true;
    }

    const std::size_t n = points.size();
    MapNode* node = snapped ? dynamic_cast<MapNode*>(snappedNode) : nullptr;
    // The first two clicks must hit a node, the third may fall anywhere, and a line with three
    // points takes no more.
    if (n > 2 || (n < 2 && !node))
    {
        ShowMessage("Укажите точку", kAppCaption, MsgButtons::Ok);
        return;
    }
    if (n < 2)
    {
        DimPoint point;
        point.x = snappedPoint.x;
        point.y = snappedPoint.y;
        point.nodeNumber = snappedNodeNumber;
        point.page1 = snappedPage1;
        point.page2 = snappedPage2;
        points.push_back(point);
        if (n == 0)
        {
            linkedBeginNode = node;
            if (!onPlan)
                SetPenWidth(kPhotoPenWidth);
            return;
        }
        linkedEndNode = node;
        if (onPlan)
            UpdatePlanLength();
        else
            UpdateLength();
        return;
    }
    // The third point makes IsComplete true. SetLegFromPoint turns the cursor into an offset and a
    // side, and UpdateLeg then recomputes the ends from the nodes' present positions.
    points.push_back(DimPoint(view.mouseWorld));
    SetLegFromPoint(view.mouseWorld);
    UpdateLeg();
}

void DimLine::OnEditClick(ViewPort& view)
{
    if (!Project().bShowDimLine)
        return;
    // The first click on the hovered label starts the edit and blocks others; the second, wherever
    // it falls, sets the offset. The backup is dropped before the commit, so a later CancelEdit
    // cannot undo a finished edit.
    if (hovered && editState == 0)
    {
        editState = 1;
        dragBackup = std::make_unique<DimLine>(*this);
        Document().SetEditAllowed(false);
        return;
    }
    if (editState == 1)
    {
        SetLegFromPoint(view.mouseWorld);
        editState = 0;
        dragBackup.reset();
        Document().CommitPlanEdit();
        Document().SetEditAllowed(true);
    }
}

XmlElement DimLine::SaveXml(XmlDoc& doc)
{
    // A line that lost a node (or never got its second) has nothing to tie to
    // when read back; it is left out rather than followed into a null node.
    if (!linkedBeginNode || !linkedEndNode)
        return XmlElement();
    const XmlElement e = SaveObjectHead(doc, "DimLine");
    doc.AddInt(e, "numbera", linkedBeginNode->number);
    doc.AddInt(e, "numberb", linkedEndNode->number);
    doc.AddInt(e, "page1a", linkedBeginNode->page1);
    doc.AddInt(e, "page2a", linkedBeginNode->page2);
    doc.AddInt(e, "page1b", linkedEndNode->page1);
    doc.AddInt(e, "page2b", linkedEndNode->page2);
    // The photograph is sought by the begin node's partner list first, then by the list that owns
    // this line. If neither belongs to one, the entry is left out.
    int zavod = PhotoNumberOfList(linkedBeginNode->partnerList);
    if (zavod == -1)
        zavod = PhotoNumberOfList(ownerList);
    if (zavod != -1)
        doc.AddInt(e, "zavodNumber", zavod);
    if (const auto* mono = dynamic_cast<const MapNodeMono*>(linkedBeginNode))
        doc.AddInt(e, "managNumbera", mono->managNumber);
    if (const auto* mono = dynamic_cast<const MapNodeMono*>(linkedEndNode))
        doc.AddInt(e, "managNumberb", mono->managNumber);
    doc.AddDouble(e, "legDist", legDist);
    doc.AddDouble(e, "legZn", legZn);
    doc.AddInt(e, "iLine", iLine);
    doc.AddInt(e, "rc", r);
    doc.AddInt(e, "gc", g);
    doc.AddInt(e, "bc", b);
    return e;
}

void DimLine::DrawStrokes(Graphics& graphics, PointD end1, PointD end2, PointD begin, PointD end, bool large)
{
    // Both sizes share the same pens, so the caps are set anew at each drawing. That also restores
    // them after MakePens has replaced the pens.
    const CustomLineCap cap = large ? LargeArrowhead() : SmallArrowhead();
    dimensionPen.SetCustomStartCap(cap);
    dimensionPen.SetCustomEndCap(cap);
    // With no offset the line runs straight between the nodes and needs no extension lines; end1
    // and end2 are then ignored.
    if (legDist > 0.0)
    {
        graphics.DrawLine(dimensionPen, ToF(end1), ToF(end2));
        graphics.DrawLine(extensionPen, ToF(end1), ToF(begin));
        graphics.DrawLine(extensionPen, ToF(end2), ToF(end));
    }
    else
    {
        graphics.DrawLine(dimensionPen, ToF(begin), ToF(end));
    }
}

void DimLine::DrawLabel(Graphics& graphics, ViewPort& view, PointD end1Label, PointD end2Label)
{
    const ProjectSettings& project = Project();
    const float size = onPlan ? float(project.dimFontPlan) * 16.0f : float(project.dimFontView) * 18.0f;
    const Font font("Arial", size);
    const PointD mid((end1Label.x + end2Label.x) * 0.5, (end1Label.y + end2Label.y) * 0.5);
    const RectF measured = font.MeasureString(label, ToF(mid));
    PointD origin;
    // The box is kept in the coordinates of the ends passed in, drawing ones on a plan and device
    // pixels on a photograph, and HitTest chooses its mouse point to match.
    const double angle = PlaceDimensionLabel(labelBox, end1Label, end2Label, measured.width, measured.height, origin);
    labelPosition = ToF(origin);
    // This replaces the transform the strokes were drawn under, so the label has to come after
    // them.
    if (onPlan)
        view.ApplyRotation(graphics, labelPosition, float(angle));
    else
        SetRotationTransform(graphics, labelPosition, float(angle));
    graphics.DrawString(label, font, textBrush, labelPosition);
}

void DimLine::DrawPreview(Graphics& graphics, ViewPort& view)
{
    if (points.size() < 2)
        return;
    // The legs as the third click would set them, built in drawing coordinates.
    const PointD p0 = Drawing(PointD(points[0].x, points[0].y));
    const PointD p1 = Drawing(PointD(points[1].x, points[1].y));
    // Here y points down, which can reverse the meaning of legZn, so its value is not stored; the
    // click computes it again in world coordinates.
    const DimLegFromPoint leg = LegThroughPoint(p0, p1, view.mouseDraw);
    if (leg.slope != 0.0 || leg.intercept != 0.0)
    {
        slope = leg.slope;
        intercept = leg.intercept;
    }
    // DrawStrokes looks at the member to decide on extension lines, so it holds the previewed
    // distance for the moment and gets the real one back at the end.
    const double savedDist = legDist;
    legDist = leg.legDist;
    if (onPlan)
    {
        view.Apply(graphics);
        DrawStrokes(graphics, leg.end1, leg.end2, p0, p1, false);
        DrawLabel(graphics, view, leg.end1, leg.end2);
    }
    else
    {
        auto device = [&](PointD d)
        {
            view.WorldToDevice(d);
            return PointD(d.x, -d.y);
        };
        const PointD e1 = device(leg.end1), e2 = device(leg.end2);
        graphics.ResetTransform();
        DrawStrokes(graphics, e1, e2, device(p0), device(p1), true);
        DrawLabel(graphics, view, e1, e2);
    }
    legDist = savedDist;
}

void DimLine::Draw(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowDimLine)
        return;
    view.Apply(graphics);
    if (editState == 1)
    {
        DrawPreview(graphics, view);
        return;
    }
    if (points.size() < 2)
        return;
    const PointD begin(points[0].x, points[0].y);
    const PointD end(points[1].x, points[1].y);
    if (onPlan)
    {
        const PointD e1 = Drawing(legEnd1), e2 = Drawing(legEnd2);
        DrawStrokes(graphics, e1, e2, Drawing(begin), Drawing(end), false);
        DrawLabel(graphics, view, e1, e2);
        return;
    }
    const PointD e1 = Device(view, legEnd1), e2 = Device(view, legEnd2);
    if (legDist > 0.0)
    {
        // The points are device pixels already, so the view's transform must go; the arrowheads
        // thus keep their size at any zoom.
        graphics.ResetTransform();
        DrawStrokes(graphics, e1, e2, Device(view, begin), Device(view, end), true);
    }
    else
    {
        // The view's transform still applies here, so the nodes are given in drawing coordinates.
        // The device ends passed along are not used, as legDist is not above 0.
        DrawStrokes(graphics, e1, e2, Drawing(begin), Drawing(end), false);
    }
    DrawLabel(graphics, view, e1, e2);
}

bool DimLine::HitTest(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowDimLine)
        return false;
    view.Apply(graphics);
    // During an edit the label follows the cursor, so no hit is reported and hovered stays as it
    // was.
    if (editState != 0)
        return false;
    const PointD mouse = onPlan ? view.mouseDraw : view.mouseDevice;
    if (!PointInQuad(mouse, labelBox[0], labelBox[1], labelBox[2], labelBox[3]))
    {
        hovered = false;
        return false;
    }
    hovered = true;
    // A photograph's box is in device pixels and must be outlined without the view's transform.
    if (!onPlan)
        graphics.ResetTransform();
    graphics.DrawPolygon(extensionPen, {ToF(labelBox[0]), ToF(labelBox[1]), ToF(labelBox[2]), ToF(labelBox[3])});
    return true;
}

void DimLine::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowDimLine)
        return;
    view.Apply(graphics);
    if (points.size() >= 2)
    {
        DrawPreview(graphics, view);
        return;
    }
    if (points.size() == 1)
    {
        dimensionPen.SetCustomStartCap(SmallArrowhead());
        dimensionPen.SetCustomEndCap(SmallArrowhead());
        graphics.DrawLine(dimensionPen, ToF(Drawing(PointD(points[0].x, points[0].y))), ToF(view.mouseDraw));
    }
    // Snapping runs until both nodes are fixed; after that the third click takes the free cursor
    // position, so the preview returns before it.
    SnapToNode(*this, graphics, view, true, false);
}

// Compares addresses, not node numbers, so a copy of a node does not match. A null argument
// matches a line with an unset end.
bool DimLine::RefersToNode(const MapNode* node) const { return linkedBeginNode == node || linkedEndNode == node; }
