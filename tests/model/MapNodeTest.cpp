/*
 * Checks MapNode, a point measured on a pair of photographs, in its two roles: as a node on a
 * photograph, which knows its own and its partner photograph, and as a plan node, which carries
 * two page numbers and may link to its two photo nodes. Labels, pens, selection and hit testing
 * differ by role, so most tests set up one role and compare text, pixels or fields. Painting goes
 * through a Canvas and calls to the frame through a NodeShell. A drag takes two clicks and depends
 * on the hovered flag that a hit test has set before.
 */
#include "model/MapNode.h"

#include "common/Registered.h"
#include "geometry/GeometryHelpers.h"
#include "MapNodeTestSupport.h"
#include "model/Draw.h"
#include "model/EditShape.h"
#include "model/Manag.h"
#include "model/PhotoSet.h"
#include "model/XmlDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// A photo node 3 measured with photograph 2 as partner.
MapNode PhotoNode()
{
    // The fields are set directly, so the node has no partner list, and its label is not built
    // until a test asks for it.
    MapNode node;
    node.number = 3;
    node.partnerPhoto = 2;
    node.ownPhoto = 1;
    return node;
}

// A plan node 3 computed from the photo nodes of photographs 1 and 2.
struct PlanNode
{
    MapNode left, right, node;
    // The node keeps the addresses of left and right, so a PlanNode must not be copied: the copy's
    // node would still point into the original.
    PlanNode()
    {
        node.SetNumberAndPages(3, 1, 2);
        node.linkedBeginNode = &left;
        node.linkedEndNode = &right;
        node.point3D = Point3D{1.25, -0.4, 0.12};
    }
};
// The label of a photo node whose plan node stands 0.15 m high.
std::string PhotoNodeOverPlanHeight(NodeShell& shell)
{
    MapNode plan;
    // 0.15 shows as 0 with no decimals, and as 0.250 with three decimals and legs of 0.1.
    plan.point3D.z = 0.15;
    // The lambda refers to the local plan node, so the shell can answer only until this function
    // returns. LabelTexts makes a new shell for each case.
    shell.planNodeOf = [&plan](const MapNode&) { return &plan; };
    MapNode n = PhotoNode();
    n.UpdateLabel(true);
    return n.label;
}
} // namespace

