#pragma once

#include <QWidget>

class CMainFrame;
class ImageButton;
class QEvent;
class QKeyEvent;
class QString;

// The base of the tool panels: a frameless pop-up window owned by the frame,
// created once at start-up and kept beside the views (the frame places it),
// laid out from its dialog template in dialog units. It shows without taking
// the activation, so the views keep the keyboard while the panels appear.
//
// `bPanelActive` follows the window activation. A mouse press on the panel or
// on one of its buttons counts as activating it: on the desktop the panels
// were made for, a click activates a panel before its button acts, while
// under X11 the activation may come after the click.
//
// Keys reaching a panel: Enter hands the keyboard to the frame's active view
// (a panel has no values to take), Esc is consumed and does what the panel
// says (OnEscape), F1 opens the help the frame chooses for the open dialog or
// the tool; the frame's own keys do not reach a panel.
class ToolPanel : public QWidget
{
    Q_OBJECT
public:
    // `resourceId` names the window; the size is the template's, in dialog units.
    ToolPanel(CMainFrame& frame, int resourceId, int widthUnits, int heightUnits);

    bool bPanelActive = true;

protected:
    // A button of the template (dialog units), named by its id, with its
    // tooltip and its picture (none for 0; a picture replaces the caption).
    ImageButton* AddButton(int id, int x, int y, int width, int height, const QString& caption, const QString& toolTip,
                           int picture);
    // Esc on the panel; consumed whatever it does.
    virtual void OnEscape() {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CMainFrame& frame_;

private:
    // True when the key was one of the panel's own.
    bool OnPanelKey(const QKeyEvent& key);
};
