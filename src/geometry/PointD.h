#pragma once

// A plane point: pixels on a photograph (origin bottom-left, y up), metres on a plan.
struct PointD
{
    double x = 0.0;
    double y = 0.0;

    PointD() = default;
    PointD(double xValue, double yValue) : x(xValue), y(yValue) {}

    bool operator==(const PointD&) const = default;
};

// A space point in metres, in the frame of the measuring triangle
// (A at the origin, B on the x axis, C in the plane z = 0). Filled field by field.
struct Point3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    bool operator==(const Point3D&) const = default;
};
