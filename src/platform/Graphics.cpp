/*
 * Draws shapes, text and pictures through a QPainter that is either created here for a device or
 * borrowed from the caller. World coordinates pass through transform_ and then the page scale, and
 * each setter that changes one of them hands the combined result to the painter at once. Outline
 * helpers build a GraphicsPath and end in DrawPath, fill helpers end in FillPath. Without a
 * painter the drawing calls return without effect, while transform and smoothing settings are
 * still remembered.
 */
#include "platform/Graphics.h"

#include "platform/Picture.h"
#include "platform/QtPen.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{
QColor ToQColor(Color c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }
} // namespace

Graphics::Graphics(QPaintDevice* device)
{
    if (device == nullptr)
        return;
    ownPainter_ = std::make_unique<QPainter>();
    // painter_ is set only after begin has succeeded, so a device that cannot be painted on never
    // reaches the drawing calls.
    if (!ownPainter_->begin(device))
    {
        ownPainter_.reset();
        return;
    }
    painter_ = ownPainter_.get();
    // A new painter knows nothing of the smoothing and transform held here, so both are handed
    // over before the first drawing.
    SetSmoothingMode(smoothing_);
    ApplyTransform();
}

Graphics::Graphics(QPainter* painter) : painter_(painter)
{
    if (painter_ == nullptr)
        return;
    // The caller's painter gets its state back when this object ends.
    painter_->save();
    SetSmoothingMode(smoothing_);
    ApplyTransform();
}

// The two cases exclude each other: an own painter is ended, a borrowed one gets the restore that
// matches the constructor's save. The device or the borrowed painter must therefore outlive this
// object.
Graphics::~Graphics()
{
    if (ownPainter_)
        ownPainter_->end();
    else if (painter_ != nullptr)
        painter_->restore();
}

QTransform Graphics::DeviceTransform() const
{
    // In Qt the left factor applies first, so the page scale comes last. With a translation of 3
    // units and a page scale of 2, the world origin lands on device coordinate 6.
    return transform_.ToQTransform() * QTransform::fromScale(pageScale_, pageScale_);
}

void Graphics::ApplyTransform()
{
    if (painter_ != nullptr)
        painter_->setWorldTransform(DeviceTransform());
}

void Graphics::SetPageScale(double devicePerUnit)
{
    // Zero, negative, infinite and NaN scales become 1, which keeps the device transform usable.
    pageScale_ = devicePerUnit > 0.0 && std::isfinite(devicePerUnit) ? devicePerUnit : 1.0;
    ApplyTransform();
}

void Graphics::SetTransform(const Matrix& matrix)
{
    transform_ = matrix;
    ApplyTransform();
}

void Graphics::ResetTransform()
{
    transform_.Reset();
    ApplyTransform();
}

void Graphics::MultiplyTransform(const Matrix& matrix, MatrixOrder order)
{
    // The order concerns transform_ alone; the page scale stays outside it and is applied last
    // either way.
    transform_.Multiply(matrix, order);
    ApplyTransform();
}

void Graphics::TranslateTransform(float dx, float dy, MatrixOrder order)
{
    transform_.Translate(dx, dy, order);
    ApplyTransform();
}

void Graphics::ScaleTransform(float sx, float sy, MatrixOrder order)
{
    transform_.Scale(sx, sy, order);
    ApplyTransform();
}

void Graphics::RotateTransform(float angleDegrees, MatrixOrder order)
{
    transform_.Rotate(angleDegrees, order);
    ApplyTransform();
}

