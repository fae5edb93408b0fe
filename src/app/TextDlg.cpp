/*
 * Edits the project's notes in a plain-text dialog and prints them. The constructor copies the
 * project's note text into the editor, first taking it from the template file if the project has
 * none, and TakeValues carries the text back through windows-1251. That write-back runs either
 * from the base's close handler or from CloseDialog, and the shared `closed` flag stops
 * CloseDialog from doing it a second time. Printing reads the editor directly and lays the text
 * out in a document of its own, so it neither needs nor changes the stored notes.
 */
#include "app/TextDlg.h"

#include "app/CMainFrame.h"
#include "app/DialogUnits.h"
#include "model/ShellService.h"
#include "platform/DataFolders.h"
#include "platform/ImageButton.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UserService.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace
{
const char* const kNotesFont = "Times New Roman";
constexpr int kNotesPoints = 15;

// Used by both the editor and the printed document, so the two keep the same face and point size.
QFont NotesFont()
{
    QFont font(QString::fromUtf8(kNotesFont));
    font.setPointSize(kNotesPoints);
    return font;
}

// The text as the 8-bit editor held it.
std::string ThroughCp1251(const std::string& utf8) { return TextCodec::Cp1251ToUtf8(TextCodec::Utf8ToCp1251(utf8)); }
} // namespace

// The filter takes Esc alone, because Enter has to reach the editor as a line break.
TextDlg::TextDlg(CMainFrame& frame) : ToolDialog(&frame, KeyFilter::EscapeOnly), frame_(frame)
{
    setObjectName("141");
    setWindowTitle(QString::fromUtf8("Заметки"));
    editor_ = new QTextEdit(this);
    editor_->setObjectName("1100");
    editor_->setAcceptRichText(false);
    editor_->setLineWrapMode(QTextEdit::NoWrap);
    auto* print = new ImageButton(QString::fromUtf8("Печать"), QString(), this);
    print->setObjectName("1015");
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_, 1);
    layout->addWidget(print, 0, Qt::AlignLeft);
    PlaceAsTemplate(*this, 100, 100, 546, 345, kShellDlg8);

    // The template goes into the project at once, not only into the editor. Because the test is
    // for empty text, notes that were cleared completely start from the template again at the next
    // opening.
    ProjectData& project = frame_.projectData;
    if (project.noteText.empty())
        project.noteText = LoadNotesTemplate(NotesTemplatePath());
    editor_->document()->setDefaultFont(NotesFont());
    QPalette colours = editor_->palette();
    colours.setColor(QPalette::Text, Qt::black);
    editor_->setPalette(colours);
    editor_->setPlainText(QString::fromStdString(project.noteText));
}

std::string TextDlg::NotesTemplatePath() { return GetCommonDataFolder() + "source/report.txt"; }

std::string TextDlg::LoadNotesTemplate(const std::string& path)
{
    // A file "a", CR LF, "b" gives "a\nb\n\n": one break after each line and one more at the end.
    // A readable but empty file gives "\n", while an unreadable one gives an empty string.
    std::string bytes;
    if (!TextFile::TryReadBytes(path, bytes))
        return {};
    // Text mode: CR LF is one line break. Every line is taken whole.
    std::string text;
    std::size_t start = 0;
    while (start < bytes.size())
    {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // Only one CR directly before the break is dropped; a CR elsewhere in the line stays.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += TextCodec::Cp1251ToUtf8(line) + "\n";
        // For a last line without LF, `end` is the file size, so this steps past it and ends the
        // loop.
        start = end + 1;
    }
    // The read that meets the end of the file adds its line break too.
    return text + "\n";
}

void TextDlg::TakeValues() { frame_.projectData.noteText = ThroughCp1251(editor_->toPlainText().toStdString()); }

void TextDlg::CloseDialog()
{
    // The base's close handler has already taken the text and set the flag when the user closed
    // the dialog, so nothing is left to do then.
    if (closed)
        return;
    closed = true;
    TakeValues();
}

bool TextDlg::OnToolKey(QKeyEvent& event)
{
    // Returning false lets the key go on to the editor; consuming F1 keeps the base's own F1
    // handling from running as well.
    if (event.key() != Qt::Key_F1)
        return false;
    Shell().ShowHelpTopic("::/text.htm");
    return true;
}

void TextDlg::OnPrint()
{
    std::unique_ptr<QPrinter> printer = DefaultPrinter();
    if (!printer)
        return;
    printer->setDocName(QStringLiteral("text"));
    // The page: whole inches of the printable area, from its top-left corner.
    const QRect printable = printer->pageLayout().paintRectPixels(printer->resolution());
    const int dpiX = printer->logicalDpiX();
    const int dpiY = printer->logicalDpiY();
    // The integer division drops the part of an inch: 4960 by 7016 pixels at 600 dpi become 8 by
    // 11 inches, 4800 by 6600. An area under one inch either way gives 0, and nothing is printed.
    const QSizeF page((printable.width() / dpiX) * dpiX, (printable.height() / dpiY) * dpiY);
    if (page.isEmpty())
        return;

    QTextDocument document;
    // Layout measures with the printer's resolution, so the point size comes out right on paper
    // and the page size can be given in printer pixels.
    document.documentLayout()->setPaintDevice(printer.get());
    document.setDefaultFont(NotesFont());
    document.setDocumentMargin(0.0);
    document.setPlainText(editor_->toPlainText());
    // The page width also wraps long lines, which the editor itself leaves unwrapped.
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(printer.get()))
        return;
    // Every page is printed, not only the first.
    const int pages = document.pageCount();
    for (int index = 0; index < pages; ++index)
    {
        // Beginning the painter has already opened the first page.
        if (index > 0)
            printer->newPage();
        painter.save();
        // The document is one tall strip. With pages 6600 high, index 1 shows 6600 to 13200,
        // shifted up by 6600 to start at the top of the paper.
        const QRectF shown(0.0, index * page.height(), page.width(), page.height());
        painter.translate(0.0, -shown.top());
        document.drawContents(&painter, shown);
        painter.restore();
    }
    painter.end();
}
