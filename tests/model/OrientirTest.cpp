/*
 * Exercises the measuring triangle from its geometry helpers up to its use inside a photograph's
 * creation and edit modes. Clicks go through a canvas whose view carries the mouse point: each one
 * sets the mouse, then calls OnClick, while an edit needs a HitTest or Hover in between so that
 * the vertex under the mouse is known. The rule running through the tests is that A, B, C stay
 * counter-clockwise with y up; placing and dragging both refuse a triangle that breaks it. Side
 * effects are read from the shell's call counts and the user service's messages, and drawing from
 * pixel counts in small rectangles.
 */
#include "model/Orientir.h"

#include "common/Registered.h"
#include "geometry/GeometryHelpers.h"
#include "MapNodeTestSupport.h"
#include "model/Draw.h"
#include "model/EditShape.h"
#include "model/Manag.h"
#include "model/PhotoSet.h"
#include "model/XmlDoc.h"
#include "platform/ScriptedUserService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Clicks the three world points on the canvas (world (x, y) is device (x, 200 - y)).
void ClickTriangle(Orientir& triangle, Canvas& canvas, const std::vector<PointD>& corners)
{
    for (const PointD& corner : corners)
    {
        canvas.MouseAtDevice(corner.x, 200 - corner.y);
        triangle.OnClick(canvas.view);
    }
}

// A placed triangle A (20, 20), B (120, 20), C (20, 120) on a photograph.
Orientir PlacedTriangle()
{
    // The vertices go in directly, not through OnClick, so no shell is told of the placement.
    // UpdateComplete has to follow, since completion is otherwise not worked out for vertices
    // added this way.
    Orientir triangle;
    triangle.corners.AddVertex(MapNodeOrient(PointD(20, 20), "A"));
    triangle.corners.AddVertex(MapNodeOrient(PointD(120, 20), "B"));
    triangle.corners.AddVertex(MapNodeOrient(PointD(20, 120), "C"));
    triangle.UpdateComplete();
    return triangle;
}
} // namespace

// The expected results agree with the sign of the cross product (B - A) x (C - A), zero counting
// as counter-clockwise. For the photograph pixels it is 2200 * 1500 - 100 * 1000 = 3200000, so the
// order passes; swapping B and C flips the sign.
TEST(OrientirTest, OrderTestOfTheThreeVertices)
{
    struct Case
    {
        const char* what;
        PointD a, b, c;
        bool counterClockwise;
    };
    const Case cases[] = {
        {"counter-clockwise with y up", {0, 0}, {10, 0}, {0, 10}, true},
        {"clockwise", {0, 0}, {0, 10}, {10, 0}, false},
        {"counter-clockwise, photograph pixels", {3000, 1000}, {5200, 1100}, {4000, 2500}, true},
        {"clockwise, photograph pixels", {3000, 1000}, {4000, 2500}, {5200, 1100}, false},
        {"collinear passes", {0, 0}, {5, 5}, {10, 10}, true},
        {"two equal points pass", {1, 1}, {1, 1}, {4, 7}, true},
        // x1 within 1e-4 of x2 and x3 equal to x2: the centre formula divides by zero.
        {"thin counter-clockwise, centre not finite", {0.00005, 0}, {0, 10}, {0, 0}, true},
        {"thin clockwise, centre not finite", {0.00005, 0}, {0, 0}, {0, 10}, false},
        {"first two x equal, counter-clockwise", {0, 0}, {0.00001, -10}, {8, 3}, true},
        {"first two x equal, clockwise", {0, 0}, {8, 3}, {0.00001, -10}, false},
    };
    for (const Case& c : cases)
    {
        ScopedProject project;
        OrientVertices record;
        record.AddVertex(MapNodeOrient(c.a, "A"));
        record.AddVertex(MapNodeOrient(c.b, "B"));
        record.AddVertex(MapNodeOrient(c.c, "C"));
        EXPECT_EQ(record.IsCounterClockwise(), c.counterClockwise) << c.what;
    }
    // The thin cases above are the ones whose circle has no finite centre.
    PointD centre;
    double radius = 0;
    // Proves that the thin rows really reach the degenerate case: the order test has to give the
    // right answer there even though no finite centre exists to measure angles from.
    Circumcircle(PointD(0.00005, 0), PointD(0, 0), PointD(0, 10), centre, radius);
    EXPECT_FALSE(std::isfinite(centre.x));
}

