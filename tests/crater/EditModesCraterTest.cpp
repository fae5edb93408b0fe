/*
 * Tests which plan figure the two edit modes choose under the mouse and which ones receive a
 * click. Every figure put in the list claims to be hit, so the outcome depends on the figure's
 * kind and the tool mode, not on geometry. Hover marks the pick through the hovered flag, OnClick
 * passes the click on, and the counters in UnderMouse record what reached each figure.
 */
#include "model/EditShapePlan.h"
#include "model/EditVoronka.h"

#include "common/RecordingShell.h"
#include "common/TestShapes.h"
#include "crater/Voronka.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/PhotoSet.h"
#include "model/ShapeList.h"
#include "model/ViewPort.h"
#include "plan/Arc1.h"
#include "plan/BmpRectFrag.h"
#include "plan/DimAngle.h"
#include "plan/DimPlan.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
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
        // Set on every figure that is tested, so a mode that tests several has to clear the flag
        // on those it does not pick. The this-> is needed because the base depends on the template
        // parameter.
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
    FinishedTool(int* deleted) : deleted(deleted)
    {
        isTool = true;
        complete = true;
    }
    ~FinishedTool() override { ++*deleted; }
    void UpdateComplete() override {}
    std::vector<Shape*> GetResults() override { return {new ProbeShape, new ProbeShape}; }
    int* deleted;
};

struct ModeFixture : ::testing::Test
{
    ~ModeFixture() override { figures.Clear(); }

    // Returns the argument with its own type, so a test keeps access to the counters while the
    // list holds a Shape.
    template <class T>
    T* Add(T* s)
    {
        figures.Add(s);
        return s;
    }

    RecordingShell shell;
    ShapeList figures;
    Graphics g{static_cast<QPaintDevice*>(nullptr)};
    ViewPort vp;
};

} // namespace

using EditModesTest = ModeFixture;

TEST_F(EditModesTest, PlanPickPrefersLinesOverCratersAndArcsOverPictures)
{
    enum Kind
    {
        Line,
        Picture,
        Crater,
        Arc,
        Area
    };
    struct Row
    {
        const char* name;
        int toolMode;
        std::vector<Kind> kinds; // list order
        int picked;              // index into kinds, -1 none
    };
    // In these rows a picture loses to the figure beside it, is picked alone for deleting and
    // stays unpicked without a tool; a crater can be picked for deleting but not for moving.
    const Row rows[] = {
        {"delete: line over picture", 16, {Picture, Line}, 1},     {"move: line over picture", 15, {Picture, Line}, 1},
        {"delete: crater over picture", 16, {Picture, Crater}, 1}, {"move: crater is not picked", 15, {Crater}, -1},
        {"move: arc over picture", 15, {Picture, Arc}, 1},         {"delete: picture alone", 16, {Picture}, 0},
        {"no tool: pictures are not picked", 0, {Picture}, -1},    {"delete: area is a figure", 16, {Picture, Area}, 1},
    };
    for (const Row& row : rows)
    {
        figures.Clear();
        // The mode object is given just the list; the tool mode reaches it through the shell, so
        // it is set before Hover.
        shell.toolMode = row.toolMode;
        std::vector<Shape*> shapes;
        for (Kind k : row.kinds)
        {
            Shape* s = k == Line ? static_cast<Shape*>(new UnderMouse<Sline>)
                : k == Picture   ? static_cast<Shape*>(new UnderMouse<BmpRectFrag>)
                : k == Crater    ? static_cast<Shape*>(new UnderMouse<Voronka>)
                : k == Arc       ? static_cast<Shape*>(new UnderMouse<Arc1>)
                                 : static_cast<Shape*>(new UnderMouse<RectShape>);
            shapes.push_back(Add(s));
        }
        EditShapePlan mode(&figures);
        mode.Hover(g, vp);
        for (std::size_t i = 0; i < shapes.size(); ++i)
        {
            const bool expected = static_cast<int>(i) == row.picked;
            if (row.picked >= 0)
                EXPECT_EQ(shapes[i]->hovered, expected) << row.name << " shape " << i;
            else
                EXPECT_FALSE(shapes[i]->hovered) << row.name << " shape " << i;
        }
    }
}

TEST_F(EditModesTest, PlanClicksSkipNodesAndCraters)
{
    auto* line = Add(new UnderMouse<Sline>);
    auto* crater = Add(new UnderMouse<Voronka>);
    EditShapePlan plan(&figures);
    plan.OnClick(vp);
    EXPECT_EQ(line->editClicks, 1);
    EXPECT_EQ(crater->editClicks, 0);

    // The crater pick sees craters only.
    EditVoronka craters(&figures);
    craters.Hover(g, vp);
    craters.OnClick(vp);
    // The counters run on from the plan's click, so a total of 1 covers both modes: a single hit
    // test took place in all of it.
    EXPECT_EQ(crater->hitTests, 1);
    EXPECT_EQ(crater->editClicks, 1);
    EXPECT_EQ(line->hitTests, 0);
}
