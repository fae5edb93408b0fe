#pragma once

#include "geometry/PointD.h"
#include "geometry/RectD.h"
#include "platform/Matrix.h"

#include <optional>

class Graphics;

// The world transform of one drawing surface and the last mouse position in its
// three frames:
// - device: the window's client pixels, x right, y down, origin top-left;
// - world: x right, y up (photograph pixels, or metres on a plan);
// - drawing: the world point with y negated, (x, -y); shapes hand drawing
//   coordinates to the graphics, whose world transform is `matrix`, so a world
//   point (x, y) lands on the device at matrix * (x, -y).
class ViewPort
{
public:
    // One screen zoom step, and the fine step used while a view fits a page.
    static constexpr double kScreenZoomStep = 1.21381376;
    static constexpr double kPrintZoomStep = 1.0081;

    virtual ~ViewPort() = default;

    PointD mouseWorld;            // last click, or the mouse while the view has the focus
    PointD mouseDraw;             // the same in drawing coordinates (x, -y)
    PointD mouseDevice;           // the device point the two above come from
    std::optional<Matrix> matrix; // absent until InitMatrix
    double clientWidth = 0.0;     // pixels
    double clientHeight = 0.0;    // pixels
    PointD panAnchor;             // device point where the current pan last moved the picture
    double zoomStep = kScreenZoomStep;

    void InitMatrix();
    // The matrix, or the identity while it is absent.
    Matrix GetMatrix() const;

    // New client size: one world unit per pixel, world origin at the bottom-left
    // corner; zoom and pan are discarded.
    void Resize(double cx, double cy);

    // The view's transform becomes the graphics' world transform.
    virtual void Apply(Graphics& graphics) const;
    // Translation by (-point), rotation by -angle, translation back, then the
    // view's matrix: text along a line through point in drawing coordinates.
    void ApplyRotation(Graphics& graphics, PointF point, float angleDegrees) const;

    // Appends the translation (point - panAnchor) and makes point the new anchor.
    void Pan(PointD devicePoint);
    // One step about a device point: in when delta (read as a signed 16-bit
    // wheel delta) is above 0, out otherwise.
    void Zoom(int delta, PointD deviceCentre);
    // Fits the rectangle into the client area, right of a covering panel of
    // xOffset pixels, by whole zoom steps about its centre.
    void FitRect(const RectD& rect, int xOffset);
    // The printing fit: the content, whose top-left corner the caller has moved to
    // the device origin, is zoomed about that origin in steps of zoomStep to the
    // largest size that fits the printable page (millimetres, 3.8 device units
    // each), then moved 3 units right and down.
    void FitPage(const RectD& content, double pageWidthMm, double pageHeightMm);

    // In place: a device point to world coordinates.
    void DeviceToWorld(PointD& point) const;
    // In place: (x, y) -> (m11 x + m21 y + dx, -(m12 x + m22 y + dy)). Given the
    // drawing coordinates of a world point it yields the device point with y negated.
    void WorldToDevice(PointD& point) const;
    // The world point whose drawing coordinates are given goes to the device origin.
    void MoveToOrigin(PointD drawPoint);

    // What a view does with a mouse point: device, world and drawing coordinates.
    void SetMousePoint(PointD devicePoint);

private:
    void Append(const Matrix& transform);
};

// The rotation of ViewPort::ApplyRotation without the view's matrix (text in
// device pixels).
void SetRotationTransform(Graphics& graphics, PointF point, float angleDegrees);
