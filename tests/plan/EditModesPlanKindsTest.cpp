/*
 * Checks how the creating mode sorts plan kinds and when the edit mode may look for a figure. The
 * first test hands one shape of each kind to NewShape and reads its two classifications. The
 * second puts a figure that always reports a hit under the mouse and shows that Hover leaves it
 * alone while the shell does not allow editing. UnderMouse counts its hit tests, so a skipped
 * search can be told from a search that found nothing.
 */
#include "model/EditShapePlan.h"
#include "model/NewShape.h"

#include "common/RecordingShell.h"
#include "common/TestShapes.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/PhotoSet.h"
#include "model/ShapeList.h"
#include "model/ViewPort.h"
#include "plan/Arc1.h"
#include "plan/BmpRectFrag.h"
#include "plan/ChangeParam.h"
#include "plan/DimAngle.h"
#include "plan/DimPlan.h"
#include "plan/FilletLine.h"
#include "plan/ParalLine.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "plan/StretchLine.h"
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
    // Ignores the cursor and reports a hit, so a count of 0 means the mode did not ask. hovered
    // goes through this because it belongs to a base class that depends on the template parameter.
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
    // Tests do not delete what they pass to Add; the list is emptied here.
    ~ModeFixture() override { figures.Clear(); }

    template <class T>
    T* Add(T* s)
    {
        figures.Add(s);
        return s;
    }

    RecordingShell shell;
    ShapeList figures;
    // There is no paint device behind it: the tests need a Graphics to pass on, not a picture.
    Graphics g{static_cast<QPaintDevice*>(nullptr)};
    ViewPort vp;
};

} // namespace

using EditModesTest = ModeFixture;

TEST_F(EditModesTest, LinePickToolsAndBaseDrawKinds)
{
    struct Row
    {
        std::string name;
        Shape* shape;
        bool linePick;
        bool baseDraw;
    };
    // Same class as the plain line, but with a dash type set. That alone turns it into a line-pick
    // tool, so the answer depends on the shape's state and not just on its kind.
    auto* dashed = new Sline;
    dashed->dashType = 3;
    const Row rows[] = {
        {"dashed line", dashed, true, true},      {"plain line", new Sline, false, true},
        {"angle", new DimAngle, true, true},      {"parallel", new ParalLine, true, true},
        {"stretch", new StretchLine, true, true}, {"change", new ChangeParam, true, true},
        {"fillet", new FilletLine, false, true},  {"spline", new Spline, false, true},
        {"dimension", new DimPlan, false, false},
    };
    // One mode object takes the shapes in turn, so each answer must come from the current shape
    // and not be left over from the one before.
    NewShape creating(&figures);
    for (const Row& row : rows)
    {
        creating.SetShape(row.shape);
        EXPECT_EQ(creating.IsLinePickTool(), row.linePick) << row.name;
        EXPECT_EQ(creating.IsBaseDraw(), row.baseDraw) << row.name;
    }
}

TEST_F(EditModesTest, PlanPickWaitsWhileEditingIsNotAllowed)
{
    shell.toolMode = 16;
    shell.editAllowed = false;
    auto* line = Add(new UnderMouse<Sline>);
    EditShapePlan mode(&figures);
    // The figure would report a hit at once, so no hit test at all means that the mode stopped
    // before searching.
    mode.Hover(g, vp);
    EXPECT_EQ(line->hitTests, 0);
}
