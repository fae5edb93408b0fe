/*
 * Runs a fresh modal dialog for each request and returns its values, or nothing when it is not
 * accepted.
 */
#include "app/TextInsService.h"

#include "app/CMainFrame.h"
#include "app/TextInsDlg.h"

namespace
{
std::optional<TextDialogValues> Run(TextInsDlg& dialog)
{
    // Any SetValues call must come before this, since it fills the controls from the members.
    dialog.OnInitDialog();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TextDialogValues{dialog.text, dialog.size, dialog.leader, dialog.anchor, dialog.colour};
}
} // namespace

std::optional<TextDialogValues> TextInsService::AskNewText()
{
    TextInsDlg dialog(CMainFrame::Instance());
    return Run(dialog);
}

std::optional<TextDialogValues> TextInsService::AskEditText(const TextDialogValues& shown)
{
    TextInsDlg dialog(CMainFrame::Instance());
    dialog.SetValues(shown.text, shown.size, shown.leader, shown.anchor, shown.colref);
    return Run(dialog);
}

TextInsService& TextInsService::Shared()
{
    // Built on the first call and shared by later ones.
    static TextInsService service;
    return service;
}
