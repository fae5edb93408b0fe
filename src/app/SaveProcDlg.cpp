/*
 * Builds a fixed-size window around one progress bar without percentage text, which Bar() hands
 * out so that other code can advance it.
 */
#include "app/SaveProcDlg.h"

#include <QProgressBar>
#include <QVBoxLayout>

SaveProcDlg::SaveProcDlg(QWidget* parent) : ProgressDlg(parent)
{
    setObjectName("219");
    setWindowTitle(QString::fromUtf8("Сохранение файла"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName("10325");
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    setFixedSize(300, 60);
}
