/*
 * Keeps a cardinal curve through clicked points and covers its drawing, hit test, point edit and
 * XML form. The points are the source; the markers are derived from them and the width, so code
 * that changes points has to rebuild them. DrawCreating leaves the snap result that the next
 * OnClick uses. The point edit runs editState through 0, 1, 2 and back to 0: a click on the
 * hovered curve opens it, the next chooses a marker, the last drops the point, and the drawing
 * methods read the same state.
 */
#include "plan/Spline.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/ShapeFactory.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Graphics.h"
#include "platform/GraphicsPath.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace
{
constexpr float kOpenTension = 0.5f;
constexpr float kClosedTension = 0.8f;
constexpr float kHitTension = 0.5f;
const Color kRed(0xFFFF0000u);

// World y grows upwards and drawing y downwards, so the point (3, 5) is drawn at (3, -5).
PointF Drawing(double x, double y) { return PointF(float(x), float(-y)); }

// The index i of a child named exactly "Points<i>" (decimal digits only).
bool PointsIndex(const std::string& openingToken, std::uint64_t& index)
{
    static const std::string head = "<Points";
    // At least one character must stand between the head and the closing bracket: "<Points>" has 8
    // characters, no more than the head's 7 plus 1, and is refused.
    if (openingToken.size() <= head.size() + 1 || openingToken.compare(0, head.size(), head) != 0
        || openingToken.back() != '>')
        return false;
    const char* first = openingToken.data() + head.size();
    const char* last = openingToken.data() + openingToken.size() - 1;
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // An index too large for 64 bits comes back as an error, so the name is refused instead of
    // wrapping to a small index.
    const auto result = std::from_chars(first, last, index);
    return result.ec == std::errc() && result.ptr == last;
}
} // namespace

Spline::Spline()
{
    layer = 50;
    const ProjectSettings& project = Project();
    r = project.rSpline;
    g = project.gSpline;
    b = project.bSpline;
    picsPlan = project.lineThickness;
    // The pen is made before SetDashType, which sets the style on it; assigned afterwards, a new
    // pen would lose the dash style.
    pen = Pen(Color::FromRgb(r, g, b), float(picsPlan));
    SetDashType(project.iSplineDash);
}

Spline::Spline(const Spline& other)
    : BaseDraw(), bOpenSpline(other.bOpenSpline), dashType(other.dashType), picsPlan(other.picsPlan),
      number(other.number), pen(other.pen)
{
    // CopyFrom has to run before the markers are rebuilt, since they are made from the copied
    // points. The edit index, the picked flag and the last snap answer are not taken over, so a
    // copy starts with their defaults.
    CopyFrom(other);
    r = other.r;
    g = other.g;
    b = other.b;
    markers.Rebuild(points, picsPlan);
}

Spline::~Spline() = default;

Shape* Spline::Clone() const { return new Spline(*this); }

void Spline::SetColor(int red, int green, int blue)
{
    // The base call comes first because the pen takes its colour from the members r, g and b, not
    // from the arguments.
    Shape::SetColor(red, green, blue);
    pen.SetColor(Color::FromRgb(r, g, b));
}

void Spline::SetDashType(int type)
{
    dashType = type;
    pen.SetDashStyle(type);
}

void Spline::SetWidth(double width)
{
    // Only the pen follows the width here. The markers keep the size of their last rebuild until
    // the next one, which OnEditClick makes when it opens the edit.
    picsPlan = width;
    pen.SetWidth(float(width));
}

bool Spline::ApplyWidthSetting()
{
    SetWidth(Project().lineThickness);
    return true;
}

bool Spline::IsComplete() const { return complete && !points.empty(); }

std::vector<PointD> Spline::GetBoundPoints() const
{
    std::vector<PointD> bounds;
    bounds.reserve(points.size());
    for (const DimPoint& p : points)
        bounds.emplace_back(p.x, p.y);
    return bounds;
}

double Spline::GetLength() const
{
    const std::size_t n = points.size();
    if (n < 2)
        return 0.0;
    auto chord = [&](std::size_t i, std::size_t j)
    { return std::hypot(points[j].x - points[i].x, points[j].y - points[i].y); };
    // Two points are measured as a straight line without the factor, and the way back is not added
    // even when the curve is closed.
    if (n == 2)
        return chord(0, 1);
    double sum = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        sum += chord(i - 1, i);
    if (!bOpenSpline)
        sum += chord(n - 1, 0);
    // The curve itself is not measured; the factor is an allowance for its bulge over the chords.
    // Points (0, 0), (3, 0), (3, 4) give 3 + 4 = 7 and so 7.35 when open, and with the closing
    // chord of 5 they give 12 and so 12.6.
    return sum * 1.05;
}

