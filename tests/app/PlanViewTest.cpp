#include "StartedFrame.h"

#include "app/ButtDlg2.h"
#include "app/Bmp1View.h"
#include "app/PlanView.h"
#include "model/DimLine.h"
#include "model/Draw.h"
#include "model/EditShapePlan.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "plan/BmpRectFrag.h"
#include "plan/DimPlan.h"
#include "plan/Spline.h"
#include "plan/TextDialogService.h"

#include <QAction>
#include <QImage>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace
{
// A figure that one click (or one typed point) completes.
class OneClickShape : public Shape
{
public:
    std::vector<PointD> GetBoundPoints() const override { return {}; }
    // With pickedEverywhere, the cursor is on it wherever it stands.
    bool HitTest(Graphics&, ViewPort&) override { return hovered = pickedEverywhere; }
    void OnClick(ViewPort& view) override
    {
        points.push_back(DimPoint(view.mouseWorld));
        complete = true;
    }
    bool AddTypedPoint(PointD point) override
    {
        points.push_back(DimPoint(point));
        complete = true;
        return true;
    }
    bool pickedEverywhere = false;
};

// A picture fragment that the click placing it completes.
class PlacedFragment : public BmpRectFrag
{
public:
    void OnClick(ViewPort& view) override
    {
        points.push_back(DimPoint(view.mouseWorld));
        complete = true;
    }
};

// The text dialog answering OK with a text of its own.
class AnsweringTextDialog : public TextDialogService
{
public:
    AnsweringTextDialog() { RegisterTextDialog(this); }
    ~AnsweringTextDialog() override { RegisterTextDialog(nullptr); }
    std::optional<TextDialogValues> AskNewText() override
    {
        ++asked;
        TextDialogValues values;
        values.text = "Т-1";
        return values;
    }
    int asked = 0;
};

class PlanViewTest : public ::testing::Test
{
protected:
    // Folders of each test's own: ctest runs the tests side by side.
    PlanViewTest()
        : started(std::string("plan_view_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          view(*PlanView::Instance())
    {
        doc = started.document;
        plan = doc->plans[1].get();
        // Two plan nodes 5 m apart.
        plan->AddStereoNode(Point3D{1.0, 1.0, 0.0}, 1, 1, 2, nullptr, nullptr);
        plan->AddStereoNode(Point3D{4.0, 5.0, 0.0}, 2, 1, 2, nullptr, nullptr);
        view.FitToPlan();
        // The view has the focus before the tools start.
        mouse::Click(&view, QPointF(3, 3));
        started.user.ClearRecords();
    }

    QPointF NodeAt(int number) const
    {
        const MapNode* node = plan->FindMapNode(number, 1, 2);
        return DeviceOf(view, node->position);
    }

    StartedFrame started;
    AnsweringTextDialog textDialog;
    PlanView& view;
    CPraxaDoc* doc = nullptr;
    ManagPlan* plan = nullptr;
};
} // namespace

TEST_F(PlanViewTest, EveryRowOfTheClickTableRuns)
{
    ASSERT_TRUE(started.started);
    enum Outcome
    {
        Restarted,     // the figure joins the plan, an undo step, the tool again
        EndedUndone,   // the figure joins the plan, an undo step, no new figure
        StillCreating, // the click reached the figure; it stays the one being created
        Refused,       // the message and nothing else
        Nothing,       // the click changes nothing
    };
    const struct
    {
        int tool;
        Outcome outcome;
    } rows[] = {{13, Restarted},     {1, Restarted},    {11, Restarted},     {14, Restarted},     {22, Restarted},
                {23, Restarted},     {24, Restarted},   {25, Restarted},     {26, Restarted},     {28, Restarted},
                {17, Restarted},     {10, EndedUndone}, {27, StillCreating}, {19, StillCreating}, {3, Refused},
                {20, StillCreating}, {4, Refused},      {15, Nothing},       {29, Nothing}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.tool);
        started.frame->CloseTools(false);
        started.user.ClearRecords();
        plan->FigureList().Clear();
        plan->ResetUndo();
        doc->toolMode = row.tool;
        // The move tool works on the plan's edit mode; the others on a figure
        // being created, the tool's own or this one.
        OneClickShape* figure = nullptr;
        if (row.tool == 15)
            plan->SetCurrentMode(plan->EditShapePlanMode());
        else if (row.tool != 3 && row.tool != 4)
            plan->StartCreating(figure = new OneClickShape);

        mouse::Click(&view, QPointF(200.5, 150.5));

        const std::size_t steps = plan->History().Count();
        switch (row.outcome)
        {
        case Restarted:
        {
            EXPECT_EQ(plan->FigureList().size(), 1u);
            EXPECT_EQ(steps, 2u);
            const Shape* next = plan->ShapeBeingCreated();
            ASSERT_NE(next, nullptr) << "the same tool starts again at once";
            EXPECT_NE(next, static_cast<Shape*>(figure));
            EXPECT_TRUE(next->onPlan);
            break;
        }
        case EndedUndone:
            EXPECT_EQ(plan->FigureList().size(), 1u);
            EXPECT_EQ(steps, 2u);
            EXPECT_EQ(plan->ShapeBeingCreated(), nullptr);
            break;
        case StillCreating:
            EXPECT_EQ(plan->ShapeBeingCreated(), figure);
            EXPECT_EQ(figure->GetPointVector().size(), 1u);
            EXPECT_TRUE(plan->FigureList().empty());
            break;
        case Refused:
            EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Сит.точка не может быть установленна на План."});
            break;
        case Nothing:
            EXPECT_TRUE(plan->FigureList().empty());
            if (figure)
            {
                EXPECT_TRUE(figure->GetPointVector().empty());
            }
            break;
        }
        if (row.outcome != Refused)
        {
            EXPECT_TRUE(started.user.Messages().empty());
        }
        EXPECT_EQ(doc->toolMode, row.tool);
    }

    EXPECT_EQ(textDialog.asked, 1) << "the new text's dialog opens after a finished text";

    // "Закончить сплайн": nothing being drawn only redraws; a spline being
    // drawn is finished, numbered, recorded and followed by the next one,
    // which takes the colour chosen in the spline dialog.
    started.frame->CloseTools(false);
    plan->FigureList().Clear();
    plan->ResetUndo();
    view.FinishSpline();
    EXPECT_TRUE(plan->FigureList().empty());
    doc->toolMode = 27;
    doc->StartPlanShape(27);
    mouse::Click(&view, QPointF(150.5, 150.5));
    mouse::Click(&view, QPointF(250.5, 180.5));
    view.FinishSpline();
    ASSERT_EQ(plan->FigureList().size(), 1u);
    EXPECT_EQ(plan->FigureList().front()->SplineNumber(), 1);
    EXPECT_EQ(plan->History().Count(), 2u);
    Shape* next = plan->ShapeBeingCreated();
    ASSERT_NE(dynamic_cast<Spline*>(next), nullptr);
    view.SetNewShapeColor(10, 20, 30);
    EXPECT_EQ(next->r, 10);
    doc->toolMode = 1; // a spline is not the line tool's shape
    view.SetNewShapeColor(40, 50, 60);
    EXPECT_EQ(next->r, 10);

    // A double click of the delete tool takes the figure under the cursor,
    // an undo step with it; its first click places nothing.
    plan->FigureList().Clear();
    plan->ResetUndo();
    auto* target = new OneClickShape;
    target->pickedEverywhere = true;
    plan->FigureList().PushBack(target);
    started.frame->OnCommand(32812);
    ASSERT_EQ(doc->toolMode, 16);
    const QPointF on(220.5, 160.5);
    mouse::Click(&view, on);
    ASSERT_EQ(plan->FigureList().size(), 1u);
    mouse::Send(&view, QEvent::MouseButtonDblClick, on, Qt::LeftButton, Qt::LeftButton);
    mouse::Send(&view, QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(plan->FigureList().empty());
    EXPECT_EQ(plan->History().Count(), 2u);
    started.frame->CloseTools(false);

    // A point typed into the line dialog that completes the line is finished
    // as a click is: the line, its undo step and the next line.
    plan->FigureList().Clear();
    plan->ResetUndo();
    doc->toolMode = 1;
    plan->StartCreating(new OneClickShape);
    view.AddLinePointAt(PointD(2.0, 2.0));
    EXPECT_EQ(plan->FigureList().size(), 1u);
    EXPECT_EQ(plan->History().Count(), 2u);
    ASSERT_NE(plan->ShapeBeingCreated(), nullptr);
    EXPECT_TRUE(plan->ShapeBeingCreated()->onPlan);
}

TEST_F(PlanViewTest, ADimensionLineShowsTheDistanceAndUndoAndRedoTakeIt)
{
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    frame.OnCommand(32777);
    EXPECT_EQ(doc->toolMode, 12);
    auto* button = qobject_cast<QToolButton*>(frame.Toolbar()->widgetForAction(frame.CommandAction(32777)));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isChecked()) << "\"Установка размеров\" shows pressed in toolMode 12";

    mouse::Click(&view, NodeAt(1));
    mouse::Click(&view, NodeAt(2));
    mouse::Click(&view, (NodeAt(1) + NodeAt(2)) / 2 + QPointF(30, 0));
    ASSERT_EQ(plan->FigureList().size(), 1u);
    const auto* line = dynamic_cast<const DimLine*>(plan->FigureList().front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLabel(), "5.00");
    EXPECT_TRUE(started.user.Messages().empty());
    EXPECT_NE(dynamic_cast<DimLine*>(plan->ShapeBeingCreated()), nullptr) << "the next dimension line waits";

    frame.OnUndo();
    EXPECT_TRUE(plan->FigureList().empty());
    EXPECT_EQ(doc->toolMode, 0) << "the running tool was closed first";
    EXPECT_FALSE(button->isChecked());
    frame.OnRedo();
    ASSERT_EQ(plan->FigureList().size(), 1u);
    EXPECT_EQ(dynamic_cast<const DimLine*>(plan->FigureList().front())->GetLabel(), "5.00");
    EXPECT_TRUE(frame.bModified);

    // The command again ends the tool.
    frame.OnCommand(32777);
    frame.OnCommand(32777);
    EXPECT_EQ(doc->toolMode, 0);
    EXPECT_EQ(plan->ShapeBeingCreated(), nullptr);

    // "Размер XY на Плане" measures in the plane: the same two nodes.
    frame.OnCommand(32800);
    EXPECT_EQ(doc->toolMode, 13);
    mouse::Click(&view, NodeAt(1));
    mouse::Click(&view, NodeAt(2));
    mouse::Click(&view, (NodeAt(1) + NodeAt(2)) / 2 + QPointF(0, 30));
    ASSERT_EQ(plan->FigureList().size(), 2u);
    const auto* planDimension = dynamic_cast<const DimPlan*>(plan->FigureList().back());
    ASSERT_NE(planDimension, nullptr);
    EXPECT_EQ(planDimension->GetLabel(), "5.00*");
    EXPECT_NE(dynamic_cast<DimPlan*>(plan->ShapeBeingCreated()), nullptr);
}

TEST_F(PlanViewTest, APlacementClickWithinASecondOfTheFocusIsIgnored)
{
    ASSERT_TRUE(started.started);
    std::int64_t now = 50000;
    view.clock = [&now] { return now; };
    mouse::Click(Bmp1View::Instance(), QPointF(3, 3));
    ASSERT_FALSE(view.hasFocus());

    view.StartFragmentPlacement(std::make_unique<PlacedFragment>());
    EXPECT_EQ(doc->toolMode, 10);
    EXPECT_TRUE(view.hasFocus()) << "a placement gives the plan view the focus";
    Shape* fragment = plan->ShapeBeingCreated();
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->ownerList, &plan->NodeList());

    now += 999;
    mouse::Click(&view, QPointF(200, 150));
    EXPECT_EQ(plan->ShapeBeingCreated(), fragment) << "too soon after the focus came";
    EXPECT_TRUE(fragment->GetPointVector().empty());

    now += 1;
    mouse::Click(&view, QPointF(200, 150));
    EXPECT_EQ(plan->ShapeBeingCreated(), nullptr);
    ASSERT_EQ(plan->FigureList().size(), 1u);
    EXPECT_EQ(plan->FigureList().front(), fragment);
    EXPECT_EQ(plan->History().Count(), 2u);

    // Anything but a fragment or a car is not placed.
    started.frame->CloseTools(false);
    view.StartFragmentPlacement(std::make_unique<OneClickShape>());
    EXPECT_EQ(doc->toolMode, 0);
}

