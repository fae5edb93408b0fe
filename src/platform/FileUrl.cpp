/*
 * Lets Qt make the path absolute and then encode it as a file URL.
 */
#include "platform/FileUrl.h"

#include <QFileInfo>
#include <QString>
#include <QUrl>

std::string FileUrlOfPath(const std::string& pathUtf8)
{
    const QString absolute = QFileInfo(QString::fromStdString(pathUtf8)).absoluteFilePath();
    return QUrl::fromLocalFile(absolute).toEncoded(QUrl::FullyEncoded).toStdString();
}
