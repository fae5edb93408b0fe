/*
 * Builds a fixed 330 by 60 pixel notice holding one word-wrapped label; how it is placed and
 * closed comes from ProgressDlg.
 */
#include "app/ProcCalcDlg.h"

#include <QLabel>
#include <QVBoxLayout>

ProcCalcDlg::ProcCalcDlg(QWidget* parent) : ProgressDlg(parent)
{
    setObjectName("200");
    setWindowTitle(QString::fromUtf8("Расчет"));
    auto* text =
        new QLabel(QString::fromUtf8("Расчет положения мерных объектов. Это может занять некоторое время."), this);
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    setFixedSize(330, 60);
}