bool Spline::UndoPoint()
{
    TakeBackLastPoint();
    markers.Rebuild(points, picsPlan);
    return false;
}

bool Spline::RedoPoint()
{
    RestoreLastPoint();
    markers.Rebuild(points, picsPlan);
    return false;
}

// ---- geometry ----

void Spline::MovePoints(double dx, double dy)
{
    for (DimPoint& p : points)
    {
        p.x += dx;
        p.y += dy;
    }
    // Markers hold absolute drawing coordinates, so without this they would stay at the old place
    // and the point edit would catch there.
    markers.Rebuild(points, picsPlan);
}

void Spline::Rotate(double angleRad, PointD centre)
{
    for (DimPoint& p : points)
    {
        PointD q(p.x, p.y);
        RotatePointDAbout(q, centre, angleRad);
        p.x = q.x;
        p.y = q.y;
    }
    // The point edit's markers stand where the points are now.
    markers.Rebuild(points, picsPlan);
}

// A whole-plan shift (the summary plan places each plan's copy so) moves the
// curve with the nodes it was drawn along.
void Spline::Shift(Point3D offset) { MovePoints(offset.x, offset.y); }

void Spline::TranslateTo(ViewPort& view, std::optional<PointD> targetWorld)
{
    const PointD target = targetWorld ? *targetWorld : view.mouseWorld;
    // With the grab point at (2, 1) and the target at (5, 1) the curve moves by (3, 0). The grab
    // point itself is not moved along, so a second call would add its full offset to points that
    // have already moved.
    MovePoints(target.x - grabPoint.x, target.y - grabPoint.y);
}

// ---- drawing ----

std::vector<PointF> Spline::DrawingPoints(const ViewPort& view, PointD offsetWorld) const
{
    std::vector<PointF> drawing;
    drawing.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // While a point is being moved its stored position stays as it was until the drop; only
        // the picture follows the mouse. The cursor is already in drawing coordinates, so it gets
        // neither the y flip nor the offset.
        if (editState == 2 && int(i) == editedIndex)
            drawing.emplace_back(float(view.mouseDraw.x), float(view.mouseDraw.y));
        else
            drawing.push_back(Drawing(points[i].x + offsetWorld.x, points[i].y + offsetWorld.y));
    }
    return drawing;
}

void Spline::StrokeCurve(Graphics& graphics, const Pen& curvePen, const std::vector<PointF>& pointsDrawing) const
{
    if (bOpenSpline)
        graphics.DrawCurve(curvePen, pointsDrawing, kOpenTension);
    else
        graphics.DrawClosedCurve(curvePen, pointsDrawing, kClosedTension);
}

void Spline::Draw(Graphics& graphics, ViewPort& view)
{
    const std::vector<PointF> drawing = DrawingPoints(view);
    // The markers do not follow the cursor: the chosen one stays, in red, where the point stood
    // before the move.
    if (editState == 2)
        markers.Draw(graphics, view);
    view.Apply(graphics);
    StrokeCurve(graphics, pen, drawing);
    if (editState == 1)
    {
        markers.Draw(graphics, view);
        // The highlight is set after the markers are drawn, so a change of colour shows at the
        // next Draw.
        markers.HighlightFirstCatching(view.mouseDraw);
    }
}

void Spline::DrawCreating(Graphics& graphics, ViewPort& view)
{
    const ProjectSettings& project = Project();
    // The search runs even before the first point exists, so that the first click can land on a
    // node too.
    snappedToNode = SnapToNode(*this, graphics, view, true, false);
    // The spline panel's kind, which the project keeps while the panel is open.
    bOpenSpline = project.splineKind != 0;
    if (points.empty())
        return;
    std::vector<PointF> drawing = DrawingPoints(view);
    // The cursor serves as a provisional last point, in the local list only; OnClick is what
    // stores one.
    drawing.emplace_back(float(view.mouseDraw.x), float(view.mouseDraw.y));
    view.Apply(graphics);
    const Pen red(kRed, float(0.25 * project.lineThickness));
    // The curve is stroked twice, first with its own pen and then with a thin red one on top, a
    // quarter of the project's line width.
    for (const Pen* curvePen : {static_cast<const Pen*>(&pen), &red})
    {
        // One stored point and the cursor make only two points, too few to enclose anything, so a
        // closed spline starts out as a straight line.
        if (!bOpenSpline && drawing.size() == 2)
            graphics.DrawLine(*curvePen, drawing[0], drawing[1]);
        else
            StrokeCurve(graphics, *curvePen, drawing);
    }
}

