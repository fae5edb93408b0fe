// The frame's keyboard: the keys it acts on before the focused window of its
// own window gets them (a tool dialog, a window of its own, keeps its keys).
#include "app/CMainFrame.h"

#include <QApplication>
#include <QKeyEvent>

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key the focused widget leaves is offered to its parents in turn, each
    // time through this filter: only its first receiver counts.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (watched != first || static_cast<QWidget*>(watched)->window() != this)
        return false;
    PreTranslateMessage(*static_cast<QKeyEvent*>(event));
    return false;
}

void CMainFrame::PreTranslateMessage(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_M)
    {
        // With the tools closed the command always opens the wizard: an open
        // one is closed and opened anew. Once the key has been delivered: the
        // new wizard's key filter, installed in front of this one while the
        // application is still handing the key round, would have the key
        // offered to this filter again, and again.
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                CloseTools(true);
                OnCrater();
            },
            Qt::QueuedConnection);
    }
}
