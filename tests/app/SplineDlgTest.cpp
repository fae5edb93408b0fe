// The spline panel "Сплайн" and the splines of the plan as a person makes
// them: the command, the panel's lists, arrows, colour and buttons, and the
// plan view clicked, painted and looked at while it is open; the move tool's
// point editing and the line panel's parallel tool on finished splines.
#include "PlanClicks.h"

#include "app/ParallDlg.h"
#include "app/SplineDlg.h"
#include "plan/Spline.h"
#include "platform/ColorButton.h"
#include "platform/ImageButton.h"
#include "platform/UpDown.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <vector>

namespace
{
class SplineDlgTest : public PlanClicks
{
protected:
    SplineDlgTest() : PlanClicks("spline_dlg_") {}

    SplineDlg* OpenPanel()
    {
        frame.OnCommand(32798);
        FocusPlan();
        return frame.splineDlg;
    }
    template <class T>
    T* Control(const char* id) const
    {
        T* control = frame.splineDlg ? frame.splineDlg->findChild<T*>(id) : nullptr;
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Press(const char* id) { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }
    // An item of a list chosen with the arrow keys on it.
    void Choose(const char* id, int index)
    {
        auto* list = Control<QComboBox>(id);
        list->setFocus();
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
    }
    void ChooseColour(const char* entry)
    {
        auto* button = Control<ColorButton>("10404");
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(button->Palette(), nullptr);
        auto* target = button->Palette()->findChild<QAbstractButton*>(entry);
        ASSERT_NE(target, nullptr) << entry;
        QTest::mouseClick(target, Qt::LeftButton);
    }
    Spline* Drawn() const { return dynamic_cast<Spline*>(plan.ShapeBeingCreated()); }
    void Draw(const std::vector<PointD>& points)
    {
        for (PointD p : points)
            Click(p.x, p.y);
    }
};

void ExpectAt(const DimPoint& actual, PointD expected)
{
    // Clicks reach the world through the view's single-precision transform.
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}
} // namespace

TEST_F(SplineDlgTest, TheCommandOpensThePanelOnTheProjectsSettingsAndClosesItAgain)
{
    ASSERT_TRUE(started.started);
    const struct
    {
        std::uint8_t kind;
        int dash;
        int kindIndex;
        int typeIndex; // -1: a dash type the panel does not offer selects none
    } rows[] = {{1, 0, 0, 0}, {0, 3, 1, 1}, {1, 1, 0, 2}, {0, 2, 1, -1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.dash);
        doc.project.splineKind = row.kind;
        doc.project.iSplineDash = row.dash;
        doc.project.lineThickness = 0.05;
        doc.project.rSpline = 10;
        doc.project.gSpline = 20;
        doc.project.bSpline = 30;
        frame.bModified = false;
        ASSERT_NE(OpenPanel(), nullptr);
        EXPECT_TRUE(frame.splineDlg->isVisible());
        EXPECT_EQ(frame.splineDlg->windowTitle(), QString::fromUtf8("Сплайн"));
        EXPECT_EQ(doc.toolMode, 27);
        ASSERT_NE(Drawn(), nullptr);
        EXPECT_TRUE(Drawn()->onPlan);
        EXPECT_TRUE(frame.bModified);
        EXPECT_EQ(Control<QComboBox>("10299")->currentIndex(), row.kindIndex);
        EXPECT_EQ(Control<QComboBox>("10301")->currentIndex(), row.typeIndex);
        EXPECT_EQ(frame.splineDlg->bOpen, row.kind == 1);
        EXPECT_EQ(Control<QLineEdit>("10303")->text(), "0.05");
        EXPECT_EQ(Control<ColorButton>("10404")->GetColor(), Color::FromRgb(10, 20, 30));

        frame.bModified = false;
        frame.OnCommand(32798);
        EXPECT_EQ(frame.splineDlg, nullptr);
        EXPECT_EQ(doc.toolMode, 0);
        EXPECT_EQ(plan.ShapeBeingCreated(), nullptr);
        EXPECT_TRUE(frame.bModified);
    }
    // The buttons' texts and tooltips.
    OpenPanel();
    const std::array<std::array<const char*, 3>, 3> buttons = {{
        {"10307", "Завершить сплайн", "Закончить сплайн и начать новый"},
        {"10305", "<<", "Отменить последнюю точку"},
        {"10306", ">>", "Вернуть предыдущую точку"},
    }};
    for (const auto& [id, text, tip] : buttons)
    {
        auto* button = Control<ImageButton>(id);
        EXPECT_EQ(button->text(), QString::fromUtf8(text));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
    }
    // Esc in the panel closes it and ends the tool; so does the close box.
    QTest::keyClick(Control<QComboBox>("10299"), Qt::Key_Escape);
    EXPECT_EQ(frame.splineDlg, nullptr);
    EXPECT_EQ(doc.toolMode, 0);
    OpenPanel();
    frame.splineDlg->close();
    EXPECT_EQ(frame.splineDlg, nullptr);
    EXPECT_EQ(doc.toolMode, 0);
    // Another tool closes the panel too.
    OpenPanel();
    frame.OnCommand(32813);
    EXPECT_EQ(frame.splineDlg, nullptr);
    EXPECT_EQ(doc.toolMode, 15);
}

TEST_F(SplineDlgTest, ClicksAddPointsThatTheArrowsTakeBackAndRestoreUntilTheNextClick)
{
    ASSERT_TRUE(started.started);
    OpenPanel();
    Press("10305"); // no point yet: nothing to take back
    Draw({{1, 1}, {2, 3}, {4, 2}});
    Spline* spline = Drawn();
    ASSERT_EQ(spline->points.size(), 3u);
    Press("10305");
    Press("10305");
    ASSERT_EQ(spline->points.size(), 1u);
    Press("10306");
    ASSERT_EQ(spline->points.size(), 2u);
    ExpectAt(spline->points[1], {2, 3});
    EXPECT_EQ(spline->Markers().size(), 2u) << "the markers follow the points";

    Click(5, 5);
    Press("10306"); // the click cleared what could be restored
    ASSERT_EQ(spline->points.size(), 3u);
    ExpectAt(spline->points[2], {5, 5});
    for (int i = 0; i < 4; ++i)
        Press("10305");
    EXPECT_TRUE(spline->points.empty());
    EXPECT_EQ(Drawn(), spline);
    EXPECT_TRUE(plan.FigureList().empty()) << "clicks never finish a spline";
}

TEST_F(SplineDlgTest, FinishingNumbersTheSplinesWithOneUndoStepEachAndAnEmptyOneIsNotAdded)
{
    ASSERT_TRUE(started.started);
    OpenPanel();
    Spline* empty = Drawn();
    Press("10307");
    EXPECT_TRUE(plan.FigureList().empty());
    EXPECT_EQ(plan.History().Count(), 1u) << "no undo step for a spline without points";
    EXPECT_EQ(Drawn(), empty) << "it goes on being drawn";

    Draw({{0, 0}, {3, 1}, {6, 0}});
    Press("10307");
    Draw({{0, 4}, {3, 5}});
    Press("10307");
    Draw({{8, 8}}); // one point: kept
    Press("10307");
    ASSERT_EQ(plan.FigureList().size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Figure<Spline>(std::size_t(i))->number, i + 1);
    }
    EXPECT_EQ(plan.History().Count(), 4u);
    ASSERT_NE(Drawn(), nullptr);
    EXPECT_TRUE(Drawn()->points.empty());
    EXPECT_TRUE(Drawn()->onPlan);
    Press("10307");
    EXPECT_EQ(plan.History().Count(), 4u);

