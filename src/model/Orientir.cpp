/*
 * Places, checks, draws, drags and saves the triangle A, B, C of a measuring object. Clicks add
 * the corners one by one, and both the third click and each later drop of a dragged corner must
 * leave them counterclockwise, which is decided on the circle through them. HitTest sets the
 * hovered flags that OnEditClick and FindHoveredVertex read afterwards, so it has to run before
 * them. In the side view of the current plan the separate corner planC stands in for the third
 * stored corner when drawing and hit testing.
 */
#include "model/Orientir.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/DrawHelpers.h"
#include "model/Manag.h"
#include "model/PhotoSet.h"
#include "model/ShapeList.h"
#include "model/ShellService.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Graphics.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <cmath>

namespace
{
// Coordinates and radii closer than this (pixels or metres) count as equal:
// the order test's tolerance for a degenerate triangle.
constexpr double kCircleTolerance = 1e-4;

double SignedDoubleArea(PointD a, PointD b, PointD c)
{
    // Positive for a counterclockwise turn with y upwards: (0,0), (1,0), (0,1) gives 1, and
    // swapping the last two gives -1.
    return a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y);
}
} // namespace

// ---------------------------------------------------------------- order test

bool Circumcircle(PointD p1, PointD p2, PointD p3, PointD& centre, double& radius)
{
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double d = SignedDoubleArea(p1, p2, p3);
    // Points on or nearly on one line have no usable circle; centre and radius are left untouched.
    if (std::abs(d) < kCircleTolerance)
        return false;
    const double s1 = x1 * x1 + y1 * y1;
    const double s2 = x2 * x2 + y2 * y2;
    const double s3 = x3 * x3 + y3 * y3;
    // For (0,0), (2,0), (0,2) d is 4 and the sums are 0, 4, 4, so uy = 8 / 8 = 1; ux below also
    // comes to 1.
    const double uy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / (2.0 * d);
    double ux;
    // ux follows from the centre being equally far from two of the points, which needs two
    // different x values. When the first two x agree, the second and third point are used instead.
    if (std::abs(x1 - x2) < kCircleTolerance)
        ux = (s3 - s2 + 2.0 * uy * y2 - 2.0 * uy * y3) / (2.0 * (x3 - x2));
    else
        ux = (s2 - s1 + 2.0 * uy * y1 - 2.0 * uy * y2) / (2.0 * (x2 - x1));
    centre = PointD(ux, uy);
    const double r1 = std::hypot(x1 - ux, y1 - uy);
    const double r2 = std::hypot(x2 - ux, y2 - uy);
    const double r3 = std::hypot(x3 - ux, y3 - uy);
    radius = r1;
    // The result is accepted only if all three distances agree within the tolerance. On false from
    // here centre and radius have already been written.
    return std::abs(r1 - r2) <= kCircleTolerance && std::abs(r1 - r3) <= kCircleTolerance
        && std::abs(r2 - r3) <= kCircleTolerance;
}

int AngleQuadrant(double t)
{
    // Expects an angle from 0 up to a full turn; each quadrant includes its lower bound. A
    // negative angle or one past the full turn falls through to 4.
    if (t >= 0.0 && t < 1.570796326794895)
        return 1;
    if (t >= 1.570796326794895 && t < kPi)
        return 2;
    if (t >= kPi && t < 4.712388980384685)
        return 3;
    return 4;
}

double SweepAngle(double a, double b)
{
    const int qa = AngleQuadrant(a);
    const int qb = AngleQuadrant(b);
    // Returns the counterclockwise turn from a to b. Equal angles give a full turn, not zero.
    if (qa == qb)
        return a < b ? b - a : kTwoPi - (a - b);
    if (qa < qb)
        return b - a;
    // The way leads through zero: from 6.0 to 0.5 it is 6.283 - 6.0 + 0.5 = 0.783.
    return kTwoPi - a + b;
}

void OrientVertices::AddVertex(const MapNodeOrient& vertex)
{
    // A newly placed corner ends the chance to redo the ones taken back.
    undone.clear();
    vertices.push_back(vertex);
}