TEST(MapNodeTest, LabelTexts)
{
    struct Case
    {
        const char* what;
        int decimals;
        double zMoLeg;
        // Called only once the project of its case is set up. The nodes are therefore built inside
        // the function and not in the table, where they would read other settings.
        std::function<std::string(NodeShell&)> label;
        const char* expected;
    };
    const Case cases[] = {
        {"plan node numbered", 2, 0,
         [](NodeShell&)
         {
             MapNode n;
             // A plan node is labelled with both photographs and no space before the bracket, a
             // photo node with a space and the partner only: 3(1-2) against 3 (2).
             n.SetNumberAndPages(3, 1, 2);
             return n.label;
         },
         "3(1-2)"},
        {"renumbered photo node", 2, 0,
         [](NodeShell&)
         {
             MapNode n = PhotoNode();
             // Renumbering rebuilds the label in the form of the node's role, so the photographs
             // stay in it.
             n.SetNumber(4);
             return n.label;
         },
         "4 (2)"},
        {"renumbered plan node", 2, 0,
         [](NodeShell&)
         {
             MapNode n;
             n.SetNumberAndPages(3, 1, 2);
             n.SetNumber(2);
             return n.label;
         },
         "2(1-2)"},
        {"photo node, no coordinates", 2, 0,
         [](NodeShell&)
         {
             MapNode n = PhotoNode();
             n.UpdateLabel(false);
             return n.label;
         },
         "3 (2)"},
        {"linked, no coordinates", 2, 0,
         [](NodeShell&)
         {
             PlanNode p;
             p.node.UpdateLabel(false);
             return p.node.label;
         },
         "3(1-2)"},
        {"linked, coordinates", 2, 0,
         [](NodeShell&)
         {
             PlanNode p;
             p.node.UpdateLabel(true);
             return p.node.label;
         },
         "3(1.25, -0.40, 0.12)"},
        {"linked, coordinates, 0 decimals", 0, 0,
         [](NodeShell&)
         {
             PlanNode p;
             p.node.point3D = Point3D{1.25, 0.4, 0.12};
             p.node.UpdateLabel(true);
             return p.node.label;
         },
         "3(1, 0, 0)"},
        {"linked, coordinates, 3 decimals", 3, 0,
         [](NodeShell&)
         {
             PlanNode p;
             p.node.UpdateLabel(true);
             return p.node.label;
         },
         "3(1.250, -0.400, 0.120)"},
        {"photo node shows its plan node's height", 2, 0, PhotoNodeOverPlanHeight, "3(Z = 0.15)"},
        {"height with the legs added, 3 decimals", 3, 0.1, PhotoNodeOverPlanHeight, "3(Z = 0.250)"},
        {"height, 0 decimals", 0, 0, PhotoNodeOverPlanHeight, "3(Z = 0)"},
        // The plan shown holds no plan node of this photo node: no height to show.
        {"photo node without a plan node", 2, 0,
         [](NodeShell&)
         {
             MapNode n = PhotoNode();
             // Coordinates are asked for, but with no plan node the label falls back to the
             // partner photograph.
             n.UpdateLabel(true);
             return n.label;
         },
         "3 (2)"},
        {"a node on a plan is its own plan node", 2, 0,
         [](NodeShell&)
         {
             MapNode n = PhotoNode();
             // With onPlan set, the node's own point3D gives the height, and the shell has no plan
             // node to offer.
             n.onPlan = true;
             n.point3D.z = -0.5;
             n.UpdateLabel(true);
             return n.label;
         },
         "3(Z = -0.50)"},
        {"residual shown", 2, 0,
         [](NodeShell&)
         {
             MapNode n = PhotoNode();
             // The residual has three decimals whatever iZnak says: 0.0123 becomes 0.012 although
             // the project asks for two.
             n.residual = 0.0123;
             n.SetShowResidual(true);
             return n.label;
         },
         "3(0.012)"},
        {"residual hidden again", 2, 0,
         [](NodeShell&)
         {
             MapNode n = PhotoNode();
             n.SetShowResidual(true);
             n.SetShowResidual(false);
             return n.label;
         },
         "3 (2)"},
        {"a linked node keeps its label", 2, 0,
         [](NodeShell&)
         {
             PlanNode p;
             p.node.SetShowResidual(true);
             return p.node.label;
         },
         "3(1-2)"},
    };
    for (const Case& c : cases)
    {
        // The project and the shell are made anew for each case, so decimals, legs and the plan
        // node answer do not carry over to the next.
        ScopedProject project;
        project->iZnak = c.decimals;
        project->zMoLeg = c.zMoLeg;
        NodeShell shell;
        EXPECT_EQ(c.label(shell), c.expected) << c.what;
    }
}

TEST(MapNodeTest, ShowResidualStoresTheFlagAlsoOnALinkedNode)
{
    ScopedProject project;
    PlanNode p;
    p.node.SetShowResidual(true);
    // The flag is kept even though the label of a linked node does not change, so it cannot be
    // read off the label.
    EXPECT_TRUE(p.node.showResidual);
}

TEST(MapNodeTest, NewNodeAndPlanNodePens)
{
    ScopedProject project;
    project->nodeSize = 1.5;
    project->nodeSizeP = 0.02;
    MapNode node;
    // The widths follow nodeSize: once for the cross, twice for dragging, three times for
    // selection. The arm is 7 times as long as the line is wide, 10.5 here.
    EXPECT_FLOAT_EQ(node.crossPen->GetWidth(), 1.5f);
    EXPECT_FLOAT_EQ(node.selectPen->GetWidth(), 4.5f);
    EXPECT_FLOAT_EQ(node.dragPen->GetWidth(), 3.0f);
    EXPECT_DOUBLE_EQ(node.crossHalf, 7 * 1.5);
    EXPECT_EQ(node.altLabelBrush->GetColor().GetValue(), 0x9600FF00u);
    EXPECT_EQ(node.layer, 5);
    EXPECT_TRUE(node.complete);
    // Nothing is left unset.
    EXPECT_EQ(node.point3D, Point3D{});
    EXPECT_EQ(node.computedPoint, Point3D{});
    EXPECT_EQ(node.baseRatio, 0.0);

    node.SetOnPlan();
    EXPECT_TRUE(node.onPlan);
    // On a plan nodeSizeP takes over with other factors: the selection pen is twice as wide as the
    // cross, and the drag pen is no wider.
    EXPECT_FLOAT_EQ(node.crossPen->GetWidth(), 0.02f);
    EXPECT_FLOAT_EQ(node.selectPen->GetWidth(), 0.04f);
    EXPECT_FLOAT_EQ(node.dragPen->GetWidth(), 0.02f);
}

