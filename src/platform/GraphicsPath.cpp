/*
 * Collects figures as parallel lists of points and point types, and turns them into a Qt path when
 * bounds or hit tests are asked for. Additions go through OpenFigure, which reads startNewFigure_
 * to choose between a new figure and a joining line; AddPath copies whole figures instead. Arcs
 * and cardinal curves become cubic pieces on the way in, so a figure holds lines and Beziers
 * alone. ToQPainterPath builds a fresh path at each call, while CapPolylines works on the stored
 * points directly.
 */
#include "platform/GraphicsPath.h"

#include "platform/Graphics.h"
#include "platform/Pen.h"
#include "platform/QtPen.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace
{
const double kPi = 3.14159265358979323846;

// The ellipse parameter of the point whose direction from the centre is theta
// (radians), on the branch nearest theta so that a sweep stays continuous.
double ParameterOfDirection(double theta, double a, double b)
{
    // Stretching by a and b turns the direction into the parameter: with a = 2, b = 1 and theta at
    // 45 degrees, phi is about 63.4 degrees, and the point (2 cos phi, sin phi) is (0.894, 0.894),
    // again at 45 degrees.
    double phi = std::atan2(a * std::sin(theta), b * std::cos(theta));
    // atan2 answers within half a turn of zero, so whole turns are added back: theta at 270
    // degrees gives -90, and one turn makes it 270 again.
    phi += std::round((theta - phi) / (2.0 * kPi)) * 2.0 * kPi;
    return phi;
}

bool SamePoint(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }

// Unit direction from `from` to `to`; false when they coincide.
bool Direction(PointF from, PointF to, double& dx, double& dy)
{
    dx = double(to.x) - from.x;
    dy = double(to.y) - from.y;
    const double len = std::hypot(dx, dy);
    // On failure dx and dy have already been overwritten, so a caller may use them only after
    // true.
    if (len == 0.0 || !std::isfinite(len))
        return false;
    dx /= len;
    dy /= len;
    return true;
}

// For a line leaving along +x the cap's x axis is (0, 1) and its y axis (1, 0), so a cap point (0,
// -2) at unit 3 lands 6 behind the end.
std::vector<PointF> PlaceCap(const CustomLineCap& cap, PointF end, double dx, double dy, float unit)
{
    // Cap frame: +y along the outward direction, +x a quarter turn from it.
    const double nx = -dy;
    const double ny = dx;
    std::vector<PointF> out;
    out.reserve(cap.StrokePolyline().size());
    for (const PointF& c : cap.StrokePolyline())
        out.emplace_back(float(end.x + unit * (c.x * nx + c.y * dx)), float(end.y + unit * (c.x * ny + c.y * dy)));
    return out;
}
} // namespace

void GraphicsPath::Reset()
{
    figures_.clear();
    startNewFigure_ = true;
}

void GraphicsPath::StartFigure() { startNewFigure_ = true; }

void GraphicsPath::CloseFigure()
{
    if (!figures_.empty() && !figures_.back().points.empty())
        figures_.back().closed = true;
    startNewFigure_ = true;
}

void GraphicsPath::CloseAllFigures()
{
    for (Figure& f : figures_)
        if (!f.points.empty())
            f.closed = true;
    startNewFigure_ = true;
}

// The reference points into figures_ and holds only until another figure is pushed. After a line
// ending at (10, 0), a start at (10, 0) adds nothing, while a start at (10, 5) first gets a
// joining line. The comparison is exact, so a start off by a rounding error adds a tiny line.
GraphicsPath::Figure& GraphicsPath::OpenFigure(PointF start)
{
    if (startNewFigure_ || figures_.empty() || figures_.back().closed)
    {
        figures_.push_back(Figure{{start}, {Start}, false});
        startNewFigure_ = false;
        return figures_.back();
    }
    Figure& f = figures_.back();
    if (!SamePoint(f.points.back(), start))
    {
        f.points.push_back(start);
        f.types.push_back(Line);
    }
    return f;
}

void GraphicsPath::AddLine(PointF from, PointF to)
{
    Figure& f = OpenFigure(from);
    f.points.push_back(to);
    f.types.push_back(Line);
}

void GraphicsPath::AddLines(const std::vector<PointF>& points)
{
    if (points.empty())
        return;
    Figure& f = OpenFigure(points.front());
    for (size_t i = 1; i < points.size(); ++i)
    {
        f.points.push_back(points[i]);
        f.types.push_back(Line);
    }
}

void GraphicsPath::AddBezier(PointF p1, PointF p2, PointF p3, PointF p4)
{
    Figure& f = OpenFigure(p1);
    for (PointF p : {p2, p3, p4})
    {
        f.points.push_back(p);
        f.types.push_back(Bezier);
    }
}

