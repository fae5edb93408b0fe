/*
 * Hands every caller the registered dialog through one file-wide pointer, with a cancelling
 * default standing in for null.
 */
#include "plan/TextDialogService.h"

namespace
{
TextDialogService* registeredDialog = nullptr;
} // namespace

TextDialogService& TextDialog()
{
    static TextDialogService cancelling;
    return registeredDialog ? *registeredDialog : cancelling;
}

void RegisterTextDialog(TextDialogService* dialog) { registeredDialog = dialog; }