TEST(MapNodeTest, ColourAndPrintLook)
{
    ScopedProject project;
    MapNode node;
    node.SetColor(255, 0, 0);
    EXPECT_EQ(node.crossPen->GetColor().GetValue(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(node.crossPen->GetWidth(), 1.0f);
    EXPECT_EQ(node.r, 0); // the Shape part keeps its colour

    node.SetPrintLook(true);
    EXPECT_EQ(node.crossPen->GetColor().GetValue(), 0xFFFFFFFFu); // white on a photograph
    node.onPlan = true;
    // The colour is chosen by onPlan at the moment of the call, so the call has to be repeated
    // after the flag changes.
    node.SetPrintLook(true);
    EXPECT_EQ(node.labelBrush->GetColor().GetValue(), 0xFF000000u); // black on a plan
    node.SetPrintLook(false);
    // Leaving the print look brings back the standard green, not the red given by SetColor before.
    EXPECT_EQ(node.crossPen->GetColor().GetValue(), 0xFF00FF00u);
}

// A photo node at world (100, 100): device (100, 100) on the canvas.
TEST(MapNodeTest, NormalAndSelectedLook)
{
    ScopedProject project;
    NodeShell shell;
    MapNode node = PhotoNode();
    node.position = PointD(100, 100);
    node.SetLabel("3 (2)");

    Canvas normal;
    normal.Paint([&](Graphics& g) { node.Draw(g, normal.view); });
    // The arms reach 7 pixels to each side of the node, hence the box from 93 to 107.
    EXPECT_GT(normal.Count(0xFF00FF00u, 93, 98, 107, 102), 8); // green cross
    EXPECT_EQ(normal.Count(0xFFFF0000u, 90, 90, 110, 110), 0);
    EXPECT_EQ(node.layer, 5);
    // The label: regular, opaque green, 16 line widths high, above right of the cross.
    EXPECT_EQ(normal.MaxGreen(101, 80, 130, 95), 255);
    // Corners 0 and 1 are the ends of the top edge and corner 2 lies below corner 0. Box y runs
    // downwards, so the top of the label is at 100 - 17.5 = 82.5.
    const double regularWidth = node.labelBox[1].x - node.labelBox[0].x;
    EXPECT_NEAR(node.labelBox[0].x, 100 + 0.7, 1e-3);
    EXPECT_NEAR(node.labelBox[0].y, 100 - 17.5, 1e-3);
    EXPECT_GT(node.labelBox[2].y - node.labelBox[0].y, 16.0);
    EXPECT_LT(node.labelBox[2].y - node.labelBox[0].y, 21.0);

    // Selected: its record in the frame's selection names the same two photographs.
    shell.selectionRecords.push_back(SelectedNode{3, 1, 2, -2});
    Canvas selected;
    selected.Paint([&](Graphics& g) { node.Draw(g, selected.view); });
    EXPECT_GT(selected.Count(0xFFFF0000u, 93, 97, 107, 103), 8); // red cross
    EXPECT_EQ(node.layer, 6);
    // The label has the same width as before: selection does not make it bold.
    EXPECT_DOUBLE_EQ(node.labelBox[1].x - node.labelBox[0].x, regularWidth);

    // A record of another pair does not select it.
    shell.selectionRecords = {SelectedNode{3, 1, 4, -2}};
    Canvas other;
    other.Paint([&](Graphics& g) { node.Draw(g, other.view); });
    EXPECT_EQ(other.Count(0xFFFF0000u, 90, 90, 110, 110), 0);
    EXPECT_EQ(node.layer, 5);
}

TEST(MapNodeTest, TextCasesAndLabelBox)
{
    ScopedProject project;
    MapNode node = PhotoNode();
    node.position = PointD(100, 100);
    node.SetLabel("3 (2)");
    node.SetDescription("tree\nstump");
    Canvas canvas;

    // The label is still on, so the box has to take in both texts: the label above the cross and
    // the description below it.
    node.bShowInfo = true;
    canvas.Paint([&](Graphics& g) { node.Draw(g, canvas.view); });
    // The union of both boxes reaches from above the cross to below it.
    EXPECT_LT(node.labelBox[0].y, 90.0);
    EXPECT_GT(node.labelBox[2].y, 130.0);

    // With the number hidden, the description moves up to the label's usual top at 82.5, and its
    // two lines make the box more than 32 high.
    node.bShowNomer = false;
    canvas.Paint([&](Graphics& g) { node.Draw(g, canvas.view); });
    // The description takes the label's place.
    EXPECT_NEAR(node.labelBox[0].y, 100 - 17.5, 1e-3);
    EXPECT_GT(node.labelBox[2].y - node.labelBox[0].y, 32.0); // two lines

    node.bShowInfo = false;
    canvas.Paint([&](Graphics& g) { node.Draw(g, canvas.view); });
    // With neither text shown the box is reset to zero, so that no old box is left for the bound
    // points to use.
    for (const PointD& corner : node.labelBox)
        EXPECT_EQ(corner, PointD(0, 0));

    // The one-line form puts a space in place of the line break. The stored text keeps the break.
    EXPECT_EQ(node.GetDescriptionLine(), "tree stump");
}

TEST(MapNodeTest, BoundPointsFollowTheDisplaySetting)
{
    ScopedProject project;
    MapNode node;
    node.position = PointD(5, 6);
    node.labelBox = {PointD(1, 2), PointD(3, 2), PointD(1, 4), PointD(3, 4)};
    const std::vector<PointD> points = node.GetBoundPoints();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0], PointD(5, 6));
    // The node's position comes first, then the four corners. Box y runs downwards and world y
    // upwards, so (3, 4) comes out as (3, -4).
    EXPECT_EQ(points[4], PointD(3, -4));
    project->bShowNode = false;
    // A hidden node adds no points, so it cannot widen the bounds of a drawing.
    EXPECT_TRUE(node.GetBoundPoints().empty());
}

