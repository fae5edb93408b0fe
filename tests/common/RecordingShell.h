/*
 * Routes the model's shell and document requests into plain public fields and a list of text
 * entries, so a test prepares the answers, runs model code and then inspects both. Queries read
 * the fields, simple setters overwrite them without leaving an entry, and most action calls append
 * one line of text in call order. Construct the object before the model code that needs the
 * services, and keep any photos, plans and node lists it points to alive while they are in use.
 * The plan node lookups are defined below the class because they need the complete node types.
 */
#pragma once

// A stand-in for the shell and the document in tests: it answers from fields
// the test sets and records what the model asked of either, so a test can tell
// a redraw or a flag change from a call that did nothing. Registers itself as
// both for its lifetime.
#include "model/DocumentService.h"
#include "model/ShellService.h"

#include <string>
#include <utility>
#include <vector>

class RecordingShell : public ShellService, public DocumentService
{
public:
    RecordingShell()
    {
        RegisterShell(this);
        RegisterDocument(this);
    }
    // Clears both registrations by passing null, in reverse order, and does not restore an earlier
    // instance. Overlapping objects would therefore leave nothing registered once one of them
    // goes.
    ~RecordingShell() override
    {
        RegisterDocument(nullptr);
        RegisterShell(nullptr);
    }
    // A copy would not be registered, yet its destructor would still clear the registration of the
    // original.
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    // Answers.
    int toolMode = 0;
    bool editAllowed = true;
    bool redrawGate = true;
    bool ctrlHeld = false;
    bool fitLocked[2] = {false, false};
    ShellView activeView = ShellView::None;
    // These pointers are not owned; the destructor deletes none of them.
    Manag* left = nullptr;
    Manag* right = nullptr;
    ManagPlan* plan = nullptr;
    bool summaryPlan = false;
    // Set separately from plan: assigning plan alone leaves CurrentNodes null and both lookups
    // finding nothing.
    ShapeList* planNodes = nullptr;
    ShapeList* planFigures = nullptr;
    bool aimSight = false;
    SelectedNode selected;

    // Record of calls, one text per call ("RedrawView Left", "SetPhoto Right", ...).
    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> selections; // AddNodeSelection (number, partner photo)
    bool stepButtons[4] = {false, false, false, false};

    // Compares whole entries, so "RedrawView" does not count "RedrawView Left". The list is not
    // emptied between steps; clear calls to count afresh.
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    static const char* Name(ShellView v)
    {
        switch (v)
        {
        case ShellView::Left: return "Left";
        case ShellView::Right: return "Right";
        case ShellView::Plan: return "Plan";
        default: return "None";
        }
    }

