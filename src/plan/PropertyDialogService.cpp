/*
 * Holds one program-wide pointer to the property dialogs, with a static cancelling object standing
 * in while it is null.
 */
#include "plan/PropertyDialogService.h"

namespace
{
PropertyDialogService* registeredDialogs = nullptr;
} // namespace

PropertyDialogService& PropertyDialogs()
{
    static PropertyDialogService cancelling;
    return registeredDialogs ? *registeredDialogs : cancelling;
}

void RegisterPropertyDialogs(PropertyDialogService* dialogs) { registeredDialogs = dialogs; }