TEST(MapNodeTest, HitSquareIsInDevicePixelsOnAPhotograph)
{
    ScopedProject project;
    Canvas canvas;
    // Zoomed in 1.21 times about the centre: the world moves, the square does not grow.
    canvas.view.Zoom(120, PointD(100, 100));
    MapNode node;
    node.position = PointD(120, 80);
    // The matrix works on drawing coordinates, in which y is negated, so world (120, 80) goes in
    // as (120, -80).
    PointF device = canvas.view.GetMatrix().TransformPoint(PointF(120.0f, -80.0f));

    struct Case
    {
        double dx, dy;
        bool hit;
    };
    // The limit of 7 pixels is inclusive and applies to each axis on its own. The corner (7, -7)
    // is a hit, though it is almost 10 pixels from the centre.
    const Case cases[] = {{0, 0, true}, {7, -7, true}, {7.01, 0, false}, {0, -7.01, false}, {-6.5, 6.5, true}};
    for (const Case& c : cases)
    {
        canvas.MouseAtDevice(device.x + c.dx, device.y + c.dy);
        EXPECT_EQ(node.IsUnderCursor(canvas.view), c.hit) << c.dx << ", " << c.dy;
        EXPECT_EQ(node.hovered, c.hit);
    }

    // A plan node's square is in world units through the transform.
    node.onPlan = true;
    // mouseDraw is in drawing coordinates with y negated. The mouse is 6.9 units right of the
    // node, just inside the square.
    canvas.view.mouseDraw = PointD(120 + 6.9, -80);
    EXPECT_TRUE(node.IsUnderCursor(canvas.view));

    // While nodes are hidden nothing is hit and hovered is left as it was.
    project->bShowNode = false;
    // The mouse is moved far off, so a hit test that did run would clear hovered. Callers have to
    // go by the return value while nodes are hidden.
    canvas.view.mouseDraw = PointD(0, 0);
    EXPECT_FALSE(node.IsUnderCursor(canvas.view));
    EXPECT_TRUE(node.hovered);
    Graphics g(&canvas.image);
    EXPECT_FALSE(node.HitTest(g, canvas.view));
    EXPECT_TRUE(node.hovered);
}

TEST(MapNodeTest, HoverHighlightIsARedCircle)
{
    ScopedProject project;
    Canvas canvas;
    MapNode node;
    node.position = PointD(100, 100);
    canvas.MouseAtDevice(102, 101);
    bool hit = false;
    canvas.Paint([&](Graphics& g) { hit = node.HitTest(g, canvas.view); });
    EXPECT_TRUE(hit);
    // The circle of radius 7 about the node, 3 pixels wide.
    EXPECT_GT(canvas.Count(0xFFFF0000u, 92, 99, 94, 101), 0);
    EXPECT_GT(canvas.Count(0xFFFF0000u, 99, 106, 101, 108), 0);
    EXPECT_EQ(canvas.Count(0xFFFF0000u, 97, 97, 103, 103), 0);
}

