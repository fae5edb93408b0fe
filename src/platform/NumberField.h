#pragma once

#include <QLineEdit>

#include <string>

// A dialog's edit that holds a number, with the data exchange of the dialogs
// that use it: SetValue shows a member, TakeValue takes the typed number back
// into it. Number text never depends on the locale ("." as the decimal point).
class NumberField : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);

    // Shows the value as printf "%.15g" does.
    void SetValue(double value);
    // A text that holds one finite number (white space around it allowed)
    // sets `member` and answers true. Any other text shows kPrompt, gives the
    // field the keyboard with its text selected and answers false, `member`
    // left as it was: the user corrects the one field before anything else is
    // taken, so a dialog taking several fields stops at the first that fails
    // (`a.TakeValue(x) && b.TakeValue(y)`) and the prompt shows once.
    bool TakeValue(double& member);

    static constexpr const char* kPrompt = "Введите число.";
};
