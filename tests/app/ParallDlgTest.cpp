// The line panel "Построение линий" as a person uses it: its radios, fields,
// buttons and arrows clicked and typed into, and the plan view clicked while
// it is open; the assertions are on the plan and the project record.
#include "PlanClicks.h"
#include "LinePanel.h"
#include "StartedFrame.h"
#include "FourPhotoScene.h"

#include "app/ParallDlg.h"
#include "app/PlanView.h"
#include "model/EditShapePlan.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "plan/FilletLine.h"
#include "plan/LinePanel.h"
#include "plan/ParalLine.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "platform/ColorButton.h"
#include "platform/Matrix.h"
#include "platform/UpDown.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
class ParallDlgTest : public PlanClicks
{
protected:
    ParallDlgTest() : PlanClicks("parall_dlg_") {}

    ParallDlg* OpenPanel(int lineKind)
    {
        ParallDlg* panel = linepanel::Open(frame, doc, lineKind);
        FocusPlan();
        return panel;
    }

    template <class T>
    T* Control(const char* id) const
    {
        return linepanel::Control<T>(frame, id);
    }
    bool Enabled(const char* id) const { return Control<QWidget>(id)->isEnabled(); }

    // A click on a radio's button, on a push button, or on an arrow.
    void ClickRadio(const char* id)
    {
        auto* radio = Control<QRadioButton>(id);
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
    }
    void Press(const char* id) { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }
    void Type(const char* id, const char* text) { linepanel::Type(Control<QLineEdit>(id), text); }
    // The colour button's palette opened and one of its entries clicked.
    void ChooseColour(const char* buttonId, const char* entry)
    {
        auto* button = Control<ColorButton>(buttonId);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(button->Palette(), nullptr);
        auto* target = button->Palette()->findChild<QAbstractButton*>(entry);
        ASSERT_NE(target, nullptr) << entry;
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // With the panel: on plan 1 a line from stereo node s1 to vertex b, a
    // free line to mono node m and an area with a corner on s1; on plan 2 a
    // line from its stereo node s2 to b and a free area. The panel closed.
    void DrawTiedFiguresOnTwoPlans(PointD s1, PointD b, PointD m, PointD s2)
    {
        OpenPanel(4);
        Click(s1.x, s1.y);
        Click(b.x, b.y);
        Click(m.x + 2, m.y + 5);
        Click(m.x, m.y);
        ClickRadio("10216");
        Click(s1.x, s1.y);
        Click(-2, s1.y);
        Click(-2, s1.y + 2);
        doc.SelectPlan(2);
        ClickRadio("10202");
        Click(s2.x, s2.y);
        Click(b.x, b.y);
        ClickRadio("10216");
        Click(7, 7);
        Click(9, 7);
        Click(9, 9);
        frame.CloseTools(false);
    }

    QColor PixelAt(const QImage& image, double x, double y) const
    {
        const QPointF device = At(x, y);
        return image.pixelColor(int(device.x()), int(device.y()));
    }

    // Lines unless told otherwise: most of the panel's figures are lines.
    template <class T = Sline>
    T* Figure(std::size_t index) const
    {
        return PlanClicks::Figure<T>(index);
    }
};

// Clicks reach the world through the view's single-precision transform.
void ExpectAt(PointD actual, PointD expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

const char* const kRadioIds[] = {"10199", "10200", "10201", "10202", "10207", "10216", "10283", "10358"};

// What a tool of the plan is: the shape it creates, or the plan's edit mode.
bool Creates(const ManagPlan& plan, int tool)
{
    const Shape* shape = plan.ShapeBeingCreated();
    switch (tool)
    {
    case 22: return dynamic_cast<const ParalLine*>(shape) != nullptr;
    case 1: return dynamic_cast<const Sline*>(shape) != nullptr;
    case 11: return dynamic_cast<const RectShape*>(shape) != nullptr;
    case 25: return dynamic_cast<const FilletLine*>(shape) != nullptr;
    case 0: return shape == nullptr;
    default: return shape != nullptr && shape->isTool;
    }
}
} // namespace

TEST_F(ParallDlgTest, EachModeRadioStartsItsToolAndSetsTheControlsOfItsMode)
{
    ASSERT_TRUE(started.started);
    ASSERT_NE(OpenPanel(4), nullptr);
    const struct
    {
        int mode;
        int tool;
        bool typedPoint; // the typed point's OK and its X and Y
        bool lineColour;
        bool radius; // the radius field and its OK: the fillet's mode enables them, no other mode touches them
    } rows[] = {{1, 22, false, true, false}, {2, 23, false, true, false},  {3, 24, false, false, false},
                {4, 1, true, true, false},   {5, 25, false, false, true},  {6, 11, false, false, true},
                {7, 16, false, false, true}, {8, 15, false, false, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mode);
        ClickRadio(kRadioIds[row.mode - 1]);
        EXPECT_EQ(doc.project.iLineKind, row.mode);
        EXPECT_EQ(doc.toolMode, row.tool);
        if (row.tool == 16 || row.tool == 15)
        {
            EXPECT_EQ(plan.CurrentMode(), plan.EditShapePlanMode());
        }
        else
        {
            EXPECT_TRUE(Creates(plan, row.tool));
            EXPECT_TRUE(plan.ShapeBeingCreated()->onPlan);
        }
        for (int m = 1; m <= ParallDlg::kModeCount; ++m)
        {
            EXPECT_EQ(Control<QRadioButton>(kRadioIds[m - 1])->isChecked(), m == row.mode) << m;
            EXPECT_EQ(frame.lineDialog->modeRadios[m - 1], m == row.mode ? 0 : 1) << m;
        }
        for (const char* id : {"1012", "10203", "10204"})
        {
            EXPECT_EQ(Enabled(id), row.typedPoint) << id;
        }
        EXPECT_EQ(Enabled("10402"), row.lineColour);
        EXPECT_TRUE(Enabled("10403")) << "the area colour is never disabled";
        for (const char* id : {"10208", "10181"})
        {
            EXPECT_EQ(Enabled(id), row.radius) << id;
        }
    }
}

TEST_F(ParallDlgTest, ThePanelOpensOnTheModeOfTheProjectAndTheCommandAgainClosesIt)
{
    ASSERT_TRUE(started.started);
    const struct
    {
        int kind;
        int tool; // toolMode once the panel is open
        bool typedPoint;
        bool lineColour;
    } rows[] = {{1, 22, false, false}, {2, 23, false, true},  {3, 24, false, true}, {4, 1, true, true},
                {5, 25, false, false}, {6, 11, false, false}, {7, 0, false, false}, {8, 0, false, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.kind);
        frame.bModified = false;
        ASSERT_NE(OpenPanel(row.kind), nullptr);
        EXPECT_EQ(LinePanel::Open(), frame.lineDialog);
        EXPECT_EQ(doc.toolMode, row.tool);
        EXPECT_TRUE(Creates(plan, row.tool));
        for (int m = 1; m <= ParallDlg::kModeCount; ++m)
        {
            EXPECT_EQ(Control<QRadioButton>(kRadioIds[m - 1])->isChecked(), m == row.kind) << m;
        }
        for (const char* id : {"1012", "10203", "10204"})
        {
            EXPECT_EQ(Enabled(id), row.typedPoint) << id;
        }
        EXPECT_EQ(Enabled("10402"), row.lineColour);
        for (const char* id : {"10195", "10196"})
        {
            EXPECT_FALSE(Enabled(id)) << id;
        }
        // "Скруглить пересечение" opens with its radius field and OK.
        for (const char* id : {"10208", "10181"})
        {
            EXPECT_EQ(Enabled(id), row.kind == 5) << id;
        }

        frame.OnCommand(32797);
        EXPECT_EQ(frame.lineDialog, nullptr);
        EXPECT_EQ(LinePanel::Open(), nullptr) << "the tools no longer reach a closed panel";
        EXPECT_EQ(doc.toolMode, 0);
        EXPECT_TRUE(frame.bModified);
    }
    // "Изменить объект" waits for a mode radio; pressed, the move tool starts.
    OpenPanel(8);
    EXPECT_EQ(doc.toolMode, 0);
    ClickRadio("10358");
    EXPECT_EQ(doc.toolMode, 15);
}

TEST_F(ParallDlgTest, TheToolsSetThePanelAfterEachStepAndShowTheParallelsOffset)
{
    ASSERT_TRUE(started.started);
    OpenPanel(4);
    Click(0, 0);
    Click(10, 0);
    ASSERT_EQ(plan.FigureList().size(), 1u);
    Sline* line = Figure(0);

    // The offset field, its OK, and the radios of the parallel, the
    // perpendicular and the stretch, after each step.
    const char* const ids[] = {"10195", "10196", "10199", "10200", "10201"};
    const struct
    {
        const char* step;
        std::function<void()> act;
        bool enabled[5];
    } steps[] = {
        {"parallel", [&] { ClickRadio("10199"); }, {false, false, true, true, true}},
        {"parallel, the line picked", [&] { Click(5, 0); }, {true, true, true, false, false}},
        {"parallel, placed", [&] { Click(3, 2); }, {true, false, true, true, true}},
        {"perpendicular", [&] { ClickRadio("10200"); }, {true, false, true, true, true}},
        {"perpendicular, the line picked", [&] { Click(5, 0); }, {false, false, false, true, false}},
        {"perpendicular, placed", [&] { Click(8, 3); }, {false, false, true, true, true}},
        {"stretch", [&] { ClickRadio("10201"); }, {false, false, true, true, true}},
        {"stretch, the line picked", [&] { Click(9, 0); }, {false, false, false, false, true}},
        {"stretch, placed", [&] { Click(14, 2); }, {false, false, true, true, true}},
        // A tool left for another mode has no say over the radios any more.
        {"stretch, picked again", [&] { Click(13, 0); }, {false, false, false, false, true}},
        {"new line instead", [&] { ClickRadio("10202"); }, {false, false, true, true, true}},
    };
    for (const auto& step : steps)
    {
        step.act();
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(Enabled(ids[i]), step.enabled[i]) << step.step << ", " << ids[i];
        }
        if (std::string(step.step) == "parallel, the line picked")
        {
            // The parallel under the mouse shows its offset, 2 above the line.
            Hover(3, 2);
            EXPECT_DOUBLE_EQ(frame.lineDialog->offset, 2.0);
            EXPECT_EQ(Control<QLineEdit>("10195")->text(), "2");
            Hover(3, -1.25);
            EXPECT_EQ(Control<QLineEdit>("10195")->text(), "-1.25");
            Hover(3, 2);
        }
    }
    EXPECT_TRUE(started.user.Messages().empty());
    ASSERT_EQ(plan.FigureList().size(), 3u);
    ExpectAt(Figure(1)->Begin(), {0, 2}, "the parallel");
    ExpectAt(Figure(1)->End(), {10, 2}, "the parallel");
    ExpectAt(Figure(2)->Begin(), {8, 5}, "the perpendicular");
    ExpectAt(Figure(2)->End(), {8, -5}, "the perpendicular");
    ExpectAt(line->Begin(), {0, 0}, "the stretched line");
    ExpectAt(line->End(), {14, 0}, "the stretched line");
    EXPECT_EQ(plan.History().Count(), 5u) << "the line and each tool's result";
}

