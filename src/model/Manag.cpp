/*
 * Manages one photograph or plan: its shapes, its figures with their undo history, and the mode
 * that receives the view's events. Making a shape runs from StartNewShape or StartCreating, which
 * switch to the creation mode, to EndTool, which finishes it and returns to the idle mode. Nodes
 * are paired across two managers by number and by a pointer to the partner's main list, so both
 * sides must be renumbered alike. WalkPlanNodes sends such pairs, and mono nodes, through the
 * engine and hands the resulting points to the document, which keeps the plan nodes.
 */
#include "model/Manag.h"

#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/DocumentService.h"
#include "model/Draw.h"
#include "model/DrawHelpers.h"
#include "model/EditShape.h"
#include "model/EditShapePlan.h"
#include "model/EditVoronka.h"
#include "model/EngineService.h"
#include "model/LineView.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/NewShape.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/PhotoSet.h"
#include "model/PointMulti2.h"
#include "model/ShellService.h"
#include "model/TsNode.h"
#include "model/ViewPort.h"
#include "platform/Color.h"
#include "platform/Err.h"
#include "platform/Graphics.h"
#include "platform/Pen.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>

namespace
{

template <class T>
bool Is(const Shape* s)
{
    return dynamic_cast<const T*>(s) != nullptr;
}

template <class T>
T* FindFirst(const ShapeList& list)
{
    // The match is by dynamic type, so a class derived from T counts too; list order decides
    // between several.
    for (Shape* s : list)
        if (auto* t = dynamic_cast<T*>(s))
            return t;
    return nullptr;
}

// Takes every shape the predicate accepts out of the list and deletes it.
template <class Pred>
void DeleteWhere(ShapeList& list, Pred pred)
{
    for (auto it = list.begin(); it != list.end();)
    {
        if (pred(*it))
        {
            Shape* s = *it;
            // erase gives the next position, so the loop never steps from an erased one, and the
            // shape is deleted only once the list no longer holds it.
            it = list.erase(it);
            delete s;
        }
        else
        {
            ++it;
        }
    }
}

// Takes a node out of the list (the caller gets it) and deletes the dimension
// lines hung on it, which would otherwise point at a node no longer listed.
void TakeOutWithItsDimLines(ShapeList& list, Shape* node)
{
    DeleteWhere(
        list, [node](Shape* s) { return Is<DimLine>(s) && (s->linkedBeginNode == node || s->linkedEndNode == node); });
    list.remove(node);
}

} // namespace

// Every mode starts on mainList and the idle mode is current. The plan mode has no node list until
// PlaceModesOn supplies one.
Manag::Manag()
    : photo(std::make_unique<BmpRect>()), drawMode(std::make_unique<Draw>(&mainList)),
      newShapeMode(std::make_unique<NewShape>(&mainList)), editShapeMode(std::make_unique<EditShape>(&mainList)),
      editShapePlanMode(std::make_unique<EditShapePlan>(&mainList)),
      editVoronkaMode(std::make_unique<EditVoronka>(&mainList)), currentMode(drawMode.get())
{
}

Manag::~Manag() = default;

void Manag::PlaceModesOn(ShapeList& list, ShapeList* nodeList)
{
    // All the modes move together, so a later switch of mode cannot land on the previous list.
    for (Draw* mode : std::initializer_list<Draw*>{drawMode.get(), newShapeMode.get(), editShapeMode.get(),
                                                   editShapePlanMode.get(), editVoronkaMode.get()})
        mode->SetList(&list);
    editShapePlanMode->SetNodeList(nodeList);
}

Draw* Manag::DrawMode() const { return drawMode.get(); }

Shape* Manag::CreateShape(int kind) { return ShapeFactory::Make(kind); }

void Manag::StartNewShape(int kind)
{
    // The flag is already set while CreateShape runs and is taken back if the kind yields no
    // shape; the current mode is then left as it was.
    creating = true;
    Shape* s = CreateShape(kind);
    if (!s)
    {
        creating = false;
        return;
    }
    StartCreating(s);
}