TEST_F(PlanViewTest, TheReadoutAndTheFrameStandRightOfTheToolStrip)
{
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    ASSERT_NE(frame.buttDlg2, nullptr);
    frame.buttDlg2->resize(40, 100);
    doc->project.iZnak = 3;

    const QPointF at(250.25, 120.75);
    mouse::Move(&view, at);
    const PointD world = WorldOf(view, at);
    EXPECT_EQ(view.ReadoutText(), " X " + FormatNumber(world.x, 3) + "\n Y " + FormatNumber(world.y, 3));
    ASSERT_TRUE(view.bActive && view.bFocused);
    const QImage framed = view.grab().toImage();
    const int middle = framed.height() / 2;
    EXPECT_EQ(QColor(framed.pixel(1, middle)), QColor(Qt::white)) << "the strip covers the left edge";
    EXPECT_NE(QColor(framed.pixel(41, middle)), QColor(Qt::white));
    bool readout = false;
    for (int x = 40; x < 100 && !readout; ++x)
        for (int y = 2; y < 30 && !readout; ++y)
            readout = QColor(framed.pixel(x, y)) != QColor(Qt::white);
    EXPECT_TRUE(readout);

    // Not focused: neither the frame nor the readout.
    Bmp1View::Instance()->setFocus();
    view.OnActivateView(true);
    const QImage plain = view.grab().toImage();
    EXPECT_EQ(QColor(plain.pixel(41, middle)), QColor(Qt::white));
}

