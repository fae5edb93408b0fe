/*
 * Exercises a plan, which keeps its triangle, stereo and mono nodes and camera stations in a node
 * list, and its dimension lines in a figure list that points into the first. Nodes must therefore
 * exist before figures, whether a line is built by hand or read from XML. Moving, turning, copying
 * and deleting have to keep the two lists in step. The plan also depends on shared state, namely
 * the project's rotation angle, the photo set's sides and the shell, which tests set before the
 * call that reads them.
 */
#include "model/ManagPlan.h"

#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "geometry/GeometryHelpers.h"
#include "model/DimLine.h"
#include "model/Draw.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/NewShape.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/PlanNodeIndex.h"
#include "model/PointMulti2.h"
#include "model/TsNode.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A photo set with one oriented photograph and the sides 3, 4, 5; a plan
// shown by the shell.
class ManagPlanTest : public ::testing::Test
{
protected:
    // The sides 3, 4, 5 close to a right-angled triangle, and the empty Orientir on the first
    // photograph is enough to make it count as oriented. Without either, EnsureOrientir adds
    // nothing. The plan itself starts without a triangle.
    ManagPlanTest()
    {
        photos.sides[0] = 3.0;
        photos.sides[1] = 4.0;
        photos.sides[2] = 5.0;
        photos.At(0)->MainList().Add(new Orientir);
        shell.plan = &plan;
    }
    // The rotation angle belongs to the project, not to the fixture, so a value left behind would
    // turn the plans of later tests.
    ~ManagPlanTest() override
    {
        Project().zAngRot = 0.0;
        plan.Clear();
        photos.At(0)->DeleteAllShapes();
    }

    // Returns null until the plan has been given its triangle, so tests that use the result call
    // EnsureOrientir first.
    Orientir* Triangle()
    {
        for (Shape* s : plan.NodeList())
            if (auto* o = dynamic_cast<Orientir*>(s))
                return o;
        return nullptr;
    }

    // Takes the new node from the end of the list, which relies on AddStereoNode appending. The
    // two null arguments mean that no photograph nodes stand behind it.
    MapNode* AddNode(int number, Point3D p, int page1 = 1, int page2 = 2)
    {
        plan.AddStereoNode(p, number, page1, page2, nullptr, nullptr);
        return dynamic_cast<MapNode*>(plan.NodeList().back());
    }

    // The end nodes are linked first because the length and the offset are worked out from their
    // positions. The offset point only tells how far from the segment, and on which side, the line
    // is drawn.
    DimLine* AddDimLine(MapNode* a, MapNode* b, PointD offsetPoint)
    {
        auto* line = new DimLine;
        line->linkedBeginNode = a;
        line->linkedEndNode = b;
        line->onPlan = true;
        line->UpdatePlanLength();
        line->SetLegFromPoint(offsetPoint);
        plan.FigureList().PushBack(line);
        line->SetOwnerList(&plan.NodeList());
        return line;
    }

    ScriptedUserService user; // Undo and Redo tell when there is nothing to undo
    Registered<PhotoSet> photos;
    RecordingShell shell;
    ManagPlan plan{1};
};

// Turned points pass through sine and cosine, so a coordinate that should be 0 may come out as a
// tiny remainder; exact comparison would fail.
void ExpectNear(PointD p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}
} // namespace

TEST_F(ManagPlanTest, EnsureOrientirPlacesTheTriangleOnceTurnedByThePlanRotation)
{
    Project().zAngRot = 90.0;
    plan.EnsureOrientir();
    // The second call must find the existing triangle and leave it alone, so the list still holds
    // one entry.
    plan.EnsureOrientir();
    ASSERT_EQ(plan.NodeList().size(), 1u);
    Orientir* t = Triangle();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Vertices().size(), 3u);
    ExpectNear(t->Vertices()[0].position, 0.0, 0.0);
    ExpectNear(t->Vertices()[1].position, 0.0, 3.0);  // B (3, 0) turned by 90 degrees
    ExpectNear(t->Vertices()[2].position, -4.0, 3.0); // C (3, 4)
    EXPECT_EQ(t->Vertices()[2].number, -3);
    EXPECT_TRUE(t->Vertices()[1].onPlan);
    // The middle of AB as it lies before turning, 3 / 2 along the x axis.
    ExpectNear(t->planC.position, 1.5, 0.0);
    // Vertices are addressed by the negative numbers -1, -2 and -3 for A, B and C. Any other
    // number, such as -4 below, yields a default point instead of an error.
    const Point3D b = plan.GetOrientirVertex(-2);
    EXPECT_NEAR(b.y, 3.0, 1e-9);
    EXPECT_EQ(plan.GetOrientirVertex(-4), Point3D{});
}