void Manag::StartCreating(Shape* s)
{
    creating = true;
    s->orientNumber = orientNumber;
    // This is a second pointer to a shape that newShapeMode owns. It stays valid only until the
    // mode finishes or is given another shape.
    shapeBeingCreated = s;
    newShapeMode->SetShape(s);
    currentMode = newShapeMode.get();
    s->SetOwnerList(&mainList);
}

void Manag::EndTool()
{
    creating = false;
    // Finish may delete the shape or hand it to the list, so the pointer to it is cleared straight
    // after. Whatever mode was current is finished this way, not just the creation mode.
    currentMode->Finish();
    shapeBeingCreated = nullptr;
    currentMode = drawMode.get();
}

void Manag::Paint(Graphics& g, ViewPort& vp)
{
    // Hover comes before drawing so that the shapes are painted with the hover state found for
    // this very cursor position.
    currentMode->Hover(g, vp);
    for (Shape* s : mainList)
        s->Draw(g, vp);
    const int tool = Document().ToolMode();
    if ((tool == 3 || tool == 4) && Shell().AimSightShown(tool))
    {
        // The aiming sight is drawn in client pixels, over everything.
        g.ResetTransform();
        DrawNodeMarker(g, Pen(Color(0xFF00FF00u), 2.0f), vp.mouseDevice);
    }
}

void Manag::ApplyDimColour()
{
    const ProjectSettings& p = Project();
    for (Shape* s : mainList)
        if (Is<DimLine>(s))
            s->SetColor(p.rDimLine, p.gDimLine, p.bDimLine);
    Shell().RedrawAllViews();
}

void Manag::SetMarkerSize(float size)
{
    // An Orientir's vertices are reached through GetVertex by their numbers -1, -2 and -3; a
    // vertex that comes back null is passed over.
    for (Shape* s : mainList)
    {
        if (auto* node = dynamic_cast<MapNode*>(s))
            node->SetLineWidth(size);
        else if (auto* orientir = dynamic_cast<Orientir*>(s))
            for (int v : {-1, -2, -3})
                if (MapNode* vertex = orientir->GetVertex(v))
                    vertex->SetLineWidth(size);
    }
    // The photographs' dimension labels are sized by the node marker size.
    Project().dimFontView = size;
}

void Manag::SetPrintLook(bool on)
{
    for (Shape* s : mainList)
        s->SetPrintLook(on);
}

void Manag::ShowCoordinates(bool on)
{
    for (Shape* s : mainList)
        s->UpdateLabel(on);
}

void Manag::ShowResiduals(bool on)
{
    for (Shape* s : mainList)
        if (auto* node = dynamic_cast<MapNode*>(s))
            node->SetShowResidual(on);
}

void Manag::HoverNodes(Graphics& g, ViewPort& vp)
{
    for (Shape* s : mainList)
        if (Is<MapNode>(s))
            s->HitTest(g, vp);
}

void Manag::RefreshNewLine()
{
    if (!shapeBeingCreated || !shapeBeingCreated->ApplyWidthSetting())
        return;
    Shell().RedrawView(ShellView::Plan);
}

Orientir* Manag::FindOrientir() const { return FindFirst<Orientir>(mainList); }

OrientLine* Manag::FindOrientLine() const { return FindFirst<OrientLine>(mainList); }

bool Manag::HasMapNode() const { return FindFirst<MapNode>(mainList) != nullptr; }

bool Manag::HasLineView() const { return FindFirst<LineView>(mainList) != nullptr; }

int Manag::CountMapNodes() const
{
    // A mono node is a MapNode as well, so it is counted here too: three stereo nodes and two mono
    // nodes give 5, while CountMapNodeMonos gives 2.
    return static_cast<int>(std::count_if(mainList.begin(), mainList.end(), Is<MapNode>));
}

int Manag::CountMapNodeMonos() const
{
    return static_cast<int>(std::count_if(mainList.begin(), mainList.end(), Is<MapNodeMono>));
}

MapNode* Manag::FindMapNode(const ShapeList* partnerList, int number) const
{
    // The number alone is not enough, since pairs with different partner photographs are numbered
    // separately. The partner's main list, compared by address, tells them apart.
    for (Shape* s : mainList)
        if (auto* node = dynamic_cast<MapNode*>(s))
            if (node->partnerList == partnerList && node->number == number)
                return node;
    return nullptr;
}

