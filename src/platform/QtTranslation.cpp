/*
 * Loads Qt's Russian message catalogue and installs it in the application.
 */
#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtTranslation(QCoreApplication& application, const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Owned by the application, because installing takes no ownership and the translator must
    // outlive this call.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ru"), from))
    {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