bool OrientVertices::IsCounterClockwise() const
{
    const OrientVertices copy = *this;
    // With fewer than three corners there is no order to object to.
    if (copy.vertices.size() < 3)
        return true;
    const PointD a = copy.vertices[0].position;
    const PointD b = copy.vertices[1].position;
    const PointD c = copy.vertices[2].position;
    PointD centre;
    double radius = 0.0;
    const bool found = Circumcircle(a, b, c, centre, radius);
    // This has to come before the test of found: an infinite centre makes the distance comparisons
    // fail, so found is false as well and a clockwise thin triangle would be let through.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
    {
        // A thin triangle whose second and third x are equal while the first
        // lies within the tolerance of them: the centre formula divides by
        // zero. The triangle is not degenerate (its area passed the test), so
        // its turning sense decides, as the circle would have.
        if (std::abs(SignedDoubleArea(a, b, c)) >= kCircleTolerance)
            return SignedDoubleArea(a, b, c) > 0.0;
        return true;
    }
    // A degenerate triangle has no turning sense and is accepted.
    if (!found)
        return true;
    const double angleA = DirectionAngle(centre, a);
    const double angleB = DirectionAngle(centre, b);
    const double angleC = DirectionAngle(centre, c);
    // Going counterclockwise from A, B must be met before C. For A(0,0), B(2,0), C(0,2) the centre
    // is (1,1); B lies a quarter turn after A and C three quarters, so the order is right.
    return SweepAngle(angleA, angleB) < SweepAngle(angleA, angleC);
}

// ---------------------------------------------------------------- life

Orientir::Orientir()
    : planC(PointD(0.0, 0.0), "C"), sidePen(Color(0xFF0000FFu), 0.0f), cursorPen(Color(0xFF00FF00u), 0.2f),
      startSidePen(Color(0xFFFF0000u), 0.0f)
{
    layer = 10;
}

Orientir::Orientir(const Orientir& other)
    : Shape(), planC(other.planC), corners(other.corners), sidePen(other.sidePen), cursorPen(other.cursorPen),
      startSidePen(other.startSidePen)
{
    CopyFrom(other);
}

Shape* Orientir::Clone() const { return new Orientir(*this); }

// ---------------------------------------------------------------- vertices

MapNodeOrient* Orientir::GetVertex(int n)
{
    // The result points into the vector, so it must not be kept across adding or removing corners.
    std::vector<MapNodeOrient>& v = corners.vertices;
    switch (n)
    {
    case -1: return v.size() > 0 ? &v[0] : nullptr;
    case -2: return v.size() > 1 ? &v[1] : nullptr;
    case -3:
        // In this view C is planC, even when fewer than three corners are stored.
        if (Project().vidPlan == 2)
            return &planC;
        return v.size() > 2 ? &v[2] : nullptr;
    default: return nullptr;
    }
}

MapNodeOrient* Orientir::GetShownVertex(const MapNode* node)
{
    // Nodes are matched by address, not by number. Both the third corner and planC lead to
    // whichever of them is shown; an unknown or null node gives planC, so the result is not null.
    std::vector<MapNodeOrient>& v = corners.vertices;
    if (node && v.size() > 0 && node == &v[0])
        return &v[0];
    if (node && v.size() > 1 && node == &v[1])
        return &v[1];
    if (node && ((v.size() > 2 && node == &v[2]) || node == &planC))
        return Project().vidPlan == 2 || v.size() < 3 ? &planC : &v[2];
    return &planC;
}

bool Orientir::OnCurrentPlan() const
{
    const ShapeList* planNodes = Document().CurrentNodes();
    // The triangle counts as being on the plan when its owner list is the current node list
    // itself.
    return planNodes && ownerList == planNodes;
}

bool Orientir::OnSideViewPlan() const { return OnCurrentPlan() && Project().vidPlan == 2; }

bool Orientir::FindHoveredVertex(PointD& position, int& number) const
{
    const std::vector<MapNodeOrient>& v = corners.vertices;
    if (OnSideViewPlan())
    {
        // The third stored corner is left out because planC takes its place here. If nothing is
        // hovered, position and number keep the caller's values.
        for (std::size_t i = 0; i < v.size() && i < 2; ++i)
            if (v[i].hovered)
            {
                position = v[i].position;
                number = v[i].number;
                return true;
            }
        if (planC.hovered)
        {
            position = planC.position;
            number = planC.number;
            return true;
        }
        return false;
    }
    for (const MapNodeOrient& vertex : v)
        if (vertex.hovered)
        {
            position = vertex.position;
            number = vertex.number;
            return true;
        }
    return false;
}

void Orientir::SetVertexLineWidth(float w)
{
    for (MapNodeOrient& vertex : corners.vertices)
        vertex.SetLineWidth(w);
}

// ---------------------------------------------------------------- placing