void GraphicsPath::AddArc(const RectF& rect, float startAngle, float sweepAngle)
{
    const double a = rect.width / 2.0;
    const double b = rect.height / 2.0;
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones; no point is added and startNewFigure_ keeps its value.
    if (!(a > 0.0) || !(b > 0.0))
        return;
    const double cx = rect.x + a;
    const double cy = rect.y + b;
    double sweep = sweepAngle;
    if (sweep > 360.0)
        sweep = 360.0;
    if (sweep < -360.0)
        sweep = -360.0;
    const double theta0 = startAngle * kPi / 180.0;
    const double thetaEnd = (double(startAngle) + sweep) * kPi / 180.0;
    // A piece covers at most 90 degrees: a sweep of 100 gives 2, 360 gives 4, and a zero sweep
    // still gives 1. The small subtraction keeps rounding noise above a whole quotient from adding
    // a piece.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
    auto at = [&](double phi) { return PointF(float(cx + a * std::cos(phi)), float(cy + b * std::sin(phi))); };

    double phi0 = ParameterOfDirection(theta0, a, b);
    Figure& f = OpenFigure(at(phi0));
    for (int i = 1; i <= pieces; ++i)
    {
        const double theta1 = theta0 + (thetaEnd - theta0) * i / pieces;
        const double phi1 = ParameterOfDirection(theta1, a, b);
        // Handle length that fits a cubic to the arc: about 0.5523 for a quarter turn, so on a
        // circle of radius 10 from 0 to 90 degrees the controls lie at (10, 5.52) and (5.52, 10)
        // from the centre. A negative sweep makes k negative, which turns the handles round.
        const double k = 4.0 / 3.0 * std::tan((phi1 - phi0) / 4.0);
        const PointF p0 = at(phi0);
        const PointF p3 = at(phi1);
        const PointF c1(float(p0.x - k * a * std::sin(phi0)), float(p0.y + k * b * std::cos(phi0)));
        const PointF c2(float(p3.x + k * a * std::sin(phi1)), float(p3.y - k * b * std::cos(phi1)));
        for (PointF p : {c1, c2, p3})
        {
            f.points.push_back(p);
            f.types.push_back(Bezier);
        }
        phi0 = phi1;
    }
}

std::vector<PointF> CardinalBezierPoints(const std::vector<PointF>& pts, float tension, bool closed)
{
    std::vector<PointF> out;
    const int n = int(pts.size());
    if (n < 2)
        return out;
    // With tension 0.5, k is 1/6: for the open points (0, 0), (6, 6), (12, 0) the first piece has
    // controls (1, 1) and (4, 6).
    const double k = tension / 3.0;
    auto point = [&](int i) -> PointF
    {
        if (closed)
            return pts[size_t(((i % n) + n) % n)];
        // An open curve's end points stand in for their own missing neighbours.
        return pts[size_t(std::clamp(i, 0, n - 1))];
    };
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i)
    {
        const PointF p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        out.emplace_back(float(p1.x + k * (p2.x - p0.x)), float(p1.y + k * (p2.y - p0.y)));
        out.emplace_back(float(p2.x - k * (p3.x - p1.x)), float(p2.y - k * (p3.y - p1.y)));
        out.push_back(p2);
    }
    return out;
}

void GraphicsPath::AddCurve(const std::vector<PointF>& points, float tension)
{
    if (points.size() < 2)
        return;
    const std::vector<PointF> beziers = CardinalBezierPoints(points, tension, false);
    Figure& f = OpenFigure(points.front());
    for (const PointF& p : beziers)
    {
        f.points.push_back(p);
        f.types.push_back(Bezier);
    }
}

void GraphicsPath::AddClosedCurve(const std::vector<PointF>& points, float tension)
{
    if (points.size() < 2)
        return;
    StartFigure();
    const std::vector<PointF> beziers = CardinalBezierPoints(points, tension, true);
    Figure& f = OpenFigure(points.front());
    for (const PointF& p : beziers)
    {
        f.points.push_back(p);
        f.types.push_back(Bezier);
    }
    CloseFigure();
}

void GraphicsPath::AddPolygon(const std::vector<PointF>& points)
{
    if (points.size() < 2)
        return;
    // Without a new figure, AddLines would first draw a line from the figure in progress.
    StartFigure();
    AddLines(points);
    CloseFigure();
}

void GraphicsPath::AddRectangle(const RectF& r)
{
    AddPolygon({PointF(r.x, r.y), PointF(r.Right(), r.y), PointF(r.Right(), r.Bottom()), PointF(r.x, r.Bottom())});
}

void GraphicsPath::AddEllipse(const RectF& rect)
{
    StartFigure();
    AddArc(rect, 0.0f, 360.0f);
    CloseFigure();
}

void GraphicsPath::AddPath(const GraphicsPath& other)
{
    for (const Figure& f : other.figures_)
        figures_.push_back(f);
    // Neither the figure open before nor the last one copied is extended by the next addition.
    startNewFigure_ = true;
}