TEST_F(ManagPlanTest, EnsureOrientirNeedsAnOrientedPhotographAndSidesThatClose)
{
    photos.sides[2] = 8.0; // 3 + 4 < 8
    plan.EnsureOrientir();
    EXPECT_TRUE(plan.NodeList().empty());

    // The sides close again, so the second refusal can only come from the missing triangle on the
    // photograph.
    photos.sides[2] = 5.0;
    photos.At(0)->DeleteAllShapes();
    plan.EnsureOrientir();
    EXPECT_TRUE(plan.NodeList().empty());
}

TEST_F(ManagPlanTest, ResetOrientirTurnsTheNewVerticesAndKeepsThemForSidesThatDoNotClose)
{
    plan.EnsureOrientir();
    // With AB 4, BC 6 and CA 3, C's x is (16 + 9 - 36) / 8 = -1.375 and its y is the root of 9 -
    // 1.890625, about 2.666. The half turn then reverses both signs.
    photos.sides[0] = 4.0;
    photos.sides[1] = 6.0;
    photos.sides[2] = 3.0;
    Project().zAngRot = 180.0;
    plan.ResetOrientir();
    Orientir* t = Triangle();
    ExpectNear(t->Vertices()[1].position, -4.0, 0.0);
    ExpectNear(t->Vertices()[2].position, 1.375, -2.6663411259419); // C (-1.375, 2.666...) turned

    // NaN fails the closing test just as a side that is too long does, so the vertices from the
    // previous call stay in place.
    photos.sides[0] = std::nan("");
    plan.ResetOrientir();
    ExpectNear(t->Vertices()[1].position, -4.0, 0.0);
}

TEST_F(ManagPlanTest, PlanStreamTextAndRoundTrip)
{
    MapNode* a = AddNode(1, Point3D{1.0, 1.0, 0.0});
    MapNode* b = AddNode(2, Point3D{4.0, 5.0, 0.0});
    // The segment from (1, 1) to (4, 5) is 5 long. The offset point (4, 1) lies |3 * 4 - 0 * 3| /
    // 5 = 2.4 away from it, which is the legDist in the text below.
    DimLine* line = AddDimLine(a, b, PointD(4.0, 1.0));
    line->SetColor(10, 20, 30);
    EXPECT_EQ(line->GetLabel(), "5.00");

    XmlDoc doc;
    doc.CreateRoot("name");
    plan.SaveXml(doc);
    const std::string text = doc.ToString();
    // Compares the whole text, so element order and number format are fixed as well. A line stores
    // the number and page pair of each end node, never a position; the length is missing because
    // it follows from the nodes.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"DimLine\">\n"
              "<orientNumber>1</orientNumber>\n<numbera>1</numbera>\n<numberb>2</numberb>\n"
              "<page1a>1</page1a>\n<page2a>2</page2a>\n<page1b>1</page1b>\n<page2b>2</page2b>\n"
              "<legDist>2.4</legDist>\n<legZn>4</legZn>\n<iLine>-1</iLine>\n"
              "<rc>10</rc>\n<gc>20</gc>\n<bc>30</bc>\n</Object>\n</name>\n");

    // Plan 1 has the same nodes again (they are derived, never stored).
    ManagPlan other(1);
    other.AddStereoNode(Point3D{1.0, 1.0, 0.0}, 1, 1, 2, nullptr, nullptr);
    other.AddStereoNode(Point3D{4.0, 5.0, 0.0}, 2, 1, 2, nullptr, nullptr);
    // The nodes had to be added first: loading looks up each end by number and page pair, then
    // works out the length again from the nodes it found.
    other.LoadXml(text);
    ASSERT_EQ(other.FigureList().size(), 1u);
    auto* read = dynamic_cast<DimLine*>(other.FigureList().front());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->linkedBeginNode, other.NodeList().front());
    EXPECT_EQ(read->linkedEndNode, other.NodeList().back());
    EXPECT_DOUBLE_EQ(read->GetLength(), 5.0);
    EXPECT_NEAR(read->legDist, line->legDist, 1e-5);
    ExpectNear(read->LegEnd1(), line->LegEnd1().x, line->LegEnd1().y);
    EXPECT_EQ(read->r, 10);
    EXPECT_EQ(read->ownerList, &other.NodeList());
    EXPECT_TRUE(read->onPlan);

    // Another plan's number and an empty text change nothing.
    ManagPlan third(2);
    third.LoadXml(text);
    third.LoadXml("");
    EXPECT_TRUE(third.FigureList().empty());
    other.Clear();
}

