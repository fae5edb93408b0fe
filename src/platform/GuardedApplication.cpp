#include "platform/GuardedApplication.h"

#include "platform/QtTranslation.h"
#include "platform/UserService.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Before the first window, so that every Qt text shown speaks Russian.
    InstallQtTranslation(*this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunCommand([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
