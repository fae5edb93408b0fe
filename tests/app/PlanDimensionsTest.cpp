// The plan's dimensions as a person makes them: spline lengths ("Длина
// криволин. линии") on splines drawn with the spline panel, and plan
// dimensions ("Размер XY на Плане") between clicked points, nodes and lines
// drawn with the line panel; then dragged, hidden, undone, saved and read back.
#include "PlanClicks.h"

#include "app/SplineDlg.h"
#include "model/MapNode.h"
#include "plan/DimPlan.h"
#include "plan/DimSpline.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/Font.h"

#include <QComboBox>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
class PlanDimensionsTest : public PlanClicks
{
protected:
    PlanDimensionsTest() : PlanClicks("plan_dimensions_") { doc.project.dimFontPlan = 0.03; } // labels 0.5 m high

    Spline* DrawSpline(const std::vector<PointD>& points, bool open)
    {
        doc.project.splineKind = open ? 1 : 0;
        if (!frame.splineDlg)
            frame.OnCommand(32798);
        for (PointD p : points)
            Click(p.x, p.y);
        auto* spline = dynamic_cast<Spline*>(plan.ShapeBeingCreated());
        QTest::mouseClick(frame.splineDlg->findChild<QPushButton*>("10307"), Qt::LeftButton);
        return spline;
    }
    Sline* DrawLine(PointD begin, PointD end)
    {
        doc.project.iLineKind = 4;
        frame.OnCommand(32797);
        Click(begin.x, begin.y);
        Click(end.x, end.y);
        frame.CloseTools(false);
        return dynamic_cast<Sline*>(plan.FigureList().back());
    }
    // A stereo point of the plan, as the engine places one.
    MapNode* AddNode(int number, PointD at)
    {
        plan.AddStereoNode(Point3D{at.x, at.y, 0.0}, number, 1, 2, nullptr, nullptr);
        return plan.FindMapNode(number, 1, 2);
    }
    // The dimension tool's clicks, the tool left running.
    template <class Dimension>
    Dimension* Clicks(int command, const std::vector<PointD>& at)
    {
        if (doc.toolMode != (command == 32800 ? 13 : 28))
            frame.OnCommand(command);
        auto* dim = dynamic_cast<Dimension*>(plan.ShapeBeingCreated());
        for (PointD p : at)
            Click(p.x, p.y);
        return dim;
    }
    // Saved as the project saves its plans, then the plans read back anew.
    void Reload()
    {
        const std::string text = doc.SavePlans();
        frame.CloseTools(false);
        plan.FigureList().Clear();
        doc.LoadPlans(text);
    }
    static PointD At(const DimPoint& p) { return PointD(p.x, p.y); }
    static PointD BoxCentreWorld(const std::array<PointD, 4>& box)
    {
        return PointD((box[0].x + box[1].x + box[2].x + box[3].x) / 4,
                      -(box[0].y + box[1].y + box[2].y + box[3].y) / 4);
    }
};

void ExpectNear(PointD actual, PointD expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
} // namespace

TEST_F(PlanDimensionsTest, SplineLengthsAreMeasuredWithOneDecimalAndReadBackWithTwoAndTheUnit)
{
    ASSERT_TRUE(started.started);
    const struct
    {
        std::vector<PointD> points;
        bool open;
        PointD on;     // a point of the curve
        PointD beside; // a metre or so off every curve
        const char* made;
        const char* reread;
    } rows[] = {
        // Two points: their distance; more: the chord sum (closed: with the
        // chord back) times 1.05.
        {{{0, 0}, {3, 4}}, true, {1.5, 2}, {0.7, 2.6}, "L=5.0", "L=5.00м"},
        {{{8, 0}, {11, 4}, {14, 0}}, true, {11, 4}, {11, 5.2}, "L=10.5", "L=10.50м"},
        {{{0, -8}, {3, -4}, {6, -8}}, false, {3, -4}, {3, -2.8}, "L=16.8", "L=16.80м"},
    };
    for (const auto& row : rows)
        DrawSpline(row.points, row.open);
    ASSERT_EQ(plan.FigureList().size(), 3u);

    DimSpline* dim = Clicks<DimSpline>(32810, {});
    ASSERT_NE(dim, nullptr);
    for (const auto& row : rows)
        Click(row.beside.x, row.beside.y);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>(3, "Укажите сплайн"));
    EXPECT_TRUE(dim->GetPointVector().empty());

    std::vector<DimSpline*> dims;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.made);
        DimSpline* made = Clicks<DimSpline>(32810, {row.on, {row.on.x + 1, row.on.y + 1}});
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetLabel(), row.made);
        ExpectNear(At(made->points[0]), row.on);
        dims.push_back(made);
    }
    EXPECT_EQ(doc.toolMode, 28) << "the tool starts again after each";
    ASSERT_EQ(plan.FigureList().size(), 6u);
    EXPECT_EQ(plan.History().Count(), 7u);

    // Changing the spline afterwards leaves the length as it was measured.
    Figure<Spline>(0)->points[1].y = 40;
    EXPECT_EQ(dims[0]->GetLabel(), "L=5.0");

    Reload();
    std::vector<std::string> reread;
    for (Shape* figure : plan.FigureList())
        if (auto* length = dynamic_cast<DimSpline*>(figure))
            reread.push_back(length->GetLabel());
    EXPECT_EQ(reread, (std::vector<std::string>{"L=5.00м", "L=10.50м", "L=16.80м"}));
}

