/*
 * Ties two corresponding points of a photograph together by an arrow. While the line is being
 * created, DrawCreating snaps to a node and OnClick turns the snapped node into a point and, for a
 * stereo node, a link. Draw and HitTest work from the points alone, whereas SaveXml works from the
 * links, writing node numbers instead of coordinates. CreateFromXml goes the other way: it finds
 * the nodes by number and takes the points from their positions, so the nodes must have been
 * loaded before.
 */
#include "model/OrientLine.h"

#include "model/Manag.h"
#include "model/ManagPhotoStream.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/PhotoSet.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/CustomLineCap.h"
#include "platform/Graphics.h"
#include "platform/GraphicsPath.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

namespace
{
constexpr Color kArrowColour(0xFFFFFF00u);
constexpr Color kHitColour(0xFFFF0000u);

Pen MakeArrowPen()
{
    Pen pen(kArrowColour, Project().dimWid * 3.0f);
    pen.SetCustomEndCap(CustomLineCap({PointF(-40.0f, -160.0f), PointF(0.0f, -20.0f), PointF(40.0f, -160.0f)}));
    return pen;
}

PointF DeviceOf(const ViewPort& view, const DimPoint& p)
{
    // The y is negated before the conversion and again after it, which gives the same frame as the
    // cursor end in DrawCreating.
    PointD d(p.x, -p.y);
    view.WorldToDevice(d);
    return PointF(float(d.x), float(-d.y));
}
} // namespace

OrientLine::OrientLine() : arrowPen(MakeArrowPen())
{
    const ProjectSettings& project = Project();
    r = project.rLine;
    g = project.gLine;
    b = project.bLine;
    brush = Brush(Color::FromRgb(r, g, b));
    // The marker -1 also decides which bound GetBoundPoints returns.
    width = project.bLine1Pic ? -1.0 : project.lineWidth;
    hitWidth = project.lineThickness;
    dashType = project.iDashType;
}

OrientLine::OrientLine(const OrientLine& other)
    : BaseDraw(), bandCorners(other.bandCorners), width(other.width), hitWidth(other.hitWidth),
      dashType(other.dashType), brush(other.brush), arrowPen(other.arrowPen)
{
    CopyFrom(other);
    r = other.r;
    g = other.g;
    b = other.b;
    // The links are copied as pointers, so the copy refers to the very nodes of the original and
    // owns neither.
    linkedBeginNode = other.linkedBeginNode;
    linkedEndNode = other.linkedEndNode;
}

Shape* OrientLine::Clone() const { return new OrientLine(*this); }

void OrientLine::SetColor(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
    brush = Brush(Color::FromRgb(r, g, b));
}

// Two points are enough even when a mono end left its link null.
void OrientLine::UpdateComplete() { complete = points.size() >= 2; }

std::vector<PointD> OrientLine::GetBoundPoints() const
{
    // The -1 is assigned as it stands and not calculated, so an exact comparison finds it.
    if (width == -1.0)
    {
        std::vector<PointD> bound;
        for (std::size_t i = 0; i < points.size() && i < 2; ++i)
            bound.emplace_back(points[i].x, points[i].y);
        return bound;
    }
    return {bandCorners.begin(), bandCorners.end()};
}

void OrientLine::OnClick(ViewPort&)
{
    if (!snapped)
    {
        static const char* const kDue[] = {
            "Укажите первую сходственную точку для связывания мерных объектов.",
            "Укажите вторую сходственную точку для связывания мерных объектов.",
            "Укажите третью сходственную точку для связывания мерных объектов.",
        };
        // The number of points already placed picks the text, capped at the last one: with one
        // point down the second text appears.
        ShowMessage(kDue[points.size() < 2 ? points.size() : 2]);
        return;
    }
    // A snapped object that is not a MapNode leaves the click without effect and without a
    // message.
    auto* node = dynamic_cast<MapNode*>(snappedNode);
    if (!node)
        return;
    DimPoint point;
    point.x = snappedPoint.x;
    point.y = snappedPoint.y;
    point.nodeNumber = node->number;
    // A mono node is a MapNode too, so it has to be caught before the stereo part. Its page1 and
    // page2 stay -1; the photograph's number goes into page3 instead.
    if (auto* mono = dynamic_cast<MapNodeMono*>(node))
    {
        point.page3 = mono->managNumber;
        points.push_back(point);
        return;
    }
    point.page1 = node->page1;
    point.page2 = node->page2;
    // The count tells which end this is, so the link has to be set before the point is pushed.
    if (points.empty())
        linkedBeginNode = node;
    else if (points.size() == 1)
        linkedEndNode = node;
    points.push_back(point);
}

void OrientLine::DrawCreating(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    if (points.size() == 1)
    {
        // mouseDraw already has its y turned over for drawing, so it is not negated before the
        // conversion as a point is in DeviceOf.
        PointD cursor = view.mouseDraw;
        view.WorldToDevice(cursor);
        const PointF from = DeviceOf(view, points[0]);
        // Both ends are device coordinates by now; with the world transform still set they would
        // be transformed twice.
        graphics.ResetTransform();
        graphics.DrawLine(arrowPen, from, PointF(float(cursor.x), float(-cursor.y)));
    }
    // Snapping stops once both ends are placed.
    if (points.size() <= 1)
        SnapToNode(*this, graphics, view, true, false);
}

