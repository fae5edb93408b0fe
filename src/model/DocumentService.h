#pragma once

#include "geometry/PointD.h"
#include "model/SelectedNode.h"
#include "model/ShellView.h"

#include <optional>
#include <string>
#include <vector>

class Manag;
class ManagPlan;
class MapNode;
class ShapeList;
class StoredPictures;

// What the lower folders need of the open project's document: the tool state
// (the toolMode number and the edit flags), the node selection, which photo
// managers the photograph views show, and the plans - the plan the plan view
// shows and the node operations on the plan of a photograph's measuring
// object. The document (CPraxaDoc) implements it and registers itself; every
// default answers as a program without a document would (tool 0, editing
// allowed, nothing selected, no managers, no plans, no-op), so a model
// operation run without one - in a test, before the document exists - does
// nothing rather than crash.
class DocumentService
{
public:
    virtual ~DocumentService() = default;

    // The tool number (toolMode) and the edit flags.
    virtual int ToolMode() const { return 0; }
    virtual void SetToolMode(int) {}
    // Cleared while a shape is dragged; the plan's pick and the node drags
    // wait for it.
    virtual bool EditAllowed() const { return true; }
    virtual void SetEditAllowed(bool) {}
    // Ctrl held: node selection adds instead of replacing.
    virtual bool CtrlHeld() const { return false; }

    // The selected node and the multi-selection (NodeSelection).
    virtual SelectedNode GetSelectedNode() const { return {}; }
    virtual void SetSelectedNode(const SelectedNode&) {}
    // NodeSelection::AddIds: empties the list unless Ctrl is held, then appends.
    virtual void AddNodeSelection(int /*number*/, int /*partnerPhoto*/, int /*ownPhoto*/) {}
    virtual void ClearNodeSelection() {}
    // NodeSelection::Find: the first record of the multi-selection with this
    // node number, as {number, partner photo, own photo, marker}; none when
    // no record has it.
    virtual std::optional<SelectedNode> FindNodeSelection(int /*number*/) const { return std::nullopt; }

    // The photo manager a photograph view shows (Left or Right), else null.
    virtual Manag* ViewManag(ShellView) const { return nullptr; }
    // A photograph view shows m (Bmp1View::SetPhoto): a photograph of its own
    // (number 1 or more) also clears the selected node, marks the camera
    // stations of the two shown on the current plan and redraws the plan.
    virtual void SetPhoto(ShellView, Manag*) {}
    // SetPhoto with the manager already shown (Bmp1View::RefreshPhoto).
    virtual void RefreshPhoto(ShellView) {}
    // Exchanges the managers the two photograph views show without SetPhoto's
    // side effects (used when a photograph is removed from a set of two).
    virtual void SwapViewManags() {}

    // The plan the plan view shows (null without plans) and the lists snapping
    // and picking walk (the merged lists on the summary plan).
    virtual ManagPlan* CurrentPlan() const { return nullptr; }
    virtual bool IsSummaryPlan() const { return false; }
    virtual ShapeList* CurrentNodes() const { return nullptr; }
    virtual ShapeList* CurrentFigures() const { return nullptr; }

    // Plan operations the photographs ask for, on the plan of the photograph's
    // measuring-object number (the ManagPlan operation of the same name).
    virtual void MoveStereoNode(Manag&, MapNode&, MapNode&, const Point3D&) {}
    virtual void MoveMonoNode(Manag&, MapNode&, const Point3D&) {}
    virtual void UpdateCameraStation(Manag&) {}
    virtual bool HasNodeFrom(Manag&, MapNode&) const { return false; }
    virtual void AddStereoNode(Manag&, const Point3D&, int /*number*/, int /*photoNumber*/, int /*partnerPhotoNumber*/,
                               MapNode&, MapNode&)
    {
    }
    virtual void AddMonoNode(Manag&, const Point3D&, int /*photoNumber*/, MapNode&) {}

    // The camera stations of the two photographs shown, marked on the current
    // plan (the ManagPlan the plan view shows).
    virtual void MarkCameraStations(int /*leftPhotoNumber*/, int /*rightPhotoNumber*/) {}
    // Removals and renumbering after a photograph or a node went, on every
    // plan: a plan node may sit on a plan other than the one shown, and left
    // there it would point at the freed photograph node. DeleteStereoNode
    // also takes the plan node of a mono node (whose tie is its source).
    virtual void RemoveCameraStation(ShapeList&) {}
    virtual void RenumberCameraStation(Manag&) {}
    virtual void RenumberNodePages() {}
    virtual void DeleteStereoNode(MapNode&) {}
    virtual void DeleteMonoNode(MapNode&) {}
    // The plan node derived from a photograph node, on the current plan.
    virtual MapNode* FindPlanNode(const MapNode&) const { return nullptr; }
    // ManagPlan::FindMapNode (number, page1, page2) and FindMapNodeMono
    // (number, page3) on the current plan, for DimPoint::ResolveNode.
    virtual MapNode* FindPlanMapNode(int, int, int) const { return nullptr; }
    virtual MapNode* FindPlanMapNodeMono(int, int) const { return nullptr; }
    // The measuring triangle of the current plan re-placed from the sides;
    // the figures of every plan refreshed after a recomputation.
    virtual void ResetOrientir() {}
    virtual void RefreshAllPlans() {}
    // A finished plan edit recorded as an undo step (CommitPlanEdit).
    virtual void CommitPlanEdit() {}

    // The seven plans as the project file keeps them. SavePlans gives the
    // "Plan" text (an Err of the XML layer goes on to the caller, whose save
    // then fails); LoadPlans hands the text to every plan, each keeping the
    // figures of its own measuring-object number, their pictures taken from
    // the project file's (null: none); ClearPlans empties all of
    // them for a new project; ApplyNodeSize gives every plan node the node
    // size in use; EnsureOrientirs puts the measuring triangle on plans 1 to 6.
    virtual std::string SavePlans() { return {}; }
    virtual void LoadPlans(const std::string& /*text*/, StoredPictures* /*pictures*/) {}
    virtual void ClearPlans() {}
    virtual void ApplyNodeSize() {}
    virtual void EnsureOrientirs() {}

    // The project load's last steps on the plans: every plan's undo history
    // starts at the figures just read (an undo must not take them away); the
    // plan shown gets the node marker size and rebuilds its dimension pens.
    virtual void ResetUndo() {}
    virtual void SetMarkerSize(float /*size*/) {}
    virtual void RefreshDimensionPens() {}
    // The seven plans in index order (the summary plan first), none without
    // a document: the save writes the pictures of every plan's fragments.
    virtual std::vector<ManagPlan*> AllPlans() const { return {}; }
};

// The registered document, or a shared do-nothing one when none is
// registered: never null.
DocumentService& Document();
// Registers the document (or a test's stand-in); null restores the
// do-nothing one. The caller keeps ownership and unregisters before
// destroying it.
void RegisterDocument(DocumentService* document);