TEST_F(PlanDimensionsTest, ASplineLengthStandsOnItsPointIsDraggedAndPutBackByEscAndHiddenIsOnlyDrawn)
{
    ASSERT_TRUE(started.started);
    DrawSpline({{0, 0}, {10, 0}}, true);
    DimSpline* dim = Clicks<DimSpline>(32810, {{5, 0}, {6, 3}});
    ASSERT_NE(dim, nullptr);
    frame.OnCommand(32813);
    Hover(-5, -5);
    const RectF measured = Font("Arial", float(doc.project.dimFontPlan * 16.0)).MeasureString("L=10.0");
    // The label's lower-left corner on its point, the underline 0.95 of its width.
    EXPECT_NEAR(dim->TextBox().x, 6.0, 1e-4);
    EXPECT_NEAR(dim->TextBox().y, -3.0, 1e-4);
    EXPECT_NEAR(dim->UnderlineEnd().x - dim->TextBox().x, 0.95 * measured.width, 1e-4);
    const QImage picture = Picture();
    EXPECT_TRUE(InkNear(picture, 6 + 0.9 * measured.width, 3)) << "the underline";
    EXPECT_TRUE(InkNear(picture, 5.5, 1.5)) << "the leader to the spline";

    // Dragged by its text; Esc mid-drag puts it back.
    const PointD inText(6 + measured.width / 2, 3 + measured.height / 2);
    Click(inText.x, inText.y);
    ASSERT_EQ(dim->editState, 1);
    Hover(2, 6);
    EXPECT_NEAR(dim->TextBox().x, 2.0, 1e-4) << "drawn at the cursor";
    frame.CloseTools(false);
    EXPECT_EQ(dim->editState, 0);
    ExpectNear(At(dim->points[1]), {6, 3});

    frame.OnCommand(32813);
    const std::size_t steps = plan.History().Count();
    Click(inText.x, inText.y);
    Click(2, 6);
    ExpectNear(At(dim->points[1]), {2, 6});
    EXPECT_EQ(plan.History().Count(), steps + 1);
    EXPECT_TRUE(doc.bEditAllowed);

    // Dimension lines hidden: still drawn, but neither hovered nor dragged.
    doc.project.bShowDimLine = false;
    const PointD inMoved(2 + measured.width / 2, 6 + measured.height / 2);
    Hover(inMoved.x, inMoved.y);
    EXPECT_TRUE(InkNear(Picture(), 2 + 0.5 * measured.width, 6));
    EXPECT_FALSE(dim->hovered);
    Click(inMoved.x, inMoved.y);
    EXPECT_EQ(dim->editState, 0);
    // Nor taken by the delete tool's double click somewhere else: the hover
    // it had before it was hidden is gone.
    frame.OnCommand(32812);
    DoubleClick(-3, -5);
    EXPECT_EQ(plan.FigureList().size(), 2u);
}

