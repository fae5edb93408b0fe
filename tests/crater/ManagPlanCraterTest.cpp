/*
 * Tests how a plan keeps its craters: numbering, saving and loading, rebuilding points, removing
 * nodes and copying. A crater refers to its five nodes twice, by pointer and by number, and the
 * tests follow both: the stream and the point rebuild find nodes by number, while a purge is given
 * a pointer and a copy has to replace the pointers. FiveNodes and AddCrater set up finished
 * craters without the placing tool. Each plan made here is emptied with Clear before it goes out
 * of scope.
 */
#include "model/ManagPlan.h"

#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "crater/Voronka.h"
#include "geometry/GeometryHelpers.h"
#include "model/DimLine.h"
#include "model/Draw.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/PointMulti2.h"
#include "model/TsNode.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/Spline.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace
{
// A photo set with one oriented photograph and the sides 3, 4, 5; a plan
// shown by the shell.
class ManagPlanTest : public ::testing::Test
{
protected:
    ManagPlanTest()
    {
        photos.sides[0] = 3.0;
        photos.sides[1] = 4.0;
        photos.sides[2] = 5.0;
        photos.At(0)->MainList().Add(new Orientir);
        shell.plan = &plan;
    }
    // The rotation angle belongs to the project settings, which outlive this fixture, so it goes
    // back to 0 for the next test.
    ~ManagPlanTest() override
    {
        Project().zAngRot = 0.0;
        plan.Clear();
        photos.At(0)->DeleteAllShapes();
    }

    Orientir* Triangle()
    {
        for (Shape* s : plan.NodeList())
            if (auto* o = dynamic_cast<Orientir*>(s))
                return o;
        return nullptr;
    }

    MapNode* AddNode(int number, Point3D p, int page1 = 1, int page2 = 2)
    {
        plan.AddStereoNode(p, number, page1, page2, nullptr, nullptr);
        return dynamic_cast<MapNode*>(plan.NodeList().back());
    }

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

    // A complete crater of the plan on five of its nodes.
    static Voronka* AddCrater(ManagPlan& on, std::array<MapNode*, 5> nodes)
    {
        auto* crater = new Voronka;
        crater->orientNumber = on.orientNumber;
        for (int i = 0; i < 5; ++i)
        {
            // Pointer and number are set together; the point rebuilding test breaks the pair to
            // see which of them is used.
            crater->SetNode(i, nodes[std::size_t(i)]);
            crater->nodeNumbers[std::size_t(i)] = nodes[std::size_t(i)]->number;
        }
        crater->complete = true;
        on.FigureList().PushBack(crater);
        crater->SetOwnerList(&on.NodeList());
        return crater;
    }
    // Stereo nodes 1..5 of the pair (1, 2) on a plan.
    static std::array<MapNode*, 5> FiveNodes(ManagPlan& on, double dx = 0.0)
    {
        // Node i gets number i + 1 and lies at (10 i + dx, 5 + i) with height 0.25 i, so for dx 0
        // the third is number 3 at (20, 7), height 0.5. A different dx gives another plan nodes
        // with the same numbers at other places.
        std::array<MapNode*, 5> nodes{};
        for (int i = 0; i < 5; ++i)
        {
            on.AddStereoNode(Point3D{10.0 * i + dx, 5.0 + i, 0.25 * i}, i + 1, 1, 2, nullptr, nullptr);
            nodes[std::size_t(i)] = static_cast<MapNode*>(on.NodeList().back());
        }
        return nodes;
    }

    ScriptedUserService user; // Undo and Redo tell when there is nothing to undo
    Registered<PhotoSet> photos;
    RecordingShell shell;
    ManagPlan plan{1};
};
} // namespace