TEST_F(ParallDlgTest, ATypedOffsetOffsetsThePickedLineOrTheLastOneAtOnceAndZeroSlidesTheCopy)
{
    ASSERT_TRUE(started.started);
    OpenPanel(4);
    Click(0, 0);
    Click(10, 0);
    ClickRadio("10199");

    // 1.5 for the picked line: its parallel joins the plan at once, one undo
    // step, and the tool starts again.
    Click(5, 0);
    Type("10195", "1.5");
    Press("10196");
    ASSERT_EQ(plan.FigureList().size(), 2u);
    ExpectAt(Figure(1)->Begin(), {0, 1.5}, "picked");
    EXPECT_EQ(plan.History().Count(), 3u);
    EXPECT_TRUE(Creates(plan, 22));
    // Nothing picked now: 1.5 again offsets the line added last.
    Press("10196");
    ASSERT_EQ(plan.FigureList().size(), 3u);
    ExpectAt(Figure(2)->Begin(), {0, 3.0}, "the last line");
    ExpectAt(Figure(2)->End(), {10, 3.0}, "the last line");
    EXPECT_EQ(plan.History().Count(), 4u);
    frame.OnUndo();
    EXPECT_EQ(plan.FigureList().size(), 2u) << "undone alone";

    // 0 makes the next click slide the copy along its own line.
    OpenPanel(1);
    Click(5, 0);
    Type("10195", "0");
    Press("10196");
    EXPECT_EQ(plan.FigureList().size(), 2u) << "nothing added yet";
    Click(20, 5);
    ASSERT_EQ(plan.FigureList().size(), 3u);
    ExpectAt(Figure(2)->Begin(), {15, 0}, "slid");
    ExpectAt(Figure(2)->End(), {25, 0}, "slid");
}

