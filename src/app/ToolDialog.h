#pragma once

#include <QDialog>

class QCloseEvent;
class QEvent;
class QKeyEvent;

// The base of the modeless tool dialogs (a tool window over the main frame).
// Closing one is ending the current tool: its close box runs the dialog's
// OnCloseToolDialog, which hides it and asks the frame to close the tools;
// the frame then runs the dialog's closing step once, forgets its pointer and
// destroys the dialog later, outside the dialog's own handlers.
//
// With the key filter on (the line, crater, print and camera dialogs and the
// focus dialog), every key-down of the dialog or of one of its controls is
// seen first: Enter hands the keyboard to the frame's active view and lets the
// dialog take its values from its controls (TakeValues), Esc closes the dialog
// as its close box does; both are consumed, so no default button is pressed.
// The point lists filter Esc alone: it closes them, and every other key
// (Enter included) goes to the focused control and the dialog as usual.
// QDialog's own accept and reject do nothing on a tool dialog: it ends only
// through the frame.
class ToolDialog : public QDialog
{
    Q_OBJECT
public:
    enum class KeyFilter
    {
        EnterAndEscape,
        EscapeOnly,
        None,
    };

    explicit ToolDialog(QWidget* parent = nullptr, bool filterKeys = true);
    ToolDialog(QWidget* parent, KeyFilter filter);
    ~ToolDialog() override;

    // Set once the dialog has been closed by the user; the frame reads the
    // dialog's values only once, whichever way it ends.
    bool closed = false;

    // The close handler: hides the dialog and closes the tools (false).
    virtual void OnCloseToolDialog();

    void accept() override {}
    void reject() override {}

protected:
    // The data exchange of Enter: the controls' values into the dialog's members.
    virtual void TakeValues() {}
    // A key of the filter that is neither Enter nor Esc (F1 of the dialogs
    // that open their help topic); true consumes it. With the Esc filter every
    // other key comes here first.
    virtual bool OnToolKey(QKeyEvent& /*event*/) { return false; }

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // F1 that neither a control nor the dialog took: the help the frame
    // chooses for the open dialog or the tool.
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyFilter filter_;
};
