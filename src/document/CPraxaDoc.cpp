#include "document/CPraxaDoc.h"

#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/ManagPlanSum.h"
#include "model/MapNodeMono.h"
#include "model/Shape.h"
#include "model/ShellService.h"
#include "model/XmlDoc.h"

CPraxaDoc::CPraxaDoc()
{
    plans[0] = std::make_unique<ManagPlanSum>();
    for (int i = 1; i < kPlanCount; ++i)
        plans[i] = std::make_unique<ManagPlan>(i);
    // The views show the set's first two photographs until told otherwise.
    shownLeft_ = photos.LeftEntry()->get();
    shownRight_ = photos.RightEntry()->get();
    SetProject(&project);
    CameraModel::Register(&camera);
    PhotoSet::Register(&photos);
    RegisterDocument(this);
}

CPraxaDoc::~CPraxaDoc()
{
    if (&Document() == this)
        RegisterDocument(nullptr);
    if (PhotoSet::Instance() == &photos)
        PhotoSet::Register(nullptr);
    if (CameraModel::Instance() == &camera)
        CameraModel::Register(nullptr);
    if (&Project() == &project)
        SetProject(nullptr);
    // A manager leaves its shapes to its owner.
    for (auto& plan : plans)
        plan->Clear();
    for (std::size_t i = 0; i < photos.Count(); ++i)
        photos.At(i)->DeleteAllShapes();
}

// ---- the plans ----

void CPraxaDoc::SelectPlan(int index)
{
    if (index < 0 || index >= kPlanCount)
        return;
    currentPlanIndex = index;
    Shell().RedrawView(ShellView::Plan);
}

ManagPlan* CPraxaDoc::PlanOf(int orientNumber) const
{
    if (orientNumber < 0 || orientNumber >= kPlanCount)
        return nullptr;
    return plans[orientNumber].get();
}

ManagPlan* CPraxaDoc::PlanOfPhoto(const Manag& photo) const { return PlanOf(photo.orientNumber); }

ShapeList* CPraxaDoc::CurrentNodes() const
{
    // On the summary plan the tools see the copies' nodes.
    if (IsSummaryPlan())
        return static_cast<ManagPlanSum*>(plans[0].get())->MergeNodeLists();
    return &CurrentPlan()->NodeList();
}

ShapeList* CPraxaDoc::CurrentFigures() const
{
    if (IsSummaryPlan())
        return static_cast<ManagPlanSum*>(plans[0].get())->MergeFigureLists();
    return &CurrentPlan()->FigureList();
}

void CPraxaDoc::MoveStereoNode(Manag& photo, MapNode& node, MapNode& partner, const Point3D& point)
{
    if (ManagPlan* plan = PlanOfPhoto(photo))
        plan->MoveStereoNode(&node, &partner, point);
}

void CPraxaDoc::MoveMonoNode(Manag& photo, MapNode& node, const Point3D& point)
{
    if (ManagPlan* plan = PlanOfPhoto(photo))
        plan->MoveMonoNode(&node, point);
}

void CPraxaDoc::UpdateCameraStation(Manag& photo)
{
    if (ManagPlan* plan = PlanOfPhoto(photo))
        plan->UpdateCameraStation(photo);
}

bool CPraxaDoc::HasNodeFrom(Manag& photo, MapNode& node) const
{
    const ManagPlan* plan = PlanOfPhoto(photo);
    return plan && plan->HasNodeFrom(&node);
}

void CPraxaDoc::AddStereoNode(Manag& photo, const Point3D& point, int number, int photoNumber, int partnerPhotoNumber,
                              MapNode& node, MapNode& partner)
{
    if (ManagPlan* plan = PlanOfPhoto(photo))
        plan->AddStereoNode(point, number, photoNumber, partnerPhotoNumber, &node, &partner);
}

void CPraxaDoc::AddMonoNode(Manag& photo, const Point3D& point, int photoNumber, MapNode& node)
{
    ManagPlan* plan = PlanOfPhoto(photo);
    if (auto* mono = dynamic_cast<MapNodeMono*>(&node); plan && mono)
        plan->AddMonoNode(point, photoNumber, mono);
}

void CPraxaDoc::MarkCameraStations(int leftPhotoNumber, int rightPhotoNumber)
{
    CurrentPlan()->MarkCameraStations(leftPhotoNumber, rightPhotoNumber);
}

// A photograph's nodes arrive on the plan of its measuring object, which need
// not be the plan shown; the removals therefore walk all seven, or a node left
// on another plan would keep a pointer to the freed photograph node.

void CPraxaDoc::RemoveCameraStation(ShapeList& photoMainList)
{
    for (const auto& plan : plans)
        plan->RemoveCameraStation(photoMainList);
}

void CPraxaDoc::RenumberCameraStation(Manag& photo)
{
    for (const auto& plan : plans)
        plan->RenumberCameraStation(photo);
}

void CPraxaDoc::RenumberNodePages()
{
    for (const auto& plan : plans)
        plan->RenumberNodePages();
}

