/*
 * Builds a tool panel from one constant table and sends every button click through the table row
 * that carries its control id. The row index ties together the table, the button pointers and the
 * pressed flags, so one lookup by id serves clicks, state queries and button access alike. A plain
 * button only runs its frame command, while a toggle also updates its flag, and that flag, not
 * Qt's checked state, is what the panel reports.
 */
#include "app/ButtDlg.h"

#include "app/CMainFrame.h"
#include "platform/ImageButton.h"
#include "app/DialogUnits.h"
#include "model/XmlDoc.h"
#include "settings/ProjectSettings.h"

#include <QFrame>
#include <QLabel>

namespace
{
ButtDlg* instance = nullptr;

// One button of template 149: place and size in dialog units, picture
// (0: the caption shows), tooltip, the frame command it runs, and whether it
// is a toggle with a pressed state.
struct Row
{
    int id;
    int x, y, width, height;
    int picture;
    const char* caption;
    const char* toolTip;
    // The lambdas in the table capture nothing, so they convert to this plain pointer; the frame
    // is handed over at the click.
    void (*command)(CMainFrame&);
    bool toggle;
};

const Row kRows[] = {
    {10254, 0, 25, 40, 18, 175, "", "Отменить предыдущее действие", [](CMainFrame& f) { f.OnUndo(); }, false},
    {10255, 40, 25, 40, 18, 179, "", "Вернуть предыдущее действие", [](CMainFrame& f) { f.OnRedo(); }, false},
    {10180, 0, 48, 40, 24, 177, "", "Построение линии", [](CMainFrame& f) { f.OnLine(); }, true},
    {1035, 40, 48, 40, 24, 176, "", "Установка фрагмента на План", [](CMainFrame& f) { f.ToggleFragmentLibrary(); },
     true},
    {1124, 0, 72, 40, 24, 178, "", "Текст", [](CMainFrame& f) { f.OnText(); }, true},
    {1125, 0, 100, 40, 24, 180, "", "Размер в плане (XY координаты)", [](CMainFrame& f) { f.OnPlanDimension(); }, true},
    {10218, 40, 100, 40, 24, 181, "", "Угловой размер между линиями", [](CMainFrame& f) { f.OnAngle(); }, true},
    {10256, 0, 129, 40, 24, 182, "", "Изменить положение объекта", [](CMainFrame& f) { f.OnMove(); }, true},
    {10257, 40, 129, 40, 24, 183, "", "Удалить объект на Плане и снимках", [](CMainFrame& f) { f.OnDelete(); }, true},
    {10258, 0, 153, 40, 24, 187, "", "Изменить цвет объекта", [](CMainFrame& f) { f.OnChangeParams(); }, true},
    {1127, 0, 182, 40, 24, 0, "Воронка", "Объем воронки", [](CMainFrame& f) { f.OnCrater(); }, true},
};
// The loops run over the table but index buttons_ and pressed_, both declared with 11 elements, so
// a new row must fail to build until those are widened too.
static_assert(std::size(kRows) == 11);
} // namespace

ButtDlg::ButtDlg(CMainFrame& frame) : ToolPanel(frame, 149, 81, 295)
{
    instance = this;
    auto* caption = new QLabel("План", this);
    caption->move(DialogUnitsToX(8, kShellDlg8), DialogUnitsToY(6, kShellDlg8));
    readout_ = new QLabel(this);
    readout_->setObjectName("10134");
    readout_->setGeometry(DialogUnitsToX(32, kShellDlg8), DialogUnitsToY(2, kShellDlg8), DialogUnitsToX(46, kShellDlg8),
                          DialogUnitsToY(18, kShellDlg8));
    // Each rule lies in a gap between button rows: the undo row ends at 25 + 18 = 43 and the next
    // row starts at 48, so the rule at 45 separates them.
    for (int y : {22, 45, 98, 126, 179})
    {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(0, DialogUnitsToY(y, kShellDlg8), width(), 2);
    }
    for (std::size_t row = 0; row < std::size(kRows); ++row)
    {
        const Row& r = kRows[row];
        buttons_[row] = AddButton(r.id, r.x, r.y, r.width, r.height, QString::fromUtf8(r.caption),
                                  QString::fromUtf8(r.toolTip), r.picture);
        buttons_[row]->setCheckable(r.toggle);
        // The handler keeps the id, not the row, so a click and a direct call of OnButton take the
        // same path.
        const int id = r.id;
        connect(buttons_[row], &QPushButton::clicked, this, [this, id] { OnButton(id); });
    }
}

ButtDlg::~ButtDlg()
{
    // A panel that is no longer the registered one leaves the pointer alone, so a newer panel
    // stays reachable.
    if (instance == this)
        instance = nullptr;
}

ButtDlg* ButtDlg::Instance() { return instance; }

int ButtDlg::RowOf(int id)
{
    for (std::size_t row = 0; row < std::size(kRows); ++row)
        if (kRows[row].id == id)
            return static_cast<int>(row);
    // Callers test for a negative row before the cast to size_t, which would turn -1 into a huge
    // index.
    return -1;
}

// Changes the look only: setChecked does not emit clicked, so OnButton is not entered again.
void ButtDlg::ShowPressed(int row, bool pressed) { buttons_[static_cast<std::size_t>(row)]->setChecked(pressed); }

void ButtDlg::OnButton(int id)
{
    const int row = RowOf(id);
    if (row < 0)
        return;
    const Row& r = kRows[static_cast<std::size_t>(row)];
    if (!r.toggle)
    {
        r.command(frame_);
        return;
    }
    // Qt has already flipped the button's look; the flags say what it shows.
    bool& flag = pressed_[static_cast<std::size_t>(row)];
    if (!bPanelActive)
    {
        ShowPressed(row, flag);
        return;
    }
    r.command(frame_);
    if (flag)
    {
        ShowPressed(row, false);
        flag = false;
        return;
    }
    for (std::size_t other = 0; other < std::size(kRows); ++other)
        if (kRows[other].toggle)
            ShowPressed(static_cast<int>(other), false);
    ShowPressed(row, true);
    flag = true;
}

void ButtDlg::ReleaseAll()
{
    for (std::size_t row = 0; row < std::size(kRows); ++row)
    {
        if (kRows[row].toggle)
            ShowPressed(static_cast<int>(row), false);
        // Cleared for the plain buttons too, which is harmless: OnButton returns before it could
        // set a flag for them.
        pressed_[row] = false;
    }
}

QString ButtDlg::ReadoutText() const { return readout_->text(); }

void ButtDlg::ShowCursorPosition(double x, double y)
{
    const int decimals = Project().iZnak;
    readout_->setText(QString::fromStdString(" X " + FormatNumber(x, decimals) + "\n Y " + FormatNumber(y, decimals)));
}

bool ButtDlg::Pressed(int id) const
{
    const int row = RowOf(id);
    // The test of the row comes first, so an unknown id reads as not pressed and never reaches the
    // array.
    return row >= 0 && pressed_[static_cast<std::size_t>(row)];
}

ImageButton* ButtDlg::Button(int id) const
{
    const int row = RowOf(id);
    return row >= 0 ? buttons_[static_cast<std::size_t>(row)] : nullptr;
}