    frame.OnUndo();
    ASSERT_EQ(plan.FigureList().size(), 2u) << "one step per spline";
    EXPECT_EQ(Figure<Spline>(1)->number, 2);
}

TEST_F(SplineDlgTest, ThePanelsKindTypeWidthAndColourReachTheSplineBeingDrawnAtOnce)
{
    ASSERT_TRUE(started.started);
    doc.project.lineThickness = 0.03;
    OpenPanel();
    Draw({{0, 0}, {4, 0}});
    Spline* spline = Drawn();

    Choose("10299", 1);
    EXPECT_EQ(doc.project.splineKind, 0);
    EXPECT_FALSE(frame.splineDlg->bOpen);
    EXPECT_FALSE(spline->bOpenSpline);

    Choose("10301", 1);
    EXPECT_EQ(doc.project.iSplineDash, 3);
    EXPECT_EQ(spline->dashType, 3);
    Choose("10301", 2);
    EXPECT_EQ(doc.project.iSplineDash, 1);
    EXPECT_EQ(spline->dashType, 1);

    // The lower arrow thins the pen down to 0.01 and no further; the upper
    // one thickens it.
    QToolButton* lower = Control<UpDown>("10304")->LowerArrow();
    QToolButton* upper = Control<UpDown>("10304")->UpperArrow();
    for (const char* shown : {"0.02", "0.01", "0.01"})
    {
        QTest::mouseClick(lower, Qt::LeftButton);
        EXPECT_EQ(Control<QLineEdit>("10303")->text(), shown);
    }
    EXPECT_NEAR(doc.project.lineThickness, 0.01, 1e-12);
    EXPECT_NEAR(spline->picsPlan, 0.01, 1e-12);
    EXPECT_NEAR(spline->GetPen().GetWidth(), 0.01, 1e-6);
    QTest::mouseClick(upper, Qt::LeftButton);
    EXPECT_NEAR(spline->picsPlan, 0.02, 1e-12);
    // A typed width is read with Enter; the next step starts from it.
    auto* width = Control<QLineEdit>("10303");
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "0.5");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(frame.splineDlg->lineWidth, 0.5);
    QTest::mouseClick(upper, Qt::LeftButton);
    EXPECT_NEAR(spline->picsPlan, 0.51, 1e-12);

    ChooseColour("color13");
    EXPECT_EQ((std::array{spline->r, spline->g, spline->b}), (std::array{255, 0, 0}));
    EXPECT_EQ((std::array{doc.project.rSpline, doc.project.gSpline, doc.project.bSpline}), (std::array{255, 0, 0}));
    EXPECT_EQ(spline->GetPen().GetColor(), Color::FromRgb(255, 0, 0));

    // Finished, the spline keeps what the panel gave it, and the next one
    // starts with the panel's settings.
    Press("10307");
    ASSERT_NE(Drawn(), nullptr);
    EXPECT_FALSE(spline->bOpenSpline);
    EXPECT_EQ(Drawn()->dashType, 1);
    EXPECT_NEAR(Drawn()->picsPlan, 0.51, 1e-12);
    EXPECT_EQ(Drawn()->r, 255);
}

