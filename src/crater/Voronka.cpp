/*
 * Lets the user place a five-node crater, draws and hit-tests it, hands it to the open wizard and
 * stores it in the plan's XML. Clicks fill the node slots in order, together with points and
 * nodeNumbers; the fifth completes the figure, ends the plan's tool and then passes the crater on.
 * Drawing, testing and bounds read the linked nodes directly, while RebuildPoints refreshes points
 * from the kept numbers. HitTest sets hovered, which OnEditClick relies on, so a test has to come
 * before a picking click.
 */
#include "crater/Voronka.h"

#include "crater/CraterWizardService.h"
#include "model/DocumentService.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/PlanNodeIndex.h"
#include "model/ShapeFactory.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Graphics.h"
#include "platform/GraphicsPath.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <string>

namespace
{
constexpr Color kCraterColour(0xFFFC3CD9u);
constexpr Color kPrintColour(0xFF000000u);
// The drawn rim is rounder than the one the hover tests and the bounds
// measure (the default tension): a point between the two is no hit.
constexpr float kDrawnTension = 0.8f;
constexpr float kTestedTension = 0.5f;

const char* const kNodeKeys[5] = {"n1", "n2", "n3", "n4", "n5"};

// A node's plan position in drawing coordinates (x, -y), as the pens draw.
PointF Drawing(const MapNode& node) { return PointF(float(node.position.x), float(-node.position.y)); }
// The same point as the hit test and the bounds take it, (x, y).
PointF Plain(const MapNode& node) { return PointF(float(node.position.x), float(node.position.y)); }
} // namespace

Voronka::Voronka()
{
    layer = 50;
    MakePens(kCraterColour);
}

// The copy links to the very nodes of the source, which neither owns, until ReplaceNodeLink moves
// it to others.
Voronka::Voronka(const Voronka& other)
    : Shape(), bSetParam(other.bSetParam), rPrin(other.rPrin), hPrin(other.hPrin), layers(other.layers),
      glubina(other.glubina), craterNumber(other.craterNumber), n3(other.n3), n4(other.n4), n5(other.n5),
      linePen(other.linePen), hoverPen(other.hoverPen), nodeNumbers(other.nodeNumbers)
{
    linkedBeginNode = other.linkedBeginNode;
    linkedEndNode = other.linkedEndNode;
    CopyFrom(other);
}

Shape* Voronka::Clone() const { return new Voronka(*this); }

void Voronka::MakePens(Color colour)
{
    // The thickness is read only here, so a later change shows once the pens are made again. A
    // thickness of 2 gives a line of 2 and a hover line of 5.
    const float w = float(Project().lineThickness);
    linePen = Pen(colour, w);
    hoverPen = Pen(colour, 2.5f * w);
}

// Gives one index to links kept in two places, the base class and this one, so that loops can
// treat 0..3 as the rim and 4 as the bottom.
MapNode* Voronka::Node(int index) const
{
    switch (index)
    {
    case 0: return linkedBeginNode;
    case 1: return linkedEndNode;
    case 2: return n3;
    case 3: return n4;
    case 4: return n5;
    default: return nullptr;
    }
}

void Voronka::SetNode(int index, MapNode* node)
{
    switch (index)
    {
    case 0: linkedBeginNode = node; break;
    case 1: linkedEndNode = node; break;
    case 2: n3 = node; break;
    case 3: n4 = node; break;
    case 4: n5 = node; break;
    default: break;
    }
}

bool Voronka::RefersToNode(const MapNode* node) const
{
    for (int i = 0; i < 5; ++i)
        if (Node(i) == node)
            return true;
    return false;
}

void Voronka::ReplaceNodeLink(const MapNode* from, MapNode* to, bool)
{
    // A crater on a vertex of the measuring object is copied onto the copy's
    // vertex like any other figure; left alone it would be drawn at the
    // unmoved plan's vertex.
    for (int i = 0; i < 5; ++i)
        if (Node(i) == from)
            SetNode(i, to);
}

