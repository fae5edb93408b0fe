/*
 * Formats numbers and flattens text for single-line fields, keeping no state.
 */
#include "project/NewCameraValues.h"

#include "platform/NumberText.h"

std::string FieldNumberText(double value) { return NumberText::FormatField(value); }

std::string SingleLineText(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // The bounds test lets a final CR become a space; "a\r\n\rb" gets two spaces.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF of the pair makes the space
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}