// Where a curve through (0, 0), (4, 0) and (2, 3) runs at mid-span of its
// first segment: an open one (tension 0.5) dips to (2.125, -0.19), a closed
// one (tension 0.8) bows out to (2, -0.6); the closed one comes back through
// (0.4, 1.8).
TEST_F(SplineDlgTest, ThePreviewAndTheDrawingFollowTheRulesOfOpenAndClosedCurves)
{
    ASSERT_TRUE(started.started);
    const PointD openDip(2.125, -0.1875), closedBow(2.0, -0.6), closedBack(0.4, 1.8);
    const struct
    {
        bool open;
        std::vector<PointD> points;
        PointD cursor;
        std::vector<PointD> ink;
        std::vector<PointD> blank;
    } previews[] = {
        {true, {{0, 0}}, {4, 0}, {{2, 0}}, {closedBow}},
        {false, {{0, 0}}, {4, 0}, {{2, 0}}, {closedBow}}, // a straight segment to the cursor
        {true, {{0, 0}, {4, 0}}, {2, 3}, {openDip}, {closedBow, closedBack}},
        {false, {{0, 0}, {4, 0}}, {2, 3}, {closedBow, closedBack}, {{2, -0.19}, {1, 1.5}}},
    };
    for (const auto& row : previews)
    {
        SCOPED_TRACE(::testing::Message() << (row.open ? "open " : "closed ") << row.points.size());
        doc.project.splineKind = row.open ? 1 : 0;
        OpenPanel();
        Draw(row.points);
        Hover(row.cursor.x, row.cursor.y);
        const QImage preview = Picture();
        for (PointD p : row.ink)
        {
            EXPECT_GT(RedNear(preview, p.x, p.y), 60) << "the red centre line at " << p.x << ", " << p.y;
        }
        for (PointD p : row.blank)
        {
            EXPECT_FALSE(InkNear(preview, p.x, p.y)) << p.x << ", " << p.y;
        }
        frame.CloseTools(false);
    }

    // Finished: an open curve and a closed one through the same points, and a
    // one-point open spline, which draws nothing.
    doc.project.splineKind = 1;
    OpenPanel();
    Draw({{0, 0}, {4, 0}, {2, 3}});
    Press("10307");
    Draw({{10, 0}, {14, 0}, {12, 3}});
    Choose("10299", 1);
    Press("10307");
    Choose("10299", 0); // open again
    Draw({{20, 5}});
    Press("10307");
    frame.CloseTools(false);
    Hover(-2, 8);
    const QImage drawn = Picture();
    for (PointD p : std::vector<PointD>{{0, 0}, {4, 0}, {2, 3}, openDip, {10, 0}, {12, 3}, {12, -0.6}})
    {
        EXPECT_TRUE(InkNear(drawn, p.x, p.y)) << p.x << ", " << p.y;
    }
    for (PointD p : std::vector<PointD>{closedBow, {12.125, -0.19}, {20, 5}, {2, 1}})
    {
        EXPECT_FALSE(InkNear(drawn, p.x, p.y)) << p.x << ", " << p.y;
    }
}