// SweepAngle is the counter-clockwise turn from the first angle to the second, so a smaller second
// angle wraps: from 5.0 to 1.0 is 2 pi - 4.0, about 2.283.
TEST(OrientirTest, SweepAngleAndQuadrants)
{
    EXPECT_DOUBLE_EQ(SweepAngle(1.0, 1.0), kTwoPi); // a full turn, never 0
    EXPECT_DOUBLE_EQ(SweepAngle(0.5, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(SweepAngle(1.0, 0.5), kTwoPi - 0.5);
    EXPECT_DOUBLE_EQ(SweepAngle(0.5, 4.0), 3.5);
    EXPECT_DOUBLE_EQ(SweepAngle(5.0, 1.0), kTwoPi - 5.0 + 1.0);
    EXPECT_EQ(AngleQuadrant(0.0), 1);
    // This value lies a hair below pi / 2 and already counts as quadrant 2. Pi itself belongs to
    // quadrant 3, so a boundary goes to the quadrant that starts there.
    EXPECT_EQ(AngleQuadrant(1.570796326794895), 2);
    EXPECT_EQ(AngleQuadrant(kPi), 3);
    EXPECT_EQ(AngleQuadrant(6.0), 4);
}

TEST(OrientirTest, ThirdClickAcceptsOrRefusesTheTriangle)
{
    ScopedProject project;
    NodeShell shell;
    ScriptedUserService user;
    Canvas canvas;

    Orientir accepted;
    // The cross product is 100 * 100 = 10000, so the third click is accepted. The vertices are
    // numbered -1, -2, -3 in click order and labelled to match, and the shell hears of the
    // placement once.
    ClickTriangle(accepted, canvas, {{20, 20}, {120, 20}, {20, 120}});
    ASSERT_EQ(accepted.Vertices().size(), 3u);
    EXPECT_EQ(accepted.Vertices()[2].number, -3);
    EXPECT_EQ(accepted.Vertices()[1].label, "B");
    EXPECT_EQ(accepted.Vertices()[1].position, PointD(120, 20));
    EXPECT_EQ(shell.Count("OnTrianglePlaced"), 1);
    EXPECT_TRUE(user.Texts().empty());
    // A fourth click does nothing.
    ClickTriangle(accepted, canvas, {{60, 60}});
    EXPECT_EQ(accepted.Vertices().size(), 3u);
    EXPECT_EQ(shell.Count("OnTrianglePlaced"), 1);

    Orientir refused;
    // The same corners with B and C swapped give -10000. The refusal drops all three vertices, not
    // just the last, shows one message, and does not report a placement to the shell.
    ClickTriangle(refused, canvas, {{20, 20}, {20, 120}, {120, 20}});
    EXPECT_TRUE(refused.Vertices().empty());
    ASSERT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(user.Texts()[0],
              "Точки мерного объекта указаны по часовой стрелке.\nУкажите точки против часовой стрелки!");
    EXPECT_EQ(user.Messages()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(shell.Count("OnTrianglePlaced"), 1);
    // The next click places A again.
    ClickTriangle(refused, canvas, {{50, 50}});
    ASSERT_EQ(refused.Vertices().size(), 1u);
    EXPECT_EQ(refused.Vertices()[0].number, -1);
}

TEST(OrientirTest, UndoAndRedoOfVertices)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    Orientir triangle;
    // With no vertices, both calls report false instead of failing.
    EXPECT_FALSE(triangle.UndoPoint());
    EXPECT_FALSE(triangle.RedoPoint());

    ClickTriangle(triangle, canvas, {{20, 20}, {120, 20}});
    EXPECT_TRUE(triangle.UndoPoint());
    ASSERT_EQ(triangle.Vertices().size(), 1u);
    EXPECT_TRUE(triangle.RedoPoint());
    ASSERT_EQ(triangle.Vertices().size(), 2u);
    EXPECT_EQ(triangle.Vertices()[1].position, PointD(120, 20));
    EXPECT_FALSE(triangle.RedoPoint());

    // A new click ends the redo chain.
    EXPECT_TRUE(triangle.UndoPoint());
    // This click takes the place of the undone B (120, 20). Had the redo entry survived, RedoPoint
    // would bring the old B back as a third vertex.
    ClickTriangle(triangle, canvas, {{110, 30}});
    EXPECT_FALSE(triangle.RedoPoint());
    EXPECT_EQ(triangle.Vertices()[1].position, PointD(110, 30));

    // minCount is the floor for undo: with two vertices and a floor of 2 the call returns false
    // and removes nothing.
    triangle.corners.minCount = 2;
    EXPECT_FALSE(triangle.UndoPoint());
    EXPECT_EQ(triangle.Vertices().size(), 2u);
}

TEST(OrientirTest, CompletionNeedsThreeVertices)
{
    ScopedProject project;
    Orientir triangle = PlacedTriangle();
    // UpdateComplete does more than set the flag: it also puts a vertex left in the grabbed state
    // back to 0.
    triangle.Vertices()[1].editState = 1;
    triangle.UpdateComplete();
    EXPECT_TRUE(triangle.complete);
    EXPECT_EQ(triangle.Vertices()[1].editState, 0);
    // Undo leaves two vertices; after CancelEdit the triangle no longer counts as complete.
    triangle.UndoPoint();
    triangle.CancelEdit();
    EXPECT_FALSE(triangle.complete);
}

TEST(OrientirTest, DragOfAVertexIsRefusedWhenTheTriangleWouldTurnClockwise)
{
    ScopedProject project;
    NodeShell shell;
    ScriptedUserService user;
    Canvas canvas;
    Orientir triangle = PlacedTriangle();

    // Hover C (world (20, 120), device (20, 80)) and grab it.
    canvas.MouseAtDevice(21, 81);
    canvas.Paint([&](Graphics& g) { EXPECT_TRUE(triangle.HitTest(g, canvas.view)); });
    triangle.OnEditClick(canvas.view);
    EXPECT_EQ(triangle.editState, 1);
    EXPECT_EQ(triangle.Vertices()[2].editState, 1);
    // The first grab locks both photograph views' fit and opens the node-error dialog.
    EXPECT_TRUE(shell.FitLocked(ShellView::Left));
    EXPECT_TRUE(shell.FitLocked(ShellView::Right));
    EXPECT_EQ(shell.Count("ToggleDeltaNodesDlg"), 1);

    // Dropping C below the line A B turns the triangle clockwise: refused.
    canvas.MouseAtDevice(60, 200 - (-40));
    canvas.Paint([&](Graphics& g) { triangle.HitTest(g, canvas.view); });
    triangle.OnEditClick(canvas.view);
    ASSERT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(user.Texts()[0], kClockwiseTriangleMessage);
    EXPECT_EQ(triangle.Vertices()[2].position, PointD(20, 120));
    EXPECT_EQ(triangle.Vertices()[2].editState, 1) << "the drag goes on";
    EXPECT_EQ(shell.Count("RefreshDeltaNodesDlg"), 0);

    // Elsewhere above the line the drop is taken.
    canvas.MouseAtDevice(40, 200 - 140);
    canvas.Paint([&](Graphics& g) { triangle.HitTest(g, canvas.view); });
    triangle.OnEditClick(canvas.view);
    EXPECT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(triangle.Vertices()[2].position, PointD(40, 140));
    EXPECT_EQ(triangle.Vertices()[2].point3D, (Point3D{40, 140, 0}));
    EXPECT_EQ(triangle.Vertices()[2].editState, 0);
    EXPECT_EQ(triangle.editState, 0);
    EXPECT_EQ(shell.Count("RefreshDeltaNodesDlg"), 1);
    // The dialog is already open: a second grab does not toggle it shut.
    EXPECT_EQ(shell.Count("ToggleDeltaNodesDlg"), 1);
}

TEST(OrientirTest, HiddenTriangleIsNotHit)
{
    ScopedProject project;
    Canvas canvas;
    Orientir triangle = PlacedTriangle();
    project->bShowOrient = false;
    // The mouse sits exactly on A and the flag is preset, so the test shows that a hidden triangle
    // is missed and that HitTest also clears a stale hover.
    triangle.hovered = true;
    canvas.MouseAtDevice(20, 180);
    canvas.Paint([&](Graphics& g) { EXPECT_FALSE(triangle.HitTest(g, canvas.view)); });
    EXPECT_FALSE(triangle.hovered);
}

TEST(OrientirTest, HoveredVertexAndSideViewVertex)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    Orientir triangle = PlacedTriangle();
    canvas.MouseAtDevice(120, 180);
    canvas.Paint([&](Graphics& g) { triangle.HitTest(g, canvas.view); });
    PointD position;
    int number = 0;
    ASSERT_TRUE(triangle.FindHoveredVertex(position, number));
    EXPECT_EQ(position, PointD(120, 20));
    EXPECT_EQ(number, -2);

    // Vertices are looked up by their negative numbers, and an unknown number gives null. The
    // result points at the stored vertex itself, not at a copy.
    EXPECT_EQ(triangle.GetVertex(-3), &triangle.Vertices()[2]);
    EXPECT_EQ(triangle.GetVertex(-4), nullptr);
    EXPECT_EQ(triangle.GetShownVertex(&triangle.Vertices()[2]), &triangle.Vertices()[2]);
    // With vidPlan at 2, planC stands in for C in both lookups, while A is still shown from its
    // own vertex.
    project->vidPlan = 2;
    EXPECT_EQ(triangle.GetVertex(-3), &triangle.planC);
    EXPECT_EQ(triangle.GetShownVertex(&triangle.Vertices()[2]), &triangle.planC);
    EXPECT_EQ(triangle.GetShownVertex(&triangle.Vertices()[0]), &triangle.Vertices()[0]);
}

TEST(OrientirTest, PaintsBlueSidesAndTheVertexCrosses)
{
    ScopedProject project;
    Canvas canvas;
    Orientir triangle = PlacedTriangle();
    canvas.Paint([&](Graphics& g) { triangle.Draw(g, canvas.view); });
    // The side A B runs along device row 180, C A along column 20.
    EXPECT_GT(canvas.Count(0xFF0000FFu, 40, 179, 100, 181), 30);
    EXPECT_GT(canvas.Count(0xFF0000FFu, 19, 100, 21, 160), 30);
    // Each vertex is a green cross of half-size 7 about its corner.
    EXPECT_GT(canvas.Count(0xFF00FF00u, 113, 179, 127, 181), 8);
}

TEST(OrientirTest, XmlOfACompleteTriangleOnly)
{
    ScopedProject project;
    Orientir triangle = PlacedTriangle();
    triangle.orientNumber = 3;
    XmlDoc doc;
    doc.CreateRoot("name");
    ASSERT_TRUE(triangle.SaveXml(doc).IsValid());
    EXPECT_EQ(doc.ToString(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
              "<name>\n"
              "<Object type=\"Orientir\">\n"
              "<orientNumber>3</orientNumber>\n"
              "<A>\n<x>20.000000</x>\n<y>20.000000</y>\n</A>\n"
              "<B>\n<x>120.000000</x>\n<y>20.000000</y>\n</B>\n"
              "<C>\n<x>20.000000</x>\n<y>120.000000</y>\n</C>\n"
              "</Object>\n"
              "</name>\n");

    // Read back as the photograph reader does: the three corners.
    XmlDoc read;
    read.LoadString(doc.ToString());
    const XmlRange object = read.FindChildren(read.GetRoot(), "Object").at(0);
    double x = 0, y = 0;
    const XmlRange c = read.FindChildren(object, "C").at(0);
    EXPECT_TRUE(read.GetDouble(c, "x", x));
    EXPECT_TRUE(read.GetDouble(c, "y", y));
    EXPECT_EQ(PointD(x, y), triangle.Vertices()[2].position);

    // With two vertices left, SaveXml returns an invalid range and adds nothing to the document,
    // so no partial Object is written.
    triangle.UndoPoint();
    XmlDoc two;
    two.CreateRoot("name");
    EXPECT_FALSE(triangle.SaveXml(two).IsValid());
    EXPECT_EQ(two.ToString(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n</name>\n");
}

TEST(OrientirTest, CopyHasAZeroPoseAndItsOwnVertices)
{
    ScopedProject project;
    Orientir triangle = PlacedTriangle();
    // The pose is set to non-zero values so that the copy's zeros can only come from the copying.
    // orientNumber, in contrast, is carried over.
    triangle.poseRotation[0][0] = 1.0;
    triangle.cameraPosition = Point3D{1, 2, 3};
    triangle.orientNumber = 5;
    std::unique_ptr<Shape> clone(triangle.Clone());
    auto* copy = dynamic_cast<Orientir*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->poseRotation[0][0], 0.0);
    EXPECT_EQ(copy->cameraPosition, Point3D{});
    EXPECT_EQ(copy->orientNumber, 5);
    EXPECT_EQ(copy->layer, 10);
    ASSERT_EQ(copy->Vertices().size(), 3u);
    // Writing to the copy and reading the source shows that the vertices are not shared.
    copy->Vertices()[0].position = PointD(0, 0);
    EXPECT_EQ(triangle.Vertices()[0].position, PointD(20, 20));
}

TEST(OrientirTest, TurningAndMovingTheVertices)
{
    ScopedProject project;
    Orientir triangle = PlacedTriangle();
    triangle.Shift(Point3D{1, 2, 0});
    EXPECT_EQ(triangle.Vertices()[1].position, PointD(121, 22));
    // Half a turn about the origin negates both coordinates: (121, 22) becomes (-121, -22). planC
    // stays at the origin, so the shift did not move it either; otherwise it would now be at (-1,
    // -2).
    triangle.Rotate(kPi, PointD(0, 0));
    EXPECT_NEAR(triangle.Vertices()[1].position.x, -121, 1e-6);
    EXPECT_NEAR(triangle.Vertices()[1].position.y, -22, 1e-6);
    EXPECT_EQ(triangle.planC.position, PointD(0, 0));
    const std::vector<PointD> bounds = triangle.GetBoundPoints();
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds[1], triangle.Vertices()[1].position);
}

// The measuring-object tool on a photograph: the factory's kind 6 in the creation mode.
TEST(OrientirTest, PlacedThroughTheCreationModeWithUndo)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    Manag photo;
    photo.StartNewShape(6);
    auto* triangle = dynamic_cast<Orientir*>(photo.ShapeBeingCreated());
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->layer, 10);

    auto click = [&](double x, double y)
    {
        canvas.MouseAtDevice(x, 200 - y);
        photo.CurrentMode()->OnClick(canvas.view);
    };
    // The click at (90, 90) is a wrong B, undone through the mode before the right one is placed.
    // The three remaining corners run counter-clockwise, so the placement is reported once.
    click(20, 20);
    click(90, 90);
    EXPECT_TRUE(photo.CurrentMode()->UndoPoint());
    click(120, 20);
    click(20, 120);
    EXPECT_EQ(shell.Count("OnTrianglePlaced"), 1);
    // EndTool hands the shape to the photograph. FindOrientir then returns the same pointer, so
    // the object is adopted, not copied.
    photo.EndTool();
    ASSERT_EQ(photo.FindOrientir(), triangle);
    EXPECT_TRUE(triangle->complete);
    EXPECT_EQ(triangle->Vertices()[1].position, PointD(120, 20));
    photo.DeleteAllShapes();
}

