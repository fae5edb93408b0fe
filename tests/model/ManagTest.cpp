/*
 * Exercises Manag, which keeps shapes in a main and a figure list, through its public calls and
 * checks the lists, return values, text and pixels that result. The helpers put heap-allocated
 * nodes on a Manag's main list. A second Manag often serves only to lend the address of its main
 * list, by which nodes of one pair are told from those of another. Calls that reach the frame are
 * answered by a RecordingShell, declared before the Manag that uses it. The last test checks
 * ResolveNode, which looks among the nodes of the plan shown.
 */
#include "model/Manag.h"

#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "common/TestShapes.h"
#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/Draw.h"
#include "model/LineView.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/PointMulti2.h"
#include "model/TsNode.h"
#include "model/ViewPort.h"
#include "platform/Err.h"
#include "platform/Graphics.h"
#include "platform/Matrix.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace
{

template <class T>
bool IsExactly(const Shape& s)
{
    return typeid(s) == typeid(T);
}

} // namespace

TEST(ManagTest, QuarterTurnCountStaysWithinThreeEitherWay)
{
    struct Row
    {
        const char* turns; // L and R in order
        int rotCount;
    };
    // The count is signed and drops back to 0 at the fourth turn one way. LLLLL runs -1, -2, -3,
    // 0, -1, and LLLR goes back from -3 to -2.
    const Row rows[] = {{"LLLLL", -1}, {"LLLR", -2}, {"RRRR", 0}, {"RRR", 3}, {"LLLL", 0}, {"", 0}};
    for (const Row& row : rows)
    {
        Manag m;
        for (const char* c = row.turns; *c; ++c)
            *c == 'L' ? m.RotatePhotoLeft() : m.RotatePhotoRight();
        EXPECT_EQ(m.rotCount, row.rotCount) << row.turns;
    }
}

TEST(ManagTest, EstimateBoundsCoversBothListsAndTheExtraShapeAndRefusesNothing)
{
    Manag m;
    // The inner catch checks the message and then rethrows, because EXPECT_THROW can check only
    // the type and must still see the exception leave the block.
    EXPECT_THROW(
        {
            try
            {
                m.EstimateBounds();
            }
            catch (const Err& e)
            {
                EXPECT_EQ(e.Message(), "EstimateBounds() : bound is empty");
                throw;
            }
        },
        Err);

    ProbeShape extra(false, {{-5, 2}, {100, 80}});
    RectD onlyExtra = m.EstimateBounds(&extra);
    EXPECT_EQ(onlyExtra.xmin, -5);
    EXPECT_EQ(onlyExtra.ymax, 80);

    m.MainList().PushBack(new ProbeShape(false, {{10, 10}, {20, -30}}));
    m.FigureList().PushBack(new ProbeShape(false, {{300, 5}}));
    // Each source supplies at least one side of the result: the extra shape gives xmin -5 and ymax
    // 80, the main list ymin -30 and the figure list xmax 300. Leaving out one source would
    // therefore fail an expectation.
    RectD all = m.EstimateBounds(&extra);
    EXPECT_EQ(all.xmin, -5);
    EXPECT_EQ(all.ymin, -30);
    EXPECT_EQ(all.xmax, 300);
    EXPECT_EQ(all.ymax, 80);
    m.Clear();
}

TEST(ManagTest, LineViewsAreRemovedByNumberAndTheNextOneTurnsGreen)
{
    Manag m;
    m.AddLineView({0, 0}, {10, 10}, 1, true);
    m.AddLineView({0, 0}, {10, 20}, 2, true);
    m.AddLineView({0, 0}, {10, 30}, 3, true);
    EXPECT_TRUE(m.HasLineView());
    m.RemoveLineView(1);
    // An assertion that stops the test, since front() and back() below need both remaining lines
    // to be there.
    ASSERT_EQ(m.MainList().size(), 2u);
    auto* second = dynamic_cast<LineView*>(m.MainList().front());
    auto* third = dynamic_cast<LineView*>(m.MainList().back());
    EXPECT_EQ(second->nodeNumber, 2);
    EXPECT_EQ(second->g, 255);
    EXPECT_EQ(second->r, 0);
    EXPECT_EQ(third->r, 50); // still grey
    m.RemoveLineViews();
    EXPECT_FALSE(m.HasLineView());
}

