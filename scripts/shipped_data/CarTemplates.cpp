// The car templates: for each class and body, the front, centre and rear
// parts of the car seen from above (view 1) and from the side (view 2), each
// a fragment file of one PNG at 0.2 pixels per millimetre on a transparent
// ground. A car is drawn whole and cut at its axles, so each wheel is two
// halves that meet where the parts join on the plan.
//
// In every picture the left edge is the car's front and the bottom edge its
// axis: the car's right-hand side from above, the ground from the side. The
// tyres are the only dark colour, so a test can find them.
#include "ShippedData.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr double kPixelsPerMm = 0.2;

enum class Kind
{
    Sedan,
    Wagon,
    Hatchback,
    Jeep,
    Truck,
};

struct Body
{
    const char* vehicleClass; // folder names, as the car dialog lists them
    const char* body;
    const char* code; // the pictures' file names: short enough for a stream name with the time
    Kind kind;
    double front, centre, rear; // part lengths, mm: bumper to front axle, wheelbase, rear axle to bumper
    double width;               // over the mirrors, mm
    double height;              // mm
};

const Body kBodies[] = {
    {"легковые", "седан", "sedan", Kind::Sedan, 651, 2424, 1025, 1700, 1352},
    {"легковые", "универсал", "wagon", Kind::Wagon, 850, 2600, 1050, 1780, 1480},
    {"легковые", "хэтчбек", "hatch", Kind::Hatchback, 780, 2450, 670, 1720, 1450},
    {"легковые", "джип", "jeep", Kind::Jeep, 880, 2700, 1070, 1900, 1750},
    {"грузовые", "2-х осн.борт", "truck", Kind::Truck, 1250, 3700, 1550, 2400, 2600},
};

const QColor kTyre(28, 28, 30);
const QColor kRim(186, 189, 196);
const QColor kHub(122, 126, 132);
const QColor kGlass(152, 192, 224);
const QColor kBumper(142, 142, 148);
const QColor kHeadlight(250, 240, 200);
const QColor kTaillight(214, 62, 58);
const QColor kWood(178, 138, 86);
const QColor kDropSide(152, 152, 158);
const QColor kChassis(96, 96, 102);

QColor BodyColour(Kind kind)
{
    switch (kind)
    {
    case Kind::Jeep: return QColor(98, 130, 90);
    case Kind::Truck: return QColor(182, 62, 52);
    default: return QColor(80, 120, 178);
    }
}

double Length(const Body& b) { return b.front + b.centre + b.rear; }

double TyreRadius(Kind kind)
{
    switch (kind)
    {
    case Kind::Jeep: return 365.0;
    case Kind::Truck: return 480.0;
    default: return 310.0;
    }
}

// Where the car's roof and glass begin and end along it, mm from the front.
struct Profile
{
    double bonnetEnd, screenEnd, roofEnd, tailEnd;
};

Profile ProfileOf(const Body& b)
{
    const double l = Length(b);
    switch (b.kind)
    {
    case Kind::Wagon: return {0.28 * l, 0.40 * l, 0.90 * l, 0.96 * l};
    case Kind::Hatchback: return {0.27 * l, 0.40 * l, 0.78 * l, 0.94 * l};
    case Kind::Jeep: return {0.27 * l, 0.37 * l, 0.88 * l, 0.93 * l};
    default: return {0.30 * l, 0.43 * l, 0.68 * l, 0.78 * l};
    }
}

