/*
 * Checks which shape a tool picks when several lie under the mouse: a dimension wins over a
 * picture, and a node wins over both. The figures answer the hit test with a fixed result, so
 * their geometry plays no part, while the node is found through a real mouse position. The fixture
 * lends its plan lists to the recording shell.
 */
#include "model/Snapping.h"

#include "common/RecordingShell.h"
#include "common/TestShapes.h"
#include "crater/Voronka.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/ShapeList.h"
#include "model/ViewPort.h"
#include "plan/BmpRectFrag.h"
#include "plan/DimPlan.h"
#include "plan/MyText.h"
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
        // The flag is set along with the result, so a caller reading either gets the same answer.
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
        shell.planNodes = &planNodes;
        shell.planFigures = &planFigures;
    }
    ~SnappingTest() override
    {
        planNodes.Clear();
        planFigures.Clear();
        photoList.Clear();
    }

    // Mouse on the world point.
    void MouseAt(double x, double y) { vp.SetMousePoint({x, 200 - y}); }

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

TEST_F(SnappingTest, ToolPickPrefersADimensionOverAPictureWhateverTheirOrder)
{
    // Both orders are tried, so the pick cannot come from the place in the list.
    for (bool pictureFirst : {true, false})
    {
        planFigures.Clear();
        Shape* picture = new UnderMouse<BmpRectFrag>;
        Shape* dimension = new UnderMouse<DimPlan>;
        planFigures.Add(pictureFirst ? picture : dimension);
        planFigures.Add(pictureFirst ? dimension : picture);
        planFigures.Add(new UnderMouse<Voronka>);
        ProbeShape tool;
        tool.SetOwnerList(&planNodes); // a plan tool picks nodes first
        EXPECT_EQ(FindShapeAt(tool, g, vp), dimension) << pictureFirst;
    }
    // A node under the mouse comes before any figure.
    MapNode* node = Node(planNodes, 1, {40, 40});
    ProbeShape tool;
    tool.SetOwnerList(&planNodes);
    MouseAt(40, 40);
    // The figures of the last round are still listed and still report hits, so the node has rivals
    // to beat.
    EXPECT_EQ(FindShapeAt(tool, g, vp), node);
}
