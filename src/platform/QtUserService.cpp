/*
 * Answers the program's requests to the user and the desktop through Qt: message boxes, file,
 * colour and print dialogs, and the opening of files and web addresses. A file request passes
 * through Prepare, which sets up the dialog and turns the filter text into Qt's form, and then
 * through RunFileDialog, whose empty list means a cancel. Dialogs run modally over the active
 * window, so their calls return only when the user has answered.
 */
#include "platform/QtUserService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace
{

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

std::string FromQt(const QString& text) { return text.toStdString(); }

QStringList SplitBars(const std::string& filter) { return ToQt(filter).split(QLatin1Char('|')); }

// One filter entry: the description without any pattern list of its own in
// trailing parentheses (Qt reads the patterns from there), then the patterns.
QString FilterEntry(QString description, const QString& patternText)
{
    description = description.trimmed();
    if (description.endsWith(QLatin1Char(')')))
    {
        // The last parenthesis opens the pattern list, so "Photo (old) (*.JPG)" keeps "Photo
        // (old)"; without an opening one the text stays whole.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            description = description.left(open).trimmed();
    }
    QStringList patterns;
    for (const QString& part : patternText.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
    {
        if (!patterns.contains(part))
            patterns << part;
    }
    // The loop below appends to patterns, so it walks a copy. For *.JPG;*.JPEG the result is *.JPG
    // *.JPEG *.jpg *.jpeg, while *.frag gains nothing.
    const QStringList given = patterns;
    for (const QString& part : given)
    {
        const QString lower = part.toLower();
        if (!patterns.contains(lower))
            patterns << lower;
    }
    if (description.isEmpty())
        description = given.join(QLatin1Char(' '));
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void Prepare(QFileDialog& dialog, const FileDialogRequest& request)
{
    // Set first, because Qt wants this option in place before the other properties are changed.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(ToQt(request.title));
    dialog.setNameFilters(ToQt(QtNameFilters(request.filter)).split(QStringLiteral(";;")));
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQt(request.defaultExtension));
    if (!request.initialFolder.empty())
    {
        const QFileInfo info(ToQt(request.initialFolder));
        // A request may name a file here; its parent folder is then used.
        dialog.setDirectory(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    }
    if (!request.initialName.empty())
        dialog.selectFile(ToQt(request.initialName));
}

QStringList RunFileDialog(QFileDialog& dialog)
{
    // The selection is read only after acceptance, so no file left marked in a cancelled dialog
    // reaches the caller.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

std::string QtNameFilters(const std::string& filter)
{
    QStringList entries;
    const QStringList parts = SplitBars(filter);
    // Splitting gives at least one part, so an empty filter also lands here, adds no entry and
    // gets the fallback below.
    if (parts.size() == 1)
    {
        // A bare pattern is its own description.
        if (!parts.front().trimmed().isEmpty())
            entries << FilterEntry(parts.front(), parts.front());
    }
    else
    {
        // Parts go in pairs: "JPEG|*.JPG||" splits into "JPEG", "*.JPG" and two empty parts, which
        // end the loop. A last part without a partner is left out.
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        {
            if (parts[i].isEmpty() && parts[i + 1].isEmpty())
                break; // the closing "||"
            entries << FilterEntry(parts[i], parts[i + 1]);
        }
    }
    if (entries.isEmpty())
        entries << QStringLiteral("* (*)");
    return FromQt(entries.join(QStringLiteral(";;")));
}

MsgAnswer QtUserService::ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                        MsgIcon icon)
{
    // With no active window the parent is null and the box stands on its own.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQt(caption));
    box.setText(ToQt(text));
    switch (icon)
    {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons)
    {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Escape and the window's close button count as this button; the cases below choose theirs
        // the same way.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton()))
    {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    // Reached when no standard button was clicked; the answer then depends on which buttons were
    // offered.
    default: return NothingHappensAnswer(buttons);
    }
}

std::optional<std::string> QtUserService::AskOpenFile(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList files = RunFileDialog(dialog);
    if (files.isEmpty())
        return std::nullopt;
    return FromQt(files.front());
}

std::vector<std::string> QtUserService::AskOpenFiles(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> paths;
    for (const QString& file : RunFileDialog(dialog))
        paths.push_back(FromQt(file));
    return paths;
}

std::optional<std::string> QtUserService::AskSaveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's dialog asks before overwriting unless told otherwise.
    const QStringList files = RunFileDialog(dialog);
    if (files.isEmpty())
        return std::nullopt;
    return FromQt(files.front());
}

bool QtUserService::OpenFileInDesktop(const std::string& path)
{
    // fromLocalFile takes the text as a path, so "#" or "%" in a file name is not read as URL
    // syntax. True means the request was handed on, not that the file was shown.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool QtUserService::OpenFolderInDesktop(const std::string& folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

bool QtUserService::OpenWebAddress(const std::string& address)
{
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

std::optional<Color> QtUserService::AskColor(Color initial)
{
    // Alpha is left out both ways: the dialog starts from an opaque colour and the result is built
    // from three channels.
    const QColor chosen =
        QColorDialog::getColor(QColor(initial.GetR(), initial.GetG(), initial.GetB()), QApplication::activeWindow());
    // An invalid colour is how the dialog reports a cancel.
    if (!chosen.isValid())
        return std::nullopt;
    return Color::FromRgb(chosen.red(), chosen.green(), chosen.blue());
}

bool QtUserService::AskPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void QtUserService::EndProcess(int exitCode)
{
    std::fflush(nullptr);
    // exit runs static destructors and atexit handlers but does not unwind the stack, so local
    // objects of the callers are not destroyed.
    std::exit(exitCode);
}
