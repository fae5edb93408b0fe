// The crater's pictures: the report's cross-sections "voronka1.jpg" (one
// layer, 376 x 162) and "voronka2.jpg" (three soil bands, 512 x 214) in the
// program's "source/" folder, and the sketch beside the wizard's charge-depth
// slider (bitmap 164), built into the program. Each shows the ground line,
// the bowl, R from the centre to the rim, Z from the rim down to the bottom
// and the charge at depth h under the centre. The letters are strokes, not a
// font, so that the pictures do not depend on the fonts of the machine.
#include "ShippedData.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const QColor kAir(255, 255, 255);
const QColor kSoil(214, 186, 140);
const QColor kBands[] = {QColor(214, 186, 140), QColor(186, 160, 120), QColor(160, 140, 112)};
const QColor kGround(92, 64, 40);
const QColor kInk(0, 0, 0);
const QColor kCharge(200, 30, 30);

// ---- stroke letters ----
// Each glyph is polylines on a box one unit high (y down from the capital
// height) and 0.6 wide; lower-case letters stand on the same base line.
using Stroke = std::vector<QPointF>;
using Glyph = std::vector<Stroke>;

Stroke Ellipse(QPointF centre, double rx, double ry)
{
    Stroke ring;
    const double pi = std::acos(-1.0);
    for (int k = 0; k <= 24; ++k)
        ring.emplace_back(centre.x() + rx * std::cos(k * pi / 12.0), centre.y() + ry * std::sin(k * pi / 12.0));
    return ring;
}

Glyph GlyphOf(char32_t c)
{
    switch (c)
    {
    case U'1': return {{{0.12, 0.22}, {0.34, 0.0}, {0.34, 1.0}}, {{0.12, 1.0}, {0.56, 1.0}}};
    case U'2':
        return {
            {{0.06, 0.2}, {0.16, 0.05}, {0.3, 0.0}, {0.44, 0.05}, {0.54, 0.2}, {0.5, 0.4}, {0.06, 1.0}, {0.56, 1.0}}};
    case U'3':
        return {{{0.06, 0.1}, {0.2, 0.0}, {0.4, 0.0}, {0.54, 0.12}, {0.54, 0.34}, {0.4, 0.46}, {0.24, 0.46}},
                {{0.4, 0.46}, {0.57, 0.6}, {0.57, 0.86}, {0.42, 1.0}, {0.2, 1.0}, {0.05, 0.9}}};
    case U'R':
        return {{{0.06, 1.0}, {0.06, 0.0}, {0.4, 0.0}, {0.55, 0.12}, {0.55, 0.36}, {0.4, 0.48}, {0.06, 0.48}},
                {{0.3, 0.48}, {0.58, 1.0}}};
    case U'Z': return {{{0.06, 0.0}, {0.56, 0.0}, {0.06, 1.0}, {0.56, 1.0}}};
    case U'h': return {{{0.06, 0.0}, {0.06, 1.0}}, {{0.06, 0.56}, {0.2, 0.43}, {0.4, 0.43}, {0.52, 0.56}, {0.52, 1.0}}};
    case U'с':
        return {{{0.5, 0.54},
                 {0.38, 0.45},
                 {0.2, 0.45},
                 {0.07, 0.58},
                 {0.05, 0.72},
                 {0.07, 0.88},
                 {0.2, 1.0},
                 {0.38, 1.0},
                 {0.5, 0.92}}};
    case U'л': return {{{0.0, 1.0}, {0.1, 0.95}, {0.15, 0.45}, {0.5, 0.45}, {0.5, 1.0}}};
    case U'о': return {Ellipse(QPointF(0.28, 0.725), 0.23, 0.275)};
    case U'й': return {{{0.06, 0.45}, {0.06, 1.0}, {0.5, 0.45}, {0.5, 1.0}}, {{0.15, 0.3}, {0.28, 0.37}, {0.41, 0.3}}};
    default: return {};
    }
}

std::u32string Utf32(const std::string& utf8)
{
    const QString text = QString::fromUtf8(utf8.c_str());
    std::u32string out;
    for (char32_t c : text.toUcs4())
        out.push_back(c);
    return out;
}