TEST_F(ManagPlanTest, FigureCountsAndStationMarks)
{
    auto addSpline = [&](int number)
    {
        auto* spline = new Spline;
        spline->number = number;
        plan.FigureList().PushBack(spline);
    };
    EXPECT_EQ(plan.NextSplineNumber(), 1);
    addSpline(0);
    addSpline(3);
    // The highest number plus one: with 0 and 3 present that is 4, where counting the splines
    // would give 3.
    EXPECT_EQ(plan.NextSplineNumber(), 4);

    auto* first = new Voronka;
    auto* second = new Voronka;
    plan.FigureList().PushBack(first);
    plan.FigureList().PushBack(second);
    Voronka elsewhere;
    // Counts craters only, from 1: two splines stand before it and it is still the second. A
    // crater outside the list gives 0.
    EXPECT_EQ(plan.GetVoronkaNumber(second), 2);
    EXPECT_EQ(plan.GetVoronkaNumber(&elsewhere), 0);
    EXPECT_EQ(plan.LastFigure(), second);

    for (int n = 1; n <= 6; ++n)
    {
        auto* station = new TsNode;
        station->number = n;
        // A starting mark other than 0 makes it visible that the stations not asked for are set to
        // 0.
        station->mark = 9;
        plan.NodeList().PushBack(station);
    }
    plan.MarkCameraStations(2, 5);
    for (Shape* s : plan.NodeList())
    {
        const auto* station = static_cast<TsNode*>(s);
        EXPECT_EQ(station->mark, station->number == 2 || station->number == 5 ? station->number : 0);
    }
}

