#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts - the buttons of message boxes, the file dialogs, the print
// dialogs - in Russian, like the rest of the program, whatever the locale the
// program runs in: Qt's "qtbase" Russian translation from the folder given
// (Qt's translations folder unless told otherwise) is installed in the
// application. False, and Qt's English kept, when the folder holds none.
bool InstallQtTranslation(QCoreApplication& application, const QString& folder = QString());
