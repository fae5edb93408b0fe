#include "StartedFrame.h"
#include "TwoPhotoScene.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/OrientDlg.h"
#include "app/PlanView.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/PhotoSet.h"
#include "plan/MyText.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace
{
// A key as the window system delivers it to a widget: the press, and the
// release unless told otherwise.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
           bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(widget, &event);
}

void Release(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(widget, &event);
}

void Type(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    Press(widget, key, modifiers, text);
    Release(widget, key, modifiers);
}

// A plan figure the cursor is on wherever it stands.
class PickedFigure : public Shape
{
public:
    std::vector<PointD> GetBoundPoints() const override { return {}; }
    bool HitTest(Graphics&, ViewPort&) override { return hovered = true; }
    Shape* Clone() const override { return new PickedFigure(*this); }
};
} // namespace

TEST(FrameKeysTest, TheAimingEllipseKeysActOnlyWhileTheyAimAndWithEitherLayout)
{
    StartedFrame started("keys_marker");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    QWidget* views[] = {frame.bmp1View, frame.bmp2View, frame.planView};

    const struct
    {
        int toolMode;
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        int times;
        float radius, aspect; // expected, from 200 and 1.0
    } rows[] = {
        {15, Qt::Key_Q, "q", {}, 18, 20.0f, 1.0f},
        {15, Qt::Key_Q, "q", {}, 25, 20.0f, 1.0f},
        {3, Qt::Key_W, "w", {}, 1, 210.0f, 1.0f},
        {15, Qt::Key_2, "2", {}, 1, 200.0f, 1.02f},
        {15, 0x0419, "й", {}, 1, 190.0f, 1.0f}, // the Q key, Russian layout
        {15, 0x0426, "ц", {}, 1, 210.0f, 1.0f}, // W
        {15, Qt::Key_1, "1", Qt::KeypadModifier, 1, 200.0f, 1.0f},
        {0, Qt::Key_Q, "q", {}, 1, 200.0f, 1.0f},
        {0, Qt::Key_W, "w", {}, 1, 200.0f, 1.0f},
        {12, Qt::Key_2, "2", {}, 1, 200.0f, 1.0f},
    };
    for (const auto& row : rows)
    {
        doc.project.markerRadius = 200.0f;
        doc.project.markerAspect = 1.0f;
        doc.toolMode = row.toolMode;
        for (int i = 0; i < row.times; ++i)
            Type(views[i % 3], row.key, row.modifiers, QString::fromUtf8(row.text));
        EXPECT_FLOAT_EQ(doc.project.markerRadius, row.radius) << row.key << " x" << row.times << " in " << row.toolMode;
        EXPECT_NEAR(doc.project.markerAspect, row.aspect, 1e-5) << row.key << " in " << row.toolMode;
    }

    // Nothing stops the stretch: sixty presses of 1 turn it over.
    doc.toolMode = 15;
    doc.project.markerAspect = 1.0f;
    for (int i = 0; i < 60; ++i)
        Type(frame.planView, Qt::Key_1, Qt::NoModifier, "1");
    EXPECT_LT(doc.project.markerAspect, 0.0f);
    doc.toolMode = 0;

    // With the measuring-object dialog open the keys aim too.
    frame.OnCommand(32775);
    ASSERT_NE(frame.orientDlg, nullptr);
    doc.project.markerRadius = 200.0f;
    Type(frame.bmp1View, Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_FLOAT_EQ(doc.project.markerRadius, 190.0f);
}

TEST(FrameKeysTest, TheFramesKeysOnTheViews)
{
    StartedFrame started("keys_frame");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    ManagPlan& plan = *doc.CurrentPlan();

    // F: the active view fitted and the focus dialog asked for, in one press;
    // the second press closes it.
    PairNodes(doc, 1);
    PairNodes(doc, 2);
    frame.SetActiveView(ShellView::Left);
    frame.bmp1View->viewPort.Zoom(3, PointD(10.0, 10.0));
    const Matrix zoomed = frame.bmp1View->viewPort.GetMatrix();
    Type(frame.bmp1View, Qt::Key_F, Qt::NoModifier, "f");
    EXPECT_NE(frame.bmp1View->viewPort.GetMatrix().TransformPoint(PointF(0, 0)).x,
              zoomed.TransformPoint(PointF(0, 0)).x)
        << "fitted";
    EXPECT_NE(frame.newFocusDlg, nullptr);
    QApplication::setActiveWindow(&frame);
    frame.SetActiveView(ShellView::Left);
    Type(frame.bmp1View, 0x0410, Qt::NoModifier, "а"); // F, Russian layout
    EXPECT_EQ(frame.newFocusDlg, nullptr);
    QApplication::processEvents();
    QApplication::setActiveWindow(&frame);

    // Ctrl+Z undoes once; Z again without a new Ctrl press does nothing; an
    // auto-repeated Z with Ctrl held undoes again (its release is no release).
    plan.FigureList().Clear();
    plan.ResetUndo();
    for (int i = 0; i < 4; ++i)
    {
        plan.FigureList().PushBack(new PickedFigure);
        plan.CommitUndo();
    }
    QWidget* view = frame.planView;
    Press(view, Qt::Key_Control, Qt::ControlModifier);
    Type(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plan.FigureList().size(), 3u);
    Type(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plan.FigureList().size(), 3u) << "Ctrl must be pressed again";
    Press(view, Qt::Key_Control, Qt::ControlModifier);
    Press(view, 0x042F, Qt::ControlModifier, "я"); // Z, Russian layout
    Release(view, 0x042F, Qt::ControlModifier, true);
    Press(view, 0x042F, Qt::ControlModifier, "я", true);
    Release(view, 0x042F, Qt::ControlModifier);
    EXPECT_EQ(plan.FigureList().size(), 1u) << "held: the repeat undoes again";
    Press(view, Qt::Key_Control, Qt::ControlModifier);
    Type(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(plan.FigureList().size(), 2u);
    Release(view, Qt::Key_Control);

    // Tab from the plan view: the left view active, not shown focused.
    frame.SetActiveView(ShellView::Plan);
    Type(frame.planView, Qt::Key_Tab);
    EXPECT_EQ(frame.ActiveView(), ShellView::Left);
    EXPECT_TRUE(frame.bmp1View->bActive);
    EXPECT_FALSE(frame.bmp1View->bFocused);
    Type(frame.bmp1View, Qt::Key_Tab);
    EXPECT_EQ(frame.ActiveView(), ShellView::Right);

    // F6 and Shift+F6: the other photograph; from the plan the left one.
    const struct
    {
        ShellView from;
        Qt::KeyboardModifiers modifiers;
        ShellView to;
    } panes[] = {{ShellView::Left, {}, ShellView::Right},
                 {ShellView::Right, Qt::ShiftModifier, ShellView::Left},
                 {ShellView::Right, {}, ShellView::Left},
                 {ShellView::Plan, {}, ShellView::Left},
                 {ShellView::Plan, Qt::ShiftModifier, ShellView::Left}};
    for (const auto& pane : panes)
    {
        frame.SetActiveView(pane.from);
        Type(frame.View(pane.from), Qt::Key_F6, pane.modifiers);
        EXPECT_EQ(frame.ActiveView(), pane.to) << static_cast<int>(pane.from);
    }

    // Esc ends the tool.
    frame.OnCommand(32800);
    ASSERT_EQ(doc.toolMode, 13);
    Type(frame.planView, Qt::Key_Escape);
    EXPECT_EQ(doc.toolMode, 0);

    // Plus and minus step a text label being created; the main "=+" key and
    // the keypad's plus alike.
    doc.toolMode = 17;
    doc.StartPlanShape(17);
    ASSERT_NE(dynamic_cast<MyText*>(plan.ShapeBeingCreated()), nullptr);
    doc.project.textSize = 4.0f;
    Type(frame.planView, Qt::Key_Equal, Qt::NoModifier, "=");
    EXPECT_FLOAT_EQ(doc.project.textSize, 6.0f);
    Type(frame.planView, Qt::Key_Plus, Qt::KeypadModifier, "+");
    EXPECT_FLOAT_EQ(doc.project.textSize, 8.0f);
    Type(frame.planView, Qt::Key_Underscore, Qt::ShiftModifier, "_");
    Type(frame.planView, Qt::Key_Minus, Qt::KeypadModifier, "-");
    EXPECT_FLOAT_EQ(doc.project.textSize, 4.0f);
    frame.CloseTools(false);
}

TEST(FrameKeysTest, DeleteDeletesThePickedFigureButNotFromADialogsField)
{
    StartedFrame started("keys_delete");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    ManagPlan& plan = *doc.CurrentPlan();

    // A figure picked by the delete tool's click; Delete takes it.
    plan.FigureList().Clear();
    plan.ResetUndo();
    plan.FigureList().PushBack(new PickedFigure);
    frame.OnCommand(32812);
    ASSERT_EQ(doc.toolMode, 16);
    mouse::Click(frame.planView, QPointF(220.5, 160.5));
    ASSERT_EQ(plan.FigureList().size(), 1u);
    Type(frame.planView, Qt::Key_Delete);
    EXPECT_TRUE(plan.FigureList().empty());
    frame.CloseTools(false);
    plan.FigureList().PushBack(new PickedFigure);
    frame.OnCommand(32812);
    mouse::Click(frame.planView, QPointF(220.5, 160.5));

    // Typed into a dialog's edit, Delete and M reach the edit only.
    frame.bmpPathDlg = nullptr;
    frame.orientDlg = new OrientDlg(frame);
    frame.orientDlg->show();
    QLineEdit* edit = frame.orientDlg->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText("345");
    edit->setCursorPosition(0);
    Type(edit, Qt::Key_Delete);
    Type(edit, Qt::Key_M, Qt::NoModifier, "m");
    EXPECT_NE(frame.orientDlg, nullptr) << "M did not end the tools";
    EXPECT_EQ(edit->text().left(2), "m4");
    EXPECT_EQ(plan.FigureList().size(), 1u) << "the picked figure stays";
}