TEST(ManagTest, ClearEmptiesListsUndoAndPictureAndResetsNumbers)
{
    Manag m;
    // The fields get values other than those expected after Clear, so that a reset that did
    // nothing would show.
    m.photoNumber = 4;
    m.orientNumber = 2;
    m.RotatePhotoRight();
    m.MainList().PushBack(new ProbeShape);
    m.FigureList().PushBack(new ProbeShape);
    m.CommitUndo();
    m.Clear();
    EXPECT_TRUE(m.MainList().empty());
    EXPECT_TRUE(m.FigureList().empty());
    // Clearing does not leave the history empty: one entry remains although CommitUndo added to it
    // before.
    EXPECT_EQ(m.History().Count(), 1u);
    EXPECT_EQ(m.photoNumber, -1);
    EXPECT_EQ(m.orientNumber, 1);
    EXPECT_EQ(m.rotCount, 0);
}

namespace
{

// Puts a new node on photograph 1 and returns a pointer for later checks. The list holds the node,
// so it goes with DeleteAllShapes unless a test takes it off first.
MapNode* AddNode(Manag& m, int number, ShapeList* partner, PointD position)
{
    auto* node = new MapNode;
    node->SetNumberOnPhoto(number, partner, 1);
    node->position = position;
    m.MainList().Add(node);
    return node;
}

// Adds a measuring object with its three vertices, which get the numbers -1, -2 and -3 from the
// letters A, B and C.
Orientir* AddOrientir(Manag& m, PointD a, PointD b, PointD c)
{
    auto* orientir = new Orientir;
    orientir->Vertices().push_back(MapNodeOrient(a, "A"));
    orientir->Vertices().push_back(MapNodeOrient(b, "B"));
    orientir->Vertices().push_back(MapNodeOrient(c, "C"));
    m.MainList().Add(orientir);
    return orientir;
}

// Collects the numbers in list order and compares the partner list by address, so renumbering one
// pair can be checked apart from another.
std::vector<int> Numbers(const Manag& m, const ShapeList* partner)
{
    std::vector<int> numbers;
    for (Shape* s : m.MainList())
        if (auto* node = dynamic_cast<MapNode*>(s); node && node->partnerList == partner)
            numbers.push_back(node->number);
    return numbers;
}

} // namespace

TEST(ManagTest, NodeQueriesFindByNumberPartnerAndKind)
{
    Manag m, partner, other;
    AddNode(m, 1, &partner.MainList(), {10, 10});
    MapNode* two = AddNode(m, 2, &partner.MainList(), {20, 20});
    AddNode(m, 2, &other.MainList(), {30, 30});
    auto* mono = new MapNodeMono;
    mono->SetNumber(1);
    m.MainList().Add(mono);
    m.MainList().Add(new TsNode);

    // Negative numbers ask for a vertex of the measuring object, here B. Without such an object
    // the answer is null.
    EXPECT_EQ(m.FindNodeByNumber(-2), nullptr); // no measuring object
    Orientir* orientir = AddOrientir(m, {1, 1}, {2, 2}, {3, 3});
    EXPECT_EQ(m.FindNodeByNumber(-2), orientir->GetVertex(-2));
    EXPECT_EQ(m.FindOrientir(), orientir);
    EXPECT_EQ(m.FindMapNode(&partner.MainList(), 2), two);
    EXPECT_EQ(m.FindMapNode(&partner.MainList(), 3), nullptr);
    // Three paired nodes, one mono node and one station make 5. The vertices of the measuring
    // object are not counted.
    EXPECT_EQ(m.CountMapNodes(), 5); // mono nodes and stations count too
    EXPECT_EQ(m.CountMapNodeMonos(), 1);
    EXPECT_TRUE(m.HasMapNode());

    two->residual = 0.5;
    two->baseRatio = 3.0;
    // The 9 is a leftover that CollectPairs has to drop. The pair gives two values in list order,
    // so node 2 stands at index 1; with the 9 kept, its residual would stand at index 2.
    std::vector<double> errors{9}, bases;
    EXPECT_EQ(m.CollectPairs(&partner.MainList(), errors, bases), 2);
    EXPECT_EQ(errors[1], 0.5);
    EXPECT_EQ(bases[1], 3.0);
    m.DeleteAllShapes();
}