void Spline::DrawTranslated(Graphics& graphics, ViewPort& view)
{
    const std::vector<PointF> drawing =
        DrawingPoints(view, PointD(view.mouseWorld.x - grabPoint.x, view.mouseWorld.y - grabPoint.y));
    view.Apply(graphics);
    StrokeCurve(graphics, pen, drawing);
}

// ---- hit test and pick ----

bool Spline::CurveUnderCursor(Graphics& graphics, ViewPort& view)
{
    if (points.empty())
        return false;
    // The view goes first because the scale read next is that of the graphics' current transform.
    view.Apply(graphics);
    if (!NearCurve(view.mouseWorld, graphics.GetTransform().ScaleFactor()))
        return false;
    // The path is built in world coordinates with y upwards, unlike the drawn curve, and is
    // therefore tested against the world position of the mouse.
    std::vector<PointF> world;
    world.reserve(points.size());
    for (const DimPoint& p : points)
        world.emplace_back(float(p.x), float(p.y));
    GraphicsPath path;
    if (bOpenSpline)
        path.AddCurve(world, kHitTension);
    else
        path.AddClosedCurve(world, kHitTension);
    const PointF cursor(float(view.mouseWorld.x), float(view.mouseWorld.y));
    if (!path.IsOutlineVisible(cursor, pen, graphics))
        return false;
    // A hit paints as well as answers: HitTest and PickAt both leave the red curve on the graphics
    // they are given.
    StrokeCurve(graphics, Pen(kRed, float(2.0 * picsPlan)), DrawingPoints(view));
    return true;
}