TEST_F(ParallDlgTest, TypedPointsDrawALineThatIsOneUndoStepLikeAClickedOne)
{
    ASSERT_TRUE(started.started);
    OpenPanel(4);
    Click(0, 0);
    Click(2, 0);

    // A decimal comma is no number: prompted for, nothing taken.
    Type("10203", "1,5");
    Type("10204", "2");
    Press("1012");
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Введите число."});
    EXPECT_TRUE(plan.ShapeBeingCreated()->GetPointVector().empty());
    started.user.ClearRecords();

    // The repeated point is refused, then the line is completed.
    Type("10203", "1");
    Press("1012");
    Press("1012");
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Введите другую координату"});
    EXPECT_EQ(plan.FigureList().size(), 1u);
    Type("10203", "4");
    Type("10204", "6");
    Press("1012");
    ASSERT_EQ(plan.FigureList().size(), 2u);
    ExpectAt(Figure(1)->Begin(), {1, 2}, "typed");
    ExpectAt(Figure(1)->End(), {4, 6}, "typed");
    const auto* next = dynamic_cast<const Sline*>(plan.ShapeBeingCreated());
    ASSERT_NE(next, nullptr) << "a new line starts";
    EXPECT_TRUE(next->GetPointVector().empty());
    EXPECT_TRUE(next->onPlan);

    Click(5, 0);
    Click(7, 0);
    ASSERT_EQ(plan.FigureList().size(), 3u);
    EXPECT_EQ(plan.History().Count(), 4u) << "one step per line, the typed one too";

    // The typed line between two clicked ones is undone and redone alone.
    frame.OnUndo();
    EXPECT_EQ(plan.FigureList().size(), 2u);
    frame.OnUndo();
    ASSERT_EQ(plan.FigureList().size(), 1u);
    ExpectAt(Figure(0)->End(), {2, 0}, "the first clicked line stays");
    frame.OnRedo();
    ASSERT_EQ(plan.FigureList().size(), 2u);
    ExpectAt(Figure(1)->End(), {4, 6}, "the typed line is back");
    frame.OnRedo();
    EXPECT_EQ(plan.FigureList().size(), 3u);
}

