/*
 * Keeps one pointer, not owned, to the open dialog; registering again replaces it.
 */
#include "plan/FragmentLibraryDialog.h"

namespace
{
FragmentLibraryDialog* openDialog = nullptr;
}

FragmentLibraryDialog* OpenFragmentLibraryDialog() { return openDialog; }

void RegisterFragmentLibraryDialog(FragmentLibraryDialog* dialog) { openDialog = dialog; }
