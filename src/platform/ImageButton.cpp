/*
 * Gives a push button a second way to size and paint itself, chosen by wrapped_. While the flag is
 * off, the hints and the painting are QPushButton's own; while it is on, WrappedTextRect measures
 * the broken text for the hints and paintEvent breaks it with the same flags.
 */
#include "platform/ImageButton.h"

#include <QFontMetrics>
#include <QIcon>
#include <QStyleOption>
#include <QStylePainter>

namespace
{
// Room around a wrapped text inside the button's bevel, pixels.
constexpr int kWrapMargin = 4;
// The widest a wrapped button asks to be, pixels.
constexpr int kWrapWidth = 100;
} // namespace

ImageButton::ImageButton(const QString& text, const QString& toolTip, QWidget* parent) : QPushButton(text, parent)
{
    setToolTip(toolTip);
    // Qt turns auto-default on for push buttons inside a dialog, so clearing the default state
    // alone would not keep Enter away.
    setAutoDefault(false);
    setDefault(false);
}

void ImageButton::SetPicture(const QIcon& picture) { setIcon(picture); }

void ImageButton::SetWrapped(bool wrapped)
{
    wrapped_ = wrapped;
    updateGeometry();
    update();
}

QRect ImageButton::WrappedTextRect(int width) const
{
    // The height is only ample room for the lines, and the lower bound of 1 keeps the width
    // positive on a very narrow button.
    return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - 2 * kWrapMargin), 10000),
                                      Qt::AlignCenter | Qt::TextWordWrap, text());
}

QSize ImageButton::sizeHint() const
{
    if (!wrapped_)
        return QPushButton::sizeHint();
    const QRect box = WrappedTextRect(kWrapWidth);
    // A text box of 60 by 30 asks for 74 by 42.
    return QSize(std::max(box.width(), 1) + 2 * kWrapMargin + 6, box.height() + 2 * kWrapMargin + 4);
}

QSize ImageButton::minimumSizeHint() const { return wrapped_ ? sizeHint() : QPushButton::minimumSizeHint(); }

void ImageButton::paintEvent(QPaintEvent* event)
{
    if (!wrapped_)
    {
        QPushButton::paintEvent(event);
        return;
    }
    // The bevel as the style draws it, then the text broken over lines.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the option's copy is emptied, so the style draws no caption and text() still holds it
    // for the call below.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect inside = rect().adjusted(kWrapMargin, kWrapMargin, -kWrapMargin, -kWrapMargin);
    painter.drawItemText(inside, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
}
