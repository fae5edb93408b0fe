#pragma once

#include "plan/TextDialogService.h"

// The plan texts' dialog as the shell shows it: a modal TextInsDlg over the
// main frame, for a new text or for an existing one. The frame registers it
// while it exists.
class TextInsService : public TextDialogService
{
public:
    std::optional<TextDialogValues> AskNewText() override;
    std::optional<TextDialogValues> AskEditText(const TextDialogValues& shown) override;

    // The one the frame registers.
    static TextInsService& Shared();
};