TEST(MapNodeTest, DragSelectsThenDropsAtTheMouse)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    MapNode node = PhotoNode();
    node.position = PointD(100, 100);

    // Not hovered: the click does nothing.
    node.OnEditClick(canvas.view);
    EXPECT_EQ(node.editState, 0);

    canvas.MouseAtDevice(100, 100);
    // The hit test is needed for its side effect: it sets hovered, without which the clicks below
    // would start no drag.
    ASSERT_TRUE(node.IsUnderCursor(canvas.view));
    // The shell refuses the drag and the node must stay at rest. The same click succeeds once the
    // shell allows it.
    shell.editAllowed = false;
    node.OnEditClick(canvas.view);
    EXPECT_EQ(node.editState, 0) << "no drag while another shape is dragged";

    shell.editAllowed = true;
    node.OnEditClick(canvas.view);
    EXPECT_EQ(node.editState, 1);
    // The record holds the number, the partner photograph 2 and the node's own photograph 1. The
    // same record goes into the frame's list of selections.
    EXPECT_EQ(shell.selected, (SelectedNode{3, 2, 1, -2}));
    ASSERT_EQ(shell.selectionRecords.size(), 1u);
    EXPECT_EQ(shell.selectionRecords[0], (SelectedNode{3, 2, 1, -2}));
    EXPECT_EQ(shell.Count("RedrawAllViews"), 1);

    canvas.MouseAtDevice(130, 150);
    // The second click ends the drag and takes over the mouse position, 200 - 150 = 50 in y.
    // point3D follows with height 0, and the dialog of node differences is refreshed.
    node.OnEditClick(canvas.view);
    EXPECT_EQ(node.editState, 0);
    EXPECT_EQ(node.position, PointD(130, 50));
    EXPECT_EQ(node.point3D, (Point3D{130, 50, 0}));
    EXPECT_EQ(shell.Count("RefreshDeltaNodesDlg"), 1);

    // Hidden nodes are not dragged.
    project->bShowNode = false;
    // Set by hand, so that only the hidden state can stop the drag.
    node.hovered = true;
    node.OnEditClick(canvas.view);
    EXPECT_EQ(node.editState, 0);
}

TEST(MapNodeTest, PlacingTurningAndMoving)
{
    ScopedProject project;
    Canvas canvas;
    MapNode node;
    canvas.MouseAtDevice(30, 150);
    // A click while placing sets the position and point3D together, so the two agree from the
    // start.
    node.OnClick(canvas.view);
    EXPECT_EQ(node.position, PointD(30, 50));
    EXPECT_EQ(node.point3D, (Point3D{30, 50, 0}));

    node.SetPoint3D(Point3D{1, 2, 3});
    EXPECT_EQ(node.position, PointD(1, 2));
    // vidPlan 2 shows x and z, so the same point (1, 2, 3) now stands at (1, 3).
    project->vidPlan = 2;
    node.SetPoint3D(Point3D{1, 2, 3});
    EXPECT_EQ(node.position, PointD(1, 3));

    // Turning and moving act on x and y whatever the plan shows.
    node.computedPoint = Point3D{9, 9, 9};
    // A quarter turn anticlockwise about (1, 0): the point (1, 2) lies 2 above the centre and ends
    // 2 to its left, at (-1, 0). The height stays 3, and the position follows x and y although the
    // plan still shows x and z.
    node.Rotate(kPi / 2, PointD(1, 0));
    EXPECT_NEAR(node.point3D.x, -1, 1e-9);
    EXPECT_NEAR(node.point3D.y, 0, 1e-9);
    EXPECT_EQ(node.point3D.z, 3);
    EXPECT_NEAR(node.position.x, -1, 1e-9);
    EXPECT_NEAR(node.position.y, 0, 1e-9);
    // All three coordinates move by 1, so (-1, 0, 3) becomes (0, 1, 4). computedPoint takes part
    // in neither operation.
    node.Shift(Point3D{1, 1, 1});
    EXPECT_NEAR(node.position.x, 0, 1e-9);
    EXPECT_NEAR(node.position.y, 1, 1e-9);
    EXPECT_EQ(node.point3D.z, 4);
    EXPECT_EQ(node.computedPoint, (Point3D{9, 9, 9}));
}