TEST_F(PlanDimensionsTest, PlanDimensionsOfClickedPointsAndOfThePerpendicularToADrawnLine)
{
    ASSERT_TRUE(started.started);
    Sline* upright = DrawLine({5, -10}, {5, 10});
    Sline* slanted = DrawLine({20, -4}, {28, 4});
    DrawSpline({{-10, -6}, {-2, -6}}, true);
    frame.CloseTools(false);
    ASSERT_TRUE(upright && slanted);
    const struct
    {
        const char* name;
        PointD begin, end, label;
        PointD measuredEnd;
        const char* text;
        std::function<void(const DimPlan&)> check;
    } rows[] = {
        {"ends on a vertical: an upright line at the label's x, the text turned",
         {0, 0},
         {0, 4},
         {3, 2},
         {0, 4},
         "4.00*",
         [](const DimPlan& dim)
         {
             ExpectNear(dim.LegEnd1(), {3, 0});
             const auto& box = dim.LabelBox();
             EXPECT_NEAR(box[0].x, box[1].x, 1e-6) << "turned by 90 degrees";
         }},
        {"ends on a horizontal: a level line at the label's y, the text unturned",
         {-8, 4},
         {-4, 4},
         {-6, 7},
         {-4, 4},
         "4.00*",
         [](const DimPlan& dim)
         {
             ExpectNear(dim.LegEnd1(), {-8, 7});
             EXPECT_NEAR(dim.LabelBox()[0].y, dim.LabelBox()[1].y, 1e-6);
         }},
        {"a label wider than its line: centred on the label point beside it",
         {10, 10},
         {10.5, 10},
         {14, 11},
         {10.5, 10},
         "0.50*",
         [](const DimPlan& dim)
         {
             const PointD centre = BoxCentreWorld(dim.LabelBox());
             EXPECT_NEAR(centre.x, 14.0, 1e-4);
             EXPECT_GT(centre.y, 11.0);
         }},
        {"the second click on a vertical line: the perpendicular's foot",
         {0, 0},
         {5, 3},
         {2, -1},
         {5, 0},
         "5.00*",
         nullptr},
        {"on a slanted line", {20, 4}, {26, 2}, {23, 6}, {24, 0}, "5.66*", nullptr},
        {"on a spline: the click", {-6, 0}, {-6, -6}, {-7, -3}, {-6, -6}, "6.00*", nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        DimPlan* dim = Clicks<DimPlan>(32800, {row.begin, row.end, row.label});
        ASSERT_NE(dim, nullptr);
        ASSERT_EQ(plan.FigureList().back(), dim);
        ExpectNear(At(dim->points[1]), row.measuredEnd);
        EXPECT_EQ(dim->GetLabel(), row.text);
        Hover(-20, -20);
        if (row.check)
            row.check(*dim);
    }
    // The wide label's leader runs from the nearer arrow end past the label point.
    const QImage picture = Picture();
    EXPECT_TRUE(InkNear(picture, 12, 11)) << "the leader";
    EXPECT_TRUE(InkNear(picture, 3, 1)) << "a dimension line";
    EXPECT_TRUE(started.user.Messages().empty());

    // With no decimals: an integer and the star.
    doc.project.iZnak = 0;
    EXPECT_EQ(Clicks<DimPlan>(32800, {{30, 10}, {33.6, 10}, {31, 11}})->GetLabel(), "4*");
}

TEST_F(PlanDimensionsTest, EndsOnNodesFollowThemEndsOnLinesAndDimensionsAreFree)
{
    ASSERT_TRUE(started.started);
    MapNode* a = AddNode(1, {1, 1});
    MapNode* b = AddNode(2, {5, 1});
    Sline* line = DrawLine({3, 6}, {9, 6});
    DimPlan* tied = Clicks<DimPlan>(32800, {{1.05, 1.02}, {5.03, 0.98}, {3, 3}});
    ASSERT_NE(tied, nullptr);
    EXPECT_EQ(tied->linkedBeginNode, a);
    EXPECT_EQ(tied->linkedEndNode, b);
    ExpectNear(At(tied->points[0]), {1, 1}, 1e-12);
    EXPECT_EQ(tied->GetLabel(), "4.00*");
    // Begun on the line's end and on the other dimension's end: positions only.
    DimPlan* onEnds = Clicks<DimPlan>(32800, {{3.05, 6.02}, {1.02, 1.03}, {0, 4}});
    ExpectNear(At(onEnds->points[0]), {3, 6});
    EXPECT_EQ(onEnds->linkedBeginNode, nullptr);
    EXPECT_EQ(onEnds->linkedEndNode, a) << "the end clicked on a node";
    DimPlan* free = Clicks<DimPlan>(32800, {{10, -5}, {14, -5}, {12, -3}});
    DimPlan* onDimEnd = Clicks<DimPlan>(32800, {{14.03, -4.98}, {18, -8}, {17, -5}});
    ExpectNear(At(onDimEnd->points[0]), {14, -5});
    EXPECT_EQ(onDimEnd->linkedBeginNode, nullptr);
    ASSERT_NE(free, nullptr);
    frame.CloseTools(false);

    // The recomputation moves a node: its ends follow, the free ones stay,
    // and a line moved later does not take the dimension along.
    a->position = PointD(1, 4);
    doc.RefreshAllPlans();
    ExpectNear(At(tied->points[0]), {1, 4}, 1e-12);
    EXPECT_EQ(tied->GetLabel(), "5.00*");
    line->points[0].x = 0;
    doc.RefreshAllPlans();
    ExpectNear(At(onEnds->points[0]), {3, 6});

    // Undo and redo give copies that take their ends from the nodes again.
    frame.OnUndo();
    ASSERT_EQ(plan.FigureList().size(), 4u);
    auto* again = dynamic_cast<DimPlan*>(*std::next(plan.FigureList().begin()));
    ASSERT_NE(again, nullptr);
    ExpectNear(At(again->points[0]), {1, 4}, 1e-12);
    EXPECT_EQ(again->GetLabel(), "5.00*");
    frame.OnRedo();
    EXPECT_EQ(plan.FigureList().size(), 5u);
}

TEST_F(PlanDimensionsTest, HiddenDimensionsAreNeitherDrawnPlacedNorHoveredAndAnOlderFileLabelsTheMiddle)
{
    ASSERT_TRUE(started.started);
    DimPlan* placed = Clicks<DimPlan>(32800, {{0, 0}, {4, 0}, {2, 2}});
    ASSERT_NE(placed, nullptr);
    frame.CloseTools(false);
    const PointD inLabel = BoxCentreWorld(placed->LabelBox());

    doc.project.bShowDimLine = false;
    DimPlan* dim = Clicks<DimPlan>(32800, {{1, 5}, {3, 5}, {2, 7}});
    EXPECT_TRUE(dim->GetPointVector().empty()) << "clicks do nothing";
    frame.OnCommand(32813);
    Hover(inLabel.x, inLabel.y);
    EXPECT_FALSE(placed->hovered);
    EXPECT_FALSE(InkNear(Picture(), 2, 2, 5)) << "nothing drawn";
    Click(inLabel.x, inLabel.y);
    EXPECT_EQ(placed->editState, 0);
    doc.project.bShowDimLine = true;
    Hover(inLabel.x, inLabel.y);
    EXPECT_TRUE(placed->hovered);
    // Hidden again, the delete tool's double click elsewhere leaves it.
    doc.project.bShowDimLine = false;
    frame.OnCommand(32812);
    DoubleClick(-5, -5);
    EXPECT_EQ(plan.FigureList().size(), 1u);
    frame.CloseTools(false);
    doc.project.bShowDimLine = true;

    // A file of the older form: "legDist" and "legZn", the label on the
    // middle of the measured points; saved again, it carries "real".
    plan.FigureList().Clear();
    doc.LoadPlans("<?xml version=\"1.0\"?>\n<name>\n<Object type=\"DimPlan\">\n<legDist>1</legDist>\n"
                  "<legZn>1</legZn>\n<vecBeg>\n<DimPoint>\n<x>0</x>\n<y>0</y>\n</DimPoint>\n</vecBeg>\n"
                  "<vecEnd>\n<DimPoint>\n<x>6</x>\n<y>2</y>\n</DimPoint>\n</vecEnd>\n</Object>\n</name>\n");
    ASSERT_EQ(plan.FigureList().size(), 1u);
    auto* older = dynamic_cast<DimPlan*>(plan.FigureList().front());
    ASSERT_NE(older, nullptr);
    ExpectNear(At(older->points[2]), {3, 1}, 1e-12);
    Hover(-10, -10);
    EXPECT_TRUE(InkNear(Picture(), 3, 1, 2)) << "drawn with its label on the middle";
    const std::string saved = doc.SavePlans();
    EXPECT_NE(saved.find("<real>"), std::string::npos);
    EXPECT_EQ(saved.find("legDist"), std::string::npos);
}
