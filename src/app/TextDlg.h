#pragma once

#include "app/ToolDialog.h"

#include <string>

class CMainFrame;
class QTextEdit;

// "Заметки" (dialog 141): the free-text notes of the project (noteText, kept
// in the project file's "info"), started from the template "report.txt" of the
// common data folder while the project has none, and printed on the default
// printer. The text is kept as the 8-bit editor kept it: what windows-1251
// cannot hold comes back as "?", so the dialog reopens with what the file keeps.
// Esc acts as the close box; Enter breaks the line. The controls carry their
// resource ids as object names.
class TextDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit TextDlg(CMainFrame& frame);

    // The frame's closing step: the text back into the project, unless the
    // close box already took it.
    void CloseDialog();
    // "Печать": every page of the text on a printer of the default printer.
    void OnPrint();

    // The template's lines (windows-1251, whole lines however long), each
    // followed by a line break, and one more at the end; empty without a file.
    static std::string LoadNotesTemplate(const std::string& path);
    // The template of the common data folder.
    static std::string NotesTemplatePath();

    QTextEdit* Editor() const { return editor_; }

protected:
    void TakeValues() override;
    bool OnToolKey(QKeyEvent& event) override;

private:
    CMainFrame& frame_;
    QTextEdit* editor_ = nullptr; // 1100
};
