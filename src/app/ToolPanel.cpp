/*
 * Builds a small tool window in which the window and its buttons send their events through one
 * filter. Mouse presses are noted and passed on, while a key press goes to OnPanelKey first and
 * reaches the focused button only when that declines it. The activation flag has two writers, the
 * window's activation events and the filter.
 */
#include "app/ToolPanel.h"

#include "app/ButtonPictures.h"
#include "app/CMainFrame.h"
#include "app/DialogUnits.h"
#include "platform/ImageButton.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>

#include <algorithm>

namespace
{
// The pictures' size on the buttons: a 24 px pictogram, smaller on the low
// buttons so the bevel still shows around it.
constexpr int kPictureSize = 24;
constexpr int kBevel = 8;
} // namespace

ToolPanel::ToolPanel(CMainFrame& frame, int resourceId, int widthUnits, int heightUnits)
    : QWidget(&frame, Qt::Tool | Qt::FramelessWindowHint), frame_(frame)
{
    setObjectName(QString::number(resourceId));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(DialogUnitsToX(widthUnits, kShellDlg8), DialogUnitsToY(heightUnits, kShellDlg8));
    // The panel filters itself too, so a key that arrives while no button has the focus takes the
    // same way through OnPanelKey.
    installEventFilter(this);
}

ImageButton* ToolPanel::AddButton(int id, int x, int y, int width, int height, const QString& caption,
                                  const QString& toolTip, int picture)
{
    auto* button = new ImageButton(picture ? QString() : caption, toolTip, this);
    button->setObjectName(QString::number(id));
    button->setGeometry(DialogUnitsToX(x, kShellDlg8), DialogUnitsToY(y, kShellDlg8), DialogUnitsToX(width, kShellDlg8),
                        DialogUnitsToY(height, kShellDlg8));
    if (picture)
    {
        // The bevel comes off the shorter side and the result is capped at 24: a button of 60 by
        // 20 px gets a 12 px picture, one of 40 by 40 px the full 24. The geometry must be set
        // before this, as the size is read back from the button.
        const int side = std::min(kPictureSize, std::min(button->width(), button->height()) - kBevel);
        button->setIconSize(QSize(side, side));
        button->SetPicture(ButtonPicture(picture));
    }
    button->installEventFilter(this);
    return button;
}

bool ToolPanel::event(QEvent* event)
{
    switch (event->type())
    {
    case QEvent::WindowActivate: bPanelActive = true; break;
    case QEvent::WindowDeactivate: bPanelActive = false; break;
    default: break;
    }
    return QWidget::event(event);
}

bool ToolPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The panel and its buttons: a press activates before the button acts,
    // and the panel's keys are seen before the focused button.
    switch (event->type())
    {
    // The press is noted but not consumed, so the button still gets its click.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: bPanelActive = true; break;
    case QEvent::KeyPress:
        if (OnPanelKey(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ToolPanel::OnPanelKey(const QKeyEvent& key)
{
    switch (key.key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter: frame_.FocusActiveView(); return true;
    case Qt::Key_Escape: OnEscape(); return true;
    case Qt::Key_F1: frame_.OnHelpKey(); return true;
    default: return false;
    }
}
