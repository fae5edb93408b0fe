/*
 * Checks the modes that decide what a mouse or key event does to the figures: idle, creating a
 * figure, editing on a photograph and editing on the plan. Probe shapes count the calls that reach
 * them, and a recording shell counts the requests that go beyond a mode's own list. A mode works
 * on a list given at construction, and deletion picks the figure whose hovered flag is set. The
 * tests with real nodes check that a deletion also reaches the partner photograph.
 */
#include "model/Draw.h"
#include "model/EditShape.h"
#include "model/EditShapePlan.h"
#include "model/NewShape.h"

#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "common/TestShapes.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/PhotoSet.h"
#include "model/ShapeList.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// A plan kind that is under the mouse: its hit test says so and counts.
template <class Kind>
class UnderMouse : public Kind
{
public:
    bool HitTest(Graphics&, ViewPort&) override
    {
        ++hitTests;
        this->hovered = true;
        return true;
    }
    void OnEditClick(ViewPort&) override { ++editClicks; }
    int hitTests = 0;
    int editClicks = 0;
};

// A construction tool that is complete at once and made two figures.
class FinishedTool : public ProbeShape
{
public:
    // The counter belongs to the test and must outlive the tool, because the destructor is what
    // raises it.
    FinishedTool(int* deleted) : deleted(deleted)
    {
        isTool = true;
        complete = true;
    }
    ~FinishedTool() override { ++*deleted; }
    // Left empty so that the flag set in the constructor stays true whatever points the tool has.
    void UpdateComplete() override {}
    // Each call makes new figures and leaves them to the caller, so a second call would hand over
    // two more.
    std::vector<Shape*> GetResults() override { return {new ProbeShape, new ProbeShape}; }
    int* deleted;
};

struct ModeFixture : ::testing::Test
{
    ~ModeFixture() override { figures.Clear(); }

    template <class T>
    T* Add(T* s)
    {
        figures.Add(s);
        return s;
    }

    RecordingShell shell;
    ShapeList figures;
    // There is no device to paint on: the object only fills the parameter that the calls require.
    // The cast names the pointer type for the null.
    Graphics g{static_cast<QPaintDevice*>(nullptr)};
    ViewPort vp;
};

} // namespace

using EditModesTest = ModeFixture;

TEST_F(EditModesTest, IdleModeDoesNothing)
{
    Draw idle(&figures);
    EXPECT_FALSE(idle.UndoPoint());
    EXPECT_FALSE(idle.RedoPoint());
    EXPECT_FALSE(idle.DeleteSelected());
    EXPECT_FALSE(idle.AddTypedPoint({1, 1}));
}

TEST_F(EditModesTest, FinishedToolHandsOverItsFiguresAndGoes)
{
    int deleted = 0;
    NewShape creating(&figures);
    creating.SetShape(new FinishedTool(&deleted));
    creating.Finish();
    EXPECT_EQ(figures.size(), 2u);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(creating.GetShape(), nullptr);

    // An unfinished figure is dropped: the list keeps its two figures from before, and the mode is
    // still left without a shape.
    auto* incomplete = new ProbeShape;
    creating.SetShape(incomplete);
    creating.Finish();
    EXPECT_EQ(figures.size(), 2u);
    EXPECT_EQ(creating.GetShape(), nullptr);
}

TEST_F(EditModesTest, CreationModeForwardsEventsToItsShape)
{
    NewShape creating(&figures);
    auto* shape = new ProbeShape;
    shape->GetPointVector().push_back(DimPoint(PointD(1, 1)));
    creating.SetShape(shape);
    creating.Hover(g, vp);
    creating.OnClick(vp);
    EXPECT_EQ(shape->creatingDraws, 1);
    EXPECT_EQ(shape->clicks, 1);
    EXPECT_FALSE(creating.UndoPoint()); // the probe keeps its points
}

TEST_F(EditModesTest, DeleteTakesTheHoveredFigureOutOfItsList)
{
    auto* kept = Add(new ProbeShape);
    EditShapePlan mode(&figures);
    EXPECT_FALSE(mode.DeleteSelected());
    EXPECT_EQ(figures.size(), 1u);

    auto* hovered = Add(new ProbeShape);
    hovered->hovered = true;
    EXPECT_TRUE(mode.DeleteSelected());
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures.front(), kept);
    delete hovered; // taken out, not deleted: the caller decides
}