// A painter in millimetres over the picture: x from the front, y up from the
// bottom edge (the axis, or the ground).
QImage Canvas(double lengthMm, double acrossMm, QPainter& painter)
{
    QImage image(int(std::lround(lengthMm * kPixelsPerMm)), int(std::lround(acrossMm * kPixelsPerMm)),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setTransform(
        QTransform(image.width() / lengthMm, 0.0, 0.0, -image.height() / acrossMm, 0.0, double(image.height())));
    return image;
}

void Fill(QPainter& painter, const QColor& colour, const QPainterPath& path)
{
    painter.setBrush(colour);
    painter.drawPath(path);
}

void Fill(QPainter& painter, const QColor& colour, const QPolygonF& polygon)
{
    painter.setBrush(colour);
    painter.drawPolygon(polygon);
}

void Fill(QPainter& painter, const QColor& colour, const QRectF& rect, double radius = 0.0)
{
    painter.setBrush(colour);
    if (radius > 0.0)
        painter.drawRoundedRect(rect, radius, radius);
    else
        painter.drawRect(rect);
}

// A band across the car from a to b (mm along), between the two distances
// from the axis at each end: a windscreen or rear window seen from above.
QPolygonF Band(double a, double b, double insetA, double insetB, double across)
{
    return QPolygonF(
        {QPointF(a, insetA), QPointF(b, insetB), QPointF(b, across - insetB), QPointF(a, across - insetA)});
}

// ---- from above ----

void MirrorsAt(QPainter& painter, const QColor& colour, double x, double bodyEdge, double across)
{
    // Reaching the full width: the mirrors are what the width is measured over.
    Fill(painter, colour,
         QPolygonF(
             {QPointF(x, bodyEdge + 40), QPointF(x + 150, bodyEdge + 40), QPointF(x + 115, 0), QPointF(x + 25, 0)}));
    Fill(painter, colour,
         QPolygonF({QPointF(x, across - bodyEdge - 40), QPointF(x + 150, across - bodyEdge - 40),
                    QPointF(x + 115, across), QPointF(x + 25, across)}));
}

QImage TopView(const Body& b)
{
    const double l = Length(b), w = b.width;
    const double margin = 0.05 * w; // the body is about 90 % of the width over the mirrors
    const double bodyWidth = w - 2 * margin;
    const QColor colour = BodyColour(b.kind);
    const QColor light = colour.lighter(125), dark = colour.darker(135);
    QPainter painter;
    QImage image = Canvas(l, w, painter);

    // Tyres first: half of each lies under the body.
    const double diameter = 2.0 * TyreRadius(b.kind), tyreAcross = 1.6 * margin;
    for (double axle : {b.front, b.front + b.centre})
        for (double y : {margin - tyreAcross / 2, w - margin - tyreAcross / 2})
            Fill(painter, kTyre, QRectF(axle - diameter / 2, y, diameter, tyreAcross), tyreAcross * 0.3);

    if (b.kind == Kind::Truck)
    {
        const double cab = 1750.0;
        Fill(painter, colour, QRectF(0, margin, cab, bodyWidth), 120);
        Fill(painter, kGlass, Band(60, 260, margin + 120, margin + 100, w));
        Fill(painter, light, QRectF(320, margin + 0.1 * bodyWidth, cab - 420, 0.8 * bodyWidth), 60);
        Fill(painter, kBumper, QRectF(0, margin + 60, 50, bodyWidth - 120));
        MirrorsAt(painter, dark, 140, margin, w);
        // The flatbed: its drop sides around a wooden floor.
        const double bed = cab + 100;
        Fill(painter, kDropSide, QRectF(bed, margin, l - bed, bodyWidth));
        Fill(painter, kWood, QRectF(bed + 60, margin + 60, l - bed - 120, bodyWidth - 120));
        painter.setPen(QPen(kWood.darker(120), 20));
        for (double y = margin + 250; y < w - margin - 150; y += 250)
            painter.drawLine(QPointF(bed + 60, y), QPointF(l - 60, y));
        painter.setPen(Qt::NoPen);
        Fill(painter, kTaillight, QRectF(l - 40, margin + 40, 40, 160));
        Fill(painter, kTaillight, QRectF(l - 40, w - margin - 200, 40, 160));
        painter.end();
        return image;
    }

    const Profile p = ProfileOf(b);
    QPainterPath body;
    body.addRoundedRect(QRectF(0, margin, l, bodyWidth), 0.07 * l, 0.25 * bodyWidth);
    Fill(painter, colour, body);
    // Bumpers and lights.
    Fill(painter, kBumper, QRectF(0, margin + 0.12 * bodyWidth, 70, 0.76 * bodyWidth), 30);
    Fill(painter, kBumper, QRectF(l - 70, margin + 0.12 * bodyWidth, 70, 0.76 * bodyWidth), 30);
    Fill(painter, kHeadlight, QRectF(40, margin + 0.08 * bodyWidth, 90, 0.14 * bodyWidth), 30);
    Fill(painter, kHeadlight, QRectF(40, w - margin - 0.22 * bodyWidth, 90, 0.14 * bodyWidth), 30);
    Fill(painter, kTaillight, QRectF(l - 110, margin + 0.08 * bodyWidth, 70, 0.14 * bodyWidth), 20);
    Fill(painter, kTaillight, QRectF(l - 110, w - margin - 0.22 * bodyWidth, 70, 0.14 * bodyWidth), 20);
    // Bonnet, windscreen, roof, rear window, boot lid.
    Fill(painter, light, QRectF(110, margin + 0.08 * bodyWidth, p.bonnetEnd - 130, 0.84 * bodyWidth), 80);
    painter.setPen(QPen(dark, 15));
    painter.drawLine(QPointF(160, w / 2), QPointF(p.bonnetEnd - 60, w / 2));
    painter.setPen(Qt::NoPen);
    Fill(painter, kGlass, Band(p.bonnetEnd, p.screenEnd, margin + 0.08 * bodyWidth, margin + 0.15 * bodyWidth, w));
    Fill(painter, light, QRectF(p.screenEnd, margin + 0.15 * bodyWidth, p.roofEnd - p.screenEnd, 0.70 * bodyWidth), 40);
    Fill(painter, kGlass, Band(p.roofEnd, p.tailEnd, margin + 0.15 * bodyWidth, margin + 0.10 * bodyWidth, w));
    if (l - 120 > p.tailEnd + 40)
        Fill(painter, light, QRectF(p.tailEnd + 40, margin + 0.10 * bodyWidth, l - 160 - p.tailEnd, 0.80 * bodyWidth),
             60);
    if (b.kind == Kind::Jeep)
        // The spare wheel on the tail door.
        Fill(painter, kTyre, QRectF(l - 120, w / 2 - 330, 120, 660), 40);
    MirrorsAt(painter, dark, p.bonnetEnd + 30, margin, w);
    painter.end();
    return image;
}

// ---- from the side ----

// The body's outline from the side, mm, ground at y 0.
QPolygonF SideOutline(const Body& b, const Profile& p, double clearance, double belt)
{
    const double l = Length(b), h = b.height;
    const double nose = 0.45 * h, bonnetRear = belt;
    QPolygonF outline({QPointF(0, clearance + 0.08 * h), QPointF(60, clearance), QPointF(l - 60, clearance),
                       QPointF(l, clearance + 0.08 * h)});
    switch (b.kind)
    {
    case Kind::Wagon:
        // The long roof, down to an upright tail.
        outline << QPointF(l, belt) << QPointF(l - 40, 0.92 * h) << QPointF(p.roofEnd, h);
        break;
    case Kind::Hatchback:
        // A short tail sloping down from the roof.
        outline << QPointF(l, belt) << QPointF(l - 60, belt + 0.08 * h) << QPointF(p.roofEnd, h);
        break;
    case Kind::Jeep:
        // A high body ending upright, the spare wheel hung behind it.
        outline << QPointF(l - 130, belt) << QPointF(l - 150, 0.95 * h) << QPointF(p.roofEnd, h);
        break;
    default:
        // The boot under its lid, the rear window above it.
        outline << QPointF(l, belt - 0.04 * h) << QPointF(l - 120, belt + 0.02 * h)
                << QPointF(p.tailEnd, belt + 0.03 * h) << QPointF(p.roofEnd, h);
        break;
    }
    outline << QPointF(p.screenEnd, h) << QPointF(p.bonnetEnd, bonnetRear + 0.02 * h) << QPointF(120, nose + 0.04 * h)
            << QPointF(0, nose);
    return outline;
}

// The wheel under its arch: the arch cut out of the body, then tyre, rim, hub.
void Wheel(QPainter& painter, const QColor& archColour, double axle, double radius)
{
    const QPointF centre(axle, radius);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawEllipse(centre, radius + 40, radius + 40);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The arch's lip over the upper half.
    QPolygonF lip;
    const double pi = std::acos(-1.0);
    for (int k = 0; k <= 24; ++k)
    {
        const double a = pi * k / 24.0;
        lip << QPointF(axle + (radius + 55) * std::cos(a), radius + (radius + 55) * std::sin(a));
    }
    painter.setPen(QPen(archColour, 30));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(lip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTyre);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(kRim);
    painter.drawEllipse(centre, 0.6 * radius, 0.6 * radius);
    painter.setBrush(kHub);
    painter.drawEllipse(centre, 0.2 * radius, 0.2 * radius);
}

QImage SideView(const Body& b)
{
    const double l = Length(b), h = b.height;
    const QColor colour = BodyColour(b.kind);
    const QColor dark = colour.darker(135);
    const double radius = TyreRadius(b.kind);
    QPainter painter;
    QImage image = Canvas(l, h, painter);

    if (b.kind == Kind::Truck)
    {
        const double cab = 1800.0, clearance = 420.0, sideTop = 0.6 * h;
        // Chassis, then the cab over the front axle, then the flatbed behind it.
        Fill(painter, kChassis, QRectF(cab - 100, clearance, l - cab + 60, 160));
        Fill(painter, colour,
             QPolygonF({QPointF(0, clearance), QPointF(cab, clearance), QPointF(cab, h), QPointF(260, h),
                        QPointF(0, h - 420)}));
        Fill(painter, kGlass,
             QPolygonF({QPointF(50, 0.64 * h), QPointF(330, 0.64 * h), QPointF(330, h - 90), QPointF(290, h - 90),
                        QPointF(50, h - 420)}));
        Fill(painter, kGlass, QRectF(430, 0.64 * h, 900, h - 90 - 0.64 * h), 40);
        Fill(painter, kBumper, QRectF(0, clearance, 60, 260));
        Fill(painter, kHeadlight, QRectF(0, clearance + 280, 40, 120));
        const double bed = cab + 100;
        Fill(painter, kWood, QRectF(bed, clearance + 160, l - bed, 100));
        Fill(painter, kDropSide, QRectF(bed, clearance + 260, l - bed, sideTop - clearance - 260));
        painter.setPen(QPen(kDropSide.darker(130), 25));
        for (double x = bed + 600; x < l - 200; x += 600)
            painter.drawLine(QPointF(x, clearance + 280), QPointF(x, sideTop - 20));
        painter.setPen(Qt::NoPen);
        Fill(painter, kTaillight, QRectF(l - 40, clearance + 60, 40, 120));
        Wheel(painter, dark, b.front, radius);
        Wheel(painter, kChassis, b.front + b.centre, radius);
        painter.end();
        return image;
    }

    const Profile p = ProfileOf(b);
    const double clearance = b.kind == Kind::Jeep ? 230.0 : 150.0;
    const double belt = b.kind == Kind::Jeep ? 0.62 * h : 0.60 * h;
    Fill(painter, colour, SideOutline(b, p, clearance, belt));
    // The side windows, split by the middle pillar.
    const double roofLine = h - 70, sill = belt + 40;
    const double rearGlass = b.kind == Kind::Sedan ? p.tailEnd - 60 : p.roofEnd + 0.4 * (l - p.roofEnd) - 140;
    const double pillar = (p.screenEnd + p.roofEnd) / 2;
    Fill(painter, kGlass,
         QPolygonF({QPointF(p.bonnetEnd + 0.35 * (p.screenEnd - p.bonnetEnd), sill), QPointF(pillar - 40, sill),
                    QPointF(pillar - 40, roofLine), QPointF(p.screenEnd + 60, roofLine)}));
    Fill(painter, kGlass,
         QPolygonF({QPointF(pillar + 40, sill), QPointF(rearGlass, sill), QPointF(p.roofEnd - 40, roofLine),
                    QPointF(pillar + 40, roofLine)}));
    // Bonnet line, bumpers and lights.
    painter.setPen(QPen(dark, 15));
    painter.drawLine(QPointF(150, 0.47 * h), QPointF(p.bonnetEnd, belt));
    painter.drawLine(QPointF(p.screenEnd + 40, clearance + 80), QPointF(p.screenEnd + 40, belt));
    painter.drawLine(QPointF(pillar, clearance + 80), QPointF(pillar, roofLine));
    painter.setPen(Qt::NoPen);
    Fill(painter, kBumper, QRectF(0, clearance + 0.03 * h, 90, 0.16 * h), 30);
    const double tail = b.kind == Kind::Jeep ? l - 130 : l;
    Fill(painter, kBumper, QRectF(tail - 90, clearance + 0.03 * h, 90, 0.16 * h), 30);
    Fill(painter, kHeadlight, QRectF(0, 0.36 * h, 70, 0.07 * h), 20);
    Fill(painter, kTaillight, QRectF(tail - 60, belt - 0.14 * h, 60, 0.09 * h), 15);
    if (b.kind == Kind::Jeep)
        Fill(painter, kTyre, QRectF(l - 130, 0.28 * h, 130, 2 * radius), 50);
    Wheel(painter, dark, b.front, radius);
    Wheel(painter, dark, b.front + b.centre, radius);
    painter.end();
    return image;
}
} // namespace

void WriteCarTemplates(ShippedData& data)
{
    const char* const parts[3] = {"pered", "center", "zad"};
    for (const Body& b : kBodies)
    {
        const std::filesystem::path folder =
            std::filesystem::path("шаблоны") / b.vehicleClass / std::filesystem::path(b.body);
        const double lengths[3] = {b.front, b.centre, b.rear};
        for (int view : {1, 2})
        {
            const QImage whole = view == 1 ? TopView(b) : SideView(b);
            // Cut at the axles: each part's picture has its part's proportions.
            const int joints[4] = {0, int(std::lround(b.front * kPixelsPerMm)),
                                   int(std::lround((b.front + b.centre) * kPixelsPerMm)), whole.width()};
            for (int i = 0; i < 3; ++i)
            {
                const QImage part = whole.copy(joints[i], 0, joints[i + 1] - joints[i], whole.height());
                const std::string stem = std::string(b.code) + "_" + parts[i] + std::to_string(view);
                const std::filesystem::path picture = data.WritePicture(part, stem + ".png");
                data.WriteFragment(picture, lengths[i], view == 1 ? b.width : b.height,
                                   folder / (std::string(parts[i]) + std::to_string(view) + ".frag"));
            }
        }
    }
}