void Voronka::RefreshAfterRecompute(ManagPlan* shownPlan)
{
    if (shownPlan)
        shownPlan->UpdateVoronkas();
}

// ---- drawing ----

void Voronka::DrawWith(Graphics& graphics, const Pen& pen) const
{
    // The curve needs all four rim nodes, whereas the spokes below need only the bottom and
    // whichever rim nodes exist.
    if (linkedBeginNode && linkedEndNode && n3 && n4)
        graphics.DrawClosedCurve(pen, {Drawing(*linkedBeginNode), Drawing(*linkedEndNode), Drawing(*n3), Drawing(*n4)},
                                 kDrawnTension);
    if (!n5)
        return;
    for (int i = 0; i < 4; ++i)
        if (const MapNode* rim = Node(i))
            graphics.DrawLine(pen, Drawing(*rim), Drawing(*n5));
}

void Voronka::Draw(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    DrawWith(graphics, linePen);
}

void Voronka::DrawCreating(Graphics& graphics, ViewPort& view)
{
    view.Apply(graphics);
    // The cursor takes the same flipped y as the nodes get from Drawing; otherwise the preview
    // would run to a mirrored point.
    const PointF cursor(float(view.mouseWorld.x), float(-view.mouseWorld.y));
    const std::size_t placed = points.size();
    std::vector<PointF> rim;
    for (std::size_t i = 0; i < placed && i < 4; ++i)
        if (const MapNode* node = Node(int(i)))
            rim.push_back(Drawing(*node));
    // With one node the preview is a line to the cursor; with two or three it is an open curve,
    // for example n1, n2, cursor. The fourth node closes the rim, and the cursor then stands in
    // for the bottom.
    if (placed >= 1 && placed <= 3 && !rim.empty())
    {
        if (placed == 1)
            graphics.DrawLine(linePen, rim.front(), cursor);
        else
        {
            std::vector<PointF> curve = rim;
            curve.push_back(cursor);
            graphics.DrawCurve(linePen, curve);
        }
    }
    else if (placed == 4)
    {
        if (rim.size() == 4)
            graphics.DrawClosedCurve(linePen, rim, kDrawnTension);
        for (const PointF& p : rim)
            graphics.DrawLine(linePen, p, cursor);
    }
    SnapToNode(*this, graphics, view, true, false);
}

// While editState is nonzero the answer is no and hovered keeps its former value. Otherwise mouse
// and outline are both taken with y unflipped, so they agree with each other, and only the
// highlight is painted in flipped drawing coordinates.
bool Voronka::HitTest(Graphics& graphics, ViewPort& view)
{
    if (editState != 0)
        return false;
    view.Apply(graphics);
    const PointF mouse(float(view.mouseWorld.x), float(view.mouseWorld.y));
    hovered = false;
    if (linkedBeginNode && linkedEndNode && n3 && n4)
    {
        GraphicsPath rim;
        rim.AddClosedCurve({Plain(*linkedBeginNode), Plain(*linkedEndNode), Plain(*n3), Plain(*n4)}, kTestedTension);
        hovered = rim.IsOutlineVisible(mouse, linePen, graphics);
    }
    if (!hovered && n5)
    {
        GraphicsPath spokes;
        for (int i = 0; i < 4; ++i)
            if (const MapNode* node = Node(i))
            {
                spokes.StartFigure();
                spokes.AddLine(Plain(*node), Plain(*n5));
            }
        hovered = spokes.IsOutlineVisible(mouse, linePen, graphics);
    }
    if (hovered)
        DrawWith(graphics, hoverPen);
    return hovered;
}