MapNode* Manag::FindNodeByNumber(int number) const
{
    // Numbers -1 to -3 name the orientir's vertices. Any other number is matched whatever the
    // partner, so if two pairs both have a node 2, the one listed first is returned.
    if (number >= -3 && number <= -1)
    {
        Orientir* orientir = FindFirst<Orientir>(mainList);
        return orientir ? orientir->GetVertex(number) : nullptr;
    }
    for (Shape* s : mainList)
        if (auto* node = dynamic_cast<MapNode*>(s))
            if (node->number == number)
                return node;
    return nullptr;
}

int Manag::CollectPairs(const ShapeList* partnerList, std::vector<double>& errors, std::vector<double>& bases) const
{
    // Old contents are dropped and the two vectors grow in step, so index i means the same node in
    // both.
    errors.clear();
    bases.clear();
    for (Shape* s : mainList)
        if (auto* node = dynamic_cast<MapNode*>(s))
            if (node->partnerList == partnerList)
            {
                errors.push_back(node->residual);
                bases.push_back(node->baseRatio);
            }
    return static_cast<int>(errors.size());
}

RectD Manag::EstimateBounds(Shape* extra)
{
    std::vector<PointD> points;
    const DocumentService& document = Document();
    const ShapeList* nodes = &mainList;
    const ShapeList* figures = &figureList;
    // The summary plan (measuring-object number 0) draws the merged lists the
    // plan view keeps while it shows it.
    if (orientNumber == 0 && document.IsSummaryPlan())
    {
        // A merged list that is null leaves this manager's own list in use.
        if (document.CurrentNodes())
            nodes = document.CurrentNodes();
        if (document.CurrentFigures())
            figures = document.CurrentFigures();
    }
    for (const ShapeList* list : {nodes, figures})
        for (Shape* s : *list)
            for (const PointD& p : s->GetBoundPoints())
                points.push_back(p);
    if (extra)
        for (const PointD& p : extra->GetBoundPoints())
            points.push_back(p);
    // A rectangle needs at least one point, so callers must be ready for this exception when
    // neither the lists nor the extra shape has bound points.
    if (points.empty())
        throw Err("EstimateBounds() : bound is empty");
    // Starting from the first point avoids a false zero corner: (2, 5) and (-1, 3) give xmin -1,
    // ymin 3, xmax 2, ymax 5.
    double xmin = points[0].x, xmax = points[0].x, ymin = points[0].y, ymax = points[0].y;
    for (const PointD& p : points)
    {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    return RectD(xmin, ymin, xmax, ymax);
}

void Manag::NumberNewMapNode(int number, ShapeList* partnerList)
{
    // Does nothing unless the shape being created is a MapNode. Without a photo set the photograph
    // index passed on is 0.
    if (auto* node = dynamic_cast<MapNode*>(shapeBeingCreated))
    {
        PhotoSet* set = PhotoSet::Instance();
        node->SetNumberOnPhoto(number, partnerList, set ? set->OrientedIndexOf(this) : 0);
    }
}

void Manag::NumberNewMapNodeMono(int number)
{
    if (auto* mono = dynamic_cast<MapNodeMono*>(shapeBeingCreated))
    {
        mono->SetNumber(number);
        mono->managNumber = photoNumber;
    }
}

void Manag::SelectNodeAt(ViewPort& vp)
{
    ShellService& shell = Shell();
    DocumentService& document = Document();
    for (Shape* s : mainList)
    {
        // Tested before MapNode, because a mono node would pass that test as well and be selected
        // as half of a pair.
        if (auto* mono = dynamic_cast<MapNodeMono*>(s))
        {
            if (mono->IsUnderCursor(vp))
            {
                // The photograph goes into the last field and -2 fills both page fields; a stereo
                // selection does the reverse, with its two pages filled and -2 last.
                document.SetSelectedNode({mono->number, -2, -2, photoNumber});
                shell.RedrawAllViews();
                return;
            }
            continue;
        }
        auto* node = dynamic_cast<MapNode*>(s);
        if (!node || !node->IsUnderCursor(vp))
            continue;
        // With Ctrl held the photographs on show stay as they are. In both cases the node becomes
        // the selected one and is added to the node selection.
        const int partner = node->partnerPhoto;
        if (!document.CtrlHeld())
            if (PhotoSet* set = PhotoSet::Instance())
                set->ShowPhotoPair(photoNumber, partner);
        document.SetSelectedNode({node->number, partner, photoNumber, -2});
        document.AddNodeSelection(node->number, partner, photoNumber);
        shell.RedrawAllViews();
        return;
    }
    // No node was hit. Only the number and the first page are reset to -2; the other fields keep
    // their values.
    SelectedNode selected = document.GetSelectedNode();
    selected.number = -2;
    selected.page1 = -2;
    document.SetSelectedNode(selected);
    document.ClearNodeSelection();
    shell.RedrawAllViews();
}

MapNode* Manag::DeleteMapNode(const ShapeList* partnerList, int number)
{
    MapNode* node = FindMapNode(partnerList, number);
    if (!node)
        return nullptr;
    // Once the node is out, higher numbers of the same pair close the gap: deleting 3 from 1 to 5
    // turns 4 and 5 into 3 and 4. The partner manager needs the same call with the lists swapped,
    // or equal numbers would no longer mean the same point. The caller owns the returned node.
    TakeOutWithItsDimLines(mainList, node);
    for (Shape* s : mainList)
        if (auto* other = dynamic_cast<MapNode*>(s))
            if (other->partnerList == partnerList && other->number > number)
                other->SetNumber(other->number - 1);
    return node;
}

MapNode* Manag::DeleteMapNodeMono(int number)
{
    MapNodeMono* node = nullptr;
    for (Shape* s : mainList)
        if (auto* mono = dynamic_cast<MapNodeMono*>(s); mono && mono->number == number)
        {
            node = mono;
            break;
        }
    if (!node)
        return nullptr;
    // Mono nodes have a numbering of their own with no partner, so the gap is closed over all mono
    // nodes in mainList and stereo numbers stay put.
    TakeOutWithItsDimLines(mainList, node);
    for (Shape* s : mainList)
        if (auto* mono = dynamic_cast<MapNodeMono*>(s); mono && mono->number > number)
            mono->SetNumber(mono->number - 1);
    return node;
}

void Manag::OnNodeMoved(MapNode& node)
{
    DocumentService& document = Document();
    for (Shape* s : mainList)
    {
        if (s->linkedBeginNode != &node && s->linkedEndNode != &node)
            continue;
        if (auto* dim = dynamic_cast<DimLine*>(s))
        {
            dim->UpdateLeg();
            // The length shown is the spatial distance between the two plan nodes, not the
            // distance on the photograph: differences of 3, 4 and 0 give 5. If an end has no plan
            // node, the previous length stays.
            MapNode* begin = s->linkedBeginNode ? document.FindPlanNode(*s->linkedBeginNode) : nullptr;
            MapNode* end = s->linkedEndNode ? document.FindPlanNode(*s->linkedEndNode) : nullptr;
            if (begin && end)
            {
                const Point3D& a = begin->point3D;
                const Point3D& b = end->point3D;
                dim->SetLength(
                    std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)));
            }
        }
        else
        {
            s->FollowMovedPhotoNode();
        }
    }
}