TEST_F(ManagPlanTest, DimLineToAVertexNeedsTheTriangle)
{
    MapNode* node = AddNode(5, Point3D{2.0, 0.0, 0.0});
    // End a is number -1, vertex A, which carries no page numbers of its own; end b is an ordinary
    // stereo node identified by 5 and the pages 1 and 2.
    const std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n"
                             "<Object type=\"DimLine\">\n<orientNumber>1</orientNumber>\n<numbera>-1</numbera>\n"
                             "<numberb>5</numberb>\n<page1a>-1</page1a>\n<page2a>-1</page2a>\n<page1b>1</page1b>\n"
                             "<page2b>2</page2b>\n</Object>\n</name>\n";
    plan.LoadXml(text);
    // One missing end discards the whole line; no half-linked figure is kept. Loading the same
    // text again once the triangle exists succeeds.
    EXPECT_TRUE(plan.FigureList().empty());

    plan.EnsureOrientir();
    plan.LoadXml(text);
    ASSERT_EQ(plan.FigureList().size(), 1u);
    const Shape* line = plan.FigureList().front();
    EXPECT_EQ(line->linkedBeginNode, Triangle()->GetVertex(-1));
    EXPECT_EQ(line->linkedEndNode, node);
}

TEST_F(ManagPlanTest, MovingAndTurningThePlanCarryNodesTriangleAndDimensionLines)
{
    plan.EnsureOrientir();
    MapNode* a = AddNode(1, Point3D{1.0, 0.0, 0.5});
    MapNode* b = AddNode(2, Point3D{1.0, 2.0, 0.5});
    DimLine* line = AddDimLine(a, b, PointD(2.0, 1.0)); // vertical segment, offset 1 to the right

    // The shift (1, -2) reaches everything: B goes from (3, 0) to (4, -2), a from (1, 0) to (2,
    // -2), and the drawn line from x = 2 to x = 3. The last argument asks for a redraw; the turn
    // below passes false and the count stays at 1.
    plan.MovePlan(Point3D{1.0, -2.0, 0.0}, true);
    ExpectNear(Triangle()->Vertices()[1].position, 4.0, -2.0);
    ExpectNear(a->position, 2.0, -2.0);
    EXPECT_DOUBLE_EQ(a->point3D.z, 0.5);
    ExpectNear(line->LegEnd1(), 3.0, -2.0);
    ExpectNear(line->LegEnd2(), 3.0, 0.0);
    EXPECT_EQ(shell.Count("RedrawView Plan"), 1);

    // A quarter turn about the origin maps (x, y) to (-y, x), so a goes from (2, -2) to (2, 2) and
    // b from (2, 0) to (0, 2).
    plan.RotatePlan(kPi / 2.0, PointD(0.0, 0.0), false);
    ExpectNear(a->position, 2.0, 2.0);
    ExpectNear(b->position, 0.0, 2.0);
    ExpectNear(Triangle()->Vertices()[1].position, 2.0, 4.0);
    // The segment is now horizontal: the offset keeps its side and size.
    EXPECT_NEAR(line->GetLength(), 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(line->LegEnd1().y - 2.0), 1.0, 1e-9);
    EXPECT_EQ(shell.Count("RedrawView Plan"), 1);

    // Dragging: the first step moves by nothing, the next by the difference.
    plan.DragPlan(PointD(5.0, 5.0));
    ExpectNear(a->position, 2.0, 2.0);
    // The cursor moved from (5, 5) to (7, 4), a difference of (2, -1), which takes a from (2, 2)
    // to (4, 1). The plan has to remember the previous cursor point between calls.
    plan.DragPlan(PointD(7.0, 4.0));
    ExpectNear(a->position, 4.0, 1.0);
}

