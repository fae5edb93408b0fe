#pragma once

#include <QWidget>

class QToolButton;

// The up-down arrows beside a dialog's number field. Each step is announced
// with the delta the dialogs' handlers take: -1 for the upper arrow and +1
// for the lower one (the sign the arrows' default range gives, by which a
// handler lowers its value on a positive delta). The arrow keys step as the
// arrows while the control has the focus; a held arrow repeats.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    QToolButton* UpperArrow() const { return upper_; }
    QToolButton* LowerArrow() const { return lower_; }

signals:
    void deltaPos(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* upper_;
    QToolButton* lower_;
};
