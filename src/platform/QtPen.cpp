/*
 * Turns the graphics layer's pens into Qt's, as a QPen or as stroker settings, with flat caps,
 * mitred joins and a one-pixel minimum width.
 */
#include "platform/QtPen.h"

#include <QColor>

namespace
{
QColor ToQColor(Color c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }

QList<qreal> ToQtPattern(const std::vector<float>& pattern)
{
    QList<qreal> out;
    // The painter wants an even count of dash and gap lengths.
    for (float v : pattern)
        out.push_back(v);
    // An odd pattern is doubled: 3, 1, 2 becomes 3, 1, 2, 3, 1, 2.
    if (out.size() % 2 != 0)
        out.append(out);
    return out;
}
} // namespace

double PenDeviceWidth(const Pen& pen, double deviceScale)
{
    const double width = double(pen.GetWidth()) * deviceScale;
    return width < 1.0 ? 1.0 : width;
}

QPen MakeQPen(const Pen& pen, double deviceScale, bool withDashes)
{
    QPen q(ToQColor(pen.GetColor()));
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    // Width 0.5 at scale 1.5 makes 0.75, hence cosmetic; at scale 2 the world width stays, since
    // the painter's transform enlarges it.
    if (double(pen.GetWidth()) * deviceScale < 1.0)
    {
        q.setCosmetic(true);
        q.setWidthF(1.0);
    }
    else
    {
        q.setWidthF(pen.GetWidth());
    }
    const std::vector<float> pattern = pen.GetDashPattern();
    if (withDashes && !pattern.empty())
        q.setDashPattern(ToQtPattern(pattern));
    return q;
}

void ConfigureStroker(QPainterPathStroker& stroker, const Pen& pen, double deviceScale)
{
    // The stroker applies no transform, so the scale goes into the width here.
    stroker.setWidth(PenDeviceWidth(pen, deviceScale));
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    const std::vector<float> pattern = pen.GetDashPattern();
    if (!pattern.empty())
        stroker.setDashPattern(ToQtPattern(pattern));
}
