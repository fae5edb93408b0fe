#include "plan/FilletLine.h"

#include "CornerScene.h"
#include "common/FilletCases.h"
#include "model/XmlDoc.h"
#include "plan/Arc1.h"
#include "settings/ProjectSettings.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace filletcases;

void ExpectSegment(const Sline* line, Segment expected, const std::string& what)
{
    ASSERT_NE(line, nullptr) << what;
    EXPECT_TRUE(Near(line->Begin(), expected.begin) && Near(line->End(), expected.end))
        << what << ": (" << line->Begin().x << ", " << line->Begin().y << ")-(" << line->End().x << ", "
        << line->End().y << ")";
}

using FilletLineTest = CornerScene;
} // namespace

// Each fillet case, its radius given by the panel's OK or by the third click.
TEST_F(FilletLineTest, ACornerIsRoundedByTrimmingBothLinesAndAddingAnArc)
{
    for (const FilletCase& row : FilletCases())
    {
        scene.plan.FigureList().Clear();
        scene.plan.ResetUndo();
        Sline* a = AddLine(row.a.begin, row.a.end);
        a->SetColor(255, 0, 0);
        Sline* b = AddLine(row.b.begin, row.b.end);
        b->SetColor(0, 0, 255);
        b->picsPlan = 0.12;
        scene.Start(25);
        scene.Click(row.pickA.x, row.pickA.y);
        scene.Click(row.pickB.x, row.pickB.y);
        ASSERT_EQ(Tool()->toolStep, 2) << row.name;
        if (row.thirdClick)
        {
            scene.Click(row.thirdClick->x, row.thirdClick->y);
            ASSERT_TRUE(row.arc) << row.name;
            EXPECT_NEAR(Project().filletRadius, row.arc->radius, 1e-5) << row.name;
        }
        else
        {
            // The panel's radius OK: the typed radius stored, the tool built,
            // then finished as a click would.
            Project().filletRadius = row.radius;
            ApplyFilletRadius();
            ASSERT_TRUE(Tool()->IsComplete()) << row.name;
            scene.Restart();
        }
        EXPECT_EQ(Tool()->toolStep, 0) << row.name << ": a fresh tool";
        EXPECT_EQ(FilletLine::Active(), Tool()) << row.name;
        EXPECT_EQ(scene.plan.History().Count(), 2u) << row.name;
        EXPECT_TRUE(panel.enabled[LinePanelControl::RadiusField]) << row.name;
        EXPECT_TRUE(panel.enabled[LinePanelControl::RadiusOk]) << row.name;
        scene.LeaveTool();

        const std::size_t expectedCount = 2 + row.splitOff.size() + (row.arc ? 1 : 0);
        ASSERT_EQ(scene.plan.FigureList().size(), expectedCount) << row.name;
        ExpectSegment(scene.Figure<Sline>(0), row.aAfter, std::string(row.name) + ", first line");
        ExpectSegment(scene.Figure<Sline>(1), row.bAfter, std::string(row.name) + ", second line");
        for (std::size_t i = 0; i < row.splitOff.size(); ++i)
        {
            const Segment expected = row.splitOff[i];
            bool found = false;
            for (std::size_t f = 2; f < expectedCount; ++f)
                if (const Sline* part = scene.Figure<Sline>(f);
                    part && Near(part->Begin(), expected.begin) && Near(part->End(), expected.end))
                {
                    found = true;
                    EXPECT_TRUE(part->bModify) << row.name;
                    // A copy of its line: colour and width.
                    const bool ofFirst = Near(part->Begin(), row.a.begin) || Near(part->Begin(), row.a.end);
                    const Sline& source = ofFirst ? *a : *b;
                    EXPECT_EQ(part->picsPlan, source.picsPlan) << row.name;
                    EXPECT_EQ(part->b, source.b) << row.name;
                }
            EXPECT_TRUE(found) << row.name << ": split-off " << expected.begin.x << ", " << expected.begin.y;
        }
        const Arc1* arc = scene.Figure<Arc1>(expectedCount - 1);
        if (!row.arc)
        {
            EXPECT_EQ(arc, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(arc, nullptr) << row.name;
        EXPECT_FALSE(arc->bStrel) << row.name;
        EXPECT_TRUE(Near(arc->Centre(), row.arc->centre)) << row.name;
        EXPECT_NEAR(arc->Radius(), row.arc->radius, 1e-5) << row.name;
        EXPECT_NEAR(arc->StartAngle(), row.arc->start, 1e-3) << row.name;
        EXPECT_NEAR(arc->SweepAngle(), row.arc->sweep, 1e-3) << row.name;
        EXPECT_EQ(arc->layer, 50) << row.name;
        const Sline& colourFrom = row.arcFromSecond ? *b : *a;
        EXPECT_EQ(arc->b, colourFrom.b) << row.name;
        EXPECT_EQ(arc->PenWidth(), colourFrom.picsPlan) << row.name;
    }
    EXPECT_TRUE(scene.user.Messages().empty()) << scene.user.Messages()[0].text;
}

TEST_F(FilletLineTest, TheCursorsCircleIsShownWithItsRadiusInThePanel)
{
    AddLine({-4, -4}, {4, 4})->SetColor(0, 160, 0);
    AddLine({-4, 4}, {4, -4});
    scene.Start(25);
    scene.Click(2, 2);
    scene.Click(2, -2);
    // The larger circle through (3, 0.5) tangent to both lines: 7.201, its
    // centre 10.183 from the corner; a point of it below the cursor.
    auto* tool = static_cast<FilletLine*>(Tool());
    const FilletLine::CursorCircle circle = tool->RadiusFromCursor(PointD(3, 0.5));
    ASSERT_TRUE(circle.centre);
    EXPECT_NEAR(circle.centre->x, 10.183, 5e-4);
    EXPECT_NEAR(circle.centre->y, 0.0, 1e-9);
    EXPECT_NEAR(circle.radius, 7.201, 5e-4);
    const double a = kPi + 10.0 * kPi / 180.0;
    const PointD onCircle(circle.centre->x + circle.radius * std::cos(a),
                          circle.centre->y + circle.radius * std::sin(a));
    auto greenNear = [&]
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const PointD d = scene.Device(onCircle);
                if (scene.image.pixelColor(int(d.x) + dx, int(d.y) + dy) == QColor(0, 160, 0))
                    return true;
            }
        return false;
    };

    panel.radii.clear();
    scene.MoveTo(3, 0.5);
    EXPECT_EQ(panel.radii, std::vector<double>{7.201});
    EXPECT_TRUE(greenNear()) << "the circle in the first line's colour";
    scene.MoveTo(-3, 0);
    EXPECT_EQ(panel.radii.back(), 0.001);
    EXPECT_FALSE(greenNear()) << "outside the sector: no circle";
    // Near the bisector the radius is the one on it, not a fraction of it.
    EXPECT_NEAR(tool->RadiusFromCursor(PointD(3, 1e-9)).radius, 7.24264, 1e-5);
    EXPECT_NEAR(tool->RadiusFromCursor(PointD(3, -1e-7)).radius, 7.24264, 1e-5);
    scene.LeaveTool();
}

