#pragma once

// What a person does in a modal dialog, scripted on the open dialog: armed
// before the click that opens it, the script runs from inside the dialog's
// own event loop once the dialog is shown, and should end it (OK or Cancel)
// as the person would. A dialog the script left open is cancelled, so a
// test fails rather than hangs; a dialog that never opens leaves Ran() false.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class ModalScript
{
public:
    explicit ModalScript(std::function<void(QDialog&)> script) : state_(std::make_shared<State>())
    {
        state_->script = std::move(script);
        auto state = state_;
        state->timer.setInterval(5);
        QObject::connect(&state->timer, &QTimer::timeout,
                         [state]
                         {
                             auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                             if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow())
                             {
                                 // A person works in the dialog once it is the active
                                 // window: focus and keys reach it only then.
                                 if (dialog && dialog->isVisible())
                                     QApplication::setActiveWindow(dialog);
                                 if (++state->polls > 400)
                                     state->timer.stop();
                                 return;
                             }
                             state->timer.stop();
                             state->dialogName = dialog->objectName().toStdString();
                             state->ran = true;
                             state->script(*dialog);
                             if (dialog->isVisible())
                             {
                                 state->leftOpen = true;
                                 dialog->reject();
                             }
                         });
        state->timer.start();
    }
    ~ModalScript() { state_->timer.stop(); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    bool Ran() const { return state_->ran; }
    // The object name of the dialog the script ran on (its resource id).
    const std::string& DialogName() const { return state_->dialogName; }
    // The script did not end the dialog.
    bool LeftOpen() const { return state_->leftOpen; }

private:
    struct State
    {
        std::function<void(QDialog&)> script;
        QTimer timer;
        int polls = 0;
        bool ran = false;
        bool leftOpen = false;
        std::string dialogName;
    };
    std::shared_ptr<State> state_;
};