TEST(MapNodeTest, CopyAndAssignment)
{
    ScopedProject project;
    MapNode node = PhotoNode();
    node.residual = 0.25;
    node.computedPoint = Point3D{1, 2, 3};
    node.orientNumber = 4;
    node.labelBox[0] = PointD(7, 7);
    node.SetDescription("a");

    // A copy takes the node's own data, computedPoint included, but starts with a fresh Shape part
    // and an empty label box. It therefore has orientNumber 1 and not 4, and layer 0 and not the
    // usual 5.
    MapNode copy(node);
    EXPECT_EQ(copy.residual, 0.25);
    EXPECT_EQ(copy.computedPoint, (Point3D{1, 2, 3}));
    EXPECT_EQ(copy.str2, "a");
    EXPECT_EQ(copy.orientNumber, 1); // a default Shape part
    EXPECT_EQ(copy.layer, 0);
    EXPECT_EQ(copy.labelBox[0], PointD(0, 0));

    MapNode target;
    target.computedPoint = Point3D{5, 5, 5};
    target.labelBox[0] = PointD(8, 8);
    // Assignment differs from copying: the target keeps its own computedPoint and label box and
    // takes over the number and the residual.
    target = node;
    EXPECT_EQ(target.residual, 0.25);
    EXPECT_EQ(target.computedPoint, (Point3D{5, 5, 5}));
    EXPECT_EQ(target.labelBox[0], PointD(8, 8));
    EXPECT_EQ(target.number, 3);

    std::unique_ptr<Shape> clone(node.Clone());
    EXPECT_NE(dynamic_cast<MapNode*>(clone.get()), nullptr);
    // The clone is on no list, so whoever asked for it has to add it to one or delete it.
    EXPECT_EQ(clone->ownerList, nullptr);
}

TEST(MapNodeTest, GetDimPoint)
{
    ScopedProject project;
    MapNode node = PhotoNode();
    node.position = PointD(1, 2);
    node.point3D.z = 3;
    const DimPoint d = node.GetDimPoint();
    // x and y come from the position and z from point3D, which a test can set apart from each
    // other.
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.z, 3);
    EXPECT_EQ(d.nodeNumber, 3);
    // A photo node has no pages, so both are -1, not the -1000 that marks the unused page3.
    EXPECT_EQ(d.page1, -1);
    EXPECT_EQ(d.page2, -1);
    EXPECT_EQ(d.page3, -1000);

    // A plan node's point carries its two photographs, by which a dimension
    // line finds it again.
    MapNode planNode;
    planNode.SetNumberAndPages(5, 1, 2);
    const DimPoint p = planNode.GetDimPoint();
    EXPECT_EQ(p.nodeNumber, 5);
    EXPECT_EQ(p.page1, 1);
    EXPECT_EQ(p.page2, 2);
    EXPECT_EQ(p.page3, -1000);
}

