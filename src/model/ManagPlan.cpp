/*
 * Keeps one summary plan: its nodes, measuring triangle and camera stations in the main list, its
 * drawn figures in the figure list. Plan nodes point back to the photograph nodes they were
 * computed from, and that is how they are found, moved and deleted. Figures hold plain pointers to
 * plan nodes, so a moved node must have its dependents updated, and a node must be purged from
 * figures, undo snapshots and the figure being drawn before it is freed. The stream stores figures
 * only, so loading needs the nodes in place first.
 */
#include "model/ManagPlan.h"

#include "geometry/GeometryHelpers.h"
#include "model/DimLine.h"
#include "model/DocumentService.h"
#include "model/Draw.h"
#include "model/EngineService.h"
#include "model/ManagPlanTriangle.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/PlanNodeIndex.h"
#include "model/PointMulti2.h"
#include "model/ShellService.h"
#include "model/TsNode.h"
#include "model/ViewPort.h"
#include "platform/Err.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

namespace
{
constexpr int kMapNodeKind = 3;
constexpr int kOrientirKind = 6;
constexpr int kDimLineKind = 12;
constexpr int kTsNodeKind = 18;

// A checked cast that also accepts derived classes. Mono nodes, camera stations and triangle
// vertices derive from MapNode, so a walk meant for stereo nodes has to exclude the others by
// kind, links or pages.
template <typename T>
T* As(Shape* shape)
{
    return dynamic_cast<T*>(shape);
}

template <typename T>
const T* As(const Shape* shape)
{
    return dynamic_cast<const T*>(shape);
}

// A vertex of the plan's triangle, as EnsureOrientir and ResetOrientir make it.
MapNodeOrient MakeVertex(PointD at, const char* name)
{
    // The plan position is repeated in point3D at height zero, because dimension lines are
    // measured between the point3D values of their ends.
    MapNodeOrient vertex(at, name);
    vertex.position = at;
    vertex.point3D = Point3D{at.x, at.y, 0.0};
    return vertex;
}

// False without a photo set or when the three sides give no triangle. The callers then leave the
// plan as it is.
bool PlanTriangleFromPhotoSet(PlanTriangle& out)
{
    const PhotoSet* photos = PhotoSet::Instance();
    if (!photos)
        return false;
    return PlanTriangleFromSides(photos->sides[0], photos->sides[1], photos->sides[2], out);
}

// Compares addresses, not numbers. The node must not be null, since a shape with an empty link
// would match it.
bool LinkedTo(const Shape* shape, const MapNode* node)
{
    return shape->linkedBeginNode == node || shape->linkedEndNode == node;
}

// Heights count: (0, 0, 0) and (3, 4, 12) are 13 apart, not the 5 seen on the flat plan.
double Distance3(const Point3D& a, const Point3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

bool ShapeRefersToNode(const Shape* shape, const MapNode* node) { return shape->RefersToNode(node); }

// Tools work on the figures, while the delete mode is also given the node list.
ManagPlan::ManagPlan(int orientNumberValue)
{
    PlaceModesOn(figureList, &mainList);
    orientNumber = orientNumberValue;
    placed = false;
}

// Copies the figures and nodes, redirects the figures' links to the copied nodes, then shifts the
// plan so that its origin comes to (0, 0). The base is built afresh because Manag cannot be
// copied, so fields not set here, such as the name and the undo history, start at their defaults.
ManagPlan::ManagPlan(const ManagPlan& source) : Manag()
{
    PlaceModesOn(figureList, &mainList);
    orientNumber = source.orientNumber;
    initPoint = source.initPoint;
    // If there are several such points, the last one in the list gives the origin.
    for (Shape* figure : source.figureList)
        if (auto* point = As<PointMulti2>(figure))
            origin = point->position;

    // Figures are copied before nodes because the node loop below walks them to redirect their
    // links. Until then a copy may still point at nodes of the source plan.
    for (Shape* figure : source.figureList)
        if (Shape* copy = CloneShapeByType(figure))
            figureList.PushBack(copy);

    for (Shape* node : source.mainList)
    {
        Shape* copy = CloneShapeByType(node);
        if (!copy)
            continue;
        mainList.PushBack(copy);
        if (auto* sourceNode = As<MapNode>(node))
        {
            auto* copyNode = As<MapNode>(copy);
            for (Shape* figure : figureList)
                figure->ReplaceNodeLink(sourceNode, copyNode, false);
        }
        else if (auto* sourceTriangle = As<Orientir>(node))
        {
            auto* copyTriangle = As<Orientir>(copy);
            // Vertices are paired by position in the list. The smaller count keeps the index valid
            // for both triangles.
            const std::size_t n = std::min(sourceTriangle->Vertices().size(), copyTriangle->Vertices().size());
            for (std::size_t i = 0; i < n; ++i)
            {
                const MapNode* from = &sourceTriangle->Vertices()[i];
                MapNode* to = &copyTriangle->Vertices()[i];
                for (Shape* figure : figureList)
                    figure->ReplaceNodeLink(from, to, true);
            }
        }
    }
    // With the origin at (120, 40) the copy is shifted by (-120, -40). This comes last, when the
    // links already lead to the copied nodes and dependent lengths are taken from them.
    MovePlan(Point3D{-origin.x, -origin.y, 0.0}, true);
}

ManagPlan::~ManagPlan() = default;

// The list takes the shape, but its owner list is set to the node list even when it goes among the
// figures.
void ManagPlan::AddOwned(ShapeList& list, Shape* shape)
{
    list.PushBack(shape);
    shape->SetOwnerList(&mainList);
    shape->onPlan = true;
}

// ---- painting ----

void ManagPlan::PaintPlan(Graphics& graphics, ViewPort& view)
{
    // The view is applied before the hover and the drawing, which both use it.
    view.Apply(graphics);
    if (CurrentMode())
        CurrentMode()->Hover(graphics, view);
    auto byLayer = [](const Shape* a, const Shape* b) { return a->layer < b->layer; };
    // Figures are drawn first, so nodes lie over them whatever their layers: layers order shapes
    // only within one list.
    for (const ShapeList* list : {&figureList, &mainList})
    {
        // Sorting a copy leaves the list order, which is also the order of saving, untouched. The
        // stable sort keeps that order within a layer, so layers 2, 1, 2 are drawn as 1, then the
        // two 2s in list order.
        std::vector<Shape*> ordered(list->begin(), list->end());
        std::stable_sort(ordered.begin(), ordered.end(), byLayer);
        for (Shape* shape : ordered)
            shape->Draw(graphics, view);
    }
}

void ManagPlan::AddPlan(ManagPlan*, PointD) {}
void ManagPlan::SetPivot(PointD) {}
void ManagPlan::EndRotate(PointD) {}

// ---- the "Plan" stream ----

void ManagPlan::SaveXml(XmlDoc& doc)
{
    // Nodes, triangle and stations are not written. Figures are appended to the caller's document,
    // so several plans can share one stream.
    for (Shape* figure : figureList)
        figure->SaveXml(doc);
}

void ManagPlan::LoadXml(std::string text, StoredPictures* pictures)
{
    try
    {
        XmlDoc doc;
        doc.LoadString(text);
        const XmlRange root = doc.GetRoot();
        // Built once, before the loop. The loop adds figures but no nodes, so the index stays good
        // for the whole stream.
        const PlanNodeIndex index(*this);
        for (const XmlRange& element : doc.FindChildren(root, "Object"))
        {
            // Every plan reads the whole stream: another plan's figure is
            // passed over before its reader builds it, so that its ties are
            // looked for only among the nodes of the plan it belongs to.
            std::int32_t plan = 1;
            // An element without the number counts as belonging to plan 1.
            doc.GetInt(element, "orientNumber", plan);
            if (plan != orientNumber)
                continue;
            std::string type;
            doc.GetAttribute(element, "type", type);
            const ShapeReader read = ShapeFactory::Reader(ShapeReadPass::Plan, type);
            if (!read)
                continue;
            ShapeReading reading{doc, element, *this};
            reading.planNodes = &index;
            reading.pictures = pictures;
            Shape* figure = read(reading);
            if (!figure)
                continue;
            // A second check, on the figure as built, since its reader sets the plan number on its
            // own. A rejected figure is not in a list yet, so it is deleted here.
            if (figure->orientNumber != orientNumber)
            {
                delete figure;
                continue;
            }
            AddOwned(figureList, figure);
        }
    }
    catch (const Err&)
    {
        // An empty or damaged stream leaves the figures read so far.
    }
}

namespace
{
// The keys by which a stream's dimension line names one of its ends.
struct DimLineEnd
{
    // Optional, because a missing key and a stored zero lead to different decisions below.
    std::optional<std::int32_t> number, managNumber, page1, page2;

    // The suffix picks the end of the line: with "a" the keys are "numbera", "page1a", "page2a"
    // and "managNumbera".
    DimLineEnd(const XmlDoc& doc, const XmlRange& element, const std::string& suffix)
    {
        auto read = [&](const std::string& key, std::optional<std::int32_t>& into)
        {
            std::int32_t value = 0;
            if (doc.GetInt(element, key + suffix, value))
                into = value;
        };
        read("number", number);
        read("page1", page1);
        read("page2", page2);
        read("managNumber", managNumber);
    }

    // The number must be present, as ReadPlanDimLine checks before calling. Number -2 asks for a
    // triangle vertex, number 5 with managNumber 3 for a mono node, and number 5 with pages 1 and
    // 2 and no positive managNumber for a stereo node. Null if the needed pages are missing.
    MapNode* Resolve(const PlanNodeIndex& index) const
    {
        if (*number < 0)
            return index.Vertex(*number);
        if (managNumber && *managNumber > 0)
            return index.Mono(*number, *managNumber);
        if (!page1 || !page2)
            return nullptr;
        return index.Stereo(*number, *page1, *page2);
    }
};
} // namespace

Shape* ReadPlanDimLine(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& element = reading.element;
    if (!reading.planNodes)
        return nullptr;
    const PlanNodeIndex& index = *reading.planNodes;
    std::int32_t plan = 1;
    doc.GetInt(element, "orientNumber", plan);
    const DimLineEnd a(doc, element, "a");
    const DimLineEnd b(doc, element, "b");
    // Both ends need pages, or both need a managNumber. A line between a mono and a stereo node
    // can pass by the second test, but its stereo end still needs its own pages in Resolve.
    const bool pages = a.page1 && a.page2 && b.page1 && b.page2;
    const bool monos = a.managNumber && b.managNumber;
    if (plan != index.Plan().orientNumber || !a.number || !b.number || !(pages || monos))
        return nullptr;

    auto* line = As<DimLine>(Manag::CreateShape(kDimLineKind));
    if (!line)
        return nullptr;
    line->orientNumber = plan;
    line->linkedBeginNode = a.Resolve(index);
    line->linkedEndNode = b.Resolve(index);
    // A line with a loose end is not kept. Nothing else holds it yet, so it is deleted here.
    if (!line->linkedBeginNode || !line->linkedEndNode)
    {
        delete line;
        return nullptr;
    }
    double legDist = 0.0, legZn = 0.0;
    if (doc.GetDouble(element, "legDist", legDist) && doc.GetDouble(element, "legZn", legZn))
    {
        line->legDist = legDist;
        line->legZn = legZn;
    }
    std::int32_t rc = 0, gc = 0, bc = 0;
    if (doc.GetInt(element, "rc", rc) && doc.GetInt(element, "gc", gc) && doc.GetInt(element, "bc", bc))
        line->SetColor(rc, gc, bc);
    std::int32_t style = 0;
    if (doc.GetInt(element, "iLine", style))
        line->iLine = style;
    line->onPlan = true;
    line->UpdateLength();
    // A line that does not yield exactly two points after measuring cannot be drawn between its
    // ends and is dropped.
    if (line->GetPointVector().size() != 2)
    {
        delete line;
        return nullptr;
    }
    return line;
}

// ---- the measuring triangle ----

void ManagPlan::EnsureOrientir()
{
    // Does nothing when the plan already has a triangle, so it can be called repeatedly. It also
    // waits until at least one photograph is oriented.
    const PhotoSet* photos = PhotoSet::Instance();
    if (!photos || !photos->AnyOriented() || FindOrientir())
        return;
    PlanTriangle t;
    if (!PlanTriangleFromPhotoSet(t))
        return;
    auto* triangle = As<Orientir>(Manag::CreateShape(kOrientirKind));
    if (!triangle)
        return;
    triangle->corners.vertices.clear();
    triangle->corners.AddVertex(MakeVertex(t.a, "A"));
    triangle->corners.AddVertex(MakeVertex(t.b, "B"));
    triangle->corners.AddVertex(MakeVertex(t.c, "C"));
    // The two fields hold different points: position is halfway along the base, so b.x = 4 gives
    // (2, 0), while point3D is the corner C.
    triangle->planC.position = PointD((0.0 + t.b.x) * 0.5, 0.0);
    triangle->planC.point3D = Point3D{t.c.x, t.c.y, 0.0};
    triangle->SetOwnerList(&mainList);
    if (triangle->Vertices().size() == 3)
        for (MapNodeOrient& vertex : triangle->Vertices())
            vertex.SetOnPlan();
    // The triangle is built unturned and then given the project's plan rotation, kept in degrees,
    // to agree with nodes that are already turned.
    triangle->Rotate(DegToRad(Project().zAngRot), PointD(0.0, 0.0));
    mainList.PushBack(triangle);
}

// Replaces the corners of the existing triangle after the side lengths change. The triangle object
// itself stays in the main list.
void ManagPlan::ResetOrientir()
{
    Orientir* triangle = FindOrientir();
    if (!triangle)
        return;
    PlanTriangle t;
    if (!PlanTriangleFromPhotoSet(t))
        return; // sides that do not close keep the vertices the plan had
    // Every plan node is turned by the plan rotation; new vertices that were
    // not would sit off the turned stereo points.
    const double turn = DegToRad(Project().zAngRot);
    // Only B and C are turned. The turn is about (0, 0), where the first corner is taken to lie,
    // so A needs none.
    RotatePointDAbout(t.b, PointD(0.0, 0.0), turn);
    RotatePointDAbout(t.c, PointD(0.0, 0.0), turn);
    triangle->corners.vertices.clear();
    triangle->corners.AddVertex(MakeVertex(t.a, "A"));
    triangle->corners.AddVertex(MakeVertex(t.b, "B"));
    triangle->corners.AddVertex(MakeVertex(t.c, "C"));
}

// Vertex numbers run downwards: -1 is index 0, -2 is index 1 and -3 is index 2. Other numbers, or
// a missing triangle, give a default point that a caller cannot tell from a real corner with the
// same coordinates.
Point3D ManagPlan::GetOrientirVertex(int n)
{
    Orientir* triangle = FindOrientir();
    if (!triangle || n > -1 || n < -3)
        return Point3D{};
    const std::size_t index = std::size_t(-n - 1);
    if (index >= triangle->Vertices().size())
        return Point3D{};
    const PointD p = triangle->Vertices()[index].position;
    return Point3D{p.x, p.y, 0.0};
}

MapNode* ManagPlan::FindOrientirVertexNode(const MapNode* node)
{
    Orientir* triangle = FindOrientir();
    return triangle ? triangle->GetShownVertex(node) : nullptr;
}

// ---- plan nodes ----

void ManagPlan::AddStereoNode(Point3D p, int number, int page1, int page2, MapNode* firstPhotoNode,
                              MapNode* secondPhotoNode)
{
    // The links to the two photograph nodes are what FindPlanNode, MoveStereoNode and
    // DeleteStereoNode search by, so they have to be set in the order first, second.
    auto* node = As<MapNode>(Manag::CreateShape(kMapNodeKind));
    if (!node)
        return;
    node->SetNumberAndPages(number, page1, page2);
    node->SetPoint3D(p);
    node->computedPoint = p;
    node->linkedBeginNode = firstPhotoNode;
    node->linkedEndNode = secondPhotoNode;
    node->SetOwnerList(&mainList);
    node->SetOnPlan();
    // The display flags and the description come from the first photograph's node alone.
    if (firstPhotoNode)
    {
        node->bShowNomer = firstPhotoNode->bShowNomer;
        node->bShowInfo = firstPhotoNode->bShowInfo;
        node->SetDescription(firstPhotoNode->str2);
    }
    mainList.PushBack(node);
}

// A mono node is tied to its photograph node through source, not through the begin and end links.
// Without a source it gets the number -1.
void ManagPlan::AddMonoNode(Point3D p, int photoNumber, MapNodeMono* source)
{
    auto* node = new MapNodeMono();
    node->SetPoint3D(p);
    node->source = source;
    node->SetNumberAndPhoto(source ? source->number : -1, photoNumber);
    node->SetOwnerList(&mainList);
    node->SetOnPlan();
    mainList.PushBack(node);
}

// The page order counts: a node with pages 1 and 2 is not found when asked for as 2 and 1.
MapNode* ManagPlan::FindMapNode(int number, int page1, int page2) const
{
    for (Shape* s : mainList)
        if (auto* node = As<MapNode>(s); node && node->number == number && node->page1 == page1 && node->page2 == page2)
            return node;
    return nullptr;
}

MapNodeMono* ManagPlan::FindMapNodeMono(int number, int managNumber) const
{
    for (Shape* s : mainList)
        if (auto* node = As<MapNodeMono>(s); node && node->number == number && node->managNumber == managNumber)
            return node;
    return nullptr;
}

// Gives the plan's counterpart of a photograph node, or the node itself if it is already on a
// plan. Mono nodes match by source, others by either link.
MapNode* ManagPlan::FindPlanNode(const MapNode* node) const
{
    if (!node)
        return nullptr;
    if (node->onPlan)
        return const_cast<MapNode*>(node);
    const bool mono = As<MapNodeMono>(node) != nullptr;
    for (Shape* s : mainList)
    {
        if (auto* planMono = As<MapNodeMono>(s))
        {
            if (mono && planMono->source == node)
                return planMono;
            // A mono node that did not match is passed over here, so that it is not tested again
            // as a stereo node.
            continue;
        }
        if (auto* planNode = As<MapNode>(s); planNode && LinkedTo(planNode, node))
            return planNode;
    }
    return nullptr;
}

bool ManagPlan::HasNodeFrom(const MapNode* photoNode) const
{
    for (Shape* s : mainList)
        if (As<MapNode>(s) && !As<TsNode>(s) && LinkedTo(s, photoNode))
            return true;
    return false;
}

// The pair must come in the order AddStereoNode stored it. With the two swapped, nothing is found
// and nothing moves.
void ManagPlan::MoveStereoNode(const MapNode* firstPhotoNode, const MapNode* secondPhotoNode, Point3D p)
{
    // Every photograph's recomputation moves each of its stereo points: the
    // links are compared before the kind, which is the dearer test.
    for (Shape* s : mainList)
    {
        if (s->linkedBeginNode != firstPhotoNode || s->linkedEndNode != secondPhotoNode)
            continue;
        if (auto* node = As<MapNode>(s))
        {
            node->SetPoint3D(p);
            UpdateDependents(node);
            return;
        }
    }
}

void ManagPlan::MoveMonoNode(const MapNode* source, Point3D p)
{
    for (Shape* s : mainList)
    {
        auto* node = As<MapNodeMono>(s);
        if (node && node->source == source)
        {
            node->SetPoint3D(p);
            UpdateDependents(node);
            return;
        }
    }
}

// Call this after the node has its new point, because lengths are taken from the point3D of both
// ends. It reaches figures tied by their begin or end link.
void ManagPlan::UpdateDependents(const MapNode* node)
{
    for (Shape* figure : figureList)
    {
        if (!LinkedTo(figure, node))
            continue;
        if (auto* line = As<DimLine>(figure))
        {
            // With one end untied there is no distance to take, so the last length stays and only
            // the leg is updated.
            if (line->linkedBeginNode && line->linkedEndNode)
                line->SetLength(Distance3(line->linkedBeginNode->point3D, line->linkedEndNode->point3D));
            line->UpdateLeg();
        }
        else
            figure->UpdateFromNodes();
    }
}

// Makes the plan forget a node before it is freed. Figures for which RefersToNode holds are
// removed from the list and from the undo history, and the remaining ones have their tie to it
// cut.
void ManagPlan::PurgeNodeReferences(const MapNode* node)
{
    for (auto it = figureList.begin(); it != figureList.end();)
    {
        if (ShapeRefersToNode(*it, node))
        {
            // The figure goes with its node: nothing else holds it once it
            // is out of the list and out of every snapshot.
            Shape* figure = *it;
            // The iterator moves on through erase before the figure is deleted, so it does not
            // stay on a removed element.
            it = figureList.erase(it);
            // A figure still being drawn belongs to the NewShape mode, and deleting it here would
            // free it twice.
            if (ShapeBeingCreated() != figure)
                delete figure;
        }
        else
            ++it;
    }
    undo.RemoveShapes([node](const Shape* s) { return ShapeRefersToNode(s, node); });
    // The figures that outlive the node (texts, spline lengths) stay where
    // they are and lose the tie, here, in every snapshot and in the figure
    // being drawn: an undo or a save would otherwise read the freed node.
    auto untie = [node](Shape* s) { s->ReplaceNodeLink(node, nullptr, false); };
    for (Shape* figure : figureList)
        untie(figure);
    undo.ForEachShape(untie);
    if (Shape* drawn = ShapeBeingCreated())
        untie(drawn);
}

// The purge comes first, while the node still exists. After the delete no figure on the plan may
// point to it.
void ManagPlan::DiscardNode(MapNode* node)
{
    PurgeNodeReferences(node);
    mainList.remove(node);
    delete node;
}

// The photograph node is only compared by address, not read. The plan node that goes is the first
// one linked to it at either end.
void ManagPlan::DeleteStereoNode(const MapNode* photoNode)
{
    MapNode* found = nullptr;
    for (Shape* s : mainList)
        if (auto* node = As<MapNode>(s); node && LinkedTo(node, photoNode))
        {
            found = node;
            break;
        }
    if (!found)
        return;
    // Copied now because DiscardNode frees the node. The loop below closes the gap within the same
    // pair of pages: after deleting 3 from 1 to 5, node 4 becomes 3 and 5 becomes 4, while other
    // pairs keep their numbers.
    const int number = found->number, page1 = found->page1, page2 = found->page2;
    DiscardNode(found);
    for (Shape* s : mainList)
        if (auto* node = As<MapNode>(s); node && node->page1 == page1 && node->page2 == page2 && node->number > number)
            node->SetNumber(node->number - 1);
    Shell().RedrawView(ShellView::Plan);
}

void ManagPlan::DeleteMonoNode(const MapNode* photoNode)
{
    MapNodeMono* found = nullptr;
    for (Shape* s : mainList)
        if (auto* node = As<MapNodeMono>(s); node && node->source == photoNode)
        {
            found = node;
            break;
        }
    if (!found)
        return;
    // The gap is closed only among the mono nodes of the same photograph.
    const int number = found->number, managNumber = found->managNumber;
    DiscardNode(found);
    for (Shape* s : mainList)
        if (auto* node = As<MapNodeMono>(s); node && node->managNumber == managNumber && node->number > number)
            node->SetNumber(node->number - 1);
    Shell().RedrawView(ShellView::Plan);
}

// Renews the photograph numbers in the plan nodes after the photographs are renumbered. It goes
// from each linked photograph node through its owner list to the manager. If photographs 1 and 2
// become 3 and 1, node 5 stays 5 but its pages become 3 and 1. A node whose photographs are not
// found keeps its old pages.
void ManagPlan::RenumberNodePages()
{
    PhotoSet* photos = PhotoSet::Instance();
    if (!photos)
        return;
    for (Shape* s : mainList)
    {
        // Stations are nodes too, but they take their number in RenumberCameraStation.
        if (As<TsNode>(s))
            continue;
        if (auto* mono = As<MapNodeMono>(s))
        {
            Manag* m = mono->source ? photos->FindByShapeList(mono->source->ownerList) : nullptr;
            if (m)
                mono->SetNumberAndPhoto(mono->number, m->photoNumber);
            continue;
        }
        auto* node = As<MapNode>(s);
        if (!node || !node->linkedBeginNode || !node->linkedEndNode)
            continue;
        Manag* first = photos->FindByShapeList(node->linkedBeginNode->ownerList);
        Manag* second = photos->FindByShapeList(node->linkedEndNode->ownerList);
        if (first && second)
            node->SetNumberAndPages(node->number, first->photoNumber, second->photoNumber);
    }
}

void ManagPlan::ApplyNodeSize()
{
    for (Shape* s : mainList)
    {
        if (auto* node = As<MapNode>(s))
            node->SetOnPlan();
        else if (auto* triangle = As<Orientir>(s); triangle && triangle->Vertices().size() == 3)
            for (MapNodeOrient& vertex : triangle->Vertices())
                vertex.SetOnPlan();
    }
}

void ManagPlan::SetMarkerSize(float size)
{
    for (Shape* s : mainList)
    {
        if (auto* node = As<MapNode>(s))
            node->SetLineWidth(size);
        else if (auto* triangle = As<Orientir>(s))
            triangle->SetVertexLineWidth(size);
    }
}

void ManagPlan::HoverPlanNodes(Graphics& graphics, ViewPort& view)
{
    // The document's current nodes come first, and the plan's own list stands in only when there
    // are none to point to. An empty current list is still used.
    const ShapeList* nodes = Document().CurrentNodes();
    if (!nodes)
        nodes = &mainList;
    for (Shape* s : *nodes)
        if (As<MapNode>(s))
            s->HitTest(graphics, view);
}

// Handles a click on the plan. The first node in list order under the cursor decides: a mono node
// shows its photograph, a station activates or selects its photograph, and a stereo node shows its
// pair. A click beside the nodes drops the selection.
void ManagPlan::SelectPlanNodeAt(ViewPort& view)
{
    ShellService& shell = Shell();
    DocumentService& document = Document();
    const ShapeList* nodes = document.CurrentNodes();
    if (!nodes)
        nodes = &mainList;
    PhotoSet* photos = PhotoSet::Instance();
    MapNode* hit = nullptr;
    for (Shape* s : *nodes)
    {
        auto* node = As<MapNode>(s);
        if (!node || !node->IsUnderCursor(view))
            continue;
        if (auto* mono = As<MapNodeMono>(node))
        {
            if (photos)
                photos->ShowPhoto(mono->managNumber);
            // Here -2 fills the fields that do not apply to a mono node. A stereo selection below
            // puts it in the last field instead.
            document.SetSelectedNode(SelectedNode{mono->number, -2, -2, mono->managNumber});
            shell.RedrawAllViews();
            return;
        }
        hit = node;
        break;
    }
    if (!hit)
    {
        SelectedNode selected = document.GetSelectedNode();
        selected.number = -2;
        selected.page1 = -2;
        selected.page3 = -2;
        document.SetSelectedNode(selected);
        document.ClearNodeSelection();
        shell.RedrawAllViews();
        return;
    }
    auto photoNumberShown = [&](ShellView side)
    {
        Manag* m = document.ViewManag(side);
        return m ? m->photoNumber : -2;
    };
    if (As<TsNode>(hit))
    {
        // A station's number is its photograph's number. SelectPhoto takes an index from zero, so
        // station 3 selects index 2.
        const int n = hit->number;
        if (n == photoNumberShown(ShellView::Left))
            shell.SetActiveView(ShellView::Left);
        else if (n == photoNumberShown(ShellView::Right))
            shell.SetActiveView(ShellView::Right);
        else if (photos && n >= 1)
            photos->SelectPhoto(std::size_t(n - 1));
        return;
    }
    if (photos)
        photos->ShowPhotoPair(hit->page1, hit->page2);
    // Read after ShowPhotoPair, so the selection records the photographs the two views really
    // show, which need not be in the order of the node's pages.
    const int left = photoNumberShown(ShellView::Left);
    const int right = photoNumberShown(ShellView::Right);
    document.SetSelectedNode(SelectedNode{hit->number, left, right, -2});
    document.AddNodeSelection(hit->number, left, right);
    shell.RedrawAllViews();
}

// ---- camera stations ----

void ManagPlan::UpdateCameraStation(Manag& photo)
{
    // Moves the station of this photograph, or adds one if there is none. A station is recognised
    // by the address of the photograph's main list, not by its number.
    const Point3D centre = photo.currentPose.camera;
    const double turn = DegToRad(Project().zAngRot);
    for (Shape* s : mainList)
    {
        // A camera station has no links; the linked stereo points, which
        // are most of the list, are passed over without the kind test.
        if (s->linkedBeginNode)
            continue;
        auto* station = As<TsNode>(s);
        if (station && station->stationList == &photo.MainList())
        {
            // The unturned centre is written before the turn, so repeated calls do not add up:
            // with a rotation of 30 degrees, two calls still leave the station turned by 30, not
            // 60.
            station->SetPoint3D(centre);
            station->SetOnPlan();
            station->Rotate(turn, PointD(0.0, 0.0));
            return;
        }
    }
    auto* station = As<TsNode>(Manag::CreateShape(kTsNodeKind));
    if (!station)
        return;
    const PhotoSet* photos = PhotoSet::Instance();
    // A new station is labelled with the photograph's place among the oriented ones, or 0 without
    // a photo set. RenumberCameraStation replaces the label with the photo number.
    station->SetLabel(FormatInteger(photos ? photos->OrientedIndexOf(&photo) : 0));
    station->SetPoint3D(centre);
    station->SetOwnerList(&mainList);
    // Without this tie a later call would not recognise the station and would add a second one.
    station->stationList = &photo.MainList();
    station->SetOnPlan();
    station->Rotate(turn, PointD(0.0, 0.0));
    mainList.PushBack(station);
}

void ManagPlan::RemoveCameraStation(const ShapeList& photoMainList)
{
    for (auto it = mainList.begin(); it != mainList.end(); ++it)
        if (auto* station = As<TsNode>(*it); station && station->stationList == &photoMainList)
        {
            // The erase leaves the iterator invalid, so the method works on with the station
            // pointer and returns without another step of the loop.
            mainList.erase(it);
            PurgeNodeReferences(station);
            delete station;
            return;
        }
}

void ManagPlan::RenumberCameraStation(Manag& photo)
{
    for (Shape* s : mainList)
        if (auto* station = As<TsNode>(s); station && station->stationList == &photo.MainList())
        {
            station->number = photo.photoNumber;
            station->SetLabel(FormatInteger(photo.photoNumber));
            return;
        }
}

// A marked station carries its own number, the others 0. With 2 on the left and 5 on the right,
// station 5 gets mark 5 and station 3 gets 0.
void ManagPlan::MarkCameraStations(int left, int right)
{
    for (Shape* s : mainList)
        if (auto* station = As<TsNode>(s))
            station->mark = (station->number == left || station->number == right) ? station->number : 0;
}

// ---- figures and tools ----

std::vector<BmpRectFrag*> ManagPlan::GetFragments() const
{
    std::vector<BmpRectFrag*> found;
    for (Shape* s : figureList)
        if (BmpRectFrag* f = s->AsFragment())
            found.push_back(f);
    return found;
}

std::vector<CarFrag*> ManagPlan::GetCarFrags() const
{
    std::vector<CarFrag*> found;
    for (Shape* s : figureList)
        if (CarFrag* f = s->AsCar())
            found.push_back(f);
    return found;
}

// Numbers craters from 1 in list order and skips other figures: in line, crater, text, crater, the
// last is number 2. The result is 0 if the figure is not among them, and it drops when an earlier
// crater is removed.
int ManagPlan::GetVoronkaNumber(const Shape* crater) const
{
    int position = 0;
    for (Shape* s : figureList)
        if (s->IsCrater())
        {
            ++position;
            if (s == crater)
                return position;
        }
    return 0;
}

void ManagPlan::UpdateVoronkas()
{
    for (Shape* s : figureList)
        s->RebuildPoints(*this);
}

// Gives the project's colour to figures that follow it, overwriting the colour they had, whereas
// RefreshDimensionPens keeps theirs.
void ManagPlan::ApplyDimColour()
{
    const ProjectSettings& project = Project();
    for (Shape* s : figureList)
        if (s->FollowsDimensionColour())
            s->SetColor(project.rDimLineP, project.gDimLineP, project.bDimLineP);
    Shell().RedrawAllViews();
}

void ManagPlan::RefreshDimensionPens()
{
    // The dimension lines and plan dimensions rebuild their pens and brush
    // from their own colour with the project's widths.
    for (Shape* s : figureList)
        if (s->FollowsDimensionColour())
            s->SetColor(s->r, s->g, s->b);
}

void ManagPlan::RefreshFigures()
{
    if (figureList.empty())
        return;
    ManagPlan* shown = Document().CurrentPlan();
    // This pass over the figures is finished before the measuring loop below starts, so lengths
    // are taken from refreshed figures.
    for (Shape* s : figureList)
        s->RefreshAfterRecompute(shown);
    // A triangle vertex is looked up by number on the plan being shown, which may be another plan
    // than this one. Other nodes give their own point. Without a shown plan the vertex has no
    // point, and the line keeps its length.
    auto endPoint = [&](const MapNode* node, Point3D& out)
    {
        if (As<MapNodeOrient>(node))
        {
            if (!shown)
                return false;
            out = shown->GetOrientirVertex(node->number);
            return true;
        }
        out = node->point3D;
        return true;
    };
    for (Shape* s : figureList)
    {
        s->RemeasureOnPlan();
        if (auto* line = As<DimLine>(s); line && line->linkedBeginNode && line->linkedEndNode)
        {
            Point3D a, b;
            if (endPoint(line->linkedBeginNode, a) && endPoint(line->linkedEndNode, b))
                line->SetLength(Distance3(a, b));
            line->UpdateLeg();
        }
    }
}

// True means the drawing mode was active and stayed so. Otherwise the open tool is closed before
// the step, because the edit modes work on the figure list that the step changes, and the result
// is false. RedoCommand follows the same rule.
bool ManagPlan::UndoCommand()
{
    if (CurrentMode() == DrawMode())
    {
        Undo();
        return true;
    }
    Shell().CloseTools(false);
    Undo();
    return false;
}

bool ManagPlan::RedoCommand()
{
    if (CurrentMode() == DrawMode())
    {
        Redo();
        return true;
    }
    Shell().CloseTools(false);
    Redo();
    return false;
}

void ManagPlan::ApplyDashTypeToNewLine()
{
    if (Shape* line = ShapeBeingCreated())
        line->ApplyNewLineDashType(Project().iDashType);
}

void ManagPlan::ApplyDashStyleToNewSpline()
{
    if (Shape* spline = ShapeBeingCreated())
        spline->ApplyNewSplineDashStyle(Project().iSplineDash);
    Shell().RedrawView(ShellView::Plan);
}

// One above the highest number in use, so gaps are not refilled: splines 1 and 4 give 5. Figures
// reporting less than 1 are ignored, and a plan without splines starts at 1.
int ManagPlan::NextSplineNumber() const
{
    int highest = 0;
    for (Shape* s : figureList)
        if (const int number = s->SplineNumber(); number >= 1)
            highest = std::max(highest, number);
    return highest + 1;
}

Shape* ManagPlan::LastFigure() const { return figureList.empty() ? nullptr : figureList.back(); }

// ---- the whole plan ----

void ManagPlan::RotateOrMove(bool rotate, double angleRad, PointD centre, Point3D offset, bool redraw)
{
    // Applies one movement to the whole plan in a fixed order: the triangle, the nodes, a
    // recomputation, then the figures. The angle and centre count only for a rotation, the offset
    // only for a shift.
    auto apply = [&](Shape* s)
    {
        if (rotate)
            s->Rotate(angleRad, centre);
        else
            s->Shift(offset);
    };
    if (Orientir* triangle = FindOrientir())
    {
        // Lines may end on a vertex and not on the triangle itself, so dependents are updated
        // vertex by vertex.
        apply(triangle);
        for (MapNodeOrient& vertex : triangle->Vertices())
            UpdateDependents(&vertex);
    }
    // Camera stations are nodes as well and move along here. The triangle is not a node, so it is
    // not moved a second time.
    for (Shape* s : mainList)
        if (auto* node = As<MapNode>(s))
        {
            apply(node);
            UpdateDependents(node);
        }
    Engine().Recompute(false);
    // The figures' own points are moved after their ties to the nodes have been brought up to
    // date.
    for (Shape* figure : figureList)
        apply(figure);
    if (redraw)
        Shell().RedrawView(ShellView::Plan);
}

void ManagPlan::RotatePlan(double angleRad, PointD centre, bool redraw)
{
    RotateOrMove(true, angleRad, centre, Point3D{}, redraw);
}

void ManagPlan::MovePlan(Point3D offset, bool redraw) { RotateOrMove(false, 0.0, PointD(), offset, redraw); }

// Shifts the plan by the distance from the previous drag point. The first call only sets the
// start, so points (10, 10) and (13, 14) give shifts of (0, 0) and (3, 4). The flag must be false
// again when a new drag begins, or its first step would start from the end of the last one.
// Redrawing is left to the caller.
void ManagPlan::DragPlan(PointD point)
{
    if (!dragStarted)
    {
        dragStarted = true;
        lastDragPoint = point;
    }
    MovePlan(Point3D{point.x - lastDragPoint.x, point.y - lastDragPoint.y, 0.0}, false);
    lastDragPoint = point;
}