TEST_F(FilletLineTest, TheTypedRadiusWaitsForBothLines)
{
    AddLine({-4, -4}, {4, 4});
    AddLine({-4, 4}, {4, -4});
    scene.Start(25);
    Project().filletRadius = 1.0;
    ApplyFilletRadius();
    scene.Click(2, 2);
    ApplyFilletRadius();
    EXPECT_EQ(scene.user.Texts(), (std::vector<std::string>{"Choose first line.", "Choose second line."}));
    EXPECT_EQ(Tool()->toolStep, 1);
    EXPECT_FALSE(Tool()->IsComplete());
    // Another pick of the first line is refused, and the tool keeps waiting.
    scene.user.ClearRecords();
    scene.Click(-1, -1);
    EXPECT_EQ(scene.user.Texts(), std::vector<std::string>{"Укажите вторую прямую"});
    EXPECT_EQ(Tool()->toolStep, 1);
    scene.LeaveTool();
    EXPECT_EQ(FilletLine::Active(), nullptr) << "the tool's end clears the active fillet tool";
    ApplyFilletRadius();
    EXPECT_EQ(scene.plan.FigureList().size(), 2u);
}

// A pick whose foot is the intersection: a level line clicked at the upright
// line's x. Taken as the first pick it sends the tool back to its first
// step when the second pick shows the intersection; as the second it is
// refused alone.
TEST_F(FilletLineTest, APickAtTheIntersectionIsRefusedByBothCornerTools)
{
    const char* kMessage = "Укажите прямую в стороне от точки пересечения";
    for (int kind : {14, 25})
    {
        for (bool firstAtCorner : {true, false})
        {
            const std::string what = std::to_string(kind) + (firstAtCorner ? ", first" : ", second");
            scene.plan.FigureList().Clear();
            scene.user.ClearRecords();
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
            scene.Start(kind);
            // First the level line (at the corner, or away from it), then the
            // upright line (away from it, or at the corner).
            scene.Click(firstAtCorner ? 2 : 5, 1);
            ASSERT_EQ(Tool()->toolStep, 1) << what;
            scene.Click(2, firstAtCorner ? 4 : 1);
            EXPECT_EQ(scene.user.Texts(), std::vector<std::string>{kMessage}) << what;
            EXPECT_EQ(Tool()->toolStep, firstAtCorner ? 0 : 1) << what;
            // Picked again away from the corner, the tool goes on.
            if (firstAtCorner)
                scene.Click(5, 1);
            scene.Click(2, 4);
            EXPECT_EQ(Tool()->toolStep, 2) << what;
            EXPECT_EQ(scene.user.Texts().size(), 1u) << what;
            scene.Click(4, 3);
            scene.LeaveTool();
            // Nothing undefined reached the plan or its file.
            const std::string text = [&]
            {
                XmlDoc doc;
                doc.CreateRoot("name");
                scene.plan.SaveXml(doc);
                return doc.ToString();
            }();
            EXPECT_EQ(text.find("nan"), std::string::npos) << what;
            EXPECT_GT(scene.plan.FigureList().size(), 2u) << what;
        }
    }
}