void Orientir::OnClick(ViewPort& vp)
{
    static const char* const kNames[] = {"A", "B", "C"};
    const std::size_t n = corners.vertices.size();
    if (n >= 3)
        return;
    // The count before the click picks the name: with two corners down the new one is "C", and
    // only then is the order checked.
    corners.AddVertex(MapNodeOrient(vp.mouseWorld, kNames[n]));
    if (n < 2)
        return;
    if (corners.IsCounterClockwise())
    {
        Shell().OnTrianglePlaced();
        return;
    }
    ShowMessage(kClockwiseTriangleMessage);
    // The next click places A again; what undo took back stays for redo.
    corners.vertices.clear();
}

bool Orientir::UndoPoint()
{
    // Undo does not go below minCount corners.
    if (corners.vertices.size() <= corners.minCount)
        return false;
    corners.undone.push_back(corners.vertices.back());
    corners.vertices.pop_back();
    return true;
}

bool Orientir::RedoPoint()
{
    if (corners.undone.empty())
        return false;
    // Pushed directly, since AddVertex would clear the list that redo reads from.
    corners.vertices.push_back(corners.undone.back());
    corners.undone.pop_back();
    return true;
}

void Orientir::UpdateComplete()
{
    if (corners.vertices.size() >= 3)
    {
        complete = true;
        // The qualified call runs Shape's own version, whatever the node classes override.
        for (std::size_t i = 0; i < 3; ++i)
            corners.vertices[i].Shape::UpdateComplete();
    }
    else
    {
        complete = false;
    }
}

void Orientir::CancelEdit() { UpdateComplete(); }

std::vector<PointD> Orientir::GetBoundPoints() const
{
    std::vector<PointD> points;
    for (const MapNodeOrient& vertex : corners.vertices)
        points.push_back(vertex.position);
    return points;
}

// ---------------------------------------------------------------- painting

void Orientir::Draw(Graphics& g, ViewPort& vp)
{
    if (!Project().bShowOrient || corners.vertices.size() < 3)
        return;
    vp.Apply(g);
    std::vector<MapNodeOrient>& v = corners.vertices;
    auto side = [&g](const Pen& pen, const MapNodeOrient& from, const MapNodeOrient& to)
    { g.DrawLine(pen, from.position.x, -from.position.y, to.position.x, -to.position.y); };
    if (OnSideViewPlan())
    {
        // Only the side AB is drawn here; C appears as a single point without sides.
        side(sidePen, v[0], v[1]);
        v[0].Draw(g, vp);
        v[1].Draw(g, vp);
        planC.Draw(g, vp);
        return;
    }
    side(sidePen, v[0], v[1]);
    side(sidePen, v[1], v[2]);
    side(sidePen, v[2], v[0]);
    if (!OnCurrentPlan() && Project().bVert)
    {
        // An upright measuring object: the side the photograph's current pose
        // was solved from is drawn again in red.
        const PhotoSet* photos = PhotoSet::Instance();
        // The photograph is found by the list the triangle lies in; without one no side is marked.
        if (const Manag* photo = photos ? photos->FindByShapeList(ownerList) : nullptr)
        {
            const TriangleCandidate& start = photo->currentPose.candidate;
            if (start.fromAB)
                side(startSidePen, v[0], v[1]);
            else if (start.fromBC)
                side(startSidePen, v[1], v[2]);
            else if (start.fromCA)
                side(startSidePen, v[2], v[0]);
        }
    }
    // On a photograph each vertex resets the transform and draws in device
    // pixels, which is why the sides come first.
    for (std::size_t i = 0; i < 3; ++i)
        v[i].Draw(g, vp);
}

void Orientir::DrawCreating(Graphics& g, ViewPort& vp)
{
    vp.Apply(g);
    std::vector<MapNodeOrient>& v = corners.vertices;
    const PointD mouse = vp.mouseDraw;
    if (v.size() == 1)
    {
        v[0].Draw(g, vp);
        // Drawing the corner may have reset the transform, so it is applied again before the line
        // in world coordinates.
        vp.Apply(g);
        // mouse already has y in drawing direction, unlike the corner positions, which are
        // negated.
        g.DrawLine(sidePen, v[0].position.x, -v[0].position.y, mouse.x, mouse.y);
    }
    else if (v.size() == 2)
    {
        g.DrawLine(sidePen, v[0].position.x, -v[0].position.y, v[1].position.x, -v[1].position.y);
        g.DrawLine(sidePen, v[0].position.x, -v[0].position.y, mouse.x, mouse.y);
        g.DrawLine(sidePen, v[1].position.x, -v[1].position.y, mouse.x, mouse.y);
        v[0].Draw(g, vp);
        v[1].Draw(g, vp);
    }
    // The cursor marker is placed in device pixels, so the world transform must be gone.
    g.ResetTransform();
    DrawNodeMarker(g, cursorPen, vp.mouseDevice);
}

