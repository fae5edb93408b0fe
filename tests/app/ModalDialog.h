#pragma once

// A modal dialog handled as a person handles it: the script runs on the
// dialog once its own event loop is running, clicks and types into it and
// ends it with one of its buttons (a dialog the script leaves open is
// cancelled, so a failed check never hangs the test). The handle says whether
// the dialog opened, and so whether the script ran; once the handle is gone
// the script no longer waits.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class ModalHandle
{
public:
    ~ModalHandle()
    {
        if (timer)
        {
            timer->stop();
            timer->deleteLater();
        }
    }

    bool ran = false;
    QPointer<QTimer> timer;
};

// The script for the next modal dialog of class D; it gives up after `tries`
// passes of the event loop without one.
template <class D>
std::shared_ptr<ModalHandle> OnNextModal(std::function<void(D&)> script, int tries = 1000)
{
    auto handle = std::make_shared<ModalHandle>();
    auto* timer = new QTimer;
    timer->setInterval(0);
    handle->timer = timer;
    const std::weak_ptr<ModalHandle> weak = handle;
    QObject::connect(timer, &QTimer::timeout,
                     [timer, script, weak, left = tries]() mutable
                     {
                         const std::shared_ptr<ModalHandle> waiting = weak.lock();
                         auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
                         if (waiting && !dialog && --left > 0)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         if (!waiting || !dialog)
                             return;
                         waiting->ran = true;
                         const QPointer<D> open(dialog);
                         script(*dialog);
                         if (open && open->isVisible())
                             open->reject();
                     });
    timer->start();
    return handle;
}