TEST(MapNodeTest, XmlText)
{
    ScopedProject project;
    MapNode node;
    node.orientNumber = 2;
    node.SetNumberAndPages(3, 1, 2);
    // Coordinates are written with six decimals, so 12.5 becomes 12.500000. Comparing the whole
    // text also fixes the order of the leaves.
    node.position = PointD(12.5, -3.25);
    node.SetDescription("old oak");
    XmlDoc doc;
    doc.CreateRoot("name");
    ASSERT_TRUE(node.SaveXml(doc).IsValid());
    // No partner list: no "zavodNumber".
    EXPECT_EQ(doc.ToString(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
              "<name>\n"
              "<Object type=\"MapNode\">\n"
              "<orientNumber>2</orientNumber>\n"
              "<number>3</number>\n"
              "<page1>1</page1>\n"
              "<page2>2</page2>\n"
              "<bShowNomer>1</bShowNomer>\n"
              "<bShowInfo>0</bShowInfo>\n"
              "<str2>old oak</str2>\n"
              "<PointD>\n"
              "<x>12.500000</x>\n"
              "<y>-3.250000</y>\n"
              "</PointD>\n"
              "</Object>\n"
              "</name>\n");
}

TEST(MapNodeTest, XmlRoundTripOfTheKeysThePhotoReaderTakes)
{
    ScopedProject project;
    MapNode node;
    node.number = 7;
    node.bShowNomer = false;
    node.bShowInfo = true;
    // The line break and the > sign both have to come back unchanged after writing and reading.
    node.SetDescription("line one\nline > two");
    // 1234.567891 uses all six decimals that are written, and 0.000001 is the smallest step they
    // can hold.
    node.position = PointD(1234.567891, 0.000001);
    XmlDoc doc;
    doc.CreateRoot("name");
    node.SaveXml(doc);

    XmlDoc read;
    read.LoadString(doc.ToString());
    const std::vector<XmlRange> objects = read.FindChildren(read.GetRoot(), "Object");
    ASSERT_EQ(objects.size(), 1u);
    std::string type, description;
    // showNomer and showInfo start as the opposite of what was written, so a read that leaves them
    // alone would fail.
    double number = 0, showNomer = 1, showInfo = 0, x = 0, y = 0;
    EXPECT_TRUE(read.GetAttribute(objects[0], "type", type));
    EXPECT_TRUE(read.GetDouble(objects[0], "number", number));
    EXPECT_TRUE(read.GetDouble(objects[0], "bShowNomer", showNomer));
    EXPECT_TRUE(read.GetDouble(objects[0], "bShowInfo", showInfo));
    EXPECT_TRUE(read.GetString(objects[0], "str2", description));
    const std::vector<XmlRange> point = read.FindChildren(objects[0], "PointD");
    ASSERT_EQ(point.size(), 1u);
    EXPECT_TRUE(read.GetDouble(point[0], "x", x));
    EXPECT_TRUE(read.GetDouble(point[0], "y", y));

    EXPECT_EQ(type, "MapNode");
    EXPECT_EQ(number, 7);
    EXPECT_EQ(showNomer, 0);
    EXPECT_EQ(showInfo, 1);
    EXPECT_EQ(description, "line one\nline > two");
    EXPECT_DOUBLE_EQ(x, 1234.567891);
    EXPECT_DOUBLE_EQ(y, 0.000001);
}

namespace
{
// Photographs 1 and 2 in the left and right views.
struct ShownPair
{
    // The shell receives pointers to the two members, so the shell must be declared first and a
    // ShownPair must not be copied.
    ShownPair(NodeShell& shell)
    {
        left.photoNumber = 1;
        right.photoNumber = 2;
        shell.left = &left;
        shell.right = &right;
    }
    // Deletes the shapes on both lists, so a test may leave its heap nodes there but must not
    // delete them itself.
    ~ShownPair()
    {
        left.DeleteAllShapes();
        right.DeleteAllShapes();
    }
    Manag left, right;
};
} // namespace

TEST(MapNodeTest, UnpairedLookWhenThePartnerIsNotShown)
{
    ScopedProject project;
    NodeShell shell;
    ShownPair views(shell);
    auto* node = new MapNode;
    node->number = 3;
    node->ownPhoto = 1;
    node->partnerPhoto = 2;
    node->position = PointD(100, 100);
    // Letters, since the digits of Arial are as wide in bold as in regular.
    node->SetLabel("3 (2) mast");
    views.left.MainList().Add(node);

    Canvas paired;
    paired.Paint([&](Graphics& g) { node->Draw(g, paired.view); });
    EXPECT_EQ(paired.Count(0xFFFFFFFFu, 93, 98, 107, 102), 0);
    EXPECT_EQ(paired.MaxGreen(101, 80, 130, 95), 255);
    const double regularWidth = node->labelBox[1].x - node->labelBox[0].x;

    // Another photograph in the right view: a white cross and a bold, translucent label.
    views.right.photoNumber = 3;
    Canvas unpaired;
    unpaired.Paint([&](Graphics& g) { node->Draw(g, unpaired.view); });
    EXPECT_GT(unpaired.Count(0xFFFFFFFFu, 93, 98, 107, 102), 8);
    EXPECT_EQ(unpaired.Count(0xFF00FF00u, 93, 100, 107, 100), 0);
    // The label is green with an alpha of 0x96, which gives a green of about 150 on a ground
    // without green. The 2 allows for rounding, and the lower limit makes sure that a label was
    // drawn at all.
    EXPECT_LE(unpaired.MaxGreen(101, 80, 130, 95), 0x96 + 2);
    EXPECT_GT(unpaired.MaxGreen(101, 80, 130, 95), 0x60);
    EXPECT_GT(node->labelBox[1].x - node->labelBox[0].x, regularWidth);

    // The same node shown on the right with its partner on the left is paired again.
    views.right.photoNumber = 2;
    // clear() takes the node off the list without deleting it. The right list takes it over, so
    // ShownPair deletes it just once.
    views.left.MainList().clear();
    views.right.MainList().Add(node);
    node->ownPhoto = 2;
    node->partnerPhoto = 1;
    Canvas swapped;
    swapped.Paint([&](Graphics& g) { node->Draw(g, swapped.view); });
    EXPECT_EQ(swapped.Count(0xFFFFFFFFu, 93, 98, 107, 102), 0);
}

TEST(MapNodeTest, PlanNodeIsSelectedForThePairOnScreenAndDrawnOnTop)
{
    ScopedProject project;
    NodeShell shell;
    ShownPair views(shell);
    PlanNode p;
    p.node.onPlan = true;
    p.node.SetLineWidth(1.0f);
    p.node.position = PointD(100, 100);
    // Photographs 2 and 1 on screen, either way round.
    views.left.photoNumber = 2;
    views.right.photoNumber = 1;
    // Only the number matches here: pages 7 and 8 are not the node's. A plan node is selected
    // because its own pair, 1 and 2, is the one on screen.
    shell.selectionRecords = {SelectedNode{3, 7, 8, -2}};
    Canvas canvas;
    canvas.Paint([&](Graphics& g) { p.node.Draw(g, canvas.view); });
    EXPECT_GT(canvas.Count(0xFFFF0000u, 93, 98, 107, 102), 8);
    EXPECT_EQ(p.node.layer, 6);

    // With the record gone, the next drawing puts the node back from layer 6 to 5. The layer
    // follows the selection only when the node is drawn.
    shell.selectionRecords.clear();
    canvas.Paint([&](Graphics& g) { p.node.Draw(g, canvas.view); });
    EXPECT_EQ(p.node.layer, 5);
}

// The move tool's mode on a photograph hands hover and clicks to every shape.
TEST(MapNodeTest, DraggedThroughThePhotographsMoveMode)
{
    ScopedProject project;
    NodeShell shell;
    ShownPair views(shell);
    auto* node = new MapNode;
    node->SetNumberOnPhoto(1, &views.right.MainList(), 1);
    // Set after SetNumberOnPhoto, which fills in partnerPhoto itself from the photograph that owns
    // the list.
    node->partnerPhoto = 2;
    node->position = PointD(50, 50);
    views.left.MainList().Add(node);
    views.left.SetCurrentMode(views.left.EditShapeMode());

    Canvas canvas;
    canvas.MouseAtDevice(52, 148);
    // Hover comes before the click, as in the frame: it marks the node under the mouse, which is 2
    // pixels off on each axis, and OnClick acts on that mark.
    canvas.Paint([&](Graphics& g) { views.left.CurrentMode()->Hover(g, canvas.view); });
    EXPECT_TRUE(node->hovered);
    views.left.CurrentMode()->OnClick(canvas.view);
    EXPECT_EQ(node->editState, 1);
    EXPECT_EQ(shell.selected, (SelectedNode{1, 2, 1, -2}));

    canvas.MouseAtDevice(80, 120);
    canvas.Paint([&](Graphics& g) { views.left.CurrentMode()->Hover(g, canvas.view); });
    views.left.CurrentMode()->OnClick(canvas.view);
    EXPECT_EQ(node->editState, 0);
    // The drop point is device (80, 120), so world y is 200 - 120 = 80.
    EXPECT_EQ(node->position, PointD(80, 80));

    // Ending the tool takes the residuals off the labels again.
    node->SetShowResidual(true);
    views.left.CurrentMode()->Finish();
    EXPECT_FALSE(node->showResidual);
}

TEST(MapNodeTest, DescriptionReachesTheNodeOfThePartnerPhotograph)
{
    ScopedProject project;
    NodeShell shell;
    // ApplyDescription is given no photograph set, so it has to reach the partner through the set
    // registered here.
    Registered<PhotoSet> photos;
    Manag* first = photos.At(0);
    Manag* second = photos.At(1);
    first->photoNumber = 1;
    second->photoNumber = 2;
    auto* node = new MapNode;
    auto* partner = new MapNode;
    // Each node names the other's list and both have the number 1. These two facts tie the
    // partners together.
    node->SetNumberOnPhoto(1, &second->MainList(), 1);
    partner->SetNumberOnPhoto(1, &first->MainList(), 2);
    first->MainList().Add(node);
    second->MainList().Add(partner);

    node->bShowInfo = true;
    node->ApplyDescription("kerb stone");
    EXPECT_EQ(node->str2, "kerb stone");
    EXPECT_EQ(partner->str2, "kerb stone");
    first->DeleteAllShapes();
    second->DeleteAllShapes();
}

TEST(MapNodeTest, PartnerPhotographByItsListAndInTheXml)
{
    ScopedProject project;
    NodeShell shell;
    Registered<PhotoSet> photos;
    // The photograph at index 1 gets number 4, so the label and the XML show whether the number or
    // the index is used.
    photos.At(1)->photoNumber = 4;
    MapNode node;
    node.SetNumberOnPhoto(2, &photos.At(1)->MainList(), 3);
    EXPECT_EQ(node.partnerPhoto, 4);
    EXPECT_EQ(node.ownPhoto, 3);
    EXPECT_EQ(node.label, "2 (4)");

    XmlDoc doc;
    doc.CreateRoot("name");
    node.SaveXml(doc);
    // An empty description is still written. The partner's photograph number follows it, just
    // before the position, and appears because the node now has a partner list.
    EXPECT_NE(doc.ToString().find("<str2></str2>\n<zavodNumber>4</zavodNumber>\n<PointD>\n"), std::string::npos)
        << doc.ToString();
}
