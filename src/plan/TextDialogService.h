#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the text dialog ("Тект") shows and gives back: the text (UTF-8), the
// size in the dialog's unit (16 times the height in metres), the leader
// flag, the anchor position 1..6 and the colour as 0x00BBGGRR.
struct TextDialogValues
{
    std::string text;
    float size = 16.0f;
    bool leader = false;
    int anchor = 1;
    std::uint32_t colref = 0;
};

// The dialog the plan's texts open: the shell implements it with its dialog
// window and registers it; without one registered every dialog is cancelled
// (a test scripts its own).
class TextDialogService
{
public:
    virtual ~TextDialogService() = default;

    // The dialog of a new text, which shows the project's values for new texts
    // and stores the anchor and leader chosen there; none when cancelled.
    virtual std::optional<TextDialogValues> AskNewText() { return std::nullopt; }
    // The dialog of an existing text showing its values; none when cancelled.
    virtual std::optional<TextDialogValues> AskEditText(const TextDialogValues&) { return std::nullopt; }
};

// The registered dialog, or the one that cancels: never null.
TextDialogService& TextDialog();
// Registers the shell's (or a test's) dialog; null restores the cancelling
// one. The caller keeps ownership and unregisters before destroying it.
void RegisterTextDialog(TextDialogService* dialog);
