/*
 * Runs each property dialog modally from a local object: the caller's values go in before
 * OnInitDialog, exec blocks until the user answers, and values come back only on acceptance. Any
 * other ending gives nullopt.
 */
#include "app/ModalPropertyDialogs.h"

#include "app/MapNodeInfoDlg.h"
#include "app/ParamDlg1.h"

std::optional<ParamDialogValues> ModalPropertyDialogs::AskParameters(const ParamDialogValues& shown)
{
    ParamDlg1 dialog(parent_);
    dialog.r = shown.r;
    dialog.g = shown.g;
    dialog.b = shown.b;
    dialog.layer = shown.layer;
    if (shown.lineMode)
    {
        dialog.SetLineMode();
        dialog.width = shown.width;
        dialog.dashTypeIn = shown.dashType;
    }
    dialog.OnInitDialog();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starting from the shown values keeps width and dashType as they came in when lineMode is
    // off, since only line mode copies them back.
    ParamDialogValues answer = shown;
    answer.r = dialog.r;
    answer.g = dialog.g;
    answer.b = dialog.b;
    answer.layer = dialog.layer;
    if (shown.lineMode)
    {
        answer.width = dialog.width;
        answer.dashType = dialog.dashTypeOut;
    }
    return answer;
}

std::optional<NodeDialogValues> ModalPropertyDialogs::AskNodeInfo(const NodeDialogValues& shown)
{
    MapNodeInfoDlg dialog(parent_);
    dialog.SetNode(shown);
    dialog.OnInitDialog();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Values();
}