void Graphics::SetSmoothingMode(SmoothingMode mode)
{
    smoothing_ = mode;
    if (painter_ == nullptr)
        return;
    painter_->setRenderHint(QPainter::Antialiasing, mode == SmoothingMode::AntiAlias);
    // Text stays smoothed whichever mode is chosen for shapes.
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

void Graphics::Clear(Color color)
{
    if (painter_ == nullptr)
        return;
    painter_->save();
    // The window rectangle is to be filled in the painter's own coordinates, not under the world
    // transform; restore brings the transform back.
    painter_->resetTransform();
    // Source mode writes the colour with its alpha in place of what was there. With normal
    // blending a transparent colour would change nothing.
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->fillRect(painter_->window(), ToQColor(color));
    painter_->restore();
}

void Graphics::DrawPath(const Pen& pen, const GraphicsPath& path)
{
    if (painter_ == nullptr || path.IsEmpty())
        return;
    // Device pixels per world unit, needed to judge how wide the pen comes out on the device.
    const double scale = transform_.ScaleFactor() * pageScale_;
    // Otherwise drawPath would also fill the shape with the brush left by an earlier FillPath.
    // Drawing and filling each set both pen and brush, so neither is restored afterwards.
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(MakeQPen(pen, scale));
    painter_->drawPath(path.ToQPainterPath());

    // Caps are drawn along each open figure's end tangent with the pen, solid.
    const float unit = double(pen.GetWidth()) * scale >= 1.0 || !(scale > 0.0) ? pen.GetWidth() : float(1.0 / scale);
    // The unit for caps is the pen width, but at least one device pixel. A width of 0.1 at scale 5
    // is half a pixel, so the unit becomes 1 / 5 = 0.2. A scale that is not above zero keeps the
    // pen width and avoids the division.
    const auto caps = path.CapPolylines(pen, unit);
    if (caps.empty())
        return;
    painter_->setPen(MakeQPen(pen, scale, false));
    for (const auto& cap : caps)
    {
        GraphicsPath capPath;
        capPath.AddLines(cap);
        painter_->drawPath(capPath.ToQPainterPath());
    }
}

void Graphics::DrawLine(const Pen& pen, PointF from, PointF to)
{
    // Going through a path, even for a single line, gives it the same pen scaling and caps as
    // other outlines.
    GraphicsPath path;
    path.AddLine(from, to);
    DrawPath(pen, path);
}

void Graphics::DrawLine(const Pen& pen, float x1, float y1, float x2, float y2)
{
    DrawLine(pen, PointF(x1, y1), PointF(x2, y2));
}

void Graphics::DrawLines(const Pen& pen, const std::vector<PointF>& points)
{
    GraphicsPath path;
    path.AddLines(points);
    DrawPath(pen, path);
}

void Graphics::DrawPolygon(const Pen& pen, const std::vector<PointF>& points)
{
    GraphicsPath path;
    path.AddPolygon(points);
    DrawPath(pen, path);
}

void Graphics::DrawRectangle(const Pen& pen, float x, float y, float width, float height)
{
    GraphicsPath path;
    path.AddRectangle(RectF(x, y, width, height));
    DrawPath(pen, path);
}

void Graphics::DrawEllipse(const Pen& pen, float x, float y, float width, float height)
{
    GraphicsPath path;
    path.AddEllipse(RectF(x, y, width, height));
    DrawPath(pen, path);
}

void Graphics::DrawArc(const Pen& pen, float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    GraphicsPath path;
    path.AddArc(x, y, width, height, startAngle, sweepAngle);
    DrawPath(pen, path);
}

void Graphics::DrawBezier(const Pen& pen, PointF p1, PointF p2, PointF p3, PointF p4)
{
    GraphicsPath path;
    path.AddBezier(p1, p2, p3, p4);
    DrawPath(pen, path);
}

void Graphics::DrawCurve(const Pen& pen, const std::vector<PointF>& points, float tension)
{
    GraphicsPath path;
    path.AddCurve(points, tension);
    DrawPath(pen, path);
}

void Graphics::DrawClosedCurve(const Pen& pen, const std::vector<PointF>& points, float tension)
{
    GraphicsPath path;
    path.AddClosedCurve(points, tension);
    DrawPath(pen, path);
}

void Graphics::FillPath(const Brush& brush, const GraphicsPath& path)
{
    if (painter_ == nullptr || path.IsEmpty())
        return;
    // Without this the outline would be stroked with the pen of the last drawing call.
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(ToQColor(brush.GetColor()));
    painter_->drawPath(path.ToQPainterPath());
}

void Graphics::FillRectangle(const Brush& brush, float x, float y, float width, float height)
{
    GraphicsPath path;
    path.AddRectangle(RectF(x, y, width, height));
    FillPath(brush, path);
}

void Graphics::FillEllipse(const Brush& brush, float x, float y, float width, float height)
{
    GraphicsPath path;
    path.AddEllipse(RectF(x, y, width, height));
    FillPath(brush, path);
}

void Graphics::FillPolygon(const Brush& brush, const std::vector<PointF>& points)
{
    GraphicsPath path;
    path.AddPolygon(points);
    FillPath(brush, path);
}

void Graphics::FillClosedCurve(const Brush& brush, const std::vector<PointF>& points, float tension)
{
    GraphicsPath path;
    path.AddClosedCurve(points, tension);
    FillPath(brush, path);
}

RectF Graphics::MeasureString(const std::string& textUtf8, const Font& font, PointF origin) const
{
    // Needs no painter and ignores the transform: the box is in world units.
    return font.MeasureString(textUtf8, origin);
}

void Graphics::DrawString(const std::string& textUtf8, const Font& font, const Brush& brush, PointF origin)
{
    // Written as a negated comparison so that a NaN size is refused too. Size zero must stop here,
    // since the margin is divided by a factor that would be zero.
    if (painter_ == nullptr || textUtf8.empty() || !(font.GetSize() > 0.0f))
        return;
    const QFont reference = font.ReferenceFont();
    const QFontMetricsF metrics(reference);
    const double k = font.ReferenceScale();
    QString text = QString::fromUtf8(textUtf8.data(), qsizetype(textUtf8.size()));
    // Lines must be split just as Font::MeasureString splits them, or the text would not fit its
    // measured box.
    text.remove(QChar('\r'));
    const QStringList lines = text.split(QChar('\n'));

    painter_->save();
    // Reference pixels are scaled by k, moved to the origin and then taken to the device. With em
    // size 25.6, k is 0.1, and reference point (256, 0) at origin (10, 20) becomes world point
    // (35.6, 20).
    painter_->setWorldTransform(QTransform(k, 0.0, 0.0, k, origin.x, origin.y) * DeviceTransform());
    painter_->setFont(reference);
    painter_->setPen(ToQColor(brush.GetColor()));
    // The margin is in world units and drawing is in reference pixels, hence the division; it
    // comes to about 42.7 at any em size.
    const double margin = font.GetLeadingMargin() / k;
    // drawText places the baseline, so the ascent is added to put the top of the first line at the
    // origin.
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter_->drawText(QPointF(margin, i * metrics.lineSpacing() + metrics.ascent()), lines[i]);
    painter_->restore();
}

void Graphics::DrawImage(const Picture& picture, const std::array<PointF, 3>& destination)
{
    if (painter_ == nullptr || picture.IsEmpty())
        return;
    const double w = picture.GetWidth();
    const double h = picture.GetHeight();
    // The three points receive the picture's upper-left, upper-right and lower-left corners. A
    // picture 200 pixels wide with p0 at (0, 0) and p1 at (50, 0) gets 0.25 units per pixel along
    // x.
    const PointF& p0 = destination[0];
    const PointF& p1 = destination[1];
    const PointF& p2 = destination[2];
    // Picture pixels (x right, y down from its upper-left corner) to the world.
    const QTransform pictureToWorld((p1.x - p0.x) / w, (p1.y - p0.y) / w, (p2.x - p0.x) / h, (p2.y - p0.y) / h, p0.x,
                                    p0.y);
    const QTransform pictureToDevice = pictureToWorld * DeviceTransform();
    // The root of the area factor is the mean linear scale, also under rotation; the absolute
    // value admits mirrored destinations. Corners that lie on one line give zero and nothing is
    // drawn.
    const double deviceScale = std::sqrt(std::fabs(pictureToDevice.determinant()));
    if (!(deviceScale > 0.0) || !std::isfinite(deviceScale))
        return;

    double levelScale = 1.0;
    const QImage& level = picture.ImageForScale(deviceScale, levelScale);
    // The level may have fewer pixels than the picture, so it is stretched to the picture's size
    // first: a level 500 wide for a picture 1000 wide gets factor 2.
    const QTransform levelToPicture = QTransform::fromScale(w / level.width(), h / level.height());

    painter_->save();
    painter_->setWorldTransform(levelToPicture * pictureToDevice);
    // Reduced pictures are filtered; from 1:1 upwards pixels stay sharp, so a
    // node can be set on the pixel the user sees.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, deviceScale < 0.999);
    painter_->drawImage(QPointF(0.0, 0.0), level);
    painter_->restore();
}
