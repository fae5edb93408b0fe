/*
 * Runs the plan's undo and redo from two buttons and keeps a row of group toggles in which at most
 * one is chosen. Table row, enum value, button and selected flag share one index, so a Group
 * serves directly as the index of each. OnGroup has the frame end the running tools and shows or
 * hides the sub-panel that the frame holds for the group.
 */
#include "app/ButtDlg2.h"

#include "app/CMainFrame.h"
#include "app/PlanView.h"
#include "app/ToolGroupPanel.h"
#include "model/ManagPlan.h"
#include "platform/ImageButton.h"

namespace
{
ButtDlg2* instance = nullptr;

// The group toggles of template 201, in the order of ButtDlg2::Group.
struct GroupRow
{
    int id;
    int y, height;
    int picture;
    const char* caption;
    const char* toolTip;
};

// The order must match the enum, because the row index is cast to a Group: row 2 is Dimensions,
// with id 10288.
const GroupRow kGroups[ButtDlg2::kGroupCount] = {
    {10286, 22, 24, 209, "", "Графические примитивы"},
    {10287, 46, 24, 210, "", "Фрагменты"},
    {10288, 70, 24, 211, "", "Размеры"},
    {10289, 94, 24, 212, "", "Редактирование"},
    {10290, 118, 26, 0, "Воронка", "Расчет параметров воронки"},
};
} // namespace

ButtDlg2::ButtDlg2(CMainFrame& frame) : ToolPanel(frame, 201, 43, 218)
{
    instance = this;
    undo_ = AddButton(10284, 2, 2, 20, 18, QString(), "Отменить действие", 207);
    redo_ = AddButton(10285, 22, 2, 20, 18, QString(), "Вернуть действие", 208);
    connect(undo_, &QPushButton::clicked, this, [this] { OnUndo(); });
    connect(redo_, &QPushButton::clicked, this, [this] { OnRedo(); });
    for (int g = 0; g < kGroupCount; ++g)
    {
        const GroupRow& row = kGroups[g];
        ImageButton* button = AddButton(row.id, 2, row.y, 40, row.height, QString::fromUtf8(row.caption),
                                        QString::fromUtf8(row.toolTip), row.picture);
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, g] { OnGroup(static_cast<Group>(g)); });
        groups_[static_cast<std::size_t>(g)] = button;
    }
    // The crater group has no sub-panel; the crater wizard is reached by M
    // and the menu.
    groups_[Crater]->hide();
}

ButtDlg2::~ButtDlg2()
{
    if (instance == this)
        instance = nullptr;
}

ButtDlg2* ButtDlg2::Instance() { return instance; }

ToolGroupPanel* ButtDlg2::SubPanelOf(Group group) const
{
    // The pointers are read at each call, not stored: the frame creates the sub-panels after this
    // strip and deletes them before it, so a result can be null for every group.
    switch (group)
    {
    case Primitives: return frame_.buttDlg3;
    case Fragments: return frame_.buttDlg4;
    case Dimensions: return frame_.buttDlg5;
    case Editing: return frame_.buttDlg6;
    case Crater: break;
    }
    return nullptr;
}

void ButtDlg2::OnGroup(Group group)
{
    ToolGroupPanel* panel = SubPanelOf(group);
    if (selected_[group])
    {
        groups_[group]->setChecked(false);
        selected_[group] = false;
        if (panel)
            panel->ShowPanel(false);
        frame_.CloseTools(false);
        return;
    }
    // The tools end before the new choice is recorded; the other way round, a Reset during the
    // closing would wipe the group just chosen.
    frame_.CloseTools(true);
    for (int g = 0; g < kGroupCount; ++g)
    {
        // For Dimensions the comparison holds at g = 2 only, so one pass presses the new toggle
        // and releases the old one.
        groups_[static_cast<std::size_t>(g)]->setChecked(g == group);
        selected_[static_cast<std::size_t>(g)] = g == group;
    }
    if (panel)
        panel->ShowPanel(true);
    // The focus ends at the plan view when there is one; otherwise it stays on the strip.
    setFocus(Qt::OtherFocusReason);
    if (frame_.planView)
        frame_.planView->setFocus(Qt::OtherFocusReason);
}

void ButtDlg2::OnUndo()
{
    // The plan changes whether a tool was running or not: the project must
    // ask to be saved, as after Ctrl+Z.
    frame_.bModified = true;
    if (ManagPlan* plan = frame_.CurrentPlan())
        plan->UndoCommand();
    frame_.RedrawView(ShellView::Plan);
}

void ButtDlg2::OnRedo()
{
    frame_.bModified = true;
    // Without a current plan only the modified mark and the redraw take place.
    if (ManagPlan* plan = frame_.CurrentPlan())
        plan->RedoCommand();
    frame_.RedrawView(ShellView::Plan);
}

void ButtDlg2::Reset()
{
    // Touches looks and flags only; a sub-panel that is showing has to be hidden by the caller.
    for (int g = 0; g < kGroupCount; ++g)
    {
        groups_[static_cast<std::size_t>(g)]->setChecked(false);
        selected_[static_cast<std::size_t>(g)] = false;
    }
}

bool ButtDlg2::AnyGroupChosen() const
{
    for (bool chosen : selected_)
        if (chosen)
            return true;
    return false;
}