TEST_F(ManagPlanTest, DeletingAStereoNodeRenumbersItsPairAndPurgesItsFiguresFromUndo)
{
    // Stays the test's own object: the plan uses it to recognise which node to delete, and the
    // test frees it at the end.
    MapNode* photoNode = new MapNode; // the photograph node plan node 2 came from
    plan.AddStereoNode(Point3D{0.0, 0.0, 0.0}, 1, 1, 2, nullptr, nullptr);
    plan.AddStereoNode(Point3D{1.0, 0.0, 0.0}, 2, 1, 2, photoNode, nullptr);
    plan.AddStereoNode(Point3D{2.0, 0.0, 0.0}, 3, 1, 2, nullptr, nullptr);
    plan.AddStereoNode(Point3D{3.0, 0.0, 0.0}, 3, 1, 3, nullptr, nullptr);
    // Walks the list afresh on each call, so after the deletion the same index can mean a
    // different node.
    auto node = [&](int i) { return dynamic_cast<MapNode*>(*std::next(plan.NodeList().begin(), i)); };
    MapNode* keep = node(0);
    AddDimLine(keep, node(1), PointD(0.5, 1.0));
    // Records a state that still contains the dimension line, giving the later undo something it
    // could wrongly bring back.
    plan.CommitUndo();

    plan.DeleteStereoNode(photoNode);
    ASSERT_EQ(plan.NodeList().size(), 3u);
    EXPECT_EQ(node(0), keep);
    EXPECT_EQ(node(1)->number, 2); // was 3 of the pair (1, 2)
    EXPECT_EQ(node(2)->number, 3); // the pair (1, 3) keeps its numbers
    EXPECT_TRUE(plan.FigureList().empty());
    // The line must not return, because one of its ends would point to the deleted node. The
    // recorded states therefore have to be purged together with the figure list.
    plan.Undo();
    EXPECT_TRUE(plan.FigureList().empty());
    EXPECT_EQ(shell.Count("RedrawView Plan"), 1);
    delete photoNode;
}

TEST_F(ManagPlanTest, SummaryCopyIsReLinkedAndMovedToTheOrigin)
{
    MapNode* a = AddNode(1, Point3D{2.0, 3.0, 0.0});
    MapNode* b = AddNode(2, Point3D{5.0, 7.0, 0.0});
    AddDimLine(a, b, PointD(0.0, 10.0));
    auto* origin = new PointMulti2;
    // Lies exactly on node a, so the copy is shifted by (-2, -3) and a lands on (0, 0). The source
    // plan is only read.
    origin->position = PointD(2.0, 3.0);
    plan.FigureList().PushBack(origin);

    ManagPlan copy(plan);
    ASSERT_EQ(copy.NodeList().size(), 2u);
    auto* copiedA = dynamic_cast<MapNode*>(copy.NodeList().front());
    ExpectNear(copiedA->position, 0.0, 0.0);
    ExpectNear(a->position, 2.0, 3.0); // the source stays
    const Shape* copiedLine = copy.FigureList().front();
    // The copied line must point to the copy's nodes. If it kept the source's pointers, moving the
    // copy would leave its line behind.
    EXPECT_EQ(copiedLine->linkedBeginNode, copiedA);
    EXPECT_EQ(copiedLine->linkedEndNode, copy.NodeList().back());
    copy.Clear();
}