void CPraxaDoc::DeleteStereoNode(MapNode& node)
{
    // A photograph that goes hands every node of its own here, its mono nodes
    // included; a mono node's plan node is tied by its source, not by links.
    const bool mono = dynamic_cast<MapNodeMono*>(&node) != nullptr;
    for (const auto& plan : plans)
    {
        plan->DeleteStereoNode(&node);
        if (mono)
            plan->DeleteMonoNode(&node);
    }
}

void CPraxaDoc::DeleteMonoNode(MapNode& node)
{
    for (const auto& plan : plans)
        plan->DeleteMonoNode(&node);
}

MapNode* CPraxaDoc::FindPlanNode(const MapNode& node) const { return CurrentPlan()->FindPlanNode(&node); }

MapNode* CPraxaDoc::FindPlanMapNode(int number, int page1, int page2) const
{
    return CurrentPlan()->FindMapNode(number, page1, page2);
}

MapNode* CPraxaDoc::FindPlanMapNodeMono(int number, int page3) const
{
    return CurrentPlan()->FindMapNodeMono(number, page3);
}

void CPraxaDoc::ResetOrientir() { CurrentPlan()->ResetOrientir(); }

void CPraxaDoc::RefreshAllPlans()
{
    for (const auto& plan : plans)
        plan->RefreshFigures();
}

Shape* CPraxaDoc::StartPlanShape(int kind)
{
    ManagPlan* plan = CurrentPlan();
    plan->StartNewShape(kind);
    Shape* shape = plan->ShapeBeingCreated();
    if (shape)
        shape->onPlan = true;
    return shape;
}

void CPraxaDoc::CommitPlanEdit()
{
    if (Shell().ActiveView() == ShellView::Plan)
        CurrentPlan()->CommitUndo();
}

// ---- the "Plan" stream ----

std::string CPraxaDoc::SavePlans()
{
    XmlDoc planXml;
    planXml.CreateRoot("name");
    for (const auto& plan : plans)
        plan->SaveXml(planXml);
    return planXml.ToString();
}

void CPraxaDoc::LoadPlans(const std::string& text, StoredPictures* pictures)
{
    for (const auto& plan : plans)
        plan->LoadXml(text, pictures);
}

void CPraxaDoc::ClearPlans()
{
    static_cast<ManagPlanSum*>(plans[0].get())->ClearPlans();
    // Manag::Clear also empties a photograph's slot, whose number it sets back
    // to 1; a plan's number is what it is, and its figures are read back by it.
    for (std::size_t i = 0; i < plans.size(); ++i)
    {
        plans[i]->Clear();
        plans[i]->orientNumber = static_cast<int>(i);
    }
    SelectPlan(1);
}

void CPraxaDoc::ApplyNodeSize()
{
    for (const auto& plan : plans)
        plan->ApplyNodeSize();
}

void CPraxaDoc::EnsureOrientirs()
{
    for (int i = 1; i < kPlanCount; ++i)
        plans[i]->EnsureOrientir();
    Shell().RedrawView(ShellView::Plan);
}

void CPraxaDoc::ResetUndo()
{
    // Not only the plan shown: a plan whose history still began empty would
    // lose every figure just read at its first undo.
    for (const auto& plan : plans)
        plan->ResetUndo();
}

void CPraxaDoc::SetMarkerSize(float size) { CurrentPlan()->SetMarkerSize(size); }

void CPraxaDoc::RefreshDimensionPens() { CurrentPlan()->RefreshDimensionPens(); }

std::vector<ManagPlan*> CPraxaDoc::AllPlans() const
{
    std::vector<ManagPlan*> all;
    for (const auto& plan : plans)
        all.push_back(plan.get());
    return all;
}

// ---- the selection ----

void CPraxaDoc::AddNodeSelection(int number, int partnerPhoto, int ownPhoto)
{
    if (!bCtrlHeld)
        nodeSelection.clear();
    nodeSelection.push_back({number, partnerPhoto, ownPhoto, -2});
}

std::optional<SelectedNode> CPraxaDoc::FindNodeSelection(int number) const
{
    for (const SelectedNode& record : nodeSelection)
        if (record.number == number)
            return record;
    return std::nullopt;
}

// ---- the photographs the views show ----

Manag* CPraxaDoc::ViewManag(ShellView view) const
{
    if (view == ShellView::Left)
        return shownLeft_;
    if (view == ShellView::Right)
        return shownRight_;
    return nullptr;
}

void CPraxaDoc::SetPhoto(ShellView view, Manag* manag)
{
    if (view == ShellView::Left)
        shownLeft_ = manag;
    else if (view == ShellView::Right)
        shownRight_ = manag;
    else
        return;
    ShellService& shell = Shell();
    shell.RedrawView(view);
    if (!manag || manag->photoNumber < 1)
        return;
    selectedNode = SelectedNode{};
    MarkCameraStations(shownLeft_ ? shownLeft_->photoNumber : -1, shownRight_ ? shownRight_->photoNumber : -1);
    shell.RedrawView(ShellView::Plan);
}

void CPraxaDoc::RefreshPhoto(ShellView view) { SetPhoto(view, ViewManag(view)); }

void CPraxaDoc::SwapViewManags()
{
    std::swap(shownLeft_, shownRight_);
    ShellService& shell = Shell();
    shell.RedrawView(ShellView::Left);
    shell.RedrawView(ShellView::Right);
}
