#pragma once

#include "platform/Brush.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/GraphicsPath.h"
#include "platform/Matrix.h"
#include "platform/Pen.h"
#include "platform/PointF.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Picture;
class QPaintDevice;
class QPainter;
class QTransform;

enum class SmoothingMode
{
    None = 0,
    AntiAlias = 1
};

// The drawing surface the shapes paint into: a painter on an image, a widget or a
// printer, with a world transform in the float matrix of the graphics layer.
// Coordinates handed to the calls are in the frame of the current world
// transform; pen widths and font sizes are in its units too, so text and lines
// drawn after ResetTransform are in device pixels.
class Graphics
{
public:
    // Paints on the device with a painter of its own, ended with the object.
    explicit Graphics(QPaintDevice* device);
    // Paints with a painter that the caller has begun and keeps.
    explicit Graphics(QPainter* painter);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // World transform.
    Matrix GetTransform() const { return transform_; }
    void SetTransform(const Matrix& matrix);
    void ResetTransform();
    void MultiplyTransform(const Matrix& matrix, MatrixOrder order = MatrixOrder::Prepend);
    void TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrder::Prepend);
    void ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrder::Prepend);
    void RotateTransform(float angleDegrees, MatrixOrder order = MatrixOrder::Prepend);

    // Device pixels per unit of the page, applied after whatever world transform
    // is set (a reset included): 1 on screen; on a printer resolution/100, so
    // that the surface is measured in hundredths of an inch as the views'
    // print sequences expect. Pen widths, pictures and text are scaled with it.
    void SetPageScale(double devicePerUnit);
    double GetPageScale() const { return pageScale_; }

    // Shapes are drawn aliased unless asked (the default of the library the
    // system was drawn with); text is always smoothed.
    void SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return smoothing_; }

    void Clear(Color color);

    void DrawLine(const Pen& pen, PointF from, PointF to);
    void DrawLine(const Pen& pen, float x1, float y1, float x2, float y2);
    void DrawLines(const Pen& pen, const std::vector<PointF>& points);
    void DrawPolygon(const Pen& pen, const std::vector<PointF>& points);
    void DrawRectangle(const Pen& pen, float x, float y, float width, float height);
    void DrawEllipse(const Pen& pen, float x, float y, float width, float height);
    void DrawArc(const Pen& pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    void DrawBezier(const Pen& pen, PointF p1, PointF p2, PointF p3, PointF p4);
    void DrawCurve(const Pen& pen, const std::vector<PointF>& points, float tension = 0.5f);
    void DrawClosedCurve(const Pen& pen, const std::vector<PointF>& points, float tension = 0.5f);
    void DrawPath(const Pen& pen, const GraphicsPath& path);

    void FillPath(const Brush& brush, const GraphicsPath& path);
    void FillRectangle(const Brush& brush, float x, float y, float width, float height);
    void FillEllipse(const Brush& brush, float x, float y, float width, float height);
    void FillPolygon(const Brush& brush, const std::vector<PointF>& points);
    void FillClosedCurve(const Brush& brush, const std::vector<PointF>& points, float tension = 0.5f);

    // Text (UTF-8) with its layout box's top-left corner at the origin; "\n"
    // breaks lines. Font::MeasureString gives the box.
    void DrawString(const std::string& textUtf8, const Font& font, const Brush& brush, PointF origin);
    RectF MeasureString(const std::string& textUtf8, const Font& font, PointF origin = PointF()) const;

    // The picture's upper-left, upper-right and lower-left corners go to the three
    // points; the parallelogram they span is filled with the picture.
    void DrawImage(const Picture& picture, const std::array<PointF, 3>& destination);

    // Painting code only.
    QPainter* Painter() { return painter_; }

private:
    void ApplyTransform();
    // The world transform followed by the page scale.
    QTransform DeviceTransform() const;

    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_ = nullptr;
    Matrix transform_;
    double pageScale_ = 1.0;
    SmoothingMode smoothing_ = SmoothingMode::None;
};
