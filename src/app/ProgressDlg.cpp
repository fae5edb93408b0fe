#include "app/ProgressDlg.h"

#include "model/ShellService.h"

#include <QCloseEvent>
#include <QKeyEvent>

ProgressDlg::ProgressDlg(QWidget* parent) : QDialog(parent)
{
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // It tells; it takes neither the activation nor the keyboard from the
    // window the user works in, which gets them back when the work ends.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

QPoint ProgressDlg::PositionFor(const QSize& frame, const QSize& dialog)
{
    return QPoint(frame.width() / 2 - dialog.width() / 2, frame.height() / 2 + dialog.height() / 2);
}

void ProgressDlg::PlaceOver(const QWidget& frame)
{
    move(PositionFor(frame.frameGeometry().size(), frameGeometry().size()));
    raise();
}

void ProgressDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter: Shell().FocusActiveView(); break;
    default: break;
    }
    event->accept();
}

void ProgressDlg::closeEvent(QCloseEvent* event) { event->ignore(); }