bool Spline::NearCurve(PointD cursorWorld, double pixelsPerUnit) const
{
    // Each Bezier piece lies in the hull of its control points, which stand
    // at most tension / 3 of the points' extent outside the points' box; the
    // stroke reaches a pen width (joins included) and a pixel or two beyond.
    if (!(pixelsPerUnit > 0.0))
        return true;
    // Reads the first point unchecked; CurveUnderCursor has already turned away an empty spline.
    double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    for (const DimPoint& p : points)
    {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const double k = kHitTension / 3.0;
    // The stroke counts as at least one pixel wide. Width 0.02 at 100 pixels per unit is 2 pixels,
    // so the reach is (2 + 2) / 100 = 0.04; at 10 pixels per unit it is (1 + 2) / 10 = 0.3. The
    // hull margin k comes on top: points spread over 12 units add 2 on each side.
    const double reach = (std::max(picsPlan * pixelsPerUnit, 1.0) + 2.0) / pixelsPerUnit;
    const double dx = k * (xmax - xmin) + reach, dy = k * (ymax - ymin) + reach;
    return cursorWorld.x >= xmin - dx && cursorWorld.x <= xmax + dx && cursorWorld.y >= ymin - dy
        && cursorWorld.y <= ymax + dy;
}

bool Spline::HitTest(Graphics& graphics, ViewPort& view)
{
    // The answer is kept because OnEditClick opens the point edit only when the last hit test
    // found the curve.
    hovered = CurveUnderCursor(graphics, view);
    return hovered;
}

Spline* Spline::PickAt(Graphics& graphics, ViewPort& view)
{
    // Through the hit test, which a test's stand-in may answer for.
    picked = HitTest(graphics, view);
    return picked ? this : nullptr;
}

// ---- clicks ----

void Spline::OnClick(ViewPort& view)
{
    // Never tied to the node it snapped to: only the position is taken.
    const PointD at = snapped && snappedToNode ? snappedPoint : view.mouseWorld;
    // Points taken back earlier are dropped once a new one is placed, since they belonged after a
    // different last point.
    undonePoints.clear();
    points.push_back(DimPoint::FromPointD(at));
    markers.Rebuild(points, picsPlan);
}

void Spline::OnEditClick(ViewPort& view)
{
    // The point edit belongs to the dimension-line setting, not the line one.
    if (!Project().bShowDimLine)
        return;
    DocumentService& document = Document();
    if (editState == 0)
    {
        if (!hovered)
            return;
        // This turns every marker green again and takes up a width set since the last rebuild.
        markers.Rebuild(points, picsPlan);
        editState = 1;
        // Editing stays disallowed until the drop in state 2 allows it again, so any new way out
        // of states 1 or 2 has to restore it too.
        document.SetEditAllowed(false);
        return;
    }
    if (editState == 1)
    {
        // A click that catches no marker leaves the state at 1, and the user can try again.
        const int chosen = markers.FirstCatching(view.mouseDraw);
        if (chosen < 0)
        {
            ShowMessage("Укажите точку для редактирования кривой.");
            return;
        }
        markers.SetRed(chosen);
        editedIndex = chosen;
        editState = 2;
        return;
    }
    if (editState == 2)
    {
        // UndoPoint does not adjust the index, so it may lie past the end by now; the drop then
        // moves nothing but still closes the edit.
        if (editedIndex >= 0 && std::size_t(editedIndex) < points.size())
        {
            points[std::size_t(editedIndex)].x = view.mouseWorld.x;
            points[std::size_t(editedIndex)].y = view.mouseWorld.y;
        }
        // The point is stored, the state closed and the markers rebuilt before the commit, so the
        // commit meets the spline in its final form.
        editState = 0;
        markers.Rebuild(points, picsPlan);
        document.CommitPlanEdit();
        document.SetEditAllowed(true);
    }
}

// ---- the "Plan" stream ----

XmlElement Spline::SaveXml(XmlDoc& doc)
{
    const XmlElement e = SaveObjectHead(doc, "Spline");
    doc.AddInt(e, "r", r);
    doc.AddInt(e, "g", g);
    doc.AddInt(e, "b", b);
    doc.AddDouble(e, "picsPlan", picsPlan);
    doc.AddBool(e, "bOpenSpline", bOpenSpline);
    doc.AddInt(e, "dashType", dashType);
    doc.AddInt(e, "number", number);
    // CreateFromXml needs this count: it refuses a spline whose count is below 1 and ignores
    // points numbered at or above it.
    doc.AddUInt64(e, "vecSize", points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].SaveXml(doc, doc.AddElement(e, "Points" + std::to_string(i)));
    return e;
}

Spline* Spline::CreateFromXml(const XmlDoc& doc, const XmlRange& element)
{
    double count = 0.0;
    // The count is read as a double and cut to a whole number: 2.7 counts as 2, while 0.9 becomes
    // 0 and is refused. The negated comparison refuses NaN as well.
    if (!doc.GetDouble(element, "vecSize", count) || !(std::trunc(count) >= 1.0))
        return nullptr;
    // The constructor fills in the project's colour, width and dash type, which remain for
    // whatever the element does not give. The caller receives the new object and has to dispose of
    // it.
    auto* spline = new Spline;
    std::int32_t value = 0;
    if (doc.GetInt(element, "orientNumber", value))
        spline->orientNumber = value;

    // The points are the children named exactly "Points<i>" with i below the
    // count, in ascending i, the first of a repeated name counting: a count
    // damaged to 1e18 costs nothing, and "Points1" never takes "Points10",
    // which the name lookup (by containment) would.
    std::vector<std::pair<std::uint64_t, XmlRange>> found;
    for (const XmlRange& child : doc.FindChildren(element, "Points"))
    {
        std::uint64_t index = 0;
        if (PointsIndex(doc.Tokens()[child.first].text, index) && double(index) < std::trunc(count))
            found.emplace_back(index, child);
    }
    // A stable sort keeps equal indices in the order they were found, so the loop below can take
    // the first of each run. Indices 2, 0, 2, 1 become 0, 1, 2, 2 and give three points. Gaps
    // close up, and a count without matching children yields a spline with no points.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].first != found[i - 1].first)
            spline->points.push_back(DimPoint::CreateFromXml(doc, found[i].second));

    double width = 0.0;
    if (doc.GetDouble(element, "picsPlan", width))
        spline->SetWidth(width);
    std::int32_t red = 0, green = 0, blue = 0;
    // Each component is looked up on its own before the test, so that a missing one does not keep
    // the others from being read.
    const bool hasRed = doc.GetInt(element, "r", red);
    const bool hasGreen = doc.GetInt(element, "g", green);
    const bool hasBlue = doc.GetInt(element, "b", blue);
    if (hasRed && hasGreen && hasBlue)
        spline->SetColor(red, green, blue);
    else
    {
        // With a component missing, SetColor is not called: those present go into the members, and
        // the pen keeps its colour from the constructor.
        if (hasRed)
            spline->r = red;
        if (hasGreen)
            spline->g = green;
        if (hasBlue)
            spline->b = blue;
    }
    double open = 0.0;
    if (doc.GetDouble(element, "bOpenSpline", open))
        spline->bOpenSpline = open != 0.0;
    if (doc.GetInt(element, "dashType", value))
        spline->SetDashType(value);
    if (doc.GetInt(element, "number", value))
        spline->number = value;
    // This comes last because the markers need both the points and the width read above.
    spline->markers.Rebuild(spline->points, spline->picsPlan);
    return spline;
}

Shape* ReadPlanSpline(const ShapeReading& reading) { return Spline::CreateFromXml(reading.doc, reading.element); }