// The text in strokes, its base line's left end at `origin`, capitals
// `height` pixels high.
void Letters(QPainter& painter, const std::string& text, QPointF origin, double height)
{
    QPainterPath path;
    double x = origin.x();
    for (char32_t c : Utf32(text))
    {
        for (const Stroke& stroke : GlyphOf(c))
            for (std::size_t i = 0; i < stroke.size(); ++i)
            {
                const QPointF p(x + stroke[i].x() * height, origin.y() - height + stroke[i].y() * height);
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
        x += 0.75 * height;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, std::max(1.0, height / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// ---- the drawing ----

// An arrow head at `tip`, pointing away from `from`.
void Head(QPainterPath& path, QPointF from, QPointF tip, double size)
{
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = d / length, n(-u.y(), u.x());
    path.moveTo(tip - u * size + n * size * 0.45);
    path.lineTo(tip);
    path.lineTo(tip - u * size - n * size * 0.45);
}

// A dimension between two points with heads at both ends.
void Dimension(QPainter& painter, QPointF a, QPointF b, double head)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    Head(path, a, b, head);
    Head(path, b, a, head);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, 1.0));
    painter.drawPath(path);
}

void Dashed(QPainter& painter, QPointF a, QPointF b)
{
    painter.setPen(QPen(kInk, 1.0, Qt::DashLine));
    painter.drawLine(a, b);
}

struct Section
{
    int width, height;
    double ground;      // y of the ground line
    double left, right; // x of the rim
    double bottom;      // y of the bowl's bottom
    double charge;      // y of the charge
    double letter;      // capital height of the labels
    bool bands;         // three soil bands with their names
    bool smooth;        // antialiased (the report's JPEG) or of few colours (the built-in sketch)
};

QImage CrossSection(const Section& s)
{
    QImage image(s.width, s.height, QImage::Format_RGB32);
    image.fill(kAir);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, s.smooth);
    const double centre = (s.left + s.right) / 2.0;

    // The soil under the ground line, in bands from the top down.
    painter.setPen(Qt::NoPen);
    if (s.bands)
    {
        const double band = (s.height - s.ground) / 3.0;
        for (int i = 0; i < 3; ++i)
        {
            painter.setBrush(kBands[i]);
            painter.drawRect(QRectF(0, s.ground + i * band, s.width, band + 1));
        }
    }
    else
    {
        painter.setBrush(kSoil);
        painter.drawRect(QRectF(0, s.ground, s.width, s.height - s.ground));
    }

    // The bowl blown out of it, and the ground line with the rim.
    QPainterPath bowl;
    bowl.moveTo(s.left, s.ground);
    bowl.cubicTo(s.left + (centre - s.left) * 0.35, s.bottom, centre - (centre - s.left) * 0.35, s.bottom, centre,
                 s.bottom);
    bowl.cubicTo(centre + (s.right - centre) * 0.35, s.bottom, s.right - (s.right - centre) * 0.35, s.bottom, s.right,
                 s.ground);
    bowl.closeSubpath();
    painter.setBrush(kAir);
    painter.drawPath(bowl);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGround, 2.0));
    painter.drawLine(QPointF(0, s.ground), QPointF(s.left, s.ground));
    painter.drawLine(QPointF(s.right, s.ground), QPointF(s.width, s.ground));
    QPainterPath rim = bowl;
    painter.drawPath(rim);

    // R from the centre to the rim, above the ground.
    const double head = s.letter * 0.7;
    const double above = s.ground - s.letter * 0.9;
    Dashed(painter, QPointF(centre, above - 4), QPointF(centre, s.bottom));
    Dashed(painter, QPointF(s.right, above - 4), QPointF(s.right, s.ground));
    Dimension(painter, QPointF(centre, above), QPointF(s.right, above), head);
    Letters(painter, "R", QPointF((centre + s.right) / 2.0 - s.letter * 0.3, above - 3), s.letter);

    // Z from the rim down to the bottom, right of the bowl.
    const double zx = s.right + (s.width - s.right) * 0.45;
    Dashed(painter, QPointF(centre, s.bottom), QPointF(zx + 4, s.bottom));
    Dimension(painter, QPointF(zx, s.ground), QPointF(zx, s.bottom), head);
    Letters(painter, "Z", QPointF(zx + 5, (s.ground + s.bottom) / 2.0 + s.letter / 2.0), s.letter);

    // The charge at depth h under the centre, h measured left of the bowl's axis.
    const double hx = centre - (centre - s.left) * 0.45;
    Dashed(painter, QPointF(hx - 4, s.charge), QPointF(centre, s.charge));
    Dimension(painter, QPointF(hx, s.ground), QPointF(hx, s.charge), head);
    Letters(painter, "h", QPointF(hx - s.letter * 0.8, (s.ground + s.charge) / 2.0 + s.letter / 2.0), s.letter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCharge);
    painter.drawEllipse(QPointF(centre, s.charge), s.letter * 0.35, s.letter * 0.35);

    if (s.bands)
    {
        const double band = (s.height - s.ground) / 3.0;
        const char* const names[] = {"1 слой", "2 слой", "3 слой"};
        for (int i = 0; i < 3; ++i)
            Letters(painter, names[i], QPointF(8, s.ground + i * band + band / 2.0 + s.letter / 2.0), s.letter);
    }
    return image;
}
} // namespace

void WriteCraterPictures(ShippedData& data)
{
    data.WriteJpeg(CrossSection({376, 162, 34, 88, 288, 138, 96, 12, false, true}), "source/voronka1.jpg");
    data.WriteJpeg(CrossSection({512, 214, 44, 136, 376, 190, 124, 13, true, true}), "source/voronka2.jpg");
    // Beside the slider: the ground line level with its top, the bottom with
    // its foot.
    data.WriteXpm(CrossSection({200, 185, 24, 22, 178, 160, 92, 10, false, false}), "kBitmap164",
                  "Bitmap 164: the crater's cross-section beside the charge-depth slider. Our own drawing, "
                  "200 x 185, made by scripts/shipped_data (CraterPictures.cpp).",
                  "164.xpm");
}
