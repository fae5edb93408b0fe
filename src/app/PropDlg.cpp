/*
 * Builds the tabbed settings dialog and carries its page number through the project data. The
 * constructor reads iPageTab1 once the tabs exist, and closing stores the current index before
 * handing over to ToolDialog.
 */
#include "app/PropDlg.h"

#include "app/CMainFrame.h"
#include "app/DialogUnits.h"
#include "app/ObjPage1.h"
#include "app/ObjPage1b.h"
#include "app/ObjPage2.h"
#include "app/ObjPage3.h"
#include "app/ObjPage4.h"
#include "model/ShellService.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

PropDlg::PropDlg(CMainFrame& frame) : ToolDialog(&frame), frame_(frame)
{
    setObjectName("137");
    setWindowTitle(QString::fromUtf8("Свойства"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("1087");
    tabs_->addTab(new ObjPage1(frame), QString::fromUtf8("Св-ва"));
    tabs_->addTab(new ObjPage2(frame), QString::fromUtf8("Видим.объктов"));
    tabs_->addTab(new ObjPage1b, QString::fromUtf8("Верт.ориентир"));
    tabs_->addTab(new ObjPage3(frame), QString::fromUtf8("DXF"));
    tabs_->addTab(new ObjPage4(frame), QString::fromUtf8("Цвет"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tabs_);
    PlaceAsTemplate(*this, 100, 360, 181, 193, kShellDlg8);

    // The number counts tabs in the order added above, so 3 opens the DXF page; reordering the
    // pages changes what a stored number opens.
    const int page = frame_.projectData.iPageTab1;
    tabs_->setCurrentIndex(page >= 0 && page < kPageCount ? page : 0);
}

void PropDlg::OnCloseToolDialog()
{
    frame_.projectData.iPageTab1 = tabs_->currentIndex();
    ToolDialog::OnCloseToolDialog();
}

bool PropDlg::OnToolKey(QKeyEvent& event)
{
    // False reports every key but F1 as not handled here.
    if (event.key() != Qt::Key_F1)
        return false;
    Shell().ShowHelpTopic("::/svva.htm");
    return true;
}
