/*
 * Runs the tool for points placed on a single photograph: it sets the document's tool mode, offers
 * the sight option and deletes the last point of the active photograph. Opening copies the
 * project's sight flag to showSight and the check box; clicks and closing copy it back. Deletion
 * takes the node from the photograph first and then has the document remove its counterpart from
 * the plans.
 */
#include "app/MapNodeMonoDlg.h"

#include "app/CMainFrame.h"
#include "app/DialogUnits.h"
#include "document/CPraxaDoc.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "platform/ImageButton.h"
#include "platform/UserService.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <memory>

MapNodeMonoDlg::MapNodeMonoDlg(CMainFrame& frame) : ToolDialog(&frame, KeyFilter::EscapeOnly), frame_(frame)
{
    setObjectName("173");
    setWindowTitle(QString::fromUtf8("Установка моно СТ"));
    PlaceAsTemplate(*this, 45, 360, 72, 65, kShellDlg8);

    delete_ = new ImageButton(QString::fromUtf8("Удалить последнюю ситуац.точку"), QString(), this);
    delete_->setObjectName("10223");
    delete_->SetWrapped(true);
    sight_ = new QCheckBox(QString::fromUtf8("Показать прицел"), this);
    sight_->setObjectName("10238");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(delete_);
    layout->addWidget(sight_);
    layout->addStretch(1);
    layout->activate();

    connect(delete_, &QPushButton::clicked, this, [this] { OnDeleteLastPoint(); });
    connect(sight_, &QCheckBox::clicked, this, [this] { OnSightClicked(); });

    // Runs after the check box exists, since LoadControls sets it.
    OnInitDialog();
}

MapNodeMonoDlg::~MapNodeMonoDlg() = default;

bool MapNodeMonoDlg::OnInitDialog()
{
    closed = false;
    frame_.document.toolMode = 4;
    showSight = frame_.projectData.bShowAim ? 1 : 0;
    LoadControls();
    return true;
}

// The project's flag is stored before the redraws, so both views are redrawn with the new value
// already in place.
void MapNodeMonoDlg::OnSightClicked()
{
    TakeValues();
    frame_.projectData.bShowAim = showSight != 0;
    frame_.RedrawView(ShellView::Left);
    frame_.RedrawView(ShellView::Right);
}

// Depends on which view is active: the plan gives a message asking for a photograph, and a view
// other than the two photographs is ignored without one.
void MapNodeMonoDlg::OnDeleteLastPoint()
{
    const ShellView active = frame_.ActiveView();
    if (active == ShellView::Plan)
    {
        ShowMessage(kChoosePhoto);
        return;
    }
    if (active != ShellView::Left && active != ShellView::Right)
        return;
    Manag* photo = frame_.ViewManag(active);
    if (!photo)
        return;
    // The count doubles as the number of the last point: with 3 points, number 3 is deleted. Zero
    // has to be caught first, as there would be no such point.
    const int count = photo->CountMapNodeMonos();
    if (count == 0)
    {
        ShowMessage(kNoPoints);
        return;
    }
    // The point lives on the plan of its photograph's measuring object, not
    // necessarily on the plan shown: the document looks on every plan.
    if (std::unique_ptr<MapNode> node{photo->DeleteMapNodeMono(count)})
        frame_.document.DeleteMonoNode(*node);
    // Only the active photograph is redrawn here, whether or not a node was returned.
    frame_.RedrawView(active);
}

// The guard lets the closing step take effect once; a later call would drop a selection made
// since.
void MapNodeMonoDlg::CloseDialog()
{
    if (closed)
        return;
    closed = true;
    TakeValues();
    frame_.projectData.bShowAim = showSight != 0;
    frame_.document.selectedNode = SelectedNode{};
}

// Only hides the window and asks the shell to close the tools; the values are stored in
// CloseDialog.
void MapNodeMonoDlg::OnCloseToolDialog()
{
    hide();
    Shell().CloseTools(false);
}

void MapNodeMonoDlg::TakeValues() { showSight = sight_->isChecked() ? 1 : 0; }

void MapNodeMonoDlg::LoadControls() { sight_->setChecked(showSight != 0); }

// Enter is accepted here and goes no further; other keys are left to ToolDialog.
void MapNodeMonoDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        event->accept();
        return;
    }
    ToolDialog::keyPressEvent(event);
}