    void RedrawView(ShellView v) override
    {
        // A closed gate leaves no entry at all, which is how a suppressed redraw shows up.
        // RedrawAllViews does not consult the gate.
        if (redrawGate)
            calls.push_back(std::string("RedrawView ") + Name(v));
    }
    void RedrawAllViews() override { calls.push_back("RedrawAllViews"); }
    int ToolMode() const override { return toolMode; }
    void SetToolMode(int m) override { toolMode = m; }
    bool EditAllowed() const override { return editAllowed; }
    void SetEditAllowed(bool b) override { editAllowed = b; }
    bool RedrawGate() const override { return redrawGate; }
    void SetRedrawGate(bool b) override { redrawGate = b; }
    // Slot 1 is the right view; every other value, Plan and None included, shares slot 0 with
    // Left.
    bool FitLocked(ShellView v) const override { return fitLocked[v == ShellView::Right ? 1 : 0]; }
    void SetFitLocked(ShellView v, bool b) override { fitLocked[v == ShellView::Right ? 1 : 0] = b; }
    bool CtrlHeld() const override { return ctrlHeld; }
    SelectedNode GetSelectedNode() const override { return selected; }
    void SetSelectedNode(const SelectedNode& s) override { selected = s; }
    void AddNodeSelection(int number, int partner, int) override
    {
        // Without Ctrl a new pick replaces the old ones: adding (5, 2) then (7, 2) leaves just (7,
        // 2), while with ctrlHeld set both stay. Repeated pairs are kept.
        if (!ctrlHeld)
            selections.clear();
        selections.emplace_back(number, partner);
    }
    void ClearNodeSelection() override { selections.clear(); }
    ShellView ActiveView() const override { return activeView; }
    void SetActiveView(ShellView v) override
    {
        activeView = v;
        calls.push_back(std::string("SetActiveView ") + Name(v));
    }
    Manag* ViewManag(ShellView v) const override
    {
        // Plan and None give null here, although SetPhoto stores for any view other than Left in
        // right.
        return v == ShellView::Left ? left : v == ShellView::Right ? right : nullptr;
    }
    void SetPhoto(ShellView v, Manag* m) override
    {
        (v == ShellView::Left ? left : right) = m;
        calls.push_back(std::string("SetPhoto ") + Name(v));
    }
    void SwapViewManags() override
    {
        std::swap(left, right);
        calls.push_back("SwapViewManags");
    }
    void FitToPhoto(ShellView v) override { calls.push_back(std::string("FitToPhoto ") + Name(v)); }
    void RedrawIfNodes(ShellView v) override { calls.push_back(std::string("RedrawIfNodes ") + Name(v)); }
    void EnablePhotoStepButtons(bool a, bool b, bool c, bool d) override
    {
        // Only the latest four flags are kept, and the entry in calls does not carry them.
        stepButtons[0] = a;
        stepButtons[1] = b;
        stepButtons[2] = c;
        stepButtons[3] = d;
        calls.push_back("EnablePhotoStepButtons");
    }
    ManagPlan* CurrentPlan() const override { return plan; }
    bool IsSummaryPlan() const override { return summaryPlan; }
    ShapeList* CurrentNodes() const override { return planNodes; }
    ShapeList* CurrentFigures() const override { return planFigures; }
    void RemoveCameraStation(ShapeList&) override { calls.push_back("RemoveCameraStation"); }
    // The node stays where it is: only the request is noted, so lists look the same afterwards.
    void DeleteStereoNode(MapNode&) override { calls.push_back("DeleteStereoNode"); }
    void DeleteMonoNode(MapNode&) override { calls.push_back("DeleteMonoNode"); }
    void MarkCameraStations(int, int) override { calls.push_back("MarkCameraStations"); }
    bool CloseTools(bool) override
    {
        calls.push_back("CloseTools");
        return true;
    }
    void CommitPlanEdit() override { calls.push_back("CommitPlanEdit"); }
    bool AimSightShown(int) const override { return aimSight; }
    // The plan's node lookups answer from planNodes by number and pages.
    MapNode* FindPlanMapNode(int number, int page1, int page2) const override;
    MapNode* FindPlanMapNodeMono(int number, int page3) const override;
    void UpdateOrientDlgStatus() override { calls.push_back("UpdateOrientDlgStatus"); }
    void ShowSaveProgress(int steps) override { calls.push_back("ShowSaveProgress " + std::to_string(steps)); }
    void SetSaveProgress(int step) override { calls.push_back("SetSaveProgress " + std::to_string(step)); }
    void CloseSaveProgress() override { calls.push_back("CloseSaveProgress"); }
    // The plans' text answers planText; the other plan services are recorded.
    std::string SavePlans() override
    {
        calls.push_back("SavePlans");
        return planText;
    }
    // The text received goes into the entry only; planText keeps its value, so a later SavePlans
    // still answers what the test set.
    void LoadPlans(const std::string& text, StoredPictures*) override { calls.push_back("LoadPlans " + text); }
    void ClearPlans() override { calls.push_back("ClearPlans"); }
    void ApplyNodeSize() override { calls.push_back("ApplyNodeSize"); }
    void EnsureOrientirs() override { calls.push_back("EnsureOrientirs"); }
    void ResetUndo() override { calls.push_back("ResetUndo"); }
    // std::to_string prints six decimals, so a size of 2.5 is recorded as "SetMarkerSize
    // 2.500000".
    void SetMarkerSize(float size) override { calls.push_back("SetMarkerSize " + std::to_string(size)); }
    void RefreshDimensionPens() override { calls.push_back("RefreshDimensionPens"); }
    std::string planText;
    // The project files' window calls: the plan fit, and the missing-camera
    // choice, answered with cameraChosen.
    void FitToPlan() override { calls.push_back("FitToPlan"); }
    bool ChooseMissingCamera() override
    {
        calls.push_back("ChooseMissingCamera");
        return cameraChosen;
    }
    bool cameraChosen = false;
};

#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/ShapeList.h"

inline MapNode* RecordingShell::FindPlanMapNode(int number, int page1, int page2) const
{
    // Takes the first match in list order, with the pages compared in order: a node with pages 1
    // and 2 is not found by asking for 2 and 1. Mono nodes also pass the cast to MapNode, so they
    // are excluded explicitly.
    if (planNodes)
        for (Shape* s : *planNodes)
            if (auto* n = dynamic_cast<MapNode*>(s);
                n && !dynamic_cast<MapNodeMono*>(s) && n->number == number && n->page1 == page1 && n->page2 == page2)
                return n;
    return nullptr;
}

inline MapNode* RecordingShell::FindPlanMapNodeMono(int number, int page3) const
{
    // Mono nodes are matched on managNumber instead of the page pair; a null list or no match
    // gives null.
    if (planNodes)
        for (Shape* s : *planNodes)
            if (auto* n = dynamic_cast<MapNodeMono*>(s); n && n->number == number && n->managNumber == page3)
                return n;
    return nullptr;
}
