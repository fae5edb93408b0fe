#pragma once

#include "platform/Color.h"

// A solid brush of one ARGB colour.
class Brush
{
public:
    explicit Brush(Color color = Color(0xFF000000u)) : color_(color) {}

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    Color color_;
};
