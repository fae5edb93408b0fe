// The frame's look at the keys: every key-down of the frame or of one of its
// views passes here before the window it is addressed to handles it. A tool
// dialog is a window of its own and keeps its keys.
#include "app/CMainFrame.h"

#include "document/CPraxaDoc.h"
#include "model/ManagPlan.h"
#include "plan/MyText.h"

#include <QApplication>
#include <QKeyEvent>

namespace
{
// The text being placed (tool 17) or being moved (tool 15) one size step up
// or down; true when there was one.
bool StepTextSize(CPraxaDoc& document, bool up)
{
    MyText* text = nullptr;
    if (document.toolMode == 17)
        text = dynamic_cast<MyText*>(document.CurrentPlan()->ShapeBeingCreated());
    else if (document.toolMode == 15)
        text = MyText::TextBeingMoved();
    if (!text)
        return false;
    text->StepSize(up);
    return true;
}
} // namespace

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
    case Qt::Key_M:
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
        break;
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
        else if (StepTextSize(document, true))
            RedrawView(ShellView::Plan);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (document.toolMode == 10)
            FragmentShrink();
        else if (StepTextSize(document, false))
            RedrawView(ShellView::Plan);
        break;
    default: break;
    }
}