// The trimmed lines no longer follow their nodes, their moved ends are free
// and their kept ends stay tied: an undo, a redo or a move of a node leaves
// the trim, and the ends in space are the trimmed ones.
TEST_F(FilletLineTest, AFilletOfTiedLinesSurvivesUndoRedoAndANodeMove)
{
    MapNode* left = scene.Stereo(1, -10, 0);
    MapNode* right = scene.Stereo(2, 10, 0);
    MapNode* bottom = scene.Stereo(3, 0, -10);
    MapNode* top = scene.Stereo(4, 0, 10);
    auto tied = [&](MapNode* from, MapNode* to)
    {
        Sline* line = AddLine(from->position, to->position);
        line->GetPointVector()[0] = from->GetDimPoint();
        line->GetPointVector()[1] = to->GetDimPoint();
        line->linkedBeginNode = from;
        line->linkedEndNode = to;
        return line;
    };
    tied(left, right);
    tied(top, bottom); // the kept end is its begin
    scene.plan.CommitUndo();
    scene.Start(25);
    scene.Click(5, 0);
    scene.Click(0, 5);
    Project().filletRadius = 2.0;
    ApplyFilletRadius();
    scene.Restart();
    scene.LeaveTool();

    auto check = [&](const std::string& when)
    {
        ASSERT_EQ(scene.plan.FigureList().size(), 5u) << when;
        const Sline* level = scene.Figure<Sline>(0);
        const Sline* upright = scene.Figure<Sline>(1);
        ExpectSegment(level, {{10, 0}, {2, 0}}, when + ", level");
        ExpectSegment(upright, {{0, 10}, {0, 2}}, when + ", upright");
        EXPECT_EQ(level->linkedBeginNode, right) << when;
        EXPECT_EQ(level->linkedEndNode, nullptr) << when;
        EXPECT_EQ(upright->linkedBeginNode, top) << when;
        EXPECT_EQ(upright->linkedEndNode, nullptr) << when;
        Point3D begin, end;
        level->GetEnds3D(begin, end);
        EXPECT_EQ(end.x, 2.0) << when;
        EXPECT_EQ(end.y, 0.0) << when;
        for (std::size_t i = 2; i < 4; ++i)
        {
            const Sline* part = scene.Figure<Sline>(i);
            ASSERT_NE(part, nullptr) << when;
            EXPECT_TRUE(part->bModify) << when;
            EXPECT_EQ(part->linkedEndNode, nullptr) << when;
            EXPECT_TRUE(part->linkedBeginNode == left || part->linkedBeginNode == bottom) << when;
            EXPECT_TRUE(Near(part->End(), {0, 0})) << when;
        }
    };
    check("after the fillet");
    scene.plan.Undo();
    ExpectSegment(scene.Figure<Sline>(0), {{-10, 0}, {10, 0}}, "undone");
    scene.plan.Redo();
    check("redone");
    right->SetPoint3D(Point3D{12, 1, 0.5});
    scene.plan.UpdateDependents(right);
    ExpectSegment(scene.Figure<Sline>(0), {{10, 0}, {2, 0}}, "after the node moved");
    // Read back from the stream the kept ends are tied again and the others free.
    std::string text;
    {
        XmlDoc doc;
        doc.CreateRoot("name");
        scene.plan.SaveXml(doc);
        text = doc.ToString();
    }
    scene.plan.FigureList().Clear();
    scene.plan.LoadXml(text);
    ASSERT_EQ(scene.plan.FigureList().size(), 5u);
    EXPECT_EQ(scene.Figure<Sline>(0)->linkedBeginNode, right);
    EXPECT_EQ(scene.Figure<Sline>(0)->linkedEndNode, nullptr);
    EXPECT_TRUE(scene.Figure<Sline>(0)->bModify);
}