TEST_F(ManagPlanTest, ACalculatedCraterOfPlanTwoTravelsThroughThePlanStream)
{
    ManagPlan second{2};
    Voronka* crater = AddCrater(second, FiveNodes(second));
    crater->bSetParam = true;
    crater->rPrin = 2.35;
    crater->hPrin = 1.5;
    crater->glubina = 0.75;
    crater->layers = {{5, 1.0, 1.225, false}, {3, 0.5, 1.0, true}}; // k without the frozen factor
    XmlDoc doc;
    doc.CreateRoot("name");
    // Both plans write into one document, plan 1 first, so the text ends with the crater of plan
    // 2.
    plan.SaveXml(doc);
    second.SaveXml(doc);
    const std::string text = doc.ToString();
    const std::string tail = "<bSetParam>1</bSetParam>\n<rPrin>2.35</rPrin>\n<hPrin>1.5</hPrin>\n"
                             "<glubina>0.75</glubina>\n<vsloi>\n<icomb>5</icomb>\n<z>1</z>\n<k>1.225</k>\n"
                             "<bMerz>0</bMerz>\n</vsloi>\n<vsloi>\n<icomb>3</icomb>\n<z>0.5</z>\n<k>1</k>\n"
                             "<bMerz>1</bMerz>\n</vsloi>\n</Object>\n</name>\n";
    // The min keeps the unsigned subtraction from wrapping when the text is shorter than the tail,
    // as substr throws for a position past the end.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail);
    EXPECT_NE(text.find("<Object type=\"Voronka\">\n<orientNumber>2</orientNumber>\n<n1>\n<DimPoint>\n<x>0</x>\n"
                        "<y>5</y>\n<z>0</z>\n<nodeNumber>1</nodeNumber>\n<page1>1</page1>\n<page2>2</page2>\n"
                        "</DimPoint>\n</n1>\n<n2>\n"),
              std::string::npos)
        << text;

    // Loading: plan 1 is shown and holds nodes of the same numbers and pages;
    // the crater's ties are looked up in plan 2 all the same.
    ManagPlan shown{1}, loaded{2};
    FiveNodes(shown, 100.0);
    const std::array<MapNode*, 5> nodes = FiveNodes(loaded);
    shell.plan = &shown;
    // Both plans read the same text and each keeps the craters of its own orientNumber; this one
    // carries 2, so plan 1 stays without figures.
    shown.LoadXml(text);
    loaded.LoadXml(text);
    EXPECT_TRUE(shown.FigureList().empty());
    ASSERT_EQ(loaded.FigureList().size(), 1u);
    auto* read = dynamic_cast<Voronka*>(loaded.FigureList().front());
    ASSERT_NE(read, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(read->Node(i), nodes[std::size_t(i)]) << i;
    EXPECT_EQ(read->nodeNumbers, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(read->bSetParam);
    EXPECT_EQ((std::array{read->rPrin, read->hPrin, read->glubina}), (std::array{2.35, 1.5, 0.75}));
    EXPECT_EQ(read->layers, crater->layers);
    EXPECT_EQ(read->orientNumber, 2);
    EXPECT_TRUE(read->onPlan);
    EXPECT_EQ(read->ownerList, &loaded.NodeList());
    second.Clear();
    shown.Clear();
    loaded.Clear();
}

TEST_F(ManagPlanTest, CraterElementsOfThePlanStream)
{
    FiveNodes(plan);
    // The coordinates are all 0 while the nodes lie elsewhere: the tie is made by the node's
    // number, not its place. A number of -1000 marks a point without a node.
    auto slot = [](int slotNumber, int node)
    {
        const std::string key = "n" + std::to_string(slotNumber);
        return "<" + key + ">\n<DimPoint>\n<x>0</x>\n<y>0</y>\n<z>0</z>\n<nodeNumber>" + std::to_string(node)
            + "</nodeNumber>\n<page1>1</page1>\n<page2>2</page2>\n</DimPoint>\n</" + key + ">\n";
    };
    const std::string allNodes = slot(1, 1) + slot(2, 2) + slot(3, 3) + slot(4, 4) + slot(5, 5);
    const std::string layer = "<vsloi>\n<icomb>40</icomb>\n<z>1</z>\n<k>2</k>\n<bMerz>1</bMerz>\n</vsloi>\n";
    // A crater is read only when all five points find a node of the plan; one that fails drops the
    // whole object. An absent orientNumber counts as plan 1.
    const struct
    {
        const char* name;
        std::string body;
        bool read;
        bool setParam;
        std::size_t layers;
    } cases[] = {
        {"bSetParam 0 and nothing else", allNodes + "<bSetParam>0</bSetParam>\n", true, false, 0},
        // Without the key no value is read, whatever follows.
        {"no bSetParam", allNodes + "<rPrin>2</rPrin>\n" + layer, true, false, 0},
        {"calculated without layers", allNodes + "<bSetParam>1</bSetParam>\n<rPrin>2</rPrin>\n", true, true, 0},
        // A soil kind no table has is kept as the file says; the wizard selects none.
        {"a layer of soil 40", allNodes + "<bSetParam>1</bSetParam>\n" + layer, true, true, 1},
        {"no orientNumber: plan 1", allNodes, true, false, 0},
        {"another plan", "<orientNumber>2</orientNumber>\n" + allNodes, false, false, 0},
        {"a node the plan lacks", slot(1, 1) + slot(2, 2) + slot(3, 9) + slot(4, 4) + slot(5, 5), false, false, 0},
        {"no n5", slot(1, 1) + slot(2, 2) + slot(3, 3) + slot(4, 4), false, false, 0},
        {"an untied point", slot(1, 1) + slot(2, 2) + slot(3, -1000) + slot(4, 4) + slot(5, 5), false, false, 0},
    };
    for (const auto& c : cases)
    {
        // Removes the crater of the previous case; the nodes stay, since the next case ties to
        // them.
        plan.FigureList().Clear();
        plan.LoadXml("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"Voronka\">\n" + c.body
                     + "</Object>\n</name>\n");
        ASSERT_EQ(plan.FigureList().size(), c.read ? 1u : 0u) << c.name;
        if (!c.read)
            continue;
        auto* crater = static_cast<Voronka*>(plan.FigureList().front());
        EXPECT_EQ(crater->bSetParam, c.setParam) << c.name;
        EXPECT_EQ(crater->layers.size(), c.layers) << c.name;
        EXPECT_EQ(crater->n3->number, 3) << c.name;
        if (c.layers)
        {
            // The stored k of 2 comes back unchanged although the layer is frozen: the flag does
            // not scale it on loading.
            EXPECT_EQ(crater->layers[0], (CraterLayer{40, 1.0, 2.0, true})) << c.name;
        }
    }
}

TEST_F(ManagPlanTest, CratersRebuildTheirPointsFromThePlansNodes)
{
    const std::array<MapNode*, 5> nodes = FiveNodes(plan);
    Voronka* crater = AddCrater(plan, nodes);
    Voronka* orphan = AddCrater(plan, nodes);
    // The pointer still leads to node 3 and only the number is wrong, so this crater shows that
    // the rebuild looks nodes up by number.
    orphan->nodeNumbers[2] = 99;
    shell.plan = &plan;
    plan.RefreshFigures();

    const std::vector<DimPoint>& points = crater->GetPointVector();
    ASSERT_EQ(points.size(), 6u);
    // Five nodes make six points: the first four, the first again to close the outline, then the
    // fifth.
    const int order[] = {0, 1, 2, 3, 0, 4};
    for (std::size_t i = 0; i < 6; ++i)
    {
        const MapNode* node = nodes[std::size_t(order[i])];
        EXPECT_EQ(points[i].x, node->position.x) << i;
        EXPECT_EQ(points[i].y, node->position.y) << i;
        EXPECT_EQ(points[i].z, node->point3D.z) << i;
        EXPECT_EQ(points[i].nodeNumber, node->number) << i;
        // The page numbers are set to -1000 instead of being taken from the nodes, which have
        // pages 1 and 2.
        EXPECT_EQ((std::array{points[i].page1, points[i].page2, points[i].page3}), (std::array{-1000, -1000, -1000}));
    }
    EXPECT_TRUE(orphan->GetPointVector().empty()); // node 99 is not found: unchanged
}

TEST_F(ManagPlanTest, ACratersThirdToFifthNodesTakeItAlong)
{
    for (int slot = 2; slot < 5; ++slot)
    {
        const std::array<MapNode*, 5> nodes = FiveNodes(plan);
        AddCrater(plan, nodes);
        // Records a state with the crater in it, so the empty Current below shows that the purge
        // reaches the history too.
        plan.CommitUndo();
        plan.PurgeNodeReferences(nodes[std::size_t(slot)]);
        EXPECT_TRUE(plan.FigureList().empty()) << slot;
        EXPECT_TRUE(plan.History().Current().empty()) << slot;
        // The next round numbers its nodes from 1 again, so the old ones have to go.
        plan.Clear();
    }

    // A crater being placed forgets the node instead of keeping it dangling.
    const std::array<MapNode*, 5> nodes = FiveNodes(plan);
    plan.StartNewShape(19);
    auto* placing = static_cast<Voronka*>(plan.ShapeBeingCreated());
    // Four of five nodes leave the crater unfinished, so losing one clears that slot and the
    // crater itself stays.
    for (int i = 0; i < 4; ++i)
        placing->SetNode(i, nodes[std::size_t(i)]);
    plan.PurgeNodeReferences(nodes[3]);
    EXPECT_EQ(placing->n4, nullptr);
    EXPECT_EQ(placing->n3, nodes[2]);
    plan.EndTool();
}

TEST_F(ManagPlanTest, TheSummaryCopyRePointsEveryNodeOfACraterItsVertexIncluded)
{
    plan.EnsureOrientir();
    std::array<MapNode*, 5> nodes = FiveNodes(plan);
    // This slot holds a vertex of the triangle instead of a stereo node, so its counterpart is
    // reached through the copied triangle, with the same index -1.
    nodes[0] = Triangle()->GetVertex(-1);
    AddCrater(plan, nodes);
    auto* origin = new PointMulti2;
    // The copy moves by (-2, -3), so the vertex at x = 0 ends at x = -2.
    origin->position = PointD(2.0, 3.0);
    plan.FigureList().PushBack(origin);

    ManagPlan copy(plan);
    Voronka* copied = nullptr;
    Orientir* copiedTriangle = nullptr;
    for (Shape* s : copy.FigureList())
        if (auto* c = dynamic_cast<Voronka*>(s))
            copied = c;
    for (Shape* s : copy.NodeList())
        if (auto* t = dynamic_cast<Orientir*>(s))
            copiedTriangle = t;
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copiedTriangle, nullptr);
    EXPECT_EQ(copied->Node(0), copiedTriangle->GetVertex(-1));
    // The copy is shifted so that the origin lands on (0, 0): the crater
    // follows on its vertex as on its nodes.
    EXPECT_NEAR(copied->Node(0)->position.x, -2.0, 1e-12);
    for (int i = 1; i < 5; ++i)
    {
        const MapNode* node = copied->Node(i);
        // A pointer left on the source plan would show here: the node has to be another object and
        // stand in the copy's own list.
        EXPECT_NE(node, nodes[std::size_t(i)]) << i;
        EXPECT_NE(std::find(copy.NodeList().begin(), copy.NodeList().end(), node), copy.NodeList().end()) << i;
        EXPECT_EQ(node->number, i + 1) << i;
    }
    copy.Clear();
}
