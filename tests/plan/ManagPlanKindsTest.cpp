/*
 * Takes shapes from the tool that starts them to the list that keeps them, and checks how undo
 * answers when it has no step to take. StartNewShape makes a shape from a numeric kind, the tests
 * set its fields through ShapeBeingCreated in place of mouse clicks, and EndTool then either hands
 * it to a list or drops it. Which list receives it depends on where the manager's modes were
 * placed.
 */
#include "model/Manag.h"

#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "common/TestShapes.h"
#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/Draw.h"
#include "model/EditShape.h"
#include "model/LineView.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/NewShape.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/PointMulti2.h"
#include "model/TsNode.h"
#include "model/ViewPort.h"
#include "plan/Arc1.h"
#include "plan/BmpRectFrag.h"
#include "plan/DimAngle.h"
#include "plan/DimPlan.h"
#include "plan/MyText.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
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

namespace
{

// A manager of the plan's kind: modes on the figures, delete mode on the nodes too.
class PlanLikeManag : public Manag
{
public:
    PlanLikeManag() { PlaceModesOn(figureList, &mainList); }
};

} // namespace

TEST(ManagTest, StartNewShapeAndEndTool)
{
    Manag m;
    // Set before the tool starts, because a new shape takes its manager's orientNumber when it is
    // created.
    m.orientNumber = 3;

    m.StartNewShape(2); // not a kind
    EXPECT_FALSE(m.creating);
    EXPECT_EQ(m.CurrentMode(), m.DrawMode());
    EXPECT_EQ(m.ShapeBeingCreated(), nullptr);

    m.StartNewShape(27);
    ASSERT_NE(m.ShapeBeingCreated(), nullptr);
    EXPECT_TRUE(m.creating);
    EXPECT_EQ(m.CurrentMode(), m.NewShapeMode());
    EXPECT_EQ(m.ShapeBeingCreated()->orientNumber, 3);
    EXPECT_EQ(m.ShapeBeingCreated()->ownerList, &m.MainList());

    // An incomplete shape is dropped when the tool ends.
    m.EndTool();
    EXPECT_FALSE(m.creating);
    EXPECT_EQ(m.CurrentMode(), m.DrawMode());
    EXPECT_TRUE(m.MainList().empty());

    m.StartNewShape(27);
    m.ShapeBeingCreated()->complete = true;
    m.ShapeBeingCreated()->points.push_back(DimPoint(PointD(1, 2))); // a spline counts with a point
    // Kept to compare addresses afterwards: EndTool puts this very object in the list, not a copy.
    Shape* made = m.ShapeBeingCreated();
    m.EndTool();
    ASSERT_EQ(m.MainList().size(), 1u);
    EXPECT_EQ(m.MainList().front(), made);
    m.DeleteAllShapes();
}

TEST(ManagTest, UndoAndRedoAreRefusedWithTheirMessagesAtTheEnds)
{
    ScriptedUserService user;
    Manag plan;
    // A new manager has no steps, so each call adds one message, in call order.
    plan.Undo();
    plan.Redo();
    ASSERT_EQ(user.Messages().size(), 2u);
    EXPECT_EQ(user.Messages()[0].text, "Нет действия для отмены.");
    EXPECT_EQ(user.Messages()[1].text, "Нет действия для возврата.");

    plan.FigureList().PushBack(new Sline);
    plan.CommitUndo();
    plan.FigureList().PushBack(new Sline);
    plan.CommitUndo();
    // The two figures stay but their steps go, so the Undo below adds a third message and the list
    // still holds two.
    plan.ResetUndo();
    plan.Undo(); // nothing before the reset survives it
    EXPECT_EQ(user.Messages().size(), 3u);
    EXPECT_EQ(plan.FigureList().size(), 2u);
    plan.Clear();
}

TEST(ManagTest, PlanManagersModesWorkOnTheFigureList)
{
    PlanLikeManag plan;
    plan.StartNewShape(11);
    plan.ShapeBeingCreated()->toolStep = 3; // an area is complete after its third click
    plan.EndTool();
    EXPECT_EQ(plan.FigureList().size(), 1u);
    EXPECT_TRUE(plan.MainList().empty());
    // The edit mode has to look at the same list that EndTool fills, or a finished figure could
    // not be edited.
    EXPECT_EQ(plan.EditShapeMode()->List(), &plan.FigureList());
    plan.Clear();
}