TEST_F(ParallDlgTest, TheWidthArrowsThinThePenDownToOneHundredthAndTheLineBeingDrawnTakesIt)
{
    ASSERT_TRUE(started.started);
    doc.project.lineThickness = 0.03;
    OpenPanel(4);
    auto* arrows = Control<UpDown>("10211");
    auto* width = Control<QLineEdit>("10210");
    EXPECT_EQ(width->text(), "0.03");
    EXPECT_TRUE(width->isReadOnly());
    const auto* line = dynamic_cast<const Sline*>(plan.ShapeBeingCreated());
    ASSERT_NE(line, nullptr);
    // The lower arrow thins: 0.02, 0.01, and no further.
    for (const char* expected : {"0.02", "0.01", "0.01"})
    {
        QTest::mouseClick(arrows->LowerArrow(), Qt::LeftButton);
        EXPECT_EQ(width->text(), expected);
        EXPECT_NEAR(doc.project.lineThickness, std::stod(expected), 1e-12);
        EXPECT_NEAR(line->picsPlan, std::stod(expected), 1e-12) << "the line being drawn";
    }
    QTest::mouseClick(arrows->UpperArrow(), Qt::LeftButton);
    EXPECT_EQ(width->text(), "0.02");
    EXPECT_NEAR(line->picsPlan, 0.02, 1e-12);
}

