#pragma once

#include <QDialog>

class QCloseEvent;
class QKeyEvent;
class QSize;
class QPoint;

// The base of the three progress dialogs (the fit of every measuring object,
// the project save, the photograph loading): modeless, without buttons, shown
// at once and placed over the main window by one formula; the working code
// that made one deletes it when the work ends. Nothing the user does closes
// it: Enter hands the keyboard to the active view, Esc and the close box do
// nothing.
class ProgressDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressDlg(QWidget* parent = nullptr);

    // Where a dialog of outer size `dialog` goes for a main window of outer
    // size `frame`: x = Fw / 2 - Dw / 2, y = Fh / 2 + Dh / 2, each half an
    // integer division; screen pixels, not added to the window's own position,
    // so the dialog stands centred and just below the middle of a maximised
    // main window.
    static QPoint PositionFor(const QSize& frame, const QSize& dialog);
    // Moves the dialog there, keeping its size, and raises it.
    void PlaceOver(const QWidget& frame);

    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
