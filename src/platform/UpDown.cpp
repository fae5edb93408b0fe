/*
 * Stacks two small buttons and turns their clicks and the Up and Down keys into the same deltaPos
 * signal. No value or range is kept here; whoever connects to the signal applies the step.
 */
#include "platform/UpDown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QToolButton* Arrow(QWidget* parent, Qt::ArrowType direction, const char* name)
{
    auto* arrow = new QToolButton(parent);
    arrow->setObjectName(name);
    arrow->setArrowType(direction);
    // A held button repeats its clicked signal, and so deltaPos.
    arrow->setAutoRepeat(true);
    // Keeps keyboard focus off the buttons, so key presses reach keyPressEvent of the UpDown
    // itself.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setFixedSize(16, 11);
    return arrow;
}
} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), upper_(Arrow(this, Qt::UpArrow, "upperArrow")), lower_(Arrow(this, Qt::DownArrow, "lowerArrow"))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upper_);
    layout->addWidget(lower_);
    connect(upper_, &QToolButton::clicked, this, [this] { emit deltaPos(-1); });
    connect(lower_, &QToolButton::clicked, this, [this] { emit deltaPos(1); });
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        emit deltaPos(-1);
    else if (event->key() == Qt::Key_Down)
        emit deltaPos(1);
    else
        QWidget::keyPressEvent(event);
}