// The arcs both corner tools make belong to the plan they were made on, so
// that the "Plan" stream, which each plan reads for the figures of its
// number, gives them back to it: a fillet and an angle on the third plan.
TEST(CornerToolsPlanTest, TheArcsOfBothToolsComeBackWithTheirPlansFigures)
{
    PlanScene scene{20.0, 3, PointD(200.0, 150.0)};
    CornerPanel panel;
    const auto addLine = [&](PointD begin, PointD end)
    {
        auto* line = new Sline;
        line->SetPoints(DimPoint(begin), DimPoint(end));
        line->picsPlan = 0.1;
        line->onPlan = true;
        line->orientNumber = 3;
        scene.plan.FigureList().Add(line);
    };
    addLine({-4, -4}, {4, 4});
    addLine({-4, 4}, {4, -4});
    scene.Start(25);
    scene.Click(2, 2);
    scene.Click(2, -2);
    Project().filletRadius = 1.0;
    ApplyFilletRadius();
    scene.Restart();
    scene.LeaveTool();
    addLine({-4, 1}, {4, 1});
    scene.Start(14);
    for (PointD click : {PointD(-3, -3), PointD(3, 1), PointD(0, 3)})
        scene.Click(click.x, click.y);
    scene.LeaveTool();

    XmlDoc doc;
    doc.CreateRoot("name");
    scene.plan.SaveXml(doc);
    const std::string text = doc.ToString();
    ManagPlan read(3);
    read.LoadXml(text);
    ASSERT_EQ(read.FigureList().size(), scene.plan.FigureList().size());
    std::vector<const Arc1*> arcs;
    for (const Shape* shape : read.FigureList())
    {
        if (const auto* arc = dynamic_cast<const Arc1*>(shape))
            arcs.push_back(arc);
    }
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NE(arcs[0]->bStrel, arcs[1]->bStrel) << "the fillet's arc and the angle's";
    ManagPlan first(1);
    first.LoadXml(text);
    EXPECT_TRUE(first.FigureList().empty());
}