TEST_F(ParallDlgTest, TheLineTypeAndTheColoursGoToTheFigureBeingDrawnAndIntoTheProject)
{
    ASSERT_TRUE(started.started);
    doc.project.lineThickness = 0.15;
    OpenPanel(4);
    Click(1, 1);
    auto* line = dynamic_cast<Sline*>(plan.ShapeBeingCreated());
    ASSERT_NE(line, nullptr);

    // "осевая": dash type 3, and the line being drawn shows gaps.
    auto* type = Control<QComboBox>("10224");
    ASSERT_EQ(type->count(), 3);
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentText(), QString::fromUtf8("осевая"));
    EXPECT_EQ(doc.project.iDashType, 3);
    EXPECT_EQ(line->dashType, 3);

    // The line colour, a standard cell and the scripted further colour.
    ChooseColour("10402", "color13");
    EXPECT_EQ(line->r, 255);
    EXPECT_EQ(line->g, 0);
    EXPECT_EQ((std::array{doc.project.rLine, doc.project.gLine, doc.project.bLine}), (std::array{255, 0, 0}));
    started.user.ScriptColor(Color::FromRgb(0, 0, 200));
    ChooseColour("10402", "otherColors");
    EXPECT_EQ((std::array{line->r, line->g, line->b}), (std::array{0, 0, 200}));
    EXPECT_EQ((std::array{doc.project.rLine, doc.project.gLine, doc.project.bLine}), (std::array{0, 0, 200}));

    // The area colour is stored but leaves the line being drawn as it is.
    started.user.ScriptColor(Color::FromRgb(0, 160, 0));
    ChooseColour("10403", "otherColors");
    EXPECT_EQ((std::array{doc.project.rArea, doc.project.gArea, doc.project.bArea}), (std::array{0, 160, 0}));
    EXPECT_EQ((std::array{line->r, line->g, line->b}), (std::array{0, 0, 200}));

    // The line drawn: its colour along the segment with gaps, white beside it.
    Hover(9, 1);
    const QImage drawn = view.grab().toImage();
    int coloured = 0;
    int gaps = 0;
    for (double x = 2.0; x < 8.0; x += 1.0 / kScale)
    {
        const QColor pixel = PixelAt(drawn, x, 1);
        coloured += pixel == QColor(0, 0, 200);
        gaps += pixel == QColor(Qt::white);
    }
    EXPECT_GT(coloured, 60);
    EXPECT_GT(gaps, 10) << "dash-dot";
    EXPECT_EQ(PixelAt(drawn, 5, 1.5), QColor(Qt::white));

    // An area being drawn takes the area colour.
    ClickRadio("10216");
    auto* area = dynamic_cast<RectShape*>(plan.ShapeBeingCreated());
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(Enabled("10402"));
    ChooseColour("10403", "color12");
    EXPECT_EQ((std::array{area->r, area->g, area->b}), (std::array{128, 128, 128}));
    EXPECT_EQ((std::array{doc.project.rArea, doc.project.gArea, doc.project.bArea}), (std::array{128, 128, 128}));
}

TEST_F(ParallDlgTest, ReopenedThePanelShowsTheModeColoursWidthAndTypeLeftInIt)
{
    ASSERT_TRUE(started.started);
    doc.project.lineThickness = 0.05;
    OpenPanel(4);
    ChooseColour("10402", "color2");
    ChooseColour("10403", "color4");
    ClickRadio("10201");
    QTest::mouseClick(Control<UpDown>("10211")->UpperArrow(), Qt::LeftButton);
    auto* type = Control<QComboBox>("10224");
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(doc.project.iDashType, 1);
    // Closed with Esc, as the close box closes it.
    QTest::keyClick(frame.lineDialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame.lineDialog, nullptr);
    EXPECT_EQ(doc.toolMode, 0);

    frame.OnCommand(32797);
    ASSERT_NE(frame.lineDialog, nullptr);
    EXPECT_TRUE(Control<QRadioButton>("10201")->isChecked());
    EXPECT_EQ(doc.toolMode, 24);
    EXPECT_EQ(Control<ColorButton>("10402")->GetColor(), Color::FromRgb(0, 128, 0));
    EXPECT_EQ(Control<ColorButton>("10403")->GetColor(), Color::FromRgb(0, 0, 128));
    EXPECT_EQ(Control<QLineEdit>("10210")->text(), "0.06");
    EXPECT_EQ(Control<QComboBox>("10224")->currentText(), QString::fromUtf8("прерывистая"));
}

TEST_F(ParallDlgTest, AStretchLeftWithEscGivesTheLineItsEndsBackAndItFollowsItsNodeAgain)
{
    ASSERT_TRUE(started.started);
    plan.AddStereoNode(Point3D{1.0, 1.0, 0.0}, 1, 1, 2, nullptr, nullptr);
    MapNode* node = plan.FindMapNode(1, 1, 2);
    OpenPanel(4);
    Click(1, 1);
    Click(11, 1);
    Sline* line = Figure(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->linkedBeginNode, node);
    const std::size_t steps = plan.History().Count();

    ClickRadio("10201");
    Click(10, 1);
    Hover(15, 3);
    ExpectAt(line->End(), {15, 1}, "the preview stretches the line");
    QTest::keyClick(frame.lineDialog, Qt::Key_Escape);
    EXPECT_EQ(doc.toolMode, 0);
    ExpectAt(line->End(), {11, 1}, "given back");
    ExpectAt(line->endMarker.position, {11, 1}, "its marker too");
    EXPECT_FALSE(line->bModify);
    EXPECT_EQ(plan.History().Count(), steps);
    node->position = PointD(1.5, 1.0);
    plan.UpdateDependents(node);
    ExpectAt(line->Begin(), {1.5, 1.0}, "it follows its node");
}

