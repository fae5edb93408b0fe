#pragma once

#include <QPushButton>

class QIcon;
class QPaintEvent;

// The push button of the program's dialogs and panels: a text, a tooltip and
// optionally a picture beside the text. It is never a dialog's default
// button, so Enter in a dialog never presses it (a click or the space bar
// does); the tool dialogs give Enter a meaning of their own. A wrapped button
// breaks its text over lines at the spaces, as a narrow button of a dialog
// shows a long caption.
class ImageButton : public QPushButton
{
    Q_OBJECT
public:
    ImageButton(const QString& text, const QString& toolTip, QWidget* parent = nullptr);

    void SetPicture(const QIcon& picture);
    void SetWrapped(bool wrapped);
    bool Wrapped() const { return wrapped_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text's box when wrapped within `width` pixels.
    QRect WrappedTextRect(int width) const;

    bool wrapped_ = false;
};
