#pragma once

#include "model/DocumentService.h"
#include "model/PhotoSet.h"
#include "photogrammetry/CameraModel.h"
#include "project/ProjectData.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ManagPlan;
class Shape;

// The open project: the only owner of its state. It holds the project record
// (with the camera database), the camera model, the photo set with its photo
// managers, the seven plans (index 0 the summary plan, 1 to 6 the plans of
// measuring objects 1 to 6), the node selection, the tool state and which
// photo managers the photograph views show. A plain object without windows:
// the application makes it and hands it to the frame, whose views show it.
//
// On construction it registers its members as the process-wide ones the lower
// folders reach - Project(), CameraModel::Instance() (and the engine),
// PhotoSet::Instance(), Document() - and clears them on destruction.
class CPraxaDoc : public DocumentService
{
public:
    static constexpr int kPlanCount = 7;

    // The project record is made first: it reads the camera database at once
    // and ends the program when it cannot (the caller looks at it before it
    // makes any window).
    CPraxaDoc();
    // The registrations go first; then the plans' shapes are deleted before the
    // photographs' (plan nodes point at photograph nodes).
    ~CPraxaDoc() override;
    CPraxaDoc(const CPraxaDoc&) = delete;
    CPraxaDoc& operator=(const CPraxaDoc&) = delete;

    // ---- the plans, as the plan view shows them ----
    // Makes the plan at that index (0 .. 6) current and redraws the plan view;
    // another index is refused.
    void SelectPlan(int index);
    int CurrentPlanIndex() const { return currentPlanIndex; }
    // The plan of a measuring-object number (1 .. 6; 0 the summary plan), or
    // null for a number outside the plans.
    ManagPlan* PlanOf(int orientNumber) const;
    // Starts a shape of that kind (the factory's number) on the plan shown and
    // marks it as on the plan; null when the factory makes none.
    Shape* StartPlanShape(int kind);

    // ---- DocumentService ----
    int ToolMode() const override { return toolMode; }
    void SetToolMode(int mode) override { toolMode = mode; }
    bool EditAllowed() const override { return bEditAllowed; }
    void SetEditAllowed(bool allowed) override { bEditAllowed = allowed; }
    bool CtrlHeld() const override { return bCtrlHeld; }
    SelectedNode GetSelectedNode() const override { return selectedNode; }
    void SetSelectedNode(const SelectedNode& node) override { selectedNode = node; }
    void AddNodeSelection(int number, int partnerPhoto, int ownPhoto) override;
    void ClearNodeSelection() override { nodeSelection.clear(); }
    std::optional<SelectedNode> FindNodeSelection(int number) const override;
    Manag* ViewManag(ShellView view) const override;
    void SetPhoto(ShellView view, Manag* manag) override;
    void RefreshPhoto(ShellView view) override;
    void SwapViewManags() override;
    ManagPlan* CurrentPlan() const override { return plans[currentPlanIndex].get(); }
    bool IsSummaryPlan() const override { return currentPlanIndex == 0; }
    ShapeList* CurrentNodes() const override;
    ShapeList* CurrentFigures() const override;
    void MoveStereoNode(Manag& photo, MapNode& node, MapNode& partner, const Point3D& point) override;
    void MoveMonoNode(Manag& photo, MapNode& node, const Point3D& point) override;
    void UpdateCameraStation(Manag& photo) override;
    bool HasNodeFrom(Manag& photo, MapNode& node) const override;
    void AddStereoNode(Manag& photo, const Point3D& point, int number, int photoNumber, int partnerPhotoNumber,
                       MapNode& node, MapNode& partner) override;
    void AddMonoNode(Manag& photo, const Point3D& point, int photoNumber, MapNode& node) override;
    void MarkCameraStations(int leftPhotoNumber, int rightPhotoNumber) override;
    void RemoveCameraStation(ShapeList& photoMainList) override;
    void RenumberCameraStation(Manag& photo) override;
    void RenumberNodePages() override;
    void DeleteStereoNode(MapNode& node) override;
    void DeleteMonoNode(MapNode& node) override;
    MapNode* FindPlanNode(const MapNode& node) const override;
    MapNode* FindPlanMapNode(int number, int page1, int page2) const override;
    MapNode* FindPlanMapNodeMono(int number, int page3) const override;
    void ResetOrientir() override;
    void RefreshAllPlans() override;
    // Only while the plan view is the active view: the finished edit is the
    // plan's undo step.
    void CommitPlanEdit() override;
    std::string SavePlans() override;
    void LoadPlans(const std::string& text, StoredPictures* pictures = nullptr) override;
    // Every plan keeps its measuring-object number; the summary plan loses its
    // placed copies and its own figures, nodes and undo history as well, and
    // plan 1 is shown.
    void ClearPlans() override;
    void ApplyNodeSize() override;
    void EnsureOrientirs() override;
    void ResetUndo() override;
    void SetMarkerSize(float size) override;
    void RefreshDimensionPens() override;
    std::vector<ManagPlan*> AllPlans() const override;

    // ---- the state, as members ----
    ProjectData project;
    CameraModel camera;
    // Declared before the plans, so that it outlives them.
    PhotoSet photos;
    // Index 0 holds the summary plan (a ManagPlanSum).
    std::array<std::unique_ptr<ManagPlan>, kPlanCount> plans;
    int currentPlanIndex = 1;
    int toolMode = 0;
    bool bEditAllowed = true;
    // Ctrl held: the node selection adds; the frame sets it from the keyboard.
    bool bCtrlHeld = false;
    SelectedNode selectedNode;
    std::vector<SelectedNode> nodeSelection;

private:
    // The plan of a photograph's measuring object, null without one.
    ManagPlan* PlanOfPhoto(const Manag& photo) const;

    Manag* shownLeft_ = nullptr;  // the photo manager Bmp1View shows
    Manag* shownRight_ = nullptr; // the one Bmp2View shows
};
