#pragma once

#include <string>

// What the plan's fragments and the fragment previews need of the fragment
// library dialog ("Фрагмент", in the shell) while it is open: its length
// readout. The dialog registers itself for the time it is open; while none
// is registered there is nothing to show the text in.
class FragmentLibraryDialog
{
public:
    virtual ~FragmentLibraryDialog() = default;
    // The length text beside the preview ("Длина: 4100 мм").
    virtual void ShowLengthText(const std::string& textUtf8) = 0;
};

// The open dialog, or null while it is closed.
FragmentLibraryDialog* OpenFragmentLibraryDialog();
// The dialog as it opens; null as it closes.
void RegisterFragmentLibraryDialog(FragmentLibraryDialog* dialog);