// ---------------------------------------------------------------- hovering and dragging

bool Orientir::HitTest(Graphics& g, ViewPort& vp)
{
    if (!Project().bShowOrient)
    {
        hovered = false;
        return false;
    }
    std::vector<MapNodeOrient>& v = corners.vertices;
    // On a plan the corners are tested for the sake of their hovered flags, but the triangle
    // itself reports no hit.
    if (onPlan)
    {
        if (OnSideViewPlan())
        {
            for (std::size_t i = 0; i < v.size() && i < 2; ++i)
                v[i].HitTest(g, vp);
            planC.HitTest(g, vp);
        }
        else
        {
            for (MapNodeOrient& vertex : v)
                vertex.HitTest(g, vp);
        }
        hovered = false;
        return false;
    }
    for (MapNodeOrient& vertex : v)
    {
        // The first corner hit makes the whole triangle hovered, which is what lets OnEditClick
        // begin a drag.
        hovered = vertex.HitTest(g, vp);
        if (hovered)
            return true;
    }
    hovered = false;
    return false;
}

void Orientir::OnEditClick(ViewPort& vp)
{
    // A click counts if a corner is under the mouse or a drag is already under way.
    if (!hovered && editState != 1)
        return;
    editState = 1;

    ShellService& shell = Shell();
    // If either view is still unlocked, both are locked and the dialog is opened. Once both are
    // locked a dialog that was closed stays closed. The open test is needed because the call
    // toggles.
    if (!shell.FitLocked(ShellView::Left) || !shell.FitLocked(ShellView::Right))
    {
        shell.SetFitLocked(ShellView::Left, true);
        shell.SetFitLocked(ShellView::Right, true);
        if (!shell.DeltaNodesDlgOpen())
            shell.ToggleDeltaNodesDlg();
    }

    if (!Project().bShowOrient)
        return;
    // A drop that would turn the triangle clockwise is refused: nothing moves
    // and the drag goes on.
    for (std::size_t i = 0; i < corners.vertices.size(); ++i)
    {
        // A corner just being picked up is still in state 0 and needs no test; only one being
        // dropped does.
        if (corners.vertices[i].editState != 1)
            continue;
        // The move is tried on a copy, so a refusal leaves the real corners as they were. With
        // A(0,0), B(4,0), C(0,3), dropping C at (0,-3) turns the order clockwise and is refused.
        OrientVertices moved = corners;
        moved.vertices[i].position = vp.mouseWorld;
        moved.vertices[i].point3D = Point3D{vp.mouseWorld.x, vp.mouseWorld.y, 0.0};
        if (!moved.IsCounterClockwise())
        {
            ShowMessage(kClockwiseTriangleMessage);
            return;
        }
    }
    // Each corner gets the click and decides by its own state whether to pick up, drop or ignore
    // it.
    for (MapNodeOrient& vertex : corners.vertices)
        vertex.OnEditClick(vp);
    // The click that picks a corner up finds the triangle hovered and leaves the state at 1, so
    // the later drop passes the first test even with nothing hovered.
    if (!hovered)
        editState = 0;
}

// ---------------------------------------------------------------- XML, look, turning

XmlElement Orientir::SaveXml(XmlDoc& doc)
{
    // An unfinished triangle yields an empty element.
    if (corners.vertices.size() != 3)
        return XmlElement();
    XmlElement object = SaveObjectHead(doc, "Orientir");
    static const char* const kNames[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        XmlElement corner = doc.AddElement(object, kNames[i]);
        // Corners are written with six decimals; planC is not saved.
        doc.AddDoubleFixed(corner, "x", corners.vertices[i].position.x, 6);
        doc.AddDoubleFixed(corner, "y", corners.vertices[i].position.y, 6);
    }
    return object;
}

void Orientir::SetPrintLook(bool printing)
{
    sidePen.SetColor(printing ? Color(0xFF000000u) : Color(0xFF0000FFu));
    // The qualified call goes straight to the MapNode version.
    for (MapNodeOrient& vertex : corners.vertices)
        vertex.MapNode::SetPrintLook(printing);
}

void Orientir::Rotate(double angleRad, PointD centre)
{
    // Turns the stored corners in place; planC keeps its position, as it does in Shift.
    for (std::size_t i = 0; i < corners.vertices.size() && i < 3; ++i)
        corners.vertices[i].MapNode::Rotate(angleRad, centre);
}

void Orientir::Shift(Point3D offset)
{
    for (std::size_t i = 0; i < corners.vertices.size() && i < 3; ++i)
        corners.vertices[i].MapNode::Shift(offset);
}
