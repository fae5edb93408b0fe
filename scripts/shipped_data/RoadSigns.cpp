// The road signs of the fragment library: "Стоп", "Уступите дорогу" and
// "Въезд запрещен", 700 mm across, on a transparent ground. The letters are
// drawn as strokes, not with a font, so that the pictures do not depend on
// the fonts of the machine that runs this.
#include "ShippedData.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace
{
constexpr int kSide = 512; // pixels
constexpr double kSignMm = 700.0;
const QColor kRed(200, 16, 46);
const QColor kWhite(255, 255, 255);

QImage Blank()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void Prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
}

// A regular octagon with flat top and bottom, its flats `across` apart.
QPolygonF Octagon(QPointF centre, double across)
{
    const double pi = std::acos(-1.0);
    const double radius = across / 2.0 / std::cos(pi / 8.0);
    QPolygonF octagon;
    for (int k = 0; k < 8; ++k)
    {
        const double a = pi / 8.0 + k * pi / 4.0;
        octagon << QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
    return octagon;
}

// The triangle scaled about its centroid.
QPolygonF Scaled(const QPolygonF& triangle, double factor)
{
    const QPointF centroid = (triangle[0] + triangle[1] + triangle[2]) / 3.0;
    QPolygonF scaled;
    for (const QPointF& p : triangle)
        scaled << centroid + (p - centroid) * factor;
    return scaled;
}

// "STOP" in white strokes, centred on the point.
void StopLetters(QPainter& painter, QPointF centre)
{
    const double height = 0.22 * kSide, width = 0.15 * kSide, gap = 0.04 * kSide, stroke = 0.035 * kSide;
    const double half = stroke / 2.0;
    double x = centre.x() - (4.0 * width + 3.0 * gap) / 2.0;
    const double y = centre.y() - height / 2.0;
    QPainterPath path;
    // S: two bowls, the upper open at its lower right, the lower at its upper left.
    const double bowl = (height - stroke) / 2.0;
    const QRectF upper(x + half, y + half, width - stroke, bowl);
    const QRectF lower(x + half, y + half + bowl, width - stroke, bowl);
    path.arcMoveTo(upper, 20.0);
    path.arcTo(upper, 20.0, 250.0);
    path.arcTo(lower, 90.0, -250.0);
    x += width + gap;
    // T
    path.moveTo(x, y + half);
    path.lineTo(x + width, y + half);
    path.moveTo(x + width / 2.0, y + half);
    path.lineTo(x + width / 2.0, y + height);
    x += width + gap;
    // O
    path.addEllipse(QRectF(x + half, y + half, width - stroke, height - stroke));
    x += width + gap;
    // P
    const double bowlHeight = 0.55 * (height - stroke);
    path.moveTo(x + half, y + height);
    path.lineTo(x + half, y + half);
    path.lineTo(x + width - half - bowlHeight / 2.0, y + half);
    path.arcTo(QRectF(x + width - half - bowlHeight, y + half, bowlHeight, bowlHeight), 90.0, -180.0);
    path.lineTo(x + half, y + half + bowlHeight);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kWhite, stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
}

QImage Stop()
{
    QImage image = Blank();
    QPainter painter(&image);
    Prepare(painter);
    const QPointF centre(kSide / 2.0, kSide / 2.0);
    painter.setBrush(kWhite);
    painter.drawPolygon(Octagon(centre, kSide - 4.0));
    painter.setBrush(kRed);
    painter.drawPolygon(Octagon(centre, kSide - 24.0));
    StopLetters(painter, centre);
    return image;
}

QImage GiveWay()
{
    QImage image = Blank();
    QPainter painter(&image);
    Prepare(painter);
    // Point down, centred: side s, height s * sqrt(3) / 2.
    const double side = kSide - 4.0;
    const double height = side * std::sqrt(3.0) / 2.0;
    const double top = (kSide - height) / 2.0;
    const QPolygonF triangle({QPointF(2.0, top), QPointF(kSide - 2.0, top), QPointF(kSide / 2.0, top + height)});
    painter.setBrush(kWhite);
    painter.drawPolygon(triangle);
    painter.setBrush(kRed);
    painter.drawPolygon(Scaled(triangle, 0.95));
    painter.setBrush(kWhite);
    painter.drawPolygon(Scaled(triangle, 0.62));
    return image;
}

QImage NoEntry()
{
    QImage image = Blank();
    QPainter painter(&image);
    Prepare(painter);
    const QPointF centre(kSide / 2.0, kSide / 2.0);
    painter.setBrush(kWhite);
    painter.drawEllipse(centre, kSide / 2.0 - 2.0, kSide / 2.0 - 2.0);
    painter.setBrush(kRed);
    painter.drawEllipse(centre, kSide / 2.0 - 12.0, kSide / 2.0 - 12.0);
    painter.setBrush(kWhite);
    const double barWidth = 0.74 * kSide, barHeight = 0.16 * kSide;
    painter.drawRect(QRectF(centre.x() - barWidth / 2.0, centre.y() - barHeight / 2.0, barWidth, barHeight));
    return image;
}
} // namespace

void WriteRoadSigns(ShippedData& data)
{
    struct Sign
    {
        const char* name;
        QImage (*draw)();
    };
    const Sign signs[] = {{"Стоп", Stop}, {"Уступите дорогу", GiveWay}, {"Въезд запрещен", NoEntry}};
    const std::filesystem::path folder = std::filesystem::path("библиотека/Дорожные знаки");
    for (const Sign& sign : signs)
    {
        const std::string name = sign.name;
        const std::filesystem::path picture = data.WritePicture(sign.draw(), name + ".png");
        // The width follows the picture ("Ширина по умолчанию").
        data.WriteFragment(picture, kSignMm, 0.0, folder / std::filesystem::path(name + ".frag"));
    }
}