namespace
{

Point3D ImagePoint(const MapNode& node)
{
    Point3D p;
    p.x = node.position.x;
    p.y = node.position.y;
    return p;
}

} // namespace

void Manag::WalkPlanNodes(bool addMissing)
{
    // With addMissing, plan nodes are created for image nodes; without it, existing ones are
    // moved. The partner's nodes are read but its mono nodes are not walked, so each manager needs
    // its own call.
    DocumentService& document = Document();
    EngineService& engine = Engine();
    PhotoSet* set = PhotoSet::Instance();
    for (Shape* s : mainList)
    {
        if (auto* mono = dynamic_cast<MapNodeMono*>(s))
        {
            Point3D ground;
            // A ray that gives no ground point leaves the plan node where it was
            // rather than moving it to the origin.
            if (!engine.MonoPoint(ground, orientation, currentPose, ImagePoint(*mono)))
                continue;
            if (addMissing)
                document.AddMonoNode(*this, ground, photoNumber, *mono);
            else
                document.MoveMonoNode(*this, *mono, ground);
            continue;
        }
        auto* node = dynamic_cast<MapNode*>(s);
        // A node without a partner list belongs to no pair, so there is no second ray to compute a
        // point from.
        if (!node || !node->partnerList)
            continue;
        if (addMissing && document.HasNodeFrom(*this, *node))
            continue;
        // The node knows only the partner's list; the photo set finds the manager that owns it,
        // whose orientation and pose the engine needs.
        Manag* partner = set ? set->FindByShapeList(node->partnerList) : nullptr;
        if (!partner)
            continue;
        for (Shape* t : *node->partnerList)
        {
            auto* other = dynamic_cast<MapNode*>(t);
            // The match must hold both ways: same number, and a partner list pointing back at this
            // one. A node of the same number paired with a third photograph is thus skipped.
            if (!other || dynamic_cast<MapNodeMono*>(t) || other->number != node->number
                || other->partnerList != &mainList)
                continue;
            // Both nodes are given their managers' present photograph numbers again before the
            // plan node is moved.
            if (!addMissing)
            {
                node->SetNumberOnPhoto(node->number, node->partnerList, photoNumber);
                other->SetNumberOnPhoto(other->number, &mainList, partner->photoNumber);
            }
            Point3D point;
            double error = -1.0, base = 0.0;
            const bool computed =
                engine.StereoPoint(point, orientation, partner->orientation, ImagePoint(*node), ImagePoint(*other),
                                   currentPose, partner->currentPose, error, base);
            // Stored before the result is tested, so a pair without a point shows the engine's
            // failure values, error -1 and base 0 by its contract, instead of old ones.
            node->residual = other->residual = error;
            node->baseRatio = other->baseRatio = base;
            if (!computed)
                continue;
            if (addMissing)
            {
                document.AddStereoNode(*this, point, other->number, photoNumber, partner->photoNumber, *node, *other);
            }
            else
            {
                document.MoveStereoNode(*this, *node, *other, point);
                // Both ends of the pair contribute to the point, so both camera stations are
                // updated after each moved node.
                document.UpdateCameraStation(*this);
                document.UpdateCameraStation(*partner);
            }
        }
    }
}