void OrientLine::Draw(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    // A line read with a lost node has fewer than two points and is passed over here and in
    // HitTest.
    if (editState == 1 || points.size() < 2)
        return;
    const PointF from = DeviceOf(view, points[0]);
    const PointF to = DeviceOf(view, points[1]);
    graphics.ResetTransform();
    graphics.DrawLine(arrowPen, from, to);
}

bool OrientLine::HitTest(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowLine || editState != 0 || points.size() < 2)
        return false;
    GraphicsPath path;
    // The path and mouseWorld both have y upwards, so nothing is negated for the test; the
    // highlight below is drawn and needs the negated y.
    path.AddLine(float(points[0].x), float(points[0].y), float(points[1].x), float(points[1].y));
    // The pen's width sets the reach: a hitWidth of 0.02 catches the mouse up to 0.01 to either
    // side of the line.
    Pen pen(brush.GetColor(), float(hitWidth));
    if (dashType > 5)
        pen.SetDashPattern({5.0f, 1.0f});
    else
        pen.SetDashStyle(dashType);
    hovered = path.IsOutlineVisible(PointF(float(view.mouseWorld.x), float(view.mouseWorld.y)), pen, graphics);
    if (hovered)
    {
        view.Apply(graphics);
        graphics.DrawLine(Pen(kHitColour, float(hitWidth * 2.0)), float(points[0].x), float(-points[0].y),
                          float(points[1].x), float(-points[1].y));
    }
    return hovered;
}

XmlElement OrientLine::SaveXml(XmlDoc& doc)
{
    // A line whose reading lost a node, or whose end was a mono point (which
    // gives no link), has nothing to be read back with.
    if (!linkedBeginNode || !linkedEndNode)
        return XmlElement();
    const XmlElement e = SaveObjectHead(doc, "OrientLine");
    doc.AddInt(e, "r", r);
    doc.AddInt(e, "g", g);
    doc.AddInt(e, "b", b);
    const PhotoSet* photos = PhotoSet::Instance();
    // The partner is looked up through the begin node alone. If none is found the attribute is
    // left out, and CreateFromXml returns null for an element without it.
    if (const Manag* partner = photos ? photos->FindByShapeList(linkedBeginNode->partnerList) : nullptr)
        doc.AddInt(e, "zavodNumber", partner->photoNumber);
    doc.AddInt(e, "nodeNumber1", linkedBeginNode->number);
    doc.AddInt(e, "nodeNumber2", linkedEndNode->number);
    return e;
}

OrientLine* OrientLine::CreateFromXml(const XmlDoc& doc, const XmlRange& element, Manag& photo)
{
    std::int32_t plan = 1, red = 0, green = 0, blue = 0, number1 = 0, number2 = 0, zavod = 0;
    const bool hasPlan = doc.GetInt(element, "orientNumber", plan);
    const bool hasRed = doc.GetInt(element, "r", red);
    const bool hasGreen = doc.GetInt(element, "g", green);
    const bool hasBlue = doc.GetInt(element, "b", blue);
    if (!doc.GetInt(element, "nodeNumber1", number1) || !doc.GetInt(element, "nodeNumber2", number2)
        || !doc.GetInt(element, "zavodNumber", zavod))
        return nullptr;
    // The saved partner number is a photo number of the save; after a reorder
    // it names another photograph unless translated like the nodes' numbers.
    if (!TranslateSavedPhotoNumber(zavod))
        return nullptr;
    const PhotoSet* photos = PhotoSet::Instance();
    const Manag* partner = photos ? photos->FindByNumber(zavod) : nullptr;
    // The address of the partner's main list serves as its identity when nodes are compared below.
    const ShapeList* partnerList = partner ? &partner->MainList() : nullptr;

    auto* line = new OrientLine();
    if (hasPlan)
        line->orientNumber = plan;
    // The number alone does not settle the node: node 7 measured with another partner is skipped,
    // and the first node matching in both is taken.
    auto findNode = [&](int number) -> MapNode*
    {
        if (!partnerList)
            return nullptr;
        for (Shape* s : photo.MainList())
            if (auto* node = dynamic_cast<MapNode*>(s);
                node && node->number == number && node->partnerList == partnerList)
                return node;
        return nullptr;
    };
    line->linkedBeginNode = findNode(number1);
    // A node that is not found adds no point, yet the line is still returned.
    if (line->linkedBeginNode)
        line->points.push_back(DimPoint(line->linkedBeginNode->position));
    line->linkedEndNode = findNode(number2);
    if (line->linkedEndNode)
        line->points.push_back(DimPoint(line->linkedEndNode->position));
    // The colour is taken only when all three parts are present; otherwise the project's colour
    // from the constructor stays.
    if (hasRed && hasGreen && hasBlue)
        line->SetColor(red, green, blue);
    return line;
}
