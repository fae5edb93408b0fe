// The angle dimension ("Угол между линиями") and the fillet ("Скруглить
// пересечение" of the line panel) as a person uses them: the command or the
// panel's mode, clicks on the plan view, the radius typed into the panel and
// its OK; the assertions are on the plan's figures, its history and what the
// view paints.
#include "LinePanel.h"
#include "StartedFrame.h"

#include "app/ParallDlg.h"
#include "app/PlanView.h"
#include "common/FilletCases.h"
#include "common/PlanFigures.h"
#include "common/PictureFiles.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "plan/Arc1.h"
#include "plan/DimAngle.h"
#include "plan/FilletLine.h"
#include "plan/Sline.h"
#include "platform/Matrix.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace filletcases;

std::string Show(PointD p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

class CornerToolsTest : public ::testing::Test
{
protected:
    CornerToolsTest()
        : started(std::string("corner_tools_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          frame(*started.frame), doc(*started.document), view(*PlanView::Instance()), plan(*doc.plans[1])
    {
        view.repaint();
        // A power of two: a click at a world point of a few binary digits
        // reaches the world exactly, the intersection itself included.
        Zoom(16.0, PointD(0, 0));
        FocusPlan();
    }
    ~CornerToolsTest() override { frame.CloseTools(false); }

    // World `centre` of the plan shown at device (500, 200), `scale` pixels to the metre.
    void Zoom(double scale, PointD centre)
    {
        view.viewPort.matrix = Matrix(float(scale), 0.0f, 0.0f, float(scale), float(500.0 - scale * centre.x),
                                      float(200.0 + scale * centre.y));
    }
    void FocusPlan()
    {
        QApplication::processEvents();
        QApplication::setActiveWindow(&frame);
        view.setFocus(Qt::OtherFocusReason);
    }
    QPointF At(PointD world) const { return DeviceOf(view, world); }
    void Click(PointD world)
    {
        FocusPlan();
        mouse::Click(&view, At(world));
    }
    void Hover(PointD world)
    {
        FocusPlan();
        mouse::Move(&view, At(world));
        view.repaint();
    }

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
    void TypeRadius(const char* text) { linepanel::Type(Control<QLineEdit>("10208"), text); }
    void PressRadiusOk() { QTest::mouseClick(Control<QPushButton>("10181"), Qt::LeftButton); }

    Sline* AddLine(PointD begin, PointD end) { return planfigures::AddLine(plan, begin, end); }
    // The figures gone and the history started again, for the next case.
    void ClearPlan()
    {
        plan.FigureList().Clear();
        plan.ResetUndo();
    }
    template <class T = Sline>
    T* Figure(std::size_t index) const
    {
        if (index >= plan.FigureList().size())
            return nullptr;
        return dynamic_cast<T*>(*std::next(plan.FigureList().begin(), long(index)));
    }
    Shape* Tool() const { return plan.ShapeBeingCreated(); }

    StartedFrame started;
    CMainFrame& frame;
    CPraxaDoc& doc;
    PlanView& view;
    ManagPlan& plan;
};

void ExpectSegment(const Sline* line, Segment expected, const std::string& what)
{
    ASSERT_NE(line, nullptr) << what;
    EXPECT_TRUE(Near(line->Begin(), expected.begin) && Near(line->End(), expected.end))
        << what << ": " << Show(line->Begin()) << "-" << Show(line->End());
}

// The angle's colour (the photographs' dimension colour), anti-aliased on white.
bool Pink(const QImage& image, QPointF device, int reach = 2)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
        {
            const QColor c = image.pixelColor(int(std::lround(device.x())) + dx, int(std::lround(device.y())) + dy);
            if (c != QColor(Qt::white) && c.red() > 200 && c.green() < 200 && c.blue() > 150)
                return true;
        }
    return false;
}
} // namespace

TEST_F(CornerToolsTest, ThreeClicksMakeALabelledArcOverTheAngleBetweenThePicks)
{
    ASSERT_TRUE(started.started);
    frame.OnCommand(32809);
    ASSERT_EQ(doc.toolMode, 14);
    const struct
    {
        const char* name;
        Segment a, b;
        PointD clicks[3];
        PointD corner;
        double sweep, start, radius;
        PointD label;
    } rows[] = {
        {"the right angle",
         {{-4, -4}, {4, 4}},
         {{-4, 4}, {4, -4}},
         {{2, 2}, {2, -2}, {3, 0}},
         {0, 0},
         90,
         315,
         3,
         {3, 0}},
        {"the lower angle",
         {{-4, -4}, {4, 4}},
         {{-4, 4}, {4, -4}},
         {{-2, -2}, {2, -2}, {0, -3}},
         {0, 0},
         90,
         45,
         3,
         {0, -3}},
        {"a level and an upright line",
         {{0, 1}, {10, 1}},
         {{2, -5}, {2, 5}},
         {{5, 1}, {2, 4}, {4, 3}},
         {2, 1},
         90,
         270,
         std::sqrt(8.0),
         {4, 3}},
        {"the third click at the corner",
         {{-4, -4}, {4, 4}},
         {{-4, 4}, {4, -4}},
         {{2, 2}, {2, -2}, {0, 0}},
         {0, 0},
         90,
         315,
         0,
         {0, 0}},
    };
    for (const auto& row : rows)
    {
        ClearPlan();
        AddLine(row.a.begin, row.a.end);
        AddLine(row.b.begin, row.b.end);
        for (PointD click : row.clicks)
            Click(click);
        // Finished as the view finishes a figure, and started again.
        ASSERT_NE(dynamic_cast<DimAngle*>(Tool()), nullptr) << row.name;
        EXPECT_EQ(Tool()->toolStep, 0) << row.name;
        EXPECT_EQ(plan.History().Count(), 2u) << row.name;
        ASSERT_EQ(plan.FigureList().size(), 3u) << row.name;
        const auto* arc = Figure<Arc1>(2);
        ASSERT_NE(arc, nullptr) << row.name;
        EXPECT_TRUE(arc->bStrel) << row.name;
        EXPECT_TRUE(Near(arc->Centre(), row.corner)) << row.name << Show(arc->Centre());
        EXPECT_NEAR(arc->SweepAngle(), row.sweep, 1e-3) << row.name;
        EXPECT_NEAR(arc->StartAngle(), row.start, 1e-3) << row.name;
        EXPECT_NEAR(arc->Radius(), row.radius, 1e-4) << row.name;
        EXPECT_EQ(arc->LabelText(), "90.0гр") << row.name;
        EXPECT_TRUE(Near(arc->LabelPosition(), row.label)) << row.name << Show(arc->LabelPosition());
    }
    EXPECT_TRUE(started.user.Messages().empty());
    frame.OnCommand(32809);
    EXPECT_EQ(doc.toolMode, 0) << "the command again ends the tool";
}

TEST_F(CornerToolsTest, TheAngleToolAsksForALineAndRefusesTheSameOneOrAParallel)
{
    ASSERT_TRUE(started.started);
    AddLine({-4, -4}, {4, 4});
    AddLine({-4, -2}, {4, 6}); // parallel to the first, 2 above
    AddLine({-4, 4}, {4, -4});
    frame.OnCommand(32809);
    const struct
    {
        PointD click;
        const char* message; // none: taken
        int step;            // the tool's step after the click
    } steps[] = {
        {{3, -1}, "Укажите прямую", 0},
        {{2, 2}, nullptr, 1},
        {{3, -1}, "Укажите прямую", 1},
        {{-1, -1}, "Укажите вторую прямую", 1},
        {{0, 2}, "Линии параллельны. Укажите другую прямую", 1},
        {{2, -2}, nullptr, 2},
    };
    for (const auto& step : steps)
    {
        started.user.ClearRecords();
        Click(step.click);
        const std::vector<std::string> expected =
            step.message ? std::vector<std::string>{step.message} : std::vector<std::string>{};
        EXPECT_EQ(started.user.Texts(), expected) << Show(step.click);
        EXPECT_EQ(Tool()->toolStep, step.step) << Show(step.click);
    }
    EXPECT_EQ(plan.FigureList().size(), 3u);
    // Left before its third click, the tool adds nothing.
    frame.OnCommand(32809);
    EXPECT_EQ(plan.FigureList().size(), 3u);
    EXPECT_EQ(plan.History().Count(), 1u);
}

TEST_F(CornerToolsTest, TheAngleIsPaintedWithAnArrowHeadAtBothEndsAndFollowsTheMouseWhileMade)
{
    ASSERT_TRUE(started.started);
    AddLine({0, 1}, {10, 1});
    AddLine({2, -5}, {2, 5});
    frame.OnCommand(32809);
    Click({5, 1});
    Click({2, 4});
    // Step 2: the arc follows the mouse.
    Zoom(200.0, PointD(2.3, 1.3));
    const PointD c(2, 1);
    Hover({2.3, 1.4});
    const double r = 0.5;
    EXPECT_TRUE(Pink(view.grab().toImage(), At({c.x + r * kS, c.y + r * kS})));
    Click({2.3, 1.4});
    ASSERT_EQ(plan.FigureList().size(), 3u);
    ASSERT_NEAR(Figure<Arc1>(2)->Radius(), r, 1e-5);

    // Away from the arc (no hover highlight): from above the corner clockwise
    // to its right, with the heads' outer barbs 9 pen widths back along the
    // arc and 2.4 outside it.
    frame.CloseTools(false);
    FocusPlan();
    mouse::Move(&view, At({1.6, 0.6}));
    const QImage image = view.grab().toImage();
    const double w = doc.project.dimWid;
    for (double deg : {20.0, 45.0, 70.0})
    {
        const double a = deg * 3.14159265358979 / 180.0;
        EXPECT_TRUE(Pink(image, At({c.x + r * std::cos(a), c.y + r * std::sin(a)}), 1)) << deg;
    }
    EXPECT_FALSE(Pink(image, At({c.x - r * kS, c.y - r * kS}))) << "not on the far side";
    EXPECT_TRUE(Pink(image, At({c.x + 9.0 * w, c.y + r + 2.4 * w}), 1)) << "the head at the start";
    EXPECT_TRUE(Pink(image, At({c.x + r + 2.4 * w, c.y + 9.0 * w}), 1)) << "the head at the end";
}

// Each fillet case (the first line red, the second blue and wider), its
// radius typed into the panel and its OK, or given by a third click.
TEST_F(CornerToolsTest, TheFilletRoundsACornerByTypedRadiusOrByAThirdClick)
{
    ASSERT_TRUE(started.started);
    ASSERT_NE(OpenPanel(5), nullptr);
    ASSERT_EQ(doc.toolMode, 25);
    for (const FilletCase& row : FilletCases())
    {
        ClearPlan();
        Sline* a = AddLine(row.a.begin, row.a.end);
        a->SetColor(255, 0, 0);
        Sline* b = AddLine(row.b.begin, row.b.end);
        b->SetColor(0, 0, 255);
        b->picsPlan = 0.12;
        Click(row.pickA);
        Click(row.pickB);
        ASSERT_EQ(Tool()->toolStep, 2) << row.name;
        if (row.thirdClick)
        {
            Click(*row.thirdClick);
            EXPECT_NEAR(doc.project.filletRadius, row.arc->radius, 1e-4) << row.name;
        }
        else
        {
            char typed[32];
            std::snprintf(typed, sizeof typed, "%g", row.radius);
            TypeRadius(typed);
            PressRadiusOk();
            EXPECT_EQ(doc.project.filletRadius, std::stod(typed)) << row.name;
        }
        // Finished, one undo step, and a fresh fillet tool for the next corner.
        ASSERT_NE(dynamic_cast<FilletLine*>(Tool()), nullptr) << row.name;
        EXPECT_EQ(Tool()->toolStep, 0) << row.name;
        EXPECT_EQ(FilletLine::Active(), Tool()) << row.name;
        EXPECT_EQ(plan.History().Count(), 2u) << row.name;

        const std::size_t expectedCount = 2 + row.splitOff.size() + (row.arc ? 1 : 0);
        ASSERT_EQ(plan.FigureList().size(), expectedCount) << row.name;
        ExpectSegment(Figure(0), row.aAfter, std::string(row.name) + ", first line");
        ExpectSegment(Figure(1), row.bAfter, std::string(row.name) + ", second line");
        for (std::size_t i = 0; i < row.splitOff.size(); ++i)
        {
            const Sline* part = Figure(2 + i);
            ExpectSegment(part, row.splitOff[i], std::string(row.name) + ", split off");
            if (part)
            {
                // A copy of the line it was split from: its width.
                const bool ofFirst = Near(row.splitOff[i].begin, row.a.begin) || Near(row.splitOff[i].begin, row.a.end);
                EXPECT_EQ(part->picsPlan, ofFirst ? a->picsPlan : b->picsPlan) << row.name;
            }
        }
        const Arc1* arc = Figure<Arc1>(expectedCount - 1);
        if (!row.arc)
        {
            EXPECT_EQ(arc, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(arc, nullptr) << row.name;
        EXPECT_FALSE(arc->bStrel) << row.name;
        EXPECT_TRUE(Near(arc->Centre(), row.arc->centre)) << row.name << Show(arc->Centre());
        EXPECT_NEAR(arc->Radius(), row.arc->radius, 1e-4) << row.name;
        EXPECT_NEAR(arc->StartAngle(), row.arc->start, 1e-3) << row.name;
        EXPECT_NEAR(arc->SweepAngle(), row.arc->sweep, 1e-3) << row.name;
        // In the colour and width of the line that gives the arc.
        const Sline& colourFrom = row.arcFromSecond ? *b : *a;
        EXPECT_EQ(arc->b, colourFrom.b) << row.name;
        EXPECT_EQ(arc->r, colourFrom.r) << row.name;
        EXPECT_EQ(arc->PenWidth(), colourFrom.picsPlan) << row.name;
    }
    EXPECT_TRUE(started.user.Messages().empty());
}

TEST_F(CornerToolsTest, ThePanelShowsTheCursorsRadiusAndItsOkWaitsForBothLines)
{
    ASSERT_TRUE(started.started);
    AddLine({-4, -4}, {4, 4})->SetColor(0, 160, 0);
    AddLine({-4, 4}, {4, -4});
    OpenPanel(5);
    auto* radius = Control<QLineEdit>("10208");

    // A radius typed and left for the plan is kept as the setting, and asks
    // for no line yet.
    QApplication::setActiveWindow(frame.lineDialog);
    TypeRadius("2.5");
    ASSERT_TRUE(radius->hasFocus());
    FocusPlan();
    EXPECT_EQ(doc.project.filletRadius, 2.5);
    EXPECT_TRUE(started.user.Texts().empty());

    // Before both picks the OK names the line it waits for.
    TypeRadius("1");
    PressRadiusOk();
    Click({2, 2});
    PressRadiusOk();
    EXPECT_EQ(started.user.Texts(), (std::vector<std::string>{"Choose first line.", "Choose second line."}));
    EXPECT_EQ(Tool()->toolStep, 1);
    EXPECT_EQ(plan.FigureList().size(), 2u);
    Click({2, -2});

    // The larger circle through (3, 0.5) tangent to both lines, shown in the
    // first line's colour, its radius in the panel.
    Hover({3, 0.5});
    EXPECT_EQ(radius->text(), "7.201");
    const QImage image = view.grab().toImage();
    const double a = 3.14159265358979 + 10.0 * 3.14159265358979 / 180.0;
    const PointD onCircle(10.183 + 7.201 * std::cos(a), 7.201 * std::sin(a));
    bool green = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const QPointF d = At(onCircle) + QPointF(dx, dy);
            green = green || image.pixelColor(int(d.x()), int(d.y())) == QColor(0, 160, 0);
        }
    EXPECT_TRUE(green);
    Hover({-3, 0});
    EXPECT_EQ(radius->text(), "0.001") << "outside the picked sector";
    Hover({3, 0});
    EXPECT_EQ(radius->text(), "7.243") << "on the bisector";
    EXPECT_EQ(plan.FigureList().size(), 2u) << "the mouse builds nothing";
}

// A pick whose foot is the intersection: a level line clicked at the upright
// line's x. As the first pick it sends the tool back to its first step once
// the second pick shows the intersection; as the second it is refused alone.
TEST_F(CornerToolsTest, APickAtTheIntersectionIsRefusedByBothCornerTools)
{
    ASSERT_TRUE(started.started);
    const char* kMessage = "Укажите прямую в стороне от точки пересечения";
    for (int tool : {14, 25})
    {
        for (bool firstAtCorner : {true, false})
        {
            const std::string what = std::to_string(tool) + (firstAtCorner ? ", first" : ", second");
            ClearPlan();
            // A click on both lines picks the one listed first.
            if (firstAtCorner)
            {
                AddLine({0, 1}, {10, 1});
                AddLine({2, -5}, {2, 5});
            }
            else
            {
                AddLine({2, -5}, {2, 5});
                AddLine({0, 1}, {10, 1});
            }
            if (tool == 14)
                frame.OnCommand(32809);
            else
                OpenPanel(5);
            ASSERT_EQ(doc.toolMode, tool) << what;
            started.user.ClearRecords();
            Click({firstAtCorner ? 2.0 : 5.0, 1});
            ASSERT_EQ(Tool()->toolStep, 1) << what;
            Click({2, firstAtCorner ? 4.0 : 1.0});
            EXPECT_EQ(started.user.Texts(), std::vector<std::string>{kMessage}) << what;
            EXPECT_EQ(Tool()->toolStep, firstAtCorner ? 0 : 1) << what;
            // Picked again away from the corner, the tool goes on to its end.
            if (firstAtCorner)
                Click({5, 1});
            Click({2, 4});
            ASSERT_EQ(Tool()->toolStep, 2) << what;
            Click({4, 3});
            EXPECT_EQ(started.user.Texts().size(), 1u) << what;
            ASSERT_EQ(plan.History().Count(), 2u) << what;
            const std::string text = doc.SavePlans();
            EXPECT_EQ(text.find("nan"), std::string::npos) << what << ": nothing undefined in the file";
            frame.CloseTools(false);
        }
    }
}

// The trimmed lines no longer follow their nodes: their moved ends are free
// and their kept ends stay tied, so an undo, a redo or a move of a node
// leaves the trim, and the ends in space are the trimmed ones.
TEST_F(CornerToolsTest, AFilletOfTiedLinesSurvivesUndoRedoAndANodeMove)
{
    ASSERT_TRUE(started.started);
    for (int n = 1; n <= 4; ++n)
    {
        const double at[4][2] = {{-10, 0}, {10, 0}, {0, -10}, {0, 10}};
        plan.AddStereoNode(Point3D{at[n - 1][0], at[n - 1][1], 0.0}, n, 1, 2, nullptr, nullptr);
    }
    MapNode* right = plan.FindMapNode(2, 1, 2);
    MapNode* top = plan.FindMapNode(4, 1, 2);
    // Drawn by clicks from node to node, so their ends are tied.
    OpenPanel(4);
    Click({-10, 0});
    Click({10, 0});
    Click({0, 10});
    Click({0, -10});
    ASSERT_EQ(plan.FigureList().size(), 2u);
    Sline* level = Figure(0);
    Sline* upright = Figure(1);
    ASSERT_EQ(level->linkedEndNode, right);
    ASSERT_EQ(upright->linkedBeginNode, top);

    QTest::mouseClick(Control<QWidget>("10207"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    ASSERT_EQ(doc.toolMode, 25);
    Click({5, 0});
    Click({0, 5});
    TypeRadius("2");
    PressRadiusOk();
    ASSERT_EQ(plan.FigureList().size(), 5u) << "two lines, two split off, the arc";
    const auto checkTrim = [&](const std::string& when)
    {
        Sline* trimmedLevel = Figure(0);
        Sline* trimmedUpright = Figure(1);
        ASSERT_NE(trimmedLevel, nullptr) << when;
        ASSERT_NE(trimmedUpright, nullptr) << when;
        ExpectSegment(trimmedLevel, {{10, 0}, {2, 0}}, when);
        ExpectSegment(trimmedUpright, {{0, 10}, {0, 2}}, when);
        EXPECT_TRUE(trimmedLevel->bModify) << when;
        EXPECT_EQ(trimmedLevel->linkedBeginNode, plan.FindMapNode(2, 1, 2)) << when << ": the kept end tied";
        EXPECT_EQ(trimmedLevel->linkedEndNode, nullptr) << when << ": the tangent end free";
        Point3D begin, end;
        trimmedLevel->GetEnds3D(begin, end);
        EXPECT_NEAR(end.x, 2.0, 1e-4) << when << ": the trimmed end in space";
        EXPECT_NEAR(end.y, 0.0, 1e-4) << when;
    };
    checkTrim("built");
    frame.OnUndo();
    ASSERT_EQ(plan.FigureList().size(), 2u);
    frame.OnRedo();
    ASSERT_EQ(plan.FigureList().size(), 5u);
    checkTrim("after undo and redo");
    // The node of the kept end moves along the level line: the trimmed line
    // keeps its ends.
    MapNode* moved = plan.FindMapNode(2, 1, 2);
    moved->position = PointD(11, 0);
    plan.UpdateDependents(moved);
    checkTrim("after the node moved");
}

TEST_F(CornerToolsTest, AFilletsArcTakesANewRadiusByDragAndRisesToTheDimensionLayer)
{
    ASSERT_TRUE(started.started);
    AddLine({-10, 0}, {10, 0});
    AddLine({0, -10}, {0, 10});
    OpenPanel(5);
    Click({5, 0});
    Click({0, 5});
    TypeRadius("2");
    PressRadiusOk();
    frame.CloseTools(false);
    Arc1* arc = Figure<Arc1>(4);
    ASSERT_NE(arc, nullptr);
    ASSERT_EQ(arc->layer, 50);
    arc->SetPen(0, 0, 0, 0.2); // a stroke the mouse finds at this zoom
    plan.CommitUndo();
    const std::size_t steps = plan.History().Count();

    // Taken up on its stroke, put down 3 from its centre.
    frame.OnCommand(32813);
    FocusPlan();
    Click({2 - 2 * kS, 2 - 2 * kS});
    EXPECT_EQ(arc->editState, 1);
    Click({2, 5});
    EXPECT_EQ(arc->editState, 0);
    EXPECT_NEAR(arc->Radius(), 3.0, 1e-4);
    EXPECT_TRUE(Near(arc->Centre(), {2, 2}));
    EXPECT_EQ(arc->StartAngle(), 90.0f);
    EXPECT_EQ(arc->SweepAngle(), 90.0f);
    EXPECT_EQ(arc->layer, 90);
    EXPECT_EQ(plan.History().Count(), steps + 1);
    frame.OnUndo();
    EXPECT_NEAR(Figure<Arc1>(4)->Radius(), 2.0, 1e-9);
}

namespace
{
std::string Fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::abs(value) < 5e-5 ? 0.0 : value);
    return text;
}

// What a figure of the plan shows and stores, as text: the figures of a
// reopened project are compared with those saved.
std::vector<std::string> Described(ManagPlan& plan)
{
    std::vector<std::string> figures;
    for (const Shape* shape : plan.FigureList())
    {
        int red = 0, green = 0, blue = 0;
        shape->GetColor(red, green, blue);
        std::string text = std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + " layer "
            + std::to_string(shape->layer);
        if (const auto* line = dynamic_cast<const Sline*>(shape))
        {
            text = "line " + Fixed(line->Begin().x) + " " + Fixed(line->Begin().y) + " " + Fixed(line->End().x) + " "
                + Fixed(line->End().y) + " width " + Fixed(line->picsPlan) + " dash " + std::to_string(line->dashType)
                + (line->bModify ? " modified " : " ") + text;
        }
        else if (const auto* arc = dynamic_cast<const Arc1*>(shape))
        {
            text = std::string(arc->bStrel ? "labelled arc " : "arc ") + Fixed(arc->Centre().x) + " "
                + Fixed(arc->Centre().y) + " r " + Fixed(arc->Radius()) + " from " + Fixed(arc->StartAngle()) + " by "
                + Fixed(arc->SweepAngle()) + " width " + Fixed(arc->PenWidth()) + " " + arc->LabelText()
                + (arc->bStrel ? " at " + Fixed(arc->LabelPosition().x) + " " + Fixed(arc->LabelPosition().y) : "")
                + " " + text;
        }
        else
        {
            text = "other " + text;
        }
        figures.push_back(text);
    }
    std::sort(figures.begin(), figures.end());
    return figures;
}
} // namespace

// A fillet on the second plan and an angle on the third, drawn by clicks,
// saved with "Сохранить как" and opened again: every figure comes back as it
// was, each on its own plan.
TEST_F(CornerToolsTest, AProjectWithAFilletAndAnAngleOnTwoPlansIsSavedAndReopened)
{
    ASSERT_TRUE(started.started);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string picture = started.environment.root + "кадр.png";
    const std::string path = started.environment.root + "углы.tri";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(40, 30), "PNG"));
    // The save command wants a photograph, as the photo-loading dialog gives one.
    ASSERT_TRUE(doc.ViewManag(ShellView::Left)->Photo().LoadPhotoFile(picture));
    // Lines of the plan shown, as the line tool leaves them there.
    const auto addLine = [&](PointD begin, PointD end)
    {
        auto* line = new Sline;
        line->SetPoints(DimPoint(begin), DimPoint(end));
        line->picsPlan = 0.1;
        line->onPlan = true;
        line->orientNumber = doc.CurrentPlanIndex();
        doc.CurrentPlan()->FigureList().Add(line);
        return line;
    };

    view.SelectPlan(2);
    ManagPlan& filleted = *doc.plans[2];
    ASSERT_EQ(doc.CurrentPlan(), &filleted);
    addLine({-10, 0}, {10, 0})->SetColor(255, 0, 0);
    addLine({0, -10}, {0, 10});
    ASSERT_NE(OpenPanel(5), nullptr);
    Click({5, 0});
    Click({0, 5});
    TypeRadius("2");
    PressRadiusOk();
    ASSERT_EQ(filleted.FigureList().size(), 5u);
    frame.CloseTools(false);

    view.SelectPlan(3);
    ManagPlan& angled = *doc.plans[3];
    addLine({-4, -4}, {4, 4});
    addLine({-4, 4}, {4, -4});
    frame.OnCommand(32809);
    for (PointD click : {PointD(2, 2), PointD(2, -2), PointD(3, 0)})
        Click(click);
    ASSERT_EQ(angled.FigureList().size(), 3u);
    frame.OnCommand(32809);

    const std::vector<std::string> fillet = Described(filleted), angle = Described(angled);
    const auto count = [](const std::vector<std::string>& figures, const char* kind) {
        return std::count_if(figures.begin(), figures.end(),
                             [&](const std::string& f) { return f.rfind(kind, 0) == 0; });
    };
    EXPECT_EQ(count(fillet, "arc "), 1);
    EXPECT_EQ(count(fillet, "line "), 4);
    EXPECT_EQ(count(angle, "labelled arc "), 1);

    started.user.ScriptFile(path);
    frame.OnCommand(32817);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(frame.bModified);

    // Emptied, so that only the file can bring the figures back.
    for (ManagPlan* emptied : {&filleted, &angled})
    {
        emptied->FigureList().Clear();
        emptied->ResetUndo();
    }
    started.user.ScriptFile(path);
    frame.OnCommand(57601);
    EXPECT_EQ(doc.project.projectPath, path);

    EXPECT_EQ(Described(*doc.plans[2]), fillet);
    EXPECT_EQ(Described(*doc.plans[3]), angle);
    for (int other : {1, 4, 5, 6})
    {
        EXPECT_TRUE(doc.plans[other]->FigureList().empty()) << other;
    }
    EXPECT_TRUE(started.user.Messages().empty());
}