TEST_F(EditModesTest, DeletingAHoveredPhotographNodeRemovesThePairFromBothViews)
{
    Manag left, right;
    left.photoNumber = 1;
    right.photoNumber = 2;
    shell.left = &left;
    shell.right = &right;
    shell.activeView = ShellView::Left;
    shell.toolMode = 16;
    // Numbering a node needs the partner's list, so both sides are built with the same helper and
    // end up with nodes 1 and 2 each.
    auto addNode = [](Manag& m, Manag& partner, int n)
    {
        auto* node = new MapNode;
        node->SetNumberOnPhoto(n, &partner.MainList(), 1);
        m.MainList().Add(node);
        return node;
    };
    addNode(left, right, 1);
    MapNode* hovered = addNode(left, right, 2);
    addNode(right, left, 1);
    addNode(right, left, 2);
    hovered->hovered = true;

    EXPECT_TRUE(left.EditShapePlanMode()->DeleteSelected());
    // Only the left node was hovered, yet both counts fall from 2 to 1, because the two nodes
    // numbered 2 form one pair.
    EXPECT_EQ(left.CountMapNodes(), 1);
    EXPECT_EQ(right.CountMapNodes(), 1);
    EXPECT_EQ(shell.Count("DeleteStereoNode"), 1);
    EXPECT_EQ(shell.Count("RedrawAllViews"), 1);
    left.DeleteAllShapes();
    right.DeleteAllShapes();
}

TEST_F(EditModesTest, EndingAnEditCancelsDragsAndHidesResiduals)
{
    Manag left;
    shell.left = &left;
    auto* node = new MapNode;
    node->showResidual = true;
    // The node is in the photograph's list, not in the one given to the mode, so Finish has to
    // reach it through the shell to hide its residual.
    left.MainList().Add(node);
    auto* dragged = Add(new ProbeShape);
    dragged->editState = 1;
    EditShape mode(&figures);
    mode.Finish();
    EXPECT_EQ(dragged->editState, 0);
    EXPECT_EQ(dragged->cancels, 1);
    EXPECT_FALSE(node->showResidual);
    left.DeleteAllShapes();
}

TEST_F(EditModesTest, PhotographEditModeLetsEveryShapeReact)
{
    // The flag sets what the probe's hit test answers. The second shape is not under the mouse but
    // must still receive both calls, since each shape decides for itself whether to react.
    auto* first = Add(new ProbeShape(true));
    auto* second = Add(new ProbeShape(false));
    EditShape mode(&figures);
    mode.Hover(g, vp);
    mode.OnClick(vp);
    for (ProbeShape* s : {first, second})
    {
        EXPECT_EQ(s->hitTests, 1);
        EXPECT_EQ(s->editClicks, 1);
    }
    EXPECT_TRUE(first->hovered);
    EXPECT_FALSE(second->hovered);
}

TEST_F(EditModesTest, DeletingAHoveredPlanNodeRemovesItsPhotographNodes)
{
    // The photographs come from the registered set here, since a plan node knows its photographs
    // only by number: 1 and 2 for the stereo node, 1 for the other.
    Registered<PhotoSet> set;
    Manag& left = *set.At(0);
    Manag& right = *set.At(1);
    left.photoNumber = 1;
    right.photoNumber = 2;
    shell.left = &left;
    shell.right = &right;
    shell.toolMode = 16;
    auto addNode = [](Manag& m, Manag& partner, int n)
    {
        auto* node = new MapNode;
        node->SetNumberOnPhoto(n, &partner.MainList(), 1);
        m.MainList().Add(node);
        return node;
    };
    addNode(left, right, 3);
    addNode(right, left, 3);
    auto* leftMono = new MapNodeMono;
    leftMono->SetNumberAndPhoto(2, 1);
    left.MainList().Add(leftMono);

    ShapeList planNodes;
    auto* planStereo = new MapNode;
    planStereo->number = 3;
    planStereo->page1 = 1;
    planStereo->page2 = 2;
    planNodes.Add(planStereo);
    auto* planMono = new MapNodeMono;
    planMono->SetNumberAndPhoto(2, 1);
    planNodes.Add(planMono);
    // The plan's nodes are passed as a second list, apart from the figures, and the hovered node
    // is searched for there as well.
    EditShapePlan mode(&figures, &planNodes);

    EXPECT_FALSE(mode.DeleteSelected()); // nothing hovered
    planMono->hovered = true;
    EXPECT_TRUE(mode.DeleteSelected());
    EXPECT_EQ(left.CountMapNodeMonos(), 0);
    EXPECT_EQ(shell.Count("DeleteMonoNode"), 1);

    // The plan node is still there after the deletion, so its flag has to be cleared; otherwise
    // two nodes would be hovered at once and the next deletion would be ambiguous.
    planMono->hovered = false;
    planStereo->hovered = true;
    EXPECT_TRUE(mode.DeleteSelected());
    // One stereo node on the plan stands for a node on each photograph, so both lists must be
    // empty, with a single request to the shell.
    EXPECT_EQ(left.CountMapNodes(), 0);
    EXPECT_EQ(right.CountMapNodes(), 0);
    EXPECT_EQ(shell.Count("DeleteStereoNode"), 1);
    planNodes.Clear();
}