TEST(OrientirTest, VertexDraggedThroughThePhotographsMoveMode)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    Manag photo;
    // The photograph's list gets a heap copy of the triangle, so the test fetches the stored
    // object with FindOrientir before checking it.
    photo.MainList().Add(new Orientir(PlacedTriangle()));
    Orientir* triangle = photo.FindOrientir();
    photo.SetCurrentMode(photo.EditShapeMode());

    canvas.MouseAtDevice(120, 180);
    canvas.Paint([&](Graphics& g) { photo.CurrentMode()->Hover(g, canvas.view); });
    photo.CurrentMode()->OnClick(canvas.view);
    EXPECT_EQ(triangle->Vertices()[1].editState, 1);
    // Hover has to run again after the mouse moves and before the dropping click, as in the direct
    // drag test. Device (140, 170) is world (140, 30), which keeps the triangle counter-clockwise.
    canvas.MouseAtDevice(140, 170);
    canvas.Paint([&](Graphics& g) { photo.CurrentMode()->Hover(g, canvas.view); });
    photo.CurrentMode()->OnClick(canvas.view);
    EXPECT_EQ(triangle->Vertices()[1].position, PointD(140, 30));
    EXPECT_EQ(triangle->editState, 0);
    photo.DeleteAllShapes();
}

