#pragma once

// Single-precision plane values of the graphics layer. The transform and the
// drawing calls work in floats, as the drawing library the stored geometry was
// tuned against did; values reach the painter unchanged.
struct PointF
{
    float x = 0.0f;
    float y = 0.0f;

    PointF() = default;
    PointF(float xValue, float yValue) : x(xValue), y(yValue) {}

    bool operator==(const PointF&) const = default;
};

struct SizeF
{
    float width = 0.0f;
    float height = 0.0f;
};

// A rectangle given by its top-left corner and its size (y down, as on the device).
struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    RectF() = default;
    RectF(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}

    float Left() const { return x; }
    float Top() const { return y; }
    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
};