void Manag::RecomputePlanNodes() { WalkPlanNodes(false); }

void Manag::AddMissingPlanNodes() { WalkPlanNodes(true); }

void Manag::DeleteAllShapes()
{
    // Unlike Clear, this keeps the figures, their undo history and the picture.
    mainList.Clear();
    bOrientChange = false;
}

void Manag::Clear()
{
    mainList.Clear();
    figureList.Clear();
    // Reset follows the clearing of the figures, so the history starts again from an empty list
    // and undo cannot bring back the old ones.
    undo.Reset(figureList);
    photo->ClearImage();
    // The turns belonged to the cleared picture. A manager kept emptied in a
    // set of two takes the next photograph loaded, which would otherwise be
    // saved with these turns and come back turned when the project is opened.
    rotCount = 0;
    photoNumber = -1;
    orientNumber = 1;
}

void Manag::AddLineView(PointD first, PointD second, int nodeNumber, bool grey)
{
    // The list owns the line from here on; RemoveLineViews and RemoveLineView delete it.
    mainList.PushBack(new LineView(first, second, nodeNumber, grey));
}

void Manag::RemoveLineViews() { DeleteWhere(mainList, Is<LineView>); }

void Manag::RemoveLineView(int number)
{
    DeleteWhere(mainList,
                [number](Shape* s)
                {
                    auto* line = dynamic_cast<LineView*>(s);
                    return line && line->nodeNumber == number;
                });
    // Lines of the next node then turn green: after RemoveLineView(4), those of node 5 do. Their
    // node numbers are not changed.
    for (Shape* s : mainList)
        if (auto* line = dynamic_cast<LineView*>(s); line && line->nodeNumber == number + 1)
            line->SetColor(0, 255, 0);
}