std::vector<PointD> Voronka::GetBoundPoints() const
{
    std::vector<PointF> rim;
    for (int i = 0; i < 4; ++i)
        if (const MapNode* node = Node(i))
            rim.push_back(Plain(*node));
    if (rim.empty())
        return {};
    double left = rim.front().x, right = left, top = rim.front().y, bottom = top;
    // The smooth curve bulges past its nodes, so a full rim is measured on the path. The bottom
    // node is not counted in either case.
    if (rim.size() == 4)
    {
        GraphicsPath path;
        path.AddClosedCurve(rim, kTestedTension);
        const RectF bounds = path.GetBounds();
        left = bounds.Left();
        right = bounds.Right();
        top = bounds.Top();
        bottom = bounds.Bottom();
    }
    else
    {
        // A crater still being placed: the rim nodes it has.
        for (const PointF& p : rim)
        {
            left = std::min(left, double(p.x));
            right = std::max(right, double(p.x));
            top = std::min(top, double(p.y));
            bottom = std::max(bottom, double(p.y));
        }
    }
    return {PointD(left, top), PointD(right, top), PointD(right, bottom), PointD(left, bottom)};
}

void Voronka::SetPrintLook(bool printing)
{
    // The print look was 2 and 5 world units wide, which on a plan in metres
    // blotted the crater out; it keeps the screen widths in black.
    MakePens(printing ? kPrintColour : kCraterColour);
}

// ---- placing and picking ----

void Voronka::OnClick(ViewPort&)
{
    // A click counts only on a snapped map node; anything else makes the cast yield null and
    // brings the message.
    MapNode* node = snapped ? dynamic_cast<MapNode*>(snappedNode) : nullptr;
    if (points.size() >= 6 || !node)
    {
        ShowMessage("Укажите точку.");
        return;
    }
    const std::size_t placed = points.size();
    // With five points the figure is full and a click on a node is ignored; once RebuildPoints has
    // made them six, the check above answers with the message.
    if (placed == 5)
        return;
    undonePoints.clear();
    points.push_back(node->GetDimPoint());
    SetNode(int(placed), node);
    nodeNumbers[placed] = node->number;

    CraterWizardService* wizard = CraterWizard();
    // The prompt changes only after the first and the fourth click, so the one for a rim node
    // stays up for nodes two to four.
    if (wizard && placed == 0)
        wizard->SetPrompt("Укажите соседнюю верхнюю точку воронки");
    if (wizard && placed == 3)
        wizard->SetPrompt("Укажите нижнюю точку воронки");
    if (placed != 4)
        return;
    complete = true;
    if (wizard)
        wizard->OnCraterCreated();
    // The tool is ended and the undo step committed before OnCreated, so the crater's number is
    // looked up after the plan has finished with the placement.
    if (ManagPlan* plan = Document().CurrentPlan())
    {
        plan->EndTool();
        plan->CommitUndo();
    }
    OnCreated();
}

void Voronka::OnCreated()
{
    if (CraterWizard())
        HandToWizard();
}

void Voronka::OnEditClick(ViewPort&)
{
    if (hovered && CraterWizard())
        HandToWizard();
}

// Callers check that a wizard is open, since the pointer is used directly here. The number is set
// first so that the wizard finds it on the crater; without a current plan it is 0.
void Voronka::HandToWizard()
{
    const ManagPlan* plan = Document().CurrentPlan();
    craterNumber = plan ? plan->GetVoronkaNumber(this) : 0;
    CraterWizard()->SetCrater(CollectNodePoints(), this);
}

std::array<Point3D, 5> Voronka::CollectNodePoints() const
{
    std::array<Point3D, 5> world{};
    for (int i = 0; i < 5; ++i)
        if (const MapNode* node = Node(i))
            world[std::size_t(i)] = node->point3D;
    return world;
}

void Voronka::RebuildPoints(const Manag& plan)
{
    // All five nodes are looked up before points is cleared, so a missing one leaves the old list
    // whole.
    std::array<const MapNode*, 5> found{};
    for (std::size_t i = 0; i < 5; ++i)
        if (!(found[i] = plan.FindNodeByNumber(nodeNumbers[i])))
            return;
    points.clear();
    // n1 comes twice, closing the rim before the bottom is added, which makes six points of five
    // nodes.
    for (std::size_t i : {0, 1, 2, 3, 0, 4})
    {
        DimPoint p(found[i]->position);
        p.z = found[i]->point3D.z;
        p.nodeNumber = found[i]->number;
        points.push_back(p);
    }
}