TEST_F(PlanViewTest, PickedNodesReplaceTheSelectionOrJoinItWhileCtrlIsHeld)
{
    ASSERT_TRUE(started.started);
    plan->AddStereoNode(Point3D{2.0, 3.0, 0.0}, 5, 1, 2, nullptr, nullptr);
    plan->AddStereoNode(Point3D{3.0, 1.5, 0.0}, 7, 1, 2, nullptr, nullptr);
    plan->AddStereoNode(Point3D{1.5, 4.0, 0.0}, 3, 3, 4, nullptr, nullptr);
    view.FitToPlan();
    const auto pick = [&](int number, int page1)
    { mouse::Click(&view, DeviceOf(view, plan->FindMapNode(number, page1, page1 + 1)->position)); };
    const auto numbers = [&]
    {
        std::vector<int> picked;
        for (const SelectedNode& record : doc->nodeSelection)
            picked.push_back(record.number);
        return picked;
    };
    pick(5, 1);
    pick(7, 1);
    EXPECT_EQ(numbers(), std::vector<int>{7});
    EXPECT_EQ(doc->selectedNode.number, 7);
    doc->bCtrlHeld = true;
    pick(5, 1);
    pick(5, 1);
    EXPECT_EQ(numbers(), (std::vector<int>{7, 5, 5})) << "the same node twice";
    ASSERT_TRUE(doc->FindNodeSelection(5).has_value());
    pick(3, 3);
    // Only the number is compared: node 3 of pair 1-2 is found as selected.
    EXPECT_TRUE(doc->FindNodeSelection(3).has_value());
    EXPECT_FALSE(doc->FindNodeSelection(2).has_value());
    doc->bCtrlHeld = false;
    mouse::Click(&view, QPointF(3, 3));
    EXPECT_TRUE(doc->nodeSelection.empty()) << "a click on nothing drops the selection";
    EXPECT_EQ(doc->selectedNode.number, -2);
}
