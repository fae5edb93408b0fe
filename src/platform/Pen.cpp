#include "platform/Pen.h"

Pen::Pen(Color color, float width) : color_(color), width_(width) {}

void Pen::SetDashStyle(int style)
{
    if (style < int(DashStyle::Solid) || style > int(DashStyle::Custom))
        return;
    dashStyle_ = DashStyle(style);
}

void Pen::SetDashPattern(const std::vector<float>& pattern)
{
    if (pattern.empty())
        return;
    for (float length : pattern)
        if (!(length > 0.0f))
            return;
    customPattern_ = pattern;
    dashStyle_ = DashStyle::Custom;
}

std::vector<float> Pen::GetDashPattern() const
{
    // The patterns of the drawing library the stored styles name, in pen widths
    // (they differ from the painter's own, which has longer gaps).
    switch (dashStyle_)
    {
    case DashStyle::Solid: return {};
    case DashStyle::Dash: return {3.0f, 1.0f};
    case DashStyle::Dot: return {1.0f, 1.0f};
    case DashStyle::DashDot: return {3.0f, 1.0f, 1.0f, 1.0f};
    case DashStyle::DashDotDot: return {3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    case DashStyle::Custom:
        // Custom without a pattern of its own strokes solid.
        return customPattern_;
    }
    return {};
}
