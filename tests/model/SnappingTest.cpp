/*
 * Runs SnapToNode for a mouse position against lists of nodes and checks the snap record it leaves
 * on the shape: the flag, the node, its point and its numbers. The search goes to the shape's
 * owner list, or to the plan's nodes, which the fixture supplies through a recording shell, when
 * there is no owner or the caller asks for the plan. A search that finds nothing clears the flag
 * and the node, while a disabled search leaves the record as it was.
 */
#include "model/Snapping.h"

#include "common/RecordingShell.h"
#include "common/TestShapes.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/ShapeList.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

namespace
{

template <class Kind>
class UnderMouse : public Kind
{
public:
    explicit UnderMouse(bool onMouse = true) : onMouse(onMouse) {}
    bool HitTest(Graphics&, ViewPort&) override
    {
        this->hovered = onMouse;
        return onMouse;
    }
    bool onMouse;
};

struct SnappingTest : ::testing::Test
{
    SnappingTest()
    {
        vp.InitMatrix();
        vp.Resize(200, 200); // photograph world (x, y) is device (x, 200 - y)
        // photoList is not handed to the shell, so a shape can reach it only as its owner list.
        shell.planNodes = &planNodes;
        shell.planFigures = &planFigures;
    }
    ~SnappingTest() override
    {
        // The tests allocate their nodes with new and a list does not delete them on destruction,
        // so they are freed here.
        planNodes.Clear();
        planFigures.Clear();
        photoList.Clear();
    }

    // Mouse on the world point.
    void MouseAt(double x, double y) { vp.SetMousePoint({x, 200 - y}); }

    // The list's Clear deletes the node, so the returned pointer is good only until then.
    static MapNode* Node(ShapeList& list, int number, PointD at)
    {
        auto* node = new MapNode;
        node->number = number;
        node->position = at;
        list.Add(node);
        return node;
    }

    RecordingShell shell;
    ShapeList planNodes, planFigures, photoList;
    Graphics g{static_cast<QPaintDevice*>(nullptr)};
    ViewPort vp;
};

} // namespace

TEST_F(SnappingTest, ShapeWithoutOwnerListSnapsToThePlansNodes)
{
    Node(photoList, 1, {50, 50});
    MapNode* planNode = Node(planNodes, 7, {120, 80});
    planNode->page1 = 1;
    planNode->page2 = 3;
    ProbeShape shape;
    // Two units right of the node and one below: close enough to hit it, yet off its centre, so
    // (120, 80) must come from the node and not from the mouse.
    MouseAt(122, 79);
    ASSERT_TRUE(SnapToNode(shape, g, vp, true, false));
    EXPECT_TRUE(shape.snapped);
    EXPECT_EQ(shape.snappedNode, planNode);
    EXPECT_EQ(shape.snappedPoint, PointD(120, 80));
    EXPECT_EQ(shape.snappedNodeNumber, 7);
    EXPECT_EQ(shape.snappedPage1, 1);
    EXPECT_EQ(shape.snappedPage2, 3);

    // With an owner list the shape looks there, unless told to use the plan.
    shape.SetOwnerList(&photoList);
    // The only node in photoList is far away at (50, 50). The miss must also wipe what the first
    // snap recorded.
    EXPECT_FALSE(SnapToNode(shape, g, vp, true, false));
    EXPECT_FALSE(shape.snapped);
    EXPECT_EQ(shape.snappedNode, nullptr);
    EXPECT_TRUE(SnapToNode(shape, g, vp, true, true));
}

TEST_F(SnappingTest, MonoNodeSnapKeepsAnEarlierPage3)
{
    auto* mono = new MapNodeMono;
    mono->SetNumber(2);
    mono->position = {40, 40};
    mono->page1 = 5;
    planNodes.Add(mono);
    ProbeShape shape;
    // Left from an earlier snap. The mono node supplies its number and page1 but does not touch
    // this field.
    shape.snappedPage3 = 4;
    MouseAt(40, 40);
    ASSERT_TRUE(SnapToNode(shape, g, vp, true, false));
    EXPECT_EQ(shape.snappedNodeNumber, 2);
    EXPECT_EQ(shape.snappedPage1, 5);
    EXPECT_EQ(shape.snappedPage3, 4);
}

TEST_F(SnappingTest, DisabledSnapLeavesTheRecordAlone)
{
    Node(planNodes, 1, {40, 40});
    ProbeShape shape;
    shape.snapped = true;
    shape.snappedNodeNumber = 9;
    MouseAt(40, 40);
    // The mouse is exactly on a node, so the disabling argument alone accounts for the result.
    EXPECT_FALSE(SnapToNode(shape, g, vp, false, true));
    EXPECT_TRUE(shape.snapped);
    EXPECT_EQ(shape.snappedNodeNumber, 9);
}

TEST_F(SnappingTest, NodeAndVertexUnderTheMouseTheEarlierInTheListWins)
{
    for (bool nodeFirst : {true, false})
    {
        planNodes.Clear();
        auto* orientir = new Orientir;
        orientir->Vertices().push_back(MapNodeOrient(PointD(60, 60), "A"));
        orientir->Vertices().push_back(MapNodeOrient(PointD(150, 20), "B"));
        orientir->Vertices().push_back(MapNodeOrient(PointD(20, 150), "C"));
        if (!nodeFirst)
            planNodes.Add(orientir);
        // One unit off the mouse, while vertex A lies exactly under it. If nearness decided, the
        // vertex would win both rounds; in fact the order of adding does.
        MapNode* node = Node(planNodes, 3, {61, 60});
        if (nodeFirst)
            planNodes.Add(orientir);
        ProbeShape shape;
        MouseAt(60, 60);
        ASSERT_TRUE(SnapToNode(shape, g, vp, true, true));
        if (nodeFirst)
        {
            EXPECT_EQ(shape.snappedNode, node);
        }
        else
        {
            EXPECT_EQ(shape.snappedNode, orientir->GetVertex(-1));
            // A vertex supplies no node number, so the field holds -1, the same as in a new shape.
            EXPECT_EQ(shape.snappedNodeNumber, -1);
        }
    }
}