void GraphicsPath::Transform(const Matrix& matrix)
{
    for (Figure& f : figures_)
        matrix.TransformPoints(f.points);
}

int GraphicsPath::GetPointCount() const
{
    int count = 0;
    for (const Figure& f : figures_)
        count += int(f.points.size());
    return count;
}

QPainterPath GraphicsPath::ToQPainterPath() const
{
    QPainterPath q;
    q.setFillRule(Qt::OddEvenFill);
    for (const Figure& f : figures_)
    {
        if (f.points.empty())
            continue;
        q.moveTo(f.points[0].x, f.points[0].y);
        for (size_t i = 1; i < f.points.size(); ++i)
        {
            // A Bezier entry takes the next two points with it; an incomplete triple falls back to
            // lines instead of reading past the end.
            if (f.types[i] == Bezier && i + 2 < f.points.size())
            {
                q.cubicTo(f.points[i].x, f.points[i].y, f.points[i + 1].x, f.points[i + 1].y, f.points[i + 2].x,
                          f.points[i + 2].y);
                i += 2;
            }
            else
            {
                q.lineTo(f.points[i].x, f.points[i].y);
            }
        }
        if (f.closed)
            q.closeSubpath();
    }
    return q;
}

RectF GraphicsPath::GetBounds() const
{
    if (IsEmpty())
        return RectF();
    const QRectF r = ToQPainterPath().boundingRect();
    return RectF(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
}

bool GraphicsPath::IsVisible(PointF point) const { return ToQPainterPath().contains(QPointF(point.x, point.y)); }

std::vector<std::vector<PointF>> GraphicsPath::CapPolylines(const Pen& pen, float unitLength) const
{
    std::vector<std::vector<PointF>> caps;
    const auto& startCap = pen.GetCustomStartCap();
    const auto& endCap = pen.GetCustomEndCap();
    if ((!startCap || startCap->IsEmpty()) && (!endCap || endCap->IsEmpty()))
        return caps;
    for (const Figure& f : figures_)
    {
        // A closed figure has no ends, and a single point gives no direction.
        if (f.closed || f.points.size() < 2)
            continue;
        double dx = 0.0, dy = 0.0;
        if (startCap && !startCap->IsEmpty())
        {
            // Tangent at the start: from the first point that differs back to the start.
            for (size_t i = 1; i < f.points.size(); ++i)
                if (Direction(f.points[i], f.points[0], dx, dy))
                {
                    caps.push_back(PlaceCap(*startCap, f.points[0], dx, dy, unitLength));
                    break;
                }
        }
        if (endCap && !endCap->IsEmpty())
        {
            const PointF last = f.points.back();
            // Walks back past points equal to the end; on a curve the first that differs is
            // normally a control point, which gives the tangent. The decrement inside the test
            // lets i reach 0 without wrapping.
            for (size_t i = f.points.size() - 1; i-- > 0;)
                if (Direction(f.points[i], last, dx, dy))
                {
                    caps.push_back(PlaceCap(*endCap, last, dx, dy, unitLength));
                    break;
                }
        }
    }
    return caps;
}

bool GraphicsPath::IsOutlineVisible(PointF point, const Pen& pen, const Matrix& worldToDevice) const
{
    if (IsEmpty())
        return false;
    const double scale = worldToDevice.ScaleFactor();
    if (!(scale > 0.0))
        return false;
    const QTransform toDevice = worldToDevice.ToQTransform();
    QPainterPathStroker stroker;
    ConfigureStroker(stroker, pen, scale);
    QPainterPath outline = stroker.createStroke(toDevice.map(ToQPainterPath()));

    // One pen width, but at least one device pixel, in path units: width 0 at scale 4 gives 0.25.
    const float unit = pen.GetWidth() * scale >= 1.0 ? pen.GetWidth() : float(1.0 / scale);
    const auto caps = CapPolylines(pen, unit);
    if (!caps.empty())
    {
        // Built from colour and width alone, so that the pen's dashes and custom caps are not
        // applied to the cap lines.
        Pen solid(pen.GetColor(), pen.GetWidth());
        QPainterPathStroker capStroker;
        ConfigureStroker(capStroker, solid, scale);
        for (const auto& cap : caps)
        {
            GraphicsPath capPath;
            capPath.AddLines(cap);
            outline.addPath(capStroker.createStroke(toDevice.map(capPath.ToQPainterPath())));
        }
    }
    // Stroke and caps overlap, and under the even-odd rule a spot covered twice would count as a
    // hole.
    outline.setFillRule(Qt::WindingFill);
    const PointF device = worldToDevice.TransformPoint(point);
    return outline.contains(QPointF(device.x, device.y));
}

bool GraphicsPath::IsOutlineVisible(PointF point, const Pen& pen, const Graphics& graphics) const
{
    // GetTransform leaves out the page scale, so the one-pixel minimum is one page unit here.
    return IsOutlineVisible(point, pen, graphics.GetTransform());
}
