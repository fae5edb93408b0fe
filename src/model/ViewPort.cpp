/*
 * Maintains one matrix that takes drawing coordinates to device pixels, and converts points
 * through it in both directions. Resize and FitRect set the matrix afresh; panning, zooming and
 * MoveToOrigin append to it, so their shifts and centres are in device units whatever the zoom.
 * Both fits work by repeated Zoom calls and measure the result after each step, so a fitted scale
 * is a whole number of steps from the starting one. InitMatrix has to come first, since without a
 * matrix these changes do nothing.
 */
#include "model/ViewPort.h"

#include "platform/Graphics.h"

#include <cstdint>

namespace
{
// The fits enlarge or reduce until a corner crosses the window's edge. Content
// of no extent never crosses it, and a corrupt bound could keep a loop going for
// good, so every fit stops after this many steps (far more than any real fit
// takes: 1.0081^2000 is about 1e7).
const int kMaxFitSteps = 2000;

// A rectangle reduced to one point fits as a square of one world unit about it.
RectD WithMinimumExtent(const RectD& rect)
{
    // One side with an extent is enough: a level line is returned unchanged. The point (10, 20)
    // becomes the square from (9.5, 19.5) to (10.5, 20.5).
    if (rect.xmax > rect.xmin || rect.ymax > rect.ymin)
        return rect;
    return RectD(rect.xmin - 0.5, rect.ymin - 0.5, rect.xmax + 0.5, rect.ymax + 0.5);
}
} // namespace

void ViewPort::InitMatrix() { matrix = Matrix(); }

Matrix ViewPort::GetMatrix() const { return matrix ? *matrix : Matrix(); }

void ViewPort::Resize(double cx, double cy)
{
    clientWidth = cx;
    clientHeight = cy;
    if (matrix)
        *matrix = Matrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, float(cy));
}

void ViewPort::Append(const Matrix& transform)
{
    if (matrix)
        matrix->Multiply(transform, MatrixOrder::Append);
}

void ViewPort::Apply(Graphics& graphics) const
{
    graphics.ResetTransform();
    graphics.SetTransform(GetMatrix());
}

void ViewPort::ApplyRotation(Graphics& graphics, PointF point, float angleDegrees) const
{
    // Each step is appended, so a point goes through them in the order written. The view's matrix
    // must come last, because the point to turn about is in drawing coordinates.
    graphics.ResetTransform();
    graphics.TranslateTransform(-point.x, -point.y, MatrixOrder::Append);
    graphics.RotateTransform(-angleDegrees, MatrixOrder::Append);
    graphics.TranslateTransform(point.x, point.y, MatrixOrder::Append);
    graphics.MultiplyTransform(GetMatrix(), MatrixOrder::Append);
}

void SetRotationTransform(Graphics& graphics, PointF point, float angleDegrees)
{
    graphics.ResetTransform();
    graphics.TranslateTransform(-point.x, -point.y, MatrixOrder::Append);
    graphics.RotateTransform(-angleDegrees, MatrixOrder::Append);
    graphics.TranslateTransform(point.x, point.y, MatrixOrder::Append);
}

void ViewPort::Pan(PointD devicePoint)
{
    // Only the move since the last call is added, so panAnchor must be set to the starting point
    // before a pan begins, or the picture jumps.
    Append(Matrix(1.0f, 0.0f, 0.0f, 1.0f, float(devicePoint.x - panAnchor.x), float(devicePoint.y - panAnchor.y)));
    panAnchor = devicePoint;
}

void ViewPort::Zoom(int delta, PointD c)
{
    // The cast restores the sign of a wheel delta passed as an unsigned word: 65416 reads as -120
    // and zooms out.
    const double f = static_cast<std::int16_t>(delta) > 0 ? zoomStep : 1.0 / zoomStep;
    // The translation holds c in place: with f = 2 and c.x = 100, x = 100 stays at 100 and x = 150
    // goes to 200.
    Append(Matrix(float(f), 0.0f, 0.0f, float(f), float(-(f - 1.0) * c.x), float(-(f - 1.0) * c.y)));
}