TEST(OrientirTest, UprightObjectShowsTheStartSideOfThePose)
{
    ScopedProject project;
    NodeShell shell;
    Registered<PhotoSet> photos;
    Manag* photo = photos.At(0);
    photo->MainList().Add(new Orientir(PlacedTriangle()));
    // The start side comes from the photograph's current pose, not from the triangle. While bVert
    // is off it is not marked, so no red pixel is expected anywhere.
    photo->currentPose.candidate.fromBC = true;
    Canvas lying;
    lying.Paint([&](Graphics& g) { photo->FindOrientir()->Draw(g, lying.view); });
    EXPECT_EQ(lying.Count(0xFFFF0000u, 0, 0, 199, 199), 0);

    project->bVert = true;
    // A fresh black canvas keeps the first painting out of these counts. Red is expected around
    // the midpoint of B C and not along A B.
    Canvas upright;
    upright.Paint([&](Graphics& g) { photo->FindOrientir()->Draw(g, upright.view); });
    // B (120, 20) to C (20, 120): device (120, 180) to (20, 80), through (70, 130).
    EXPECT_GT(upright.Count(0xFFFF0000u, 68, 128, 72, 132), 0);
    EXPECT_EQ(upright.Count(0xFFFF0000u, 40, 179, 100, 181), 0);
    photo->DeleteAllShapes();
}

TEST(OrientirTest, RubberLinesWhileTheVerticesArePlaced)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    Orientir triangle;
    ClickTriangle(triangle, canvas, {{20, 20}, {120, 20}});
    // The mouse at world (70, 120), device (70, 80).
    canvas.MouseAtDevice(70, 80);
    // Only A and B exist, so the two lines to the mouse stand in for the sides that C will close.
    // Each check point is halfway along its line: from A, (20 + 70) / 2 = 45 and (180 + 80) / 2 =
    // 130.
    canvas.Paint([&](Graphics& g) { triangle.DrawCreating(g, canvas.view); });
    EXPECT_GT(canvas.Count(0xFF0000FFu, 40, 179, 100, 181), 30); // side A B
    EXPECT_GT(canvas.Count(0xFF0000FFu, 43, 128, 47, 132), 0);   // A to the mouse, through (45, 130)
    EXPECT_GT(canvas.Count(0xFF0000FFu, 93, 128, 97, 132), 0);   // B to the mouse, through (95, 130)
    EXPECT_GT(canvas.Count(0xFF00FF00u, 113, 179, 127, 181), 8); // vertex B's cross
}
