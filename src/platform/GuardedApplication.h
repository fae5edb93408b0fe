#pragma once

#include <QApplication>

// The Qt application object of the program. An exception thrown by a handler
// and left uncaught would leave Qt's event loop through a C frame and end the
// program; every event is therefore delivered under RunCommand, which shows
// the failure in a message box (an Err with its own text) and abandons only
// that event. It also installs Qt's Russian translation (QtTranslation.h),
// so the program and the test programs show Qt's texts alike.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
