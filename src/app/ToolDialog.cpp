#include "app/ToolDialog.h"

#include "app/CMainFrame.h"
#include "model/ShellService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

ToolDialog::ToolDialog(QWidget* parent, bool filterKeys)
    : ToolDialog(parent, filterKeys ? KeyFilter::EnterAndEscape : KeyFilter::None)
{
}

ToolDialog::ToolDialog(QWidget* parent, KeyFilter filter) : QDialog(parent), filter_(filter)
{
    setWindowFlags(Qt::Tool);
    setModal(false);
    // The keys reach the focused control first and QDialog only when that
    // control ignores them; the filter sees them before either, as the tool
    // dialogs' message filter did.
    if (filter_ != KeyFilter::None)
        qApp->installEventFilter(this);
}

ToolDialog::~ToolDialog()
{
    if (filter_ != KeyFilter::None)
        qApp->removeEventFilter(this);
}

void ToolDialog::OnCloseToolDialog()
{
    TakeValues();
    closed = true;
    hide();
    Shell().CloseTools(false);
}

void ToolDialog::closeEvent(QCloseEvent* event)
{
    // Not QDialog's closeEvent, which would reject (and reject does nothing here).
    event->accept();
    OnCloseToolDialog();
}

bool ToolDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != this && !isAncestorOf(widget))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (filter_ == KeyFilter::EscapeOnly)
    {
        if (key->key() != Qt::Key_Escape)
            return OnToolKey(*key);
        OnCloseToolDialog();
        return true;
    }
    switch (key->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Shell().FocusActiveView();
        TakeValues();
        return true;
    case Qt::Key_Escape: OnCloseToolDialog(); return true;
    default: return OnToolKey(*key);
    }
}

void ToolDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1)
    {
        if (CMainFrame* frame = CMainFrame::Instance())
            frame->OnHelpKey();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