TEST_F(ParallDlgTest, ALineToolPicksALineWithinHalfItsPenAndNothingBeyondOrPastItsEnds)
{
    ASSERT_TRUE(started.started);
    doc.project.lineThickness = 0.2; // 6 pixels: 3 on each side of the segment
    OpenPanel(4);
    Click(2, 2);
    Click(8, 2);
    Sline* line = Figure(0);
    ASSERT_NE(line, nullptr);
    ClickRadio("10199");
    const QPointF begin = At(2, 2);
    const QPointF end = At(8, 2);
    const struct
    {
        const char* where;
        QPointF device;
        bool picked;
    } rows[] = {
        {"on the segment", (begin + end) / 2, true},
        {"2.5 px above", (begin + end) / 2 + QPointF(0, -2.5), true},
        {"2.5 px below", (begin + end) / 2 + QPointF(0, 2.5), true},
        {"4 px above", (begin + end) / 2 + QPointF(0, -4), false},
        {"5 px below", (begin + end) / 2 + QPointF(0, 5), false},
        {"2 px past the end", end + QPointF(2, 0), false},
        {"2 px before the begin", begin + QPointF(-2, 0), false},
        {"just inside the end", end + QPointF(-1, 0), true},
    };
    for (const auto& row : rows)
    {
        FocusPlan();
        mouse::Move(&view, row.device);
        view.repaint();
        EXPECT_EQ(line->GetPicked() != nullptr, row.picked) << row.where;
    }
}