// ---- the "Plan" stream ----

XmlElement Voronka::SaveXml(XmlDoc& doc)
{
    XmlElement object = SaveObjectHead(doc, "Voronka");
    for (int i = 0; i < 5; ++i)
    {
        // A slot is written even when its link is null, as an empty DimPoint, so the element has
        // all five keys.
        XmlElement slot = doc.AddElement(object, kNodeKeys[i]);
        MapNode* node = Node(i);
        (node ? node->GetDimPoint() : DimPoint()).SaveXml(doc, slot);
    }
    doc.AddBool(object, "bSetParam", bSetParam);
    // Without a calculation the remaining values are left out, and a crater read back keeps its
    // defaults for them.
    if (!bSetParam)
        return object;
    doc.AddDouble(object, "rPrin", rPrin);
    doc.AddDouble(object, "hPrin", hPrin);
    doc.AddDouble(object, "glubina", glubina);
    for (const CraterLayer& layer : layers)
    {
        XmlElement element = doc.AddElement(object, "vsloi");
        doc.AddInt(element, "icomb", layer.icomb);
        doc.AddDouble(element, "z", layer.z);
        doc.AddDouble(element, "k", layer.k);
        doc.AddBool(element, "bMerz", layer.bMerz);
    }
    return object;
}

Shape* Voronka::CreateFromXml(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& element = reading.element;
    if (!reading.planNodes)
        return nullptr;
    const PlanNodeIndex& index = *reading.planNodes;
    std::int32_t plan = 1;
    doc.GetInt(element, "orientNumber", plan);
    // LoadPlans gives every plan the same text, so craters of other plans turn up here and are
    // passed over.
    if (plan != index.Plan().orientNumber)
        return nullptr;

    // The ties are resolved in the plan being loaded: the seven plans are
    // read while plan 1 is shown, and a crater of another plan would find
    // its nodes missing there.
    std::array<MapNode*, 5> nodes{};
    for (std::size_t i = 0; i < 5; ++i)
    {
        const std::vector<XmlRange> slot = doc.FindChildren(element, kNodeKeys[i]);
        if (slot.empty() || !(nodes[i] = index.Resolve(DimPoint::CreateFromXml(doc, slot.front()))))
            return nullptr;
    }

    // Created only once all the nodes are resolved, so no null return above leaves a crater
    // behind; the caller receives the only pointer.
    auto* crater = new Voronka;
    crater->orientNumber = plan;
    for (std::size_t i = 0; i < 5; ++i)
    {
        crater->SetNode(int(i), nodes[i]);
        // points is not filled here; RebuildPoints needs these numbers to do it.
        crater->nodeNumbers[i] = nodes[i]->number;
    }
    // The flag is read as a number, and any value but 0 means true. When it is absent, the crater
    // comes back with its nodes alone.
    double set = 0.0;
    if (!doc.GetDouble(element, "bSetParam", set))
        return crater;
    crater->bSetParam = set != 0.0;
    doc.GetDouble(element, "rPrin", crater->rPrin);
    doc.GetDouble(element, "hPrin", crater->hPrin);
    doc.GetDouble(element, "glubina", crater->glubina);
    for (const XmlRange& stored : doc.FindChildren(element, "vsloi"))
    {
        CraterLayer layer;
        doc.GetInt(stored, "icomb", layer.icomb);
        doc.GetDouble(stored, "z", layer.z);
        doc.GetDouble(stored, "k", layer.k);
        double frozen = 0.0;
        doc.GetDouble(stored, "bMerz", frozen);
        layer.bMerz = frozen != 0.0;
        crater->layers.push_back(layer);
    }
    return crater;
}
