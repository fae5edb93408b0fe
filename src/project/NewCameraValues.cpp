#include "project/NewCameraValues.h"

#include <charconv>

std::string FieldNumberText(double value)
{
    // to_chars formats as printf does in the C locale, never in the process's.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, written.ptr);
}

std::string SingleLineText(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF of the pair makes the space
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}
