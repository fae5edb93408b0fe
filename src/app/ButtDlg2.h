#pragma once

#include "app/ToolPanel.h"

#include <array>

class ToolGroupPanel;

// The plan tool strip (template 201) along the plan view's left edge: the
// plan's undo and redo, and one toggle per tool group that shows the group's
// sub-panel beside the strip (ButtDlg3 .. ButtDlg6). At most one group is
// chosen; a chosen group's toggle un-chooses it. The toggles stand outside
// any exclusive group, and their look is set from the selected flags, whatever
// Qt toggled.
class ButtDlg2 : public ToolPanel
{
    Q_OBJECT
public:
    enum Group
    {
        Primitives,
        Fragments,
        Dimensions,
        Editing,
        Crater,
    };
    static constexpr int kGroupCount = 5;

    explicit ButtDlg2(CMainFrame& frame);
    ~ButtDlg2() override;

    // The process-wide strip, null while none exists.
    static ButtDlg2* Instance();

    // A group toggle, whether the strip is active or not: a chosen group is
    // un-chosen, its sub-panel hidden and the tools ended; another group is
    // chosen after the tools were ended with the sub-panels hidden, its
    // sub-panel shown and the keyboard handed to the plan view.
    void OnGroup(Group group);
    // The plan's undo and redo on the plan shown, redrawn. Each marks the
    // project modified, as Ctrl+Z and Ctrl+Y do: the plan changes either way.
    void OnUndo();
    void OnRedo();
    // Every group un-chosen.
    void Reset();

    bool Selected(Group group) const { return selected_[group]; }
    bool AnyGroupChosen() const;
    ImageButton* GroupButton(Group group) const { return groups_[group]; }
    ImageButton* UndoButton() const { return undo_; }
    ImageButton* RedoButton() const { return redo_; }

private:
    // The sub-panel of a group; null for the crater group, which has none.
    ToolGroupPanel* SubPanelOf(Group group) const;

    std::array<ImageButton*, kGroupCount> groups_{};
    std::array<bool, kGroupCount> selected_{};
    ImageButton* undo_ = nullptr;
    ImageButton* redo_ = nullptr;
};
