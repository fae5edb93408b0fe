/*
 * Keeps a list of stereo points in step with the two photographs, and the selection and notes in
 * step with that list. CollectLeft and CollectRight both overwrite the shared errors and bases, so
 * the side collected last decides which values ShowValues writes. A row's index, its note's index
 * and the point number less one are the same position, and every insertion or deletion has to
 * preserve that. TakeValues copies the controls into the members and LoadControls does the
 * reverse. CloseDialog removes unpaired points and writes the notes and the sight option to the
 * project.
 */
#include "app/MapNodeDlg.h"

#include "app/CMainFrame.h"
#include "app/CMyListCtrl.h"
#include "app/DialogUnits.h"
#include "document/CPraxaDoc.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/XmlDoc.h"
#include "platform/ImageButton.h"
#include "platform/NumberText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace
{
// Column 1 or 2 of a row whose point is placed on that photograph.
constexpr const char* kPlacedMark = " +";
} // namespace

MapNodeDlg::MapNodeDlg(CMainFrame& frame) : ToolDialog(&frame, KeyFilter::EscapeOnly), frame_(frame)
{
    setObjectName("132");
    setWindowTitle(QString::fromUtf8("Установка точек"));
    PlaceAsTemplate(*this, 45, 360, 144, 146, kShellDlg8);

    sight_ = new QCheckBox(QString::fromUtf8("Показать прицел"), this);
    sight_->setObjectName("10185");
    list_ = new CMyListCtrl(*this, this);
    list_->setObjectName("1042");
    deleteButton = new ImageButton(QString::fromUtf8("Удалить точку"), QString(), this);
    deleteButton->setObjectName("1010");
    noteEdit_ = new QLineEdit(this);
    noteEdit_->setObjectName("1093");
    // The notes travel with the rows; the edit is never shown.
    noteEdit_->setEnabled(false);
    noteEdit_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(deleteButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sight_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->activate();

    // These signals answer user actions only: setChecked does not emit clicked and setText does
    // not emit textEdited, so LoadControls can fill the controls without running the handlers.
    connect(sight_, &QCheckBox::clicked, this, [this] { OnSightClicked(); });
    connect(list_, &CMyListCtrl::listClicked, this, [this] { OnListClick(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDeletePoint(); });
    connect(noteEdit_, &QLineEdit::textEdited, this, [this] { OnNoteChanged(); });

    // Comes last because it fills the list and sets the controls created above.
    OnInitDialog();
}

MapNodeDlg::~MapNodeDlg() = default;

// Returns the number of points on the left photograph. When either view has no Manag, the old
// values are cleared as well, so ShowValues cannot show those of an earlier pair.
int MapNodeDlg::CollectLeft()
{
    Manag* left = frame_.ViewManag(ShellView::Left);
    Manag* right = frame_.ViewManag(ShellView::Right);
    if (!left || !right)
    {
        errors.clear();
        bases.clear();
        return 0;
    }
    return left->CollectPairs(&right->MainList(), errors, bases);
}

// Mirror of CollectLeft, writing to the same two vectors: a call replaces whatever the other side
// collected.
int MapNodeDlg::CollectRight()
{
    Manag* left = frame_.ViewManag(ShellView::Left);
    Manag* right = frame_.ViewManag(ShellView::Right);
    if (!left || !right)
    {
        errors.clear();
        bases.clear();
        return 0;
    }
    return right->CollectPairs(&left->MainList(), errors, bases);
}

bool MapNodeDlg::OnInitDialog()
{
    closed = false;
    list_->SetColumns({{QString::fromUtf8("№"), 0.12},
                       {QString::fromUtf8("лев."), 0.18},
                       {QString::fromUtf8("прав."), 0.20},
                       {QString::fromUtf8("база"), 0.25},
                       {QString::fromUtf8("погр."), 0.25}});
    deleteButton->setToolTip(QString::fromUtf8("Удалить выделенную точку"));
    BuildRows();
    // The notes are sized from the finished rows, so BuildRows has to come first. With five rows
    // and three stored notes, three are copied and two stay empty; surplus stored notes are left
    // out.
    notes.assign(static_cast<std::size_t>(list_->RowCount()), std::string());
    const std::vector<std::string>& stored = frame_.projectData.vecInfo;
    std::copy_n(stored.begin(), std::min(notes.size(), stored.size()), notes.begin());
    frame_.EnablePhotoStepButtons(false, false, false, false);
    frame_.document.toolMode = 3;
    // Read from the project before LoadControls, which sets the check box from this member.
    showSight = frame_.projectData.bShowAim ? 1 : 0;
    deleteButton->setEnabled(false);
    LoadControls();
    return true;
}

// Stops at the shortest of the requested count, the list and the two value vectors, so a count
// larger than the collected data is harmless.
void MapNodeDlg::ShowValues(int rows)
{
    for (int row = 0; row < rows && row < list_->RowCount(); ++row)
    {
        const auto r = static_cast<std::size_t>(row);
        if (r >= errors.size() || r >= bases.size())
            break;
        list_->SetText(row, 3, FormatNumber(bases[r], 3));
        list_->SetText(row, 4, FormatNumber(errors[r], 3));
    }
}

// Appends to the list, so a refill must empty it first. The right side is collected last and its
// values are the ones shown. With 3 points on the left and 2 on the right there are three rows:
// all get the left mark, the first two the right mark and values.
void MapNodeDlg::BuildRows()
{
    const int left = CollectLeft();
    const int right = CollectRight();
    for (int row = 0; row < std::max(left, right); ++row)
        list_->AddRow(NumberText::FormatInteger(row + 1));
    ShowValues(right);
    for (int row = 0; row < left; ++row)
        list_->SetText(row, 1, kPlacedMark);
    for (int row = 0; row < right; ++row)
        list_->SetText(row, 2, kPlacedMark);
}

// A new row is needed only when the left photograph has more points than the list has rows. With 3
// rows and 4 left points, row index 3 is added and labelled 4; if the right point came first, that
// row exists and only gets its left mark.
void MapNodeDlg::OnLeftNodePlaced()
{
    const int left = CollectLeft();
    const int right = CollectRight();
    if (list_->RowCount() < left)
    {
        const int row = list_->AddRow(NumberText::FormatInteger(list_->RowCount() + 1));
        list_->SetText(row, 1, kPlacedMark);
        // A row added without its note would leave that row's later edits with nowhere to be
        // stored.
        notes.emplace_back();
    }
    else if (left >= 1)
    {
        list_->SetText(left - 1, 1, kPlacedMark);
    }
    // Only points present on both photographs have values to show, hence the smaller count.
    ShowValues(std::min(left, right));
}

// Collects in the opposite order to OnLeftNodePlaced, so the values shown here are those of the
// left side.
void MapNodeDlg::OnRightNodePlaced()
{
    const int right = CollectRight();
    const int left = CollectLeft();
    if (list_->RowCount() < right)
    {
        const int row = list_->AddRow(NumberText::FormatInteger(list_->RowCount() + 1));
        list_->SetText(row, 2, kPlacedMark);
        notes.emplace_back();
    }
    else if (right >= 1)
    {
        list_->SetText(right - 1, 2, kPlacedMark);
    }
    ShowValues(std::min(left, right));
}

void MapNodeDlg::DropSelection()
{
    rowSelected = false;
    frame_.document.selectedNode = SelectedNode{};
    deleteButton->setEnabled(false);
    frame_.RedrawAllViews();
}

// Each unselected row ahead of the first selected one clears the selection, which is then set
// anew. If no row is selected, the clearing is what remains; an empty list changes nothing.
void MapNodeDlg::OnListClick()
{
    for (int row = 0; row < list_->RowCount(); ++row)
    {
        if (!list_->topLevelItem(row)->isSelected())
        {
            DropSelection();
            continue;
        }
        const Manag* left = frame_.ViewManag(ShellView::Left);
        const Manag* right = frame_.ViewManag(ShellView::Right);
        // A view without a Manag gets -2, which fails the page tests in OnDeletePoint.
        const int leftNumber = left ? left->photoNumber : -2;
        const int rightNumber = right ? right->photoNumber : -2;
        note = static_cast<std::size_t>(row) < notes.size() ? notes[static_cast<std::size_t>(row)] : std::string();
        selectedRow = row;
        rowSelected = true;
        // Node numbers start at 1 and rows at 0, so row 0 selects node 1.
        frame_.document.selectedNode = SelectedNode{row + 1, leftNumber, rightNumber, -2};
        frame_.document.AddNodeSelection(row + 1, leftNumber, rightNumber);
        frame_.RedrawAllViews();
        deleteButton->setEnabled(true);
        LoadControls();
        return;
    }
}

// The note is stored only while a row is selected; otherwise it stays in the member alone.
void MapNodeDlg::OnNoteChanged()
{
    TakeValues();
    if (rowSelected && selectedRow >= 0 && static_cast<std::size_t>(selectedRow) < notes.size())
        notes[static_cast<std::size_t>(selectedRow)] = note;
}

// The redraw follows TakeValues so that showSight is already current. The project's own flag is
// written later, by CloseDialog.
void MapNodeDlg::OnSightClicked()
{
    TakeValues();
    frame_.RedrawView(ShellView::Left);
    frame_.RedrawView(ShellView::Right);
}

// Works from the document's selected node, not the list's current row. Deleted nodes are handed to
// unique_ptr and freed on return, after DeleteStereoNode has used the left one. Deleting point 2
// of 4 erases note index 1, so the notes of points 3 and 4 move to indexes 1 and 2.
void MapNodeDlg::OnDeletePoint()
{
    const SelectedNode selected = frame_.document.selectedNode;
    Manag* left = frame_.ViewManag(ShellView::Left);
    Manag* right = frame_.ViewManag(ShellView::Right);
    std::unique_ptr<MapNode> leftNode, rightNode;
    if (left && right)
    {
        if (selected.page1 >= 1)
            leftNode.reset(left->DeleteMapNode(&right->MainList(), selected.number));
        if (selected.page2 >= 1)
            rightNode.reset(right->DeleteMapNode(&left->MainList(), selected.number));
    }
    // The point lives on the plan of its photographs' measuring object, not
    // necessarily on the plan shown: the document looks on every plan.
    if (leftNode && rightNode)
        frame_.document.DeleteStereoNode(*leftNode);
    // The rows below move up one; their notes go with them.
    if ((leftNode || rightNode) && selected.number >= 1 && static_cast<std::size_t>(selected.number) <= notes.size())
        notes.erase(notes.begin() + (selected.number - 1));
    // The list is rebuilt before the notes are resized, because the new row count sets their
    // length.
    RefillList();
    notes.resize(static_cast<std::size_t>(list_->RowCount()));
    DropSelection();
}

// Leaves the notes vector alone; a caller that changes the number of points has to adjust it.
void MapNodeDlg::RefillList()
{
    if (list_->RowCount() > 0)
    {
        list_->DeleteAllRows();
        note.clear();
        LoadControls();
    }
    BuildRows();
}

// Deletes from the highest number down until both counts agree: with 5 points on the left and 3 on
// the right, left points 5 and 4 go.
void MapNodeDlg::DropUnpairedNodes()
{
    Manag* left = frame_.ViewManag(ShellView::Left);
    Manag* right = frame_.ViewManag(ShellView::Right);
    if (!left || !right)
        return;
    left->RemoveLineViews();
    right->RemoveLineViews();
    int leftCount = CollectLeft();
    int rightCount = CollectRight();
    while (leftCount > rightCount)
    {
        std::unique_ptr<MapNode> dropped(left->DeleteMapNode(&right->MainList(), leftCount));
        // Without this exit a deletion that returns nothing would leave the count unchanged and
        // the loop endless.
        if (!dropped)
            break;
        leftCount = CollectLeft();
    }
    while (rightCount > leftCount)
    {
        std::unique_ptr<MapNode> dropped(right->DeleteMapNode(&left->MainList(), rightCount));
        if (!dropped)
            break;
        rightCount = CollectRight();
    }
}

void MapNodeDlg::CloseDialog()
{
    // Makes a second call do nothing, so the project's values are written once per opening.
    if (closed)
        return;
    DropUnpairedNodes();
    frame_.document.photos.UpdateNavButtons();
    closed = true;
    // Has to precede the next assignment, which stores the value read here.
    TakeValues();
    frame_.projectData.bShowAim = showSight != 0;
    const std::size_t rows = static_cast<std::size_t>(list_->RowCount());
    frame_.projectData.vecInfo.assign(notes.begin(), notes.begin() + static_cast<long>(std::min(rows, notes.size())));
    // Pads with empty notes when there are fewer notes than rows.
    frame_.projectData.vecInfo.resize(rows);
    frame_.document.selectedNode = SelectedNode{};
}

void MapNodeDlg::OnCloseToolDialog()
{
    // Unlike the dialogs whose close box takes their values itself, the
    // list's closing step does all of it, run once by CloseTools.
    hide();
    Shell().CloseTools(false);
}

void MapNodeDlg::OnHelpInfo() { Shell().ShowHelpTopic("::/begin.htm"); }

void MapNodeDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1)
    {
        OnHelpInfo();
        event->accept();
        return;
    }
    ToolDialog::keyPressEvent(event);
}

void MapNodeDlg::TakeValues()
{
    showSight = sight_->isChecked() ? 1 : 0;
    note = noteEdit_->text().toStdString();
}

void MapNodeDlg::LoadControls()
{
    sight_->setChecked(showSight != 0);
    noteEdit_->setText(QString::fromStdString(note));
}