TEST_F(ManagPlanTest, CameraStationsAndMarks)
{
    Manag& photo = *photos.At(0);
    photo.photoNumber = 1;
    photo.currentPose.camera = Point3D{-3.0, 4.0, 2.0};
    Project().zAngRot = 90.0;
    // The camera's (-3, 4) turned by 90 degrees gives (-4, -3). The repeated call updates the
    // existing station and adds no second one.
    plan.UpdateCameraStation(photo);
    plan.UpdateCameraStation(photo);
    ASSERT_EQ(plan.NodeList().size(), 1u);
    auto* station = dynamic_cast<MapNode*>(plan.NodeList().front());
    ExpectNear(station->position, -4.0, -3.0);
    plan.RenumberCameraStation(photo);
    EXPECT_EQ(station->number, 1);
    EXPECT_EQ(station->label, "1");
    // The station is found through the photograph's shape list, not through its number, which may
    // change as it did just above.
    plan.RemoveCameraStation(photo.MainList());
    EXPECT_TRUE(plan.NodeList().empty());
}

TEST_F(ManagPlanTest, UndoWhileAToolIsActiveEndsTheToolFirst)
{
    // In the plain drawing mode the command is carried out and returns true, even though there is
    // nothing to undo. With a tool active, as below, the call only closes the tool and returns
    // false.
    EXPECT_TRUE(plan.UndoCommand());
    EXPECT_EQ(shell.Count("CloseTools"), 0);
    plan.SetCurrentMode(plan.NewShapeMode());
    EXPECT_FALSE(plan.RedoCommand());
    EXPECT_EQ(shell.Count("CloseTools"), 1);
}

TEST_F(ManagPlanTest, NewFiguresGoToTheFigureList)
{
    EXPECT_EQ(plan.CurrentMode(), plan.DrawMode());
    MapNode* a = AddNode(1, Point3D{0.0, 0.0, 1.0});
    MapNode* b = AddNode(2, Point3D{3.0, 4.0, 1.0});
    plan.StartNewShape(12);
    auto* line = dynamic_cast<DimLine*>(plan.ShapeBeingCreated());
    ASSERT_NE(line, nullptr);
    // The owner list is the node list, where the ends are looked up, although the finished line
    // itself goes to the figure list.
    EXPECT_EQ(line->ownerList, &plan.NodeList());
    ViewPort view;
    // The first two clicks pick the begin and end nodes, in this order. Snapping is filled in by
    // hand because no mouse movement has gone before.
    for (MapNode* node : {a, b})
    {
        line->snapped = true;
        line->snappedNode = node;
        line->snappedPoint = node->position;
        plan.CurrentMode()->OnClick(view);
    }
    // The third click sets the offset from the free cursor position, so snapping must be off.
    view.mouseWorld = PointD(0.0, 3.0);
    line->snapped = false;
    plan.CurrentMode()->OnClick(view);
    EXPECT_TRUE(line->onPlan);
    EXPECT_EQ(line->GetLabel(), "5.00");
    EXPECT_EQ(line->r, Project().rDimLineP);
    plan.EndTool();
    ASSERT_EQ(plan.FigureList().size(), 1u);
    EXPECT_EQ(plan.FigureList().front(), line);
}

