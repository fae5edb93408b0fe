/*
 * Sets up a small fixed-size window with a textless progress bar, which its driver reaches through
 * Bar() to advance.
 */
#include "app/LoadProcDlg.h"

#include <QProgressBar>
#include <QVBoxLayout>

LoadProcDlg::LoadProcDlg(QWidget* parent) : ProgressDlg(parent)
{
    setObjectName("250");
    setWindowTitle(QString::fromUtf8("Загрузка снимков"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName("10411");
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    setFixedSize(300, 60);
}
