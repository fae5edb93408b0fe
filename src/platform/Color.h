#pragma once

#include <cstdint>

// A colour as one 32-bit ARGB value (alpha in the top byte), the form in which
// the system writes its colours (0xFF00FF00 is opaque green).
class Color
{
public:
    constexpr Color() = default;
    constexpr explicit Color(std::uint32_t argb) : argb_(argb) {}

    static constexpr Color FromArgb(int a, int r, int g, int b)
    {
        return Color((std::uint32_t(a & 0xFF) << 24) | (std::uint32_t(r & 0xFF) << 16) | (std::uint32_t(g & 0xFF) << 8)
                     | std::uint32_t(b & 0xFF));
    }
    // Opaque colour from red, green, blue.
    static constexpr Color FromRgb(int r, int g, int b) { return FromArgb(255, r, g, b); }

    constexpr std::uint32_t GetValue() const { return argb_; }
    constexpr int GetA() const { return int((argb_ >> 24) & 0xFF); }
    constexpr int GetR() const { return int((argb_ >> 16) & 0xFF); }
    constexpr int GetG() const { return int((argb_ >> 8) & 0xFF); }
    constexpr int GetB() const { return int(argb_ & 0xFF); }

    constexpr bool operator==(const Color&) const = default;

private:
    std::uint32_t argb_ = 0xFF000000u;
};