TEST(ManagTest, DeletingANodeRenumbersTheLaterOnesOfItsPairAndDropsItsDimensionLines)
{
    Manag m, partner, other;
    AddNode(m, 1, &partner.MainList(), {0, 0});
    MapNode* two = AddNode(m, 2, &partner.MainList(), {0, 0});
    AddNode(m, 3, &partner.MainList(), {0, 0});
    AddNode(m, 3, &other.MainList(), {0, 0}); // another pair keeps its numbers
    // One dimension line hangs on node 2 and has to go with it. The other is linked to no node and
    // has to stay.
    auto* dim = new DimLine;
    dim->linkedEndNode = two;
    m.MainList().Add(dim);
    m.MainList().Add(new DimLine);

    EXPECT_EQ(m.DeleteMapNode(&partner.MainList(), 7), nullptr);
    MapNode* removed = m.DeleteMapNode(&partner.MainList(), 2);
    ASSERT_EQ(removed, two);
    // Node 1 keeps its number and 3 moves down to 2, which closes the gap within this pair.
    EXPECT_EQ(Numbers(m, &partner.MainList()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(m, &other.MainList()), std::vector<int>{3});
    int dims = 0;
    for (Shape* s : m.MainList())
        dims += dynamic_cast<DimLine*>(s) ? 1 : 0;
    EXPECT_EQ(dims, 1);
    // DeleteMapNode takes the node off the list but leaves the object alive, so the caller must
    // delete it. DeleteAllShapes no longer reaches it.
    delete removed;
    m.DeleteAllShapes();
}

TEST(ManagTest, DeletingAMonoNodeRenumbersTheLaterMonoNodes)
{
    Manag m;
    for (int n : {1, 2, 3})
    {
        auto* mono = new MapNodeMono;
        mono->SetNumber(n);
        m.MainList().Add(mono);
    }
    // Removing the first node moves every later one down: 2 and 3 become 1 and 2. As with paired
    // nodes, the caller gets the object to delete.
    MapNode* removed = m.DeleteMapNodeMono(1);
    ASSERT_NE(removed, nullptr);
    std::vector<int> left;
    for (Shape* s : m.MainList())
        left.push_back(dynamic_cast<MapNodeMono*>(s)->number);
    EXPECT_EQ(left, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.DeleteMapNodeMono(5), nullptr);
    delete removed;
    m.DeleteAllShapes();
}

TEST(ManagTest, PixelCoordinateListing)
{
    Manag m, partner;
    AddNode(m, 1, &partner.MainList(), {12.5, 300});
    AddNode(m, 2, &partner.MainList(), {1234567, 0.25});
    std::ostringstream without;
    m.WritePixelCoordinates(without);
    // The numbers have the stream's default six significant digits, so 1234567 comes out as
    // 1.23457e+06 while 12.5 and 300 are written in full.
    EXPECT_EQ(without.str(), "   Координаты маркиров\n1 :   12.5   300\n2 :   1.23457e+06   0.25\n");

    AddOrientir(m, {1, 2}, {3, 4}, {5.5, 6});
    std::ostringstream with;
    m.WritePixelCoordinates(with);
    // The vertices come first, followed by a blank line, although the measuring object was added
    // after the nodes.
    EXPECT_EQ(with.str(),
              "   Координаты опорных точек\nA :   1   2\nB :   3   4\nC :   5.5   6\n\n"
              "   Координаты маркиров\n1 :   12.5   300\n2 :   1.23457e+06   0.25\n");

    // A plan showing x and z changes nothing of the photograph's vertex C.
    {
        ScopedProject project;
        // Vertex C has height 0, so taking x and z would print 5.5 and 0 in place of 5.5 and 6.
        project->vidPlan = 2;
        std::ostringstream sideView;
        m.WritePixelCoordinates(sideView);
        EXPECT_EQ(sideView.str(), with.str());
    }
    m.DeleteAllShapes();
}

TEST(ManagTest, SelectingANodeSetsTheFramesSelectionAndShowsItsPair)
{
    RecordingShell shell;
    Manag m, partner;
    m.photoNumber = 1;
    MapNode* node = AddNode(m, 4, &partner.MainList(), {50, 50});
    node->partnerPhoto = 2;
    ViewPort vp;
    vp.InitMatrix();
    vp.Resize(100, 100); // world (50, 50) is device (50, 50)

    // The mouse is 3 pixels right of the node and 2 above it, close enough to select it.
    vp.SetMousePoint({53, 48});
    m.SelectNodeAt(vp);
    // The record holds the node's number, then the partner photograph 2, then its own photograph
    // 1.
    EXPECT_EQ(shell.selected, (SelectedNode{4, 2, 1, -2}));
    EXPECT_EQ(shell.selections, (std::vector<std::pair<int, int>>{{4, 2}}));
    EXPECT_EQ(shell.Count("RedrawAllViews"), 1);

    // A click 40 pixels away on both axes hits nothing: the selected node goes back to -2 and the
    // list of selections is emptied.
    vp.SetMousePoint({90, 10});
    m.SelectNodeAt(vp);
    EXPECT_EQ(shell.selected.number, -2);
    EXPECT_EQ(shell.selected.page1, -2);
    EXPECT_TRUE(shell.selections.empty());
    m.DeleteAllShapes();
}

TEST(ManagTest, PaintDrawsTheNodesWhereTheTransformPutsThemAndTheSightOnlyWhenAsked)
{
    RecordingShell shell;
    Manag m, partner;
    AddNode(m, 1, &partner.MainList(), {20, 10});
    ViewPort vp;
    vp.InitMatrix();
    // Zoom 2, world origin at device (10, 90): world (20, 10) is device (50, 70).
    vp.matrix = Matrix(2.0f, 0.0f, 0.0f, 2.0f, 10.0f, 90.0f);
    vp.SetMousePoint({150, 150});

    // Each call paints on a fresh white image, so no pixel of an earlier state can satisfy a later
    // check.
    auto paint = [&]()
    {
        QImage target(200, 200, QImage::Format_ARGB32);
        target.fill(Qt::white);
        Graphics g(&target);
        m.Paint(g, vp);
        return target;
    };
    auto greenish = [](QColor c) { return c.green() > 150 && c.red() < 120 && c.blue() < 120; };

    QImage plain = paint();
    // The centre is at (50, 70), as 20 * 2 + 10 = 50 and 90 - 10 * 2 = 70. The first two points
    // lie on the arms, 4 pixels out. The white ones lie left and below, away from the label, which
    // stands above on the right.
    EXPECT_TRUE(greenish(plain.pixelColor(54, 70)));
    EXPECT_TRUE(greenish(plain.pixelColor(50, 66)));
    EXPECT_EQ(plain.pixelColor(36, 70), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(50, 85), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(30, 80), QColor(Qt::white)); // where an unzoomed node would be

    // The sight: an ellipse of the project's marker radius about the mouse.
    shell.toolMode = 3;
    Project().markerRadius = 20.0f;
    shell.aimSight = false;
    // The point is 20 pixels above the mouse, on the rim of the sight. The radius is not
    // multiplied by the zoom of 2, which would put the rim at y = 110.
    EXPECT_EQ(paint().pixelColor(150, 130), QColor(Qt::white));
    shell.aimSight = true;
    EXPECT_TRUE(greenish(paint().pixelColor(150, 130)));
    // Project() is changed directly here, with no ScopedProject, so the radius is set again before
    // later tests run.
    Project().markerRadius = 200.0f;
    m.DeleteAllShapes();
}

TEST(ManagTest, ResolveNodeLooksOnThePlanShown)
{
    RecordingShell shell;
    ShapeList planNodes;
    shell.planNodes = &planNodes;
    // Builds a point that refers to a node by number. A paired node is given by page1 and page2, a
    // mono node by page3, and -1000 marks a part that is not used.
    auto point = [](int number, int page1, int page2, int page3)
    {
        DimPoint p;
        p.nodeNumber = number;
        p.page1 = page1;
        p.page2 = page2;
        p.page3 = page3;
        return p;
    };
    auto* stereo = new MapNode;
    stereo->number = 4;
    stereo->page1 = 1;
    stereo->page2 = 2;
    planNodes.Add(stereo);
    auto* mono = new MapNodeMono;
    mono->SetNumberAndPhoto(4, 3);
    planNodes.Add(mono);

    EXPECT_EQ(ResolveNode(point(-1000, 1, 2, -1000)), nullptr);
    EXPECT_EQ(ResolveNode(point(-1, -1000, -1000, -1000)), nullptr); // no measuring object
    // Both plan nodes have the number 4, so the pages decide: the pair 1 and 2 finds the paired
    // node, page3 = 3 the mono node, and the pair 1 and 3 finds neither.
    EXPECT_EQ(ResolveNode(point(4, 1, 2, -1000)), stereo);
    EXPECT_EQ(ResolveNode(point(4, 1, 3, -1000)), nullptr);
    EXPECT_EQ(ResolveNode(point(4, -1000, -1000, 3)), mono);
    Orientir* orientir = new Orientir;
    orientir->Vertices().push_back(MapNodeOrient(PointD(0, 0), "A"));
    planNodes.Add(orientir);
    EXPECT_EQ(ResolveNode(point(-1, -1000, -1000, -1000)), orientir->GetVertex(-1));
    planNodes.Clear();
}