TEST_F(SplineDlgTest, PointsAreEditedWithDimensionLinesShownAndBesideAMarkerTheClickIsRefused)
{
    ASSERT_TRUE(started.started);
    OpenPanel();
    Draw({{0, 0}, {3, 4}, {6, 0}});
    Press("10307");
    Spline* spline = Figure<Spline>(0);
    frame.OnCommand(32813);
    const std::size_t steps = plan.History().Count();

    doc.project.bShowDimLine = false;
    Click(3, 4);
    EXPECT_EQ(spline->editState, 0) << "refused while dimension lines are hidden";
    EXPECT_TRUE(spline->hovered) << "the spline itself stays visible";

    doc.project.bShowDimLine = true;
    Click(3, 4);
    ASSERT_EQ(spline->editState, 1);
    EXPECT_FALSE(doc.bEditAllowed);
    // Beside every marker: the message, and the edit waits for a marker.
    for (const DimPoint& p : std::vector<DimPoint>(spline->points))
        Click(p.x + 0.5, p.y - 0.5);
    ASSERT_EQ(started.user.Texts(), std::vector<std::string>(3, "Укажите точку для редактирования кривой."));
    EXPECT_EQ(spline->editState, 1);

    Click(3, 4);
    ASSERT_EQ(spline->editState, 2);
    EXPECT_EQ(spline->editedIndex, 1);
    Hover(4, 6);
    EXPECT_TRUE(InkNear(Picture(), 4, 6)) << "the point follows the cursor";
    Click(4, 6);
    EXPECT_EQ(spline->editState, 0);
    ExpectAt(spline->points[1], {4, 6});
    EXPECT_EQ(plan.History().Count(), steps + 1);
    EXPECT_TRUE(doc.bEditAllowed);
}

TEST_F(SplineDlgTest, TheParallelToolMovesACopyOfASplineByTheVectorOfItsTwoClicks)
{
    ASSERT_TRUE(started.started);
    OpenPanel();
    Draw({{0, 0}, {3, 4}, {6, 0}});
    Press("10307");
    doc.project.iLineKind = 1;
    frame.OnCommand(32797);
    ASSERT_EQ(doc.toolMode, 22);
    Click(3, 4); // the pick, on the curve
    Hover(5, 9);
    EXPECT_TRUE(InkNear(Picture(), 2, 5)) << "the copy follows the cursor";
    Click(5, 9);
    ASSERT_EQ(plan.FigureList().size(), 2u);
    auto* copy = Figure<Spline>(1);
    ASSERT_NE(copy, nullptr);
    const PointD moved[] = {{2, 5}, {5, 9}, {8, 5}};
    for (int i = 0; i < 3; ++i)
        ExpectAt(copy->points[std::size_t(i)], moved[i]);
    ExpectAt(Figure<Spline>(0)->points[1], {3, 4});
    EXPECT_TRUE(started.user.Messages().empty());
}