TEST_F(ParallDlgTest, AnAreaIsFilledWithItsColourWithoutOutlineAndItsEdgesRedUnderTheMoveTool)
{
    ASSERT_TRUE(started.started);
    doc.project.rArea = 0;
    doc.project.gArea = 160;
    doc.project.bArea = 0;
    OpenPanel(6);
    Click(2, 1);
    Click(8, 1);
    Click(5, 4);
    ASSERT_EQ(plan.FigureList().size(), 1u);
    auto* area = Figure<RectShape>(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(plan.History().Count(), 2u);
    EXPECT_TRUE(Creates(plan, 11)) << "the next area waits";

    Hover(12, 6);
    const QImage filled = view.grab().toImage();
    EXPECT_EQ(PixelAt(filled, 5, 2.5), QColor(0, 160, 0)) << "inside";
    EXPECT_EQ(PixelAt(filled, 5, 5), QColor(Qt::white)) << "outside";
    // On the lower edge: the fill or white, never an outline of its own.
    const QColor edge = PixelAt(filled, 5, 1);
    EXPECT_TRUE(edge == QColor(0, 160, 0) || edge == QColor(Qt::white)) << edge.name().toStdString();

    // Hovered by the move tool, its edges are drawn red.
    ClickRadio("10358");
    Hover(5, 2.5);
    const QImage hovered = view.grab().toImage();
    bool red = false;
    for (double x = 2.5; x < 7.5 && !red; x += 1.0 / kScale)
        for (int dy = -2; dy <= 2 && !red; ++dy)
        {
            const QPointF device = At(x, 1) + QPointF(0, dy);
            const QColor pixel = hovered.pixelColor(int(device.x()), int(device.y()));
            red = pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
        }
    EXPECT_TRUE(red);
}

TEST_F(ParallDlgTest, LinesAndAreasOfTwoPlansComeBackFromThePlanTextTiedToTheirOwnPlansNodes)
{
    ASSERT_TRUE(started.started);
    // Both plans hold a stereo node 1 of photographs 1 and 2, at different
    // places, and the measuring triangle; plan 1 also a mono node.
    doc.photos.sides[0] = 3.0;
    doc.photos.sides[1] = 4.0;
    doc.photos.sides[2] = 5.0;
    doc.photos.At(0)->MainList().Add(new Orientir);
    ManagPlan& plan2 = *doc.plans[2];
    for (ManagPlan* p : {&plan, &plan2})
        p->EnsureOrientir();
    ASSERT_NE(plan2.FindOrientir(), nullptr);
    plan.AddStereoNode(Point3D{1.0, 3.0, 0.0}, 1, 1, 2, nullptr, nullptr);
    plan2.AddStereoNode(Point3D{6.0, 5.0, 0.0}, 1, 1, 2, nullptr, nullptr);
    auto* mono = new MapNodeMono;
    mono->SetPoint3D(Point3D{6.0, 1.0, 0.0});
    mono->SetNumberAndPhoto(4, 2);
    mono->SetOwnerList(&plan.NodeList());
    mono->SetOnPlan();
    plan.NodeList().PushBack(mono);
    MapNode* stereo1 = plan.FindMapNode(1, 1, 2);
    MapNode* stereo2 = plan2.FindMapNode(1, 1, 2);
    MapNode* vertexB = plan.FindOrientir()->GetVertex(-2);
    MapNode* vertexB2 = plan2.FindOrientir()->GetVertex(-2);
    const PointD b = vertexB->position;

    // Plan 1: stereo node to vertex B, and a free line to the mono node;
    // an area with a corner on the stereo node. Plan 2: its stereo node to
    // its vertex B, and an area.
    DrawTiedFiguresOnTwoPlans({1, 3}, b, {6, 1}, {6, 5});
    ASSERT_EQ(plan.FigureList().size(), 3u);
    ASSERT_EQ(plan2.FigureList().size(), 2u);
    EXPECT_EQ(Figure(0)->linkedBeginNode, stereo1);
    EXPECT_EQ(Figure(0)->linkedEndNode, vertexB);
    EXPECT_EQ(Figure(1)->linkedEndNode, mono);

    // Saved, the figures gone, read again while plan 1 is shown.
    const std::string text = doc.SavePlans();
    for (ManagPlan* p : {&plan, &plan2})
    {
        p->FigureList().Clear();
        p->ResetUndo();
    }
    doc.SelectPlan(1);
    doc.LoadPlans(text);
    EXPECT_EQ(doc.SavePlans(), text) << "everything back";
    ASSERT_EQ(plan.FigureList().size(), 3u);
    ASSERT_EQ(plan2.FigureList().size(), 2u);
    EXPECT_EQ(Figure(0)->linkedBeginNode, stereo1);
    EXPECT_EQ(Figure(0)->linkedEndNode, vertexB);
    EXPECT_EQ(Figure(1)->linkedBeginNode, nullptr);
    EXPECT_EQ(Figure(1)->linkedEndNode, mono);
    auto* line2 = dynamic_cast<Sline*>(plan2.FigureList().front());
    ASSERT_NE(line2, nullptr);
    EXPECT_EQ(line2->linkedBeginNode, stereo2) << "plan 2's own node";
    EXPECT_EQ(line2->linkedEndNode, vertexB2) << "plan 2's own vertex";
    // The nodes move: the lines go with them.
    stereo2->position = PointD(6.5, 5.0);
    plan2.UpdateDependents(stereo2);
    ExpectAt(line2->Begin(), {6.5, 5.0}, "plan 2's line");
    mono->position = PointD(6.0, 1.5);
    plan.UpdateDependents(mono);
    ExpectAt(Figure(1)->End(), {6.0, 1.5}, "the mono node's line");
}

TEST_F(ParallDlgTest, LinesAndAreasOfTwoPlansComeBackFromTheProjectFileTiedToTheirOwnPlansNodes)
{
    ASSERT_TRUE(started.started);
    // Two photographs measure plan 1, two more taken from other stations
    // (another measuring object) plan 2. Stereo point 1 lies at different
    // places on the two plans; a photograph of plan 1 also has a mono point.
    FourPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    Manag* const* const photos = scene.photos;
    scene.MarkPlanNodes(doc);
    const int page1 = photos[0]->photoNumber, page2 = photos[1]->photoNumber;
    const int page3 = photos[2]->photoNumber, page4 = photos[3]->photoNumber;
    ManagPlan& plan2 = *doc.plans[2];
    const auto planMono = [](const ManagPlan& p) -> MapNode*
    {
        for (Shape* s : p.NodeList())
            if (auto* mono = dynamic_cast<MapNodeMono*>(s))
                return mono;
        return nullptr;
    };
    MapNode* stereo1 = plan.FindMapNode(1, page1, page2);
    MapNode* stereo2 = plan2.FindMapNode(1, page3, page4);
    MapNode* mono = planMono(plan);
    ASSERT_NE(stereo1, nullptr);
    ASSERT_NE(stereo2, nullptr);
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(plan2.FindOrientir(), nullptr);
    const PointD s1 = stereo1->position, s2 = stereo2->position, m = mono->position;
    const PointD b = plan.FindOrientir()->GetVertex(-2)->position;
    ASSERT_GT(std::hypot(s1.x - s2.x, s1.y - s2.y), 1.0);

    // The fixture's transform again (the fits may have moved the view); on
    // plan 1 a line from the stereo node to vertex B, a free line to the mono
    // node and an area with a corner on the stereo node; on plan 2 a line
    // from its stereo node to its vertex B and a free area.
    view.viewPort.matrix = Matrix(float(kScale), 0.0f, 0.0f, float(kScale), 100.0f, 330.0f);
    DrawTiedFiguresOnTwoPlans(s1, b, m, s2);
    ASSERT_EQ(plan.FigureList().size(), 3u);
    ASSERT_EQ(plan2.FigureList().size(), 2u);
    ASSERT_EQ(Figure(0)->linkedBeginNode, stereo1);
    ASSERT_EQ(Figure(1)->linkedEndNode, mono);
    ASSERT_EQ(dynamic_cast<Sline*>(plan2.FigureList().front())->linkedBeginNode, stereo2);
    const std::string planText = doc.SavePlans();

    // "Сохранить как", then "Открыть" of the file: the project is emptied and
    // read again, with nodes of its own.
    const std::string path = started.environment.root + "линии.tri";
    started.user.ScriptFile(path);
    frame.OnCommand(32817);
    ASSERT_TRUE(std::filesystem::exists(path));
    started.user.ScriptFile(path);
    frame.OnCommand(57601);
    EXPECT_TRUE(started.user.Texts().empty());
    ASSERT_EQ(doc.photos.Count(), 4u);
    EXPECT_EQ(doc.SavePlans(), planText) << "everything back";

    ManagPlan& reopened1 = *doc.plans[1];
    ManagPlan& reopened2 = *doc.plans[2];
    ASSERT_EQ(reopened1.FigureList().size(), 3u);
    ASSERT_EQ(reopened2.FigureList().size(), 2u);
    MapNode* newStereo1 = reopened1.FindMapNode(1, page1, page2);
    MapNode* newStereo2 = reopened2.FindMapNode(1, page3, page4);
    MapNode* newMono = planMono(reopened1);
    ASSERT_NE(newStereo1, nullptr);
    ASSERT_NE(newStereo2, nullptr);
    ASSERT_NE(newMono, nullptr);
    ExpectAt(newStereo1->position, s1, "plan 1's stereo node");
    ExpectAt(newStereo2->position, s2, "plan 2's stereo node");
    const auto figure = [](ManagPlan& p, std::size_t index)
    { return dynamic_cast<Sline*>(*std::next(p.FigureList().begin(), long(index))); };
    ASSERT_NE(figure(reopened1, 0), nullptr);
    ASSERT_NE(figure(reopened1, 1), nullptr);
    ASSERT_NE(figure(reopened2, 0), nullptr);
    EXPECT_EQ(figure(reopened1, 0)->linkedBeginNode, newStereo1);
    EXPECT_EQ(figure(reopened1, 0)->linkedEndNode, reopened1.FindOrientir()->GetVertex(-2));
    EXPECT_EQ(figure(reopened1, 1)->linkedBeginNode, nullptr);
    EXPECT_EQ(figure(reopened1, 1)->linkedEndNode, newMono);
    EXPECT_EQ(figure(reopened2, 0)->linkedBeginNode, newStereo2) << "plan 2's own node";
    EXPECT_EQ(figure(reopened2, 0)->linkedEndNode, reopened2.FindOrientir()->GetVertex(-2)) << "plan 2's own vertex";
    // The nodes move: the lines of each plan go with them.
    newStereo2->position = PointD(s2.x + 0.5, s2.y);
    reopened2.UpdateDependents(newStereo2);
    ExpectAt(figure(reopened2, 0)->Begin(), newStereo2->position, "plan 2's line");
    newMono->position = PointD(m.x, m.y + 0.5);
    reopened1.UpdateDependents(newMono);
    ExpectAt(figure(reopened1, 1)->End(), newMono->position, "the mono node's line");
}
