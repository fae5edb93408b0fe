/*
 * Builds a column of toggle buttons from a fixed table and turns clicks into frame commands. The
 * template kind picks the table, and each row's index also addresses its button and its pressed
 * flag. A click goes to OnButton, which decides from the flag, not from Qt's check state, whether
 * the command is being switched on or off. It sets the frame's `bPanelPress` before running the
 * command, so that code reached from the command sees the new value. Reset clears the buttons and
 * flags without running any command.
 */
#include "app/ToolGroupPanel.h"

#include "app/ButtDlg2.h"
#include "app/CMainFrame.h"
#include "platform/ImageButton.h"

#include <iterator>

// One button: its id and place down the column (dialog units), picture,
// tooltip, the frame command it switches, and whether switching it on makes
// the plan view the active view.
struct ToolGroupPanel::Row
{
    int id;
    int y;
    int picture;
    const char* toolTip;
    void (*command)(CMainFrame&);
    bool activatesPlan;
};

namespace
{
using Row = ToolGroupPanel::Row;

// Named because OnButton treats this button differently from the rest.
constexpr int kTextButton = 10298;

const Row kPrimitives[] = {
    {10291, 0, 177, "Линия", [](CMainFrame& f) { f.OnLine(); }, true},
    {10277, 24, 194, "Сплайн", [](CMainFrame& f) { f.OnSpline(); }, false},
    {kTextButton, 48, 178, "Текст", [](CMainFrame& f) { f.OnText(); }, true},
};
const Row kFragments[] = {
    {10278, 0, 195, "Установка фрагмента", [](CMainFrame& f) { f.ToggleFragmentLibrary(); }, true},
    {10295, 24, 188, "База автомобилей", [](CMainFrame& f) { f.OnCar(); }, true},
};
const Row kDimensions[] = {
    {10297, 0, 196, "Линейный размер в координатах XY", [](CMainFrame& f) { f.OnPlanDimension(); }, false},
    {10279, 24, 181, "Угловой размер между прямыми", [](CMainFrame& f) { f.OnAngle(); }, false},
    {10293, 48, 197, "Длина сплайна", [](CMainFrame& f) { f.OnSplineLength(); }, false},
};
const Row kEditing[] = {
    {10296, 0, 183, "Удалить объект", [](CMainFrame& f) { f.OnDelete(); }, false},
    {10280, 24, 182, "Изменить положение объекта", [](CMainFrame& f) { f.OnMove(); }, false},
    {10294, 48, 198, "Изменить толщину,цвет линии, название узл.точки", [](CMainFrame& f) { f.OnChangeParams(); },
     false},
};

// The row count is deduced from the array, so adding a row to a table needs no count changed
// elsewhere.
template <std::size_t N>
std::pair<const Row*, int> Table(const Row (&rows)[N])
{
    return {rows, static_cast<int>(N)};
}

std::pair<const Row*, int> TableOf(ToolGroupPanel::Template kind)
{
    switch (kind)
    {
    case ToolGroupPanel::Primitives: return Table(kPrimitives);
    case ToolGroupPanel::Fragments: return Table(kFragments);
    case ToolGroupPanel::Dimensions: return Table(kDimensions);
    case ToolGroupPanel::Editing: break;
    }
    // Editing leaves the switch to arrive here, as would a value outside the enumeration.
    return Table(kEditing);
}

constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 24;
} // namespace

// The base needs the height before this class's members exist, so the table is looked up here and
// again in the body. Three rows give 72 units, two give 48, which matches row places 24 apart.
ToolGroupPanel::ToolGroupPanel(CMainFrame& frame, Template kind)
    : ToolPanel(frame, kind, kButtonWidth, kButtonHeight * TableOf(kind).second)
{
    std::tie(rows_, rowCount_) = TableOf(kind);
    pressed_.assign(static_cast<std::size_t>(rowCount_), false);
    for (int i = 0; i < rowCount_; ++i)
    {
        const Row& row = rows_[i];
        ImageButton* button = AddButton(row.id, 0, row.y, kButtonWidth, kButtonHeight, QString(),
                                        QString::fromUtf8(row.toolTip), row.picture);
        // Qt flips a checkable button before it emits `clicked`, so OnButton has to set the state
        // it wants shown.
        button->setCheckable(true);
        const int id = row.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
        buttons_.push_back(button);
    }
}

// `index` may be null and is left untouched when the id is not in this panel.
const ToolGroupPanel::Row* ToolGroupPanel::RowOf(int id, int* index) const
{
    for (int i = 0; i < rowCount_; ++i)
        if (rows_[i].id == id)
        {
            if (index)
                *index = i;
            return &rows_[i];
        }
    return nullptr;
}

void ToolGroupPanel::OnButton(int id)
{
    int index = 0;
    const Row* row = RowOf(id, &index);
    if (!row)
        return;
    const auto at = static_cast<std::size_t>(index);
    if (!bPanelActive)
    {
        // Undoes Qt's flip, so the button shows its stored state again.
        buttons_[at]->setChecked(pressed_[at]);
        return;
    }
    if (pressed_[at])
    {
        // Cleared before the command, so that whatever the command ends finds the flag already
        // false.
        frame_.bPanelPress = false;
        row->command(frame_);
        buttons_[at]->setChecked(false);
        pressed_[at] = false;
        return;
    }
    frame_.bPanelPress = true;
    // The text tool starts with its button already down and the plan view
    // active, since starting it hands the keyboard to the label.
    const bool textFirst = id == kTextButton;
    // The order differs by button. The line tool runs its command, then shows its button down,
    // activates the plan and sets its flag; the text tool does those last three first and runs its
    // command at the end.
    if (!textFirst)
        row->command(frame_);
    for (std::size_t other = 0; other < buttons_.size(); ++other)
        buttons_[other]->setChecked(other == at);
    if (row->activatesPlan)
        frame_.SetActiveView(ShellView::Plan);
    // Except for the text tool this follows the command, so a Reset made during the command would
    // not clear the new flag.
    pressed_[at] = true;
    if (textFirst)
        row->command(frame_);
}

// Changing the check state in code emits no `clicked`, so OnButton is not entered. `bPanelPress`
// stays as it was.
void ToolGroupPanel::Reset(bool hidePanel)
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        buttons_[i]->setChecked(false);
        pressed_[i] = false;
    }
    if (!hidePanel)
        return;
    hide();
    // The strip may not exist, in which case only this panel is reset.
    if (ButtDlg2* strip = ButtDlg2::Instance())
        strip->Reset();
}

void ToolGroupPanel::ShowPanel(bool show) { setVisible(show); }

bool ToolGroupPanel::Pressed(int id) const
{
    int index = 0;
    // The lookup must come first: it sets the index, and an unknown id gives false without reading
    // the flags.
    return RowOf(id, &index) && pressed_[static_cast<std::size_t>(index)];
}

ImageButton* ToolGroupPanel::Button(int id) const
{
    int index = 0;
    // An id from another panel gives null, so callers have to check the result.
    return RowOf(id, &index) ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

std::vector<int> ToolGroupPanel::ButtonIds() const
{
    std::vector<int> ids;
    for (int i = 0; i < rowCount_; ++i)
        ids.push_back(rows_[i].id);
    return ids;
}

// Goes through the frame and leaves this panel's buttons and flags untouched here.
void ToolGroupPanel::OnEscape() { frame_.CloseTools(false); }
