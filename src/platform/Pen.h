#pragma once

#include "platform/Color.h"
#include "platform/CustomLineCap.h"

#include <optional>
#include <vector>

// Dash styles by the numbers the system stores ("dashType", "iSplineDash").
enum class DashStyle
{
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Custom = 5
};

// A pen: ARGB colour (alpha honoured), width in world units of the transform in
// force when it draws (0 draws one device pixel wide), a dash style or a dash
// pattern in pen widths, and optional custom caps at the two ends of each open
// figure.
class Pen
{
public:
    explicit Pen(Color color = Color(0xFF000000u), float width = 1.0f);

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float GetWidth() const { return width_; }
    void SetWidth(float width) { width_ = width; }

    DashStyle GetDashStyle() const { return dashStyle_; }
    // Takes the stored number as it comes: a value outside 0..5 is refused and
    // leaves the style as it was (stored files hold whatever the user's tool set).
    void SetDashStyle(int style);
    void SetDashStyle(DashStyle style) { SetDashStyle(int(style)); }
    // Dash and gap lengths in pen widths; sets the style to Custom. An empty
    // pattern or one with a length not above 0 is refused.
    void SetDashPattern(const std::vector<float>& pattern);
    // The pattern the pen strokes with, in pen widths; empty for a solid line.
    std::vector<float> GetDashPattern() const;

    void SetCustomStartCap(const CustomLineCap& cap) { startCap_ = cap; }
    void SetCustomEndCap(const CustomLineCap& cap) { endCap_ = cap; }
    const std::optional<CustomLineCap>& GetCustomStartCap() const { return startCap_; }
    const std::optional<CustomLineCap>& GetCustomEndCap() const { return endCap_; }

private:
    Color color_;
    float width_ = 1.0f;
    DashStyle dashStyle_ = DashStyle::Solid;
    std::vector<float> customPattern_;
    std::optional<CustomLineCap> startCap_;
    std::optional<CustomLineCap> endCap_;
};