TEST_F(ManagPlanTest, SelectingOnThePlan)
{
    MapNode* stereo = AddNode(4, Point3D{10.0, 10.0, 0.0}, 1, 2);
    plan.AddMonoNode(Point3D{20.0, 20.0, 0.0}, 2, nullptr);
    auto* mono = static_cast<MapNodeMono*>(plan.NodeList().back());
    mono->SetNumberAndPhoto(3, 2);
    auto* station = new TsNode;
    // Equals the photo number of the right view's manager set below; that match makes a click on
    // the station switch to that view.
    station->number = 2;
    station->SetPoint3D(Point3D{30.0, 30.0, 0.0});
    station->onPlan = true;
    plan.NodeList().PushBack(station);
    Manag& right = *photos.At(1);
    right.photoNumber = 2;
    shell.right = &right;
    ViewPort view;
    // Drawing coordinates run downwards and plan coordinates upwards, so y changes sign: a node at
    // (20, 20) is hit at (20, -20).
    auto clickAt = [&](double x, double y)
    {
        view.mouseDraw = PointD(x, -y);
        plan.SelectPlanNodeAt(view);
    };

    clickAt(20.0, 20.0);
    // A mono node fills only its number and the third page, and the two stereo pages get the empty
    // value -2. A stereo node does the reverse.
    EXPECT_EQ(shell.selected, (SelectedNode{3, -2, -2, 2}));

    clickAt(30.0, 30.0); // the station of the photograph the right view shows
    EXPECT_EQ(shell.activeView, ShellView::Right);

    clickAt(10.0, 10.0);
    EXPECT_EQ(shell.selected.number, 4);
    EXPECT_EQ(shell.selected.page3, -2);
    ASSERT_EQ(shell.selections.size(), 1u);
    EXPECT_EQ(shell.selections[0].first, 4);
    EXPECT_TRUE(stereo->hovered);

    // A click that hits nothing resets the selection but leaves page2 as it was. The 7 is planted
    // to show this: the other three fields become -2.
    shell.selected.page2 = 7;
    clickAt(-50.0, -50.0);
    EXPECT_EQ(shell.selected, (SelectedNode{-2, -2, 7, -2}));
    EXPECT_TRUE(shell.selections.empty());
}

TEST_F(ManagPlanTest, ReadersResolveTiesInThePlanBeingLoaded)
{
    plan.EnsureOrientir();
    MapNode* stereo = AddNode(4, Point3D{10.0, 10.0, 0.0}, 1, 2);
    plan.AddMonoNode(Point3D{20.0, 20.0, 0.0}, 2, nullptr);
    auto* mono = static_cast<MapNodeMono*>(plan.NodeList().back());
    mono->SetNumberAndPhoto(3, 2);
    // Another plan, shown meanwhile, holds a node of the same keys.
    ManagPlan shown{2};
    shown.AddStereoNode(Point3D{1.0, 1.0, 0.0}, 4, 1, 2, nullptr, nullptr);
    // The index must search the plan it was built from. If it asked the shell for the current
    // plan, it would return the node of the same number and pages from the other plan.
    shell.plan = &shown;

    const PlanNodeIndex index(plan);
    auto point = [](int number, int page1, int page2, int page3)
    {
        DimPoint p;
        p.nodeNumber = number;
        p.page1 = page1;
        p.page2 = page2;
        p.page3 = page3;
        return p;
    };
    // A stereo node needs both pages to match, so (1, 3) finds nothing; a mono node is matched by
    // its third page. Negative numbers lead to the triangle's vertices. A point without a number
    // resolves to null even when its pages exist.
    const struct
    {
        DimPoint point;
        MapNode* expected;
    } cases[] = {
        {point(4, 1, 2, DimPoint::kNone), stereo},
        {point(4, 1, 3, DimPoint::kNone), nullptr},
        {point(3, DimPoint::kNone, DimPoint::kNone, 2), mono},
        {point(3, DimPoint::kNone, DimPoint::kNone, 1), nullptr},
        {point(-1, DimPoint::kNone, DimPoint::kNone, DimPoint::kNone), Triangle()->GetVertex(-1)},
        {point(-3, DimPoint::kNone, DimPoint::kNone, DimPoint::kNone), Triangle()->GetVertex(-3)},
        {point(DimPoint::kNone, 1, 2, DimPoint::kNone), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.Resolve(c.point), c.expected) << c.point.nodeNumber << " " << c.point.page3;
    // The shell outlives the local plan, so its pointer is set back before that plan is cleared
    // and destroyed.
    shell.plan = &plan;
    shown.Clear();
}
