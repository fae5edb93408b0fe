/*
 * Shows per-node residuals of a photo pair in a list, with the sum of their absolute values
 * beneath. The constructor settles on an engine, builds the widgets and fills them through
 * OnInitDialog. FillList rereads that same engine on each call, so repeated calls follow its
 * changing residuals.
 */
#include "app/DeltaNodesDlg.h"

#include "app/ResidualList.h"
#include "model/ShellService.h"
#include "photogrammetry/DisplayedPhotoPair.h"
#include "photogrammetry/NodeErrorReport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

DeltaNodesDlg::DeltaNodesDlg(QWidget* parent, DisplayedPair* pair) : QDialog(parent)
{
    if (!pair)
    {
        // The dialog owns this fallback; a pair passed in stays the caller's and must outlive the
        // dialog.
        ownEngine = std::make_unique<DisplayedPhotoPair>();
        pair = ownEngine.get();
    }
    engine = pair;
    setObjectName("222");
    setWindowTitle(QString::fromUtf8("Delta узлов"));
    // 108 x 164 dialog units of "MS Shell Dlg" 8 at 300, 300.
    resize(162, 267);
    // By DialogUnits' rounding at 6 by 13 pixels, y is 300 * 13 / 8 = 487.5, so 488.
    move(450, 488);

    list_ = new QTreeWidget(this);
    list_->setObjectName("10421");
    total_ = new QLabel(QString::fromUtf8("Static"), this);
    total_->setObjectName("10342");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(total_);
    layout->activate();
    OnInitDialog();
}

DeltaNodesDlg::~DeltaNodesDlg() = default;

bool DeltaNodesDlg::OnInitDialog()
{
    SetUpResidualList(list_, QString::fromUtf8("delt"));
    FillList();
    return true;
}

void DeltaNodesDlg::FillList()
{
    // One snapshot feeds both rows and total, so they agree.
    const std::vector<double> residuals = engine->Residuals();
    FillResidualList(list_, ResidualRows(residuals));
    totalText = NodeErrorTotalText(SumOfAbsolute(residuals));
    total_->setText(QString::fromStdString(totalText));
}

void DeltaNodesDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Shell().FocusActiveView();
        event->accept();
        return;
    case Qt::Key_Escape: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}
