/*
 * Checks snapping to line ends and picking of lines against figures built by hand, with nothing
 * painted. The fixture hands the shell its own node and figure lists, so what a test adds to
 * planFigures is what the functions search, and the view port carries the mouse point they measure
 * from. A snap writes its result into the probing shape, while a pick returns the figure and also
 * leaves it for GetPickedSline or GetPickedLine to hand out.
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
#include "plan/BmpRectFrag.h"
#include "plan/DimPlan.h"
#include "plan/LinePicking.h"
#include "plan/MyText.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

namespace
{

// Keeps the type of a real figure but answers the hit test with onMouse, so a test decides the hit
// without any geometry.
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

TEST_F(SnappingTest, LineEndSnapTakesThePointOfTheEndUnderTheMouse)
{
    auto* line = new Sline;
    line->GetPointVector() = {DimPoint(PointD(10, 10)), DimPoint(PointD(90, 30))};
    line->beginMarker.position = {10, 10};
    line->endMarker.position = {90, 30};
    line->endMarker.number = 12;
    planFigures.Add(line);
    ProbeShape shape;
    // One unit off the end marker on both axes, so a result of (90, 30) shows that the marker's
    // own position is taken and not the mouse's. Only the end marker was given a number, so 12
    // also tells which end was chosen.
    MouseAt(91, 31);
    ASSERT_TRUE(SnapToSlineEnd(shape, g, vp));
    EXPECT_EQ(shape.snappedPoint, PointD(90, 30));
    EXPECT_EQ(shape.snappedNodeNumber, 12);
    EXPECT_FALSE(SnapToDimPlanEnd(shape, g, vp)); // no dimension there
    MouseAt(150, 150);
    EXPECT_FALSE(SnapToSlineEnd(shape, g, vp));
}

TEST_F(SnappingTest, LinePicksFindTheFirstLineHitAndLeaveBandsOut)
{
    // Lines are picked by their own outline test: the mouse lies on the
    // band's segment and far from the other line.
    auto line = [](PointD from, PointD to, double band)
    {
        auto* l = new Sline;
        l->picsPlan = 4.0;
        l->SetBandWidth(band);
        l->SetPoints(DimPoint(from), DimPoint(to));
        return l;
    };
    // This text says yes to its hit test and stands first in the list, so a search that did not
    // look at the kind of figure would stop here.
    planFigures.Add(new UnderMouse<MyText>);
    auto* missed = line({10, 150}, {90, 150}, -1.0);
    planFigures.Add(missed);
    auto* band = line({10, 50}, {90, 50}, 0.5);
    planFigures.Add(band);
    auto* spline = new UnderMouse<Spline>;
    planFigures.Add(spline);
    MouseAt(50, 50);

    EXPECT_EQ(FindSlineAt(g, vp), band);
    EXPECT_EQ(GetPickedSline(), band);
    EXPECT_EQ(FindLineAt(g, vp), spline); // the band is not a plain line
    EXPECT_EQ(FindSplineAt(g, vp), spline);
    EXPECT_EQ(GetPickedLine(), spline);

    // Halfway between the two lines, 50 units from each, and with the spline's answer turned off
    // there is nothing left to hit.
    MouseAt(50, 100);
    spline->onMouse = false;
    EXPECT_EQ(FindSlineAt(g, vp), nullptr);
    EXPECT_EQ(FindLineAt(g, vp), nullptr);
}