void ViewPort::FitRect(const RectD& given, int xOffset)
{
    if (!matrix)
        return;
    const RectD rect = WithMinimumExtent(given);
    const double w = clientWidth;
    const double h = clientHeight;
    const int a = xOffset / 2; // towards zero
    const double dx = w * 0.5 + a - (rect.xmin + rect.xmax) * 0.5;
    const double dy = h * 0.5 + (rect.ymin + rect.ymax) * 0.5;
    *matrix = Matrix(1.0f, 0.0f, 0.0f, 1.0f, float(dx), float(dy));
    // The centre is moved by half the panel. With w = 1000 and xOffset = 200 it lies at 600, so
    // content that reaches the right edge at 1000 starts at 200, where the panel ends.
    const PointD centre(w * 0.5 + a, h * 0.5);
    // The top right corner is enough to test: the content is centred vertically, and with xOffset
    // at or above 0 its right edge meets the window before its left one does.
    auto corner = [&] { return matrix->TransformPoint(PointF(float(rect.xmax), float(-rect.ymax))); };

    const bool inside = rect.xmin + dx > 0 && rect.xmax + dx < w && dy - rect.ymax > 0 && dy - rect.ymin < h;
    if (inside)
    {
        for (int steps = 0; steps < kMaxFitSteps; ++steps)
        {
            const PointF p = corner();
            if (!(p.x < w && p.y > 0))
                break;
            Zoom(120, centre);
        }
        // The loop stops one step too far, with the corner on or past an edge; this takes that
        // step back.
        Zoom(-120, centre);
    }
    else
    {
        for (int steps = 0; steps < kMaxFitSteps; ++steps)
        {
            const PointF p = corner();
            if (!(p.x > w || p.y < 0))
                break;
            Zoom(-120, centre);
        }
    }
}

void ViewPort::FitPage(const RectD& given, double pageWidthMm, double pageHeightMm)
{
    if (!matrix)
        return;
    const RectD rect = WithMinimumExtent(given);
    const double pageW = pageWidthMm * 3.8;
    const double pageH = pageHeightMm * 3.8;
    double contentW = 0.0;
    double contentH = 0.0;
    auto measure = [&]
    {
        PointD topLeft(rect.xmin, rect.ymax);
        PointD topRight(rect.xmax, rect.ymax);
        PointD bottomLeft(rect.xmin, rect.ymin);
        WorldToDevice(topLeft);
        WorldToDevice(topRight);
        WorldToDevice(bottomLeft);
        // WorldToDevice negates y, so the bottom has the larger value and both sizes come out
        // positive. The offsets cancel: at scale 2, a height of 10 measures 20 wherever the
        // content lies.
        contentW = topRight.x - topLeft.x;
        contentH = bottomLeft.y - topRight.y;
    };
    const PointD origin(0.0, 0.0);
    measure();
    if (contentW < pageW && contentH < pageH)
    {
        for (int steps = 0; steps < kMaxFitSteps && contentW <= pageW && contentH <= pageH; ++steps)
        {
            Zoom(120, origin);
            measure();
        }
        Zoom(-120, origin);
    }
    else
    {
        for (int steps = 0; steps < kMaxFitSteps && !(contentW < pageW && contentH < pageH); ++steps)
        {
            Zoom(-120, origin);
            measure();
        }
    }
    // Pan moves by the difference from the anchor, so a zero anchor makes the shift exactly 3
    // units.
    panAnchor = PointD(0.0, 0.0);
    Pan(PointD(3.0, 3.0));
}

void ViewPort::DeviceToWorld(PointD& point) const
{
    Matrix inverse = GetMatrix();
    // A matrix that can't be inverted is replaced by the identity.
    if (!inverse.Invert())
        inverse.Reset();
    const PointF q = inverse.TransformPoint(PointF(float(point.x), float(point.y)));
    point = PointD(q.x, -double(q.y));
}

void ViewPort::WorldToDevice(PointD& point) const
{
    const Matrix m = GetMatrix();
    const double x = m.M11() * point.x + m.M21() * point.y + m.OffsetX();
    const double y = m.M12() * point.x + m.M22() * point.y + m.OffsetY();
    point = PointD(x, -y);
}

void ViewPort::MoveToOrigin(PointD drawPoint)
{
    WorldToDevice(drawPoint);
    // WorldToDevice has already negated y, so only x changes sign here: a point at device (30, 40)
    // arrives as (30, -40) and is shifted by (-30, -40).
    Append(Matrix(1.0f, 0.0f, 0.0f, 1.0f, float(-drawPoint.x), float(drawPoint.y)));
}

void ViewPort::SetMousePoint(PointD devicePoint)
{
    mouseDevice = devicePoint;
    PointD world = devicePoint;
    DeviceToWorld(world);
    mouseWorld = world;
    mouseDraw = PointD(world.x, -world.y);
}