void Manag::RotatePhotoLeft()
{
    photo->RotateLeft();
    // The count stays between -3 and 3, and four turns one way return it to 0: from -3, another
    // left turn reaches -4 and is stored as 0. Left turns count down and right turns count up.
    if (--rotCount == -4)
        rotCount = 0;
}

void Manag::RotatePhotoRight()
{
    photo->RotateRight();
    if (++rotCount == 4)
        rotCount = 0;
}

void Manag::WritePixelCoordinates(std::ostream& out)
{
    // The listing's numbers never follow the user's locale.
    const std::locale saved = out.imbue(std::locale::classic());
    const auto flags = out.flags();
    // With the float format unset, 6 means significant digits, not decimals: 1234.5678 is written
    // as 1234.57.
    const auto precision = out.precision(6);
    out.unsetf(std::ios::floatfield);
    if (Orientir* orientir = FindOrientir())
    {
        out << "   Координаты опорных точек\n";
        const char* labels[3] = {"A :   ", "B :   ", "C :   "};
        // The photograph's own vertices: GetVertex(-3) gives the side-view
        // plan's C while a plan shows x and z, which is no point of this image.
        const std::vector<MapNodeOrient>& vertices = orientir->Vertices();
        // Three rows are written even if fewer vertices exist; a missing one prints the
        // coordinates of a default PointD.
        for (std::size_t i = 0; i < 3; ++i)
        {
            const PointD p = i < vertices.size() ? vertices[i].position : PointD();
            out << labels[i] << p.x << "   " << p.y << "\n";
        }
        out << "\n";
    }
    out << "   Координаты маркиров\n";
    for (Shape* s : mainList)
        if (auto* node = dynamic_cast<MapNode*>(s))
            out << node->number << " :   " << node->position.x << "   " << node->position.y << "\n";
    // The caller's stream gets back its precision, flags and locale, so later output to it is
    // formatted as before.
    out.precision(precision);
    out.flags(flags);
    out.imbue(saved);
}

void Manag::CommitUndo() { undo.Commit(figureList); }

namespace
{

// The restored figures are copies: each takes its position from the nodes again.
void RealignWithNodes(ShapeList& figures)
{
    for (Shape* s : figures)
    {
        if (auto* d = dynamic_cast<DimLine*>(s))
            d->UpdatePlanLength();
        s->UpdateFromNodes();
    }
}

} // namespace

void Manag::Undo()
{
    // When there is no step to take back, the user is told and the figures are not realigned.
    if (!undo.Undo(figureList))
    {
        ShowMessage("Нет действия для отмены.");
        return;
    }
    RealignWithNodes(figureList);
}

void Manag::Redo()
{
    if (!undo.Redo(figureList))
    {
        ShowMessage("Нет действия для возврата.");
        return;
    }
    RealignWithNodes(figureList);
}

void Manag::ResetUndo() { undo.Reset(figureList); }

MapNode* ResolveNode(const DimPoint& p)
{
    // The kind of node follows from the fields, tested in this order: kNone is no node, a negative
    // number is an orientir vertex among the current nodes, a positive page3 is a mono node on
    // that photograph, and the rest are stereo nodes found by number and both pages. Callers must
    // expect null.
    if (p.nodeNumber == DimPoint::kNone)
        return nullptr;
    DocumentService& document = Document();
    if (p.nodeNumber < 0)
    {
        ShapeList* nodes = document.CurrentNodes();
        Orientir* orientir = nodes ? FindFirst<Orientir>(*nodes) : nullptr;
        return orientir ? orientir->GetVertex(p.nodeNumber) : nullptr;
    }
    if (p.page3 > 0)
        return document.FindPlanMapNodeMono(p.nodeNumber, p.page3);
    return document.FindPlanMapNode(p.nodeNumber, p.page1, p.page2);
}

Shape* CloneShapeByType(const Shape* s) { return s ? ShapeFactory::Clone(*s) : nullptr; }
