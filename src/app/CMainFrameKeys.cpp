// The frame's look at the keys: every key-down of the frame or of one of its
// views passes here before the window it is addressed to handles it. A tool
// dialog is a window of its own and keeps its keys.
#include "app/CMainFrame.h"

#include "document/CPraxaDoc.h"

#include <QApplication>
#include <QKeyEvent>

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
    {
        auto* widget = static_cast<QWidget*>(watched);
        // Once per key: at the widget it is addressed to, not again as it
        // travels up to the frame.
        QWidget* addressee = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (widget == addressee && (widget == this || isAncestorOf(widget)))
            PreTranslateMessage(*static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::PreTranslateMessage(QKeyEvent& key)
{
    switch (key.key())
    {
    case Qt::Key_Escape:
        // Ends whatever runs; a figure being dragged goes back where it was.
        CloseTools(false);
        RedrawView(ShellView::Plan);
        break;
    // Plus and minus, on the main keyboard (the "=+" and "-_" keys, shifted
    // or not) or on the keypad.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (document.toolMode == 10)
            FragmentGrow();
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (document.toolMode == 10)
            FragmentShrink();
        break;
    default: break;
    }
}
