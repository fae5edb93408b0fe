/*
 * Exercises the plan's arc figure: its label, painting, hover test, radius drag, movement with the
 * plan and its XML record. Most of the tests put arcs straight on a plan's figure list and then
 * work through the plan or a painted scene, reading results back from the arc, the image or the
 * recorded shell calls. The arc's start and sweep run clockwise in degrees, while world angles run
 * counter-clockwise, so expected positions use the negated angle.
 */
#include "plan/Arc1.h"

#include "PlanScene.h"
#include "geometry/GeometryHelpers.h"
#include "model/PointMulti2.h"
#include "model/XmlDoc.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// A tolerance of 0 demands equal coordinates; the tests use it where a value must come through
// unchanged.
void ExpectAt(PointD actual, PointD expected, double tolerance, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// The figure list holds the new arc, and the caller only borrows the returned pointer. The arc is
// marked as on the plan by hand because no creation tool runs here.
Arc1* AddArc(ManagPlan& plan, PointD centre, double radius, float start, float sweep, bool labelled)
{
    auto* arc = new Arc1(centre, radius, start, sweep, labelled);
    arc->onPlan = true;
    plan.FigureList().Add(arc);
    return arc;
}

std::string PlanText(ManagPlan& plan)
{
    XmlDoc doc;
    doc.CreateRoot("name");
    plan.SaveXml(doc);
    return doc.ToString();
}

// Looks for a pixel that is not pure white in a square of 2r + 1 pixels around the point, so r = 1
// searches 3 x 3 and r = 8 searches 17 x 17. The slack absorbs rounding to whole pixels.
bool Ink(const PlanScene& scene, PointD world, int r = 1)
{
    const PointD d = scene.Device(world);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
        {
            const int x = int(std::lround(d.x)) + dx, y = int(std::lround(d.y)) + dy;
            // The bounds are tested before the pixel is read, since QImage has no valid pixel
            // outside its size. A point off the image thus counts as having no ink.
            if (x >= 0 && y >= 0 && x < scene.image.width() && y < scene.image.height()
                && scene.image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    return false;
}
} // namespace

TEST(Arc1Test, TheLabelStandsOnTheCircleAtTheArcsMiddle)
{
    ScopedProject project;
    const double kDeg = 3.14159265358979 / 180.0;
    // The label's world angle is 360 minus the middle of the arc, which is start plus half the
    // sweep. For 300 and 90 the middle is 345, giving 15; for 45 and 37.5 it is 63.75, giving
    // 296.25.
    struct Row
    {
        float start, sweep;
        double worldAngleDeg; // where the label sits, seen from the centre
        const char* text;
    } rows[] = {
        {300.0f, 90.0f, 15.0, "90.0гр"},
        {330.0f, 60.0f, 0.0, "60.0гр"}, // the middle, 360, wraps to 0
        {45.0f, 37.5f, 360.0 - 63.75, "37.5гр"},
    };
    for (const Row& row : rows)
    {
        const Arc1 arc(PointD(2, 1), 3.0, row.start, row.sweep, true);
        const PointD expected(2 + 3 * std::cos(row.worldAngleDeg * kDeg), 1 + 3 * std::sin(row.worldAngleDeg * kDeg));
        ExpectAt(arc.LabelPosition(), expected, 1e-5, row.text);
        EXPECT_EQ(arc.LabelText(), row.text);
        EXPECT_EQ(arc.layer, 90);
    }
    // Without a label the arc goes on layer 50 instead of 90 and its text is empty. No pen was
    // set, so its width is the project's dimension width.
    const Arc1 plain(PointD(2, 1), 3.0, 0.0f, 90.0f, false);
    EXPECT_EQ(plain.layer, 50);
    EXPECT_EQ(plain.LabelText(), "");
    EXPECT_FLOAT_EQ(float(plain.PenWidth()), Project().dimWid);
}

// At 200 px to the metre the heads of an arc of the dimension width
// (0.0166) reach 11 pen widths back along the arc and 3 either side.
TEST(Arc1Test, ALabelledArcHasAnArrowHeadAtBothEndsAndAnUnlabelledOneNone)
{
    for (bool labelled : {true, false})
    {
        PlanScene scene(200.0, 1, PointD(30.0, 280.0));
        const PointD c(0.6, 0.7);
        const double r = 0.5;
        const double w = Project().dimWid;
        // From the right of the centre, clockwise as the plan shows it, down to below it.
        AddArc(scene.plan, c, r, 0.0f, 90.0f, labelled);
        scene.Paint();
        const char* what = labelled ? "labelled" : "unlabelled";
        // The arc itself, and nothing on the far side of its circle.
        for (double deg : {-20.0, -45.0, -70.0})
        {
            const double a = deg * 3.14159265358979 / 180.0;
            EXPECT_TRUE(Ink(scene, PointD(c.x + r * std::cos(a), c.y + r * std::sin(a)))) << what << " " << deg;
        }
        // The leftmost point of the circle lies at 180 degrees, well outside the sweep, so ink
        // here would mean a full circle was drawn.
        EXPECT_FALSE(Ink(scene, PointD(c.x - r, c.y), 2)) << what;
        // The outer barb of the head at the start (right of the centre; the arc
        // leaves it downward) and of the head at the end (below the centre; the
        // arc arrives there going left).
        const PointD startBarb(c.x + r + 2.4 * w, c.y - 9.0 * w);
        // Both probes lie 9 pen widths back from the tip and 2.4 to the outer side, just within
        // the head's 11 by 3. At this scale that is about 30 and 8 pixels, clear of the stroke,
        // which is only some 3 pixels wide.
        const PointD endBarb(c.x + 9.0 * w, c.y - r - 2.4 * w);
        EXPECT_EQ(Ink(scene, startBarb), labelled) << what;
        EXPECT_EQ(Ink(scene, endBarb), labelled) << what;
        // The angle's text, hanging right and down from the middle of the arc.
        const PointD label(c.x + r * std::cos(-kPi / 4), c.y + r * std::sin(-kPi / 4));
        // The search square is wide because text has gaps between its strokes, and a small probe
        // could land in one.
        EXPECT_EQ(Ink(scene, PointD(label.x + 0.25, label.y - 0.09), 8), labelled) << what;
    }
}

TEST(Arc1Test, HoverIsStrictlyInsideTheLabelBoxOrOnTheStroke)
{
    PlanScene scene(100.0, 1, PointD(200.0, 150.0));
    Arc1* labelled = AddArc(scene.plan, PointD(0, 0), 1.0, 300.0f, 90.0f, true);
    scene.Paint();
    const auto box = labelled->LabelBox();
    // The probes below take corner 0 as the smaller and corner 3 as the larger in both drawing
    // coordinates, so this order must hold before midpoints and edges mean anything.
    ASSERT_LT(box[0].x, box[3].x);
    ASSERT_LT(box[0].y, box[3].y);
    Graphics g(&scene.image);
    struct Probe
    {
        PointD draw;
        bool hovered;
    } probes[] = {
        {{(box[0].x + box[3].x) / 2, (box[0].y + box[3].y) / 2}, true},
        {{box[0].x + 1e-6, box[0].y + 1e-6}, true},
        {{box[0].x, (box[0].y + box[3].y) / 2}, false}, // on the left edge
        {{(box[0].x + box[3].x) / 2, box[3].y}, false}, // on the bottom edge
        {{box[3].x + 0.01, box[3].y}, false},
    };
    for (const Probe& p : probes)
    {
        // The two mouse positions are set directly so that a probe exactly on an edge is not
        // shifted by a conversion from pixels. They must describe the same point, and world y is
        // drawing y negated.
        scene.vp.mouseDraw = p.draw;
        scene.vp.mouseWorld = PointD(p.draw.x, -p.draw.y);
        EXPECT_EQ(labelled->HitTest(g, scene.vp), p.hovered) << p.draw.x << " " << p.draw.y;
        EXPECT_EQ(labelled->hovered, p.hovered);
    }

    // An unlabelled arc answers on its stroke (here 4 pixels wide) only.
    Arc1* plain = AddArc(scene.plan, PointD(0, 0), 1.0, 0.0f, 90.0f, false);
    plain->SetPen(0, 0, 0, 0.04);
    const double s = std::sqrt(0.5);
    // With a pen of 0.04 the stroke reaches 0.02 to either side of radius 1. A mouse at distance
    // 1.015 is therefore on it and one at 1.05 is not; s puts both on the diagonal at the middle
    // of the sweep.
    struct Mouse
    {
        PointD world;
        bool hovered;
    } mice[] = {
        {{s, -s}, true},                 // on the arc
        {{1.015 * s, -1.015 * s}, true}, // within half the pen
        {{1.05 * s, -1.05 * s}, false},
        {{s, s}, false},  // on the circle, outside the sweep
        {{0, 0}, false},  // the centre
        {{-1, 0}, false}, // beyond either end
    };
    for (const Mouse& m : mice)
    {
        scene.vp.SetMousePoint(scene.Device(m.world));
        EXPECT_EQ(plain->HitTest(g, scene.vp), m.hovered) << m.world.x << " " << m.world.y;
    }
}

TEST(Arc1Test, DraggingTheRadiusKeepsCentreAndAnglesAndLiftsTheArcToTheDimensionLayer)
{
    for (bool showDimensions : {true, false})
    {
        PlanScene scene(20.0, 1, PointD(200.0, 150.0));
        Project().bShowDimLine = showDimensions;
        Arc1* arc = AddArc(scene.plan, PointD(1, 1), 2.0, 0.0f, 90.0f, false);
        arc->SetPen(0, 0, 0, 0.1);
        ASSERT_EQ(arc->layer, 50);
        scene.StartMove();
        // Taken up on its stroke (below-right of the centre), put down 3 from the centre.
        scene.Click(1 + 2 * std::sqrt(0.5), 1 - 2 * std::sqrt(0.5));
        // With dimensions shown, the first click takes the arc up and blocks other editing until
        // it is put down. With them hidden the arc does not respond and editing stays allowed.
        EXPECT_EQ(arc->editState, showDimensions ? 1 : 0);
        EXPECT_EQ(scene.shell.editAllowed, !showDimensions);
        // This point is straight above the centre, outside the sweep from right to below. Only its
        // distance of 3 sets the new radius; its direction leaves the angles alone.
        scene.Click(1, 4);
        if (!showDimensions)
        {
            EXPECT_EQ(arc->Radius(), 2.0);
            EXPECT_EQ(scene.shell.Count("CommitPlanEdit"), 0);
            continue;
        }
        EXPECT_EQ(arc->editState, 0);
        EXPECT_TRUE(scene.shell.editAllowed);
        EXPECT_EQ(scene.shell.Count("CommitPlanEdit"), 1);
        EXPECT_NEAR(arc->Radius(), 3.0, 1e-9);
        ExpectAt(arc->Centre(), PointD(1, 1), 0.0);
        EXPECT_EQ(arc->StartAngle(), 0.0f);
        EXPECT_EQ(arc->SweepAngle(), 90.0f);
        // Middle at 45 in the arc's angles: world direction 315.
        ExpectAt(arc->LabelPosition(), PointD(1 + 3 * std::sqrt(0.5), 1 - 3 * std::sqrt(0.5)), 1e-5);
        // The arc was created unlabelled on layer 50, yet after the drag it is on the layer that
        // labelled arcs use.
        EXPECT_EQ(arc->layer, 90);
    }
}

TEST(Arc1Test, ArcsTurnAndMoveWithTheirPlan)
{
    PlanScene scene;
    // A start of 0 far from the origin: its start point's direction prints as 360.0.
    Arc1* far = AddArc(scene.plan, PointD(1000, 1000), 2.0, 0.0f, 90.0f, false);
    Arc1* labelled = AddArc(scene.plan, PointD(2, 0), 1.0, 10.0f, 90.0f, true);
    const PointD labelBefore = labelled->LabelPosition();

    scene.plan.RotatePlan(kPi / 2, PointD(0, 0), false);
    ExpectAt(far->Centre(), PointD(-1000, 1000), 1e-9);
    // The plan turns counter-clockwise and the arc's angles run clockwise, so the quarter turn is
    // subtracted: 0 - 90 wraps to 270.
    EXPECT_NEAR(far->StartAngle(), 270.0f, 1e-3);
    EXPECT_EQ(far->Radius(), 2.0);
    EXPECT_EQ(far->SweepAngle(), 90.0f);
    ExpectAt(labelled->Centre(), PointD(0, 2), 1e-9);
    EXPECT_NEAR(labelled->StartAngle(), 280.0f, 1e-3) << "10 - 90 wraps into [0, 360)";
    // A quarter turn counter-clockwise about the origin takes (x, y) to (-y, x), and the label has
    // to follow the same rule as the centre.
    ExpectAt(labelled->LabelPosition(), PointD(-labelBefore.y, labelBefore.x), 1e-5);
    EXPECT_EQ(labelled->LabelText(), "90.0гр");

    // Turned back by less than it stands at: no wrap.
    scene.plan.RotatePlan(-kPi / 6, PointD(0, 0), false);
    // Turning 30 degrees clockwise adds to the start angle: 280 + 30 = 310.
    EXPECT_NEAR(labelled->StartAngle(), 310.0f, 1e-3);

    // The plan moved (and the summary plan's copy placed): the arc goes along.
    const PointD centre = labelled->Centre(), label = labelled->LabelPosition();
    scene.plan.MovePlan(Point3D{10, -5, 0}, false);
    ExpectAt(labelled->Centre(), PointD(centre.x + 10, centre.y - 5), 1e-9);
    ExpectAt(labelled->LabelPosition(), PointD(label.x + 10, label.y - 5), 1e-4);
    // This point marks the plan's origin, which the copied plan shifts to (0, 0). It is put on the
    // labelled arc's centre, so the copied arc must end up centred there.
    auto* origin = new PointMulti2;
    origin->position = PointD(centre.x + 10, centre.y - 5);
    scene.plan.FigureList().Add(origin);
    ManagPlan copy(scene.plan);
    const Arc1* placed = nullptr;
    // The copy holds both arcs, so the label flag picks out the one whose centre was used as the
    // origin.
    for (Shape* s : copy.FigureList())
        if (auto* arc = dynamic_cast<Arc1*>(s); arc && arc->bStrel)
            placed = arc;
    ASSERT_NE(placed, nullptr);
    ExpectAt(placed->Centre(), PointD(0, 0), 1e-9);
    copy.Clear();
}

TEST(Arc1Test, ThePlanStreamHoldsBothArcsExactlyAndReadsThemBack)
{
    PlanScene scene;
    Arc1* labelled = AddArc(scene.plan, PointD(1.5, -2.25), 3.0, 315.0f, 90.0f, true);
    labelled->SetPen(252, 75, 217, 1.0);
    Arc1* plain = AddArc(scene.plan, PointD(2, 2), 2.0, 90.0f, 90.0f, false);
    plain->SetPen(0, 0, 255, 0.02);
    plain->orientNumber = 1;
    const std::string text = PlanText(scene.plan);
    // The whole text is compared, so element order and number format count too. Here endAng holds
    // the sweep and not an end angle: the first arc starts at 315 and would end at 45, but 90 is
    // written. The pen width is stored in picsPlan.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n"
              "<Object type=\"Arc1\">\n"
              "<orientNumber>1</orientNumber>\n"
              "<r>252</r>\n<g>75</g>\n<b>217</b>\n"
              "<picsPlan>1</picsPlan>\n"
              "<cenx>1.5</cenx>\n<ceny>-2.25</ceny>\n<rad>3</rad>\n"
              "<startAng>315</startAng>\n<endAng>90</endAng>\n"
              "<bStrel>1</bStrel>\n"
              "</Object>\n"
              "<Object type=\"Arc1\">\n"
              "<orientNumber>1</orientNumber>\n"
              "<r>0</r>\n<g>0</g>\n<b>255</b>\n"
              "<picsPlan>0.02</picsPlan>\n"
              "<cenx>2</cenx>\n<ceny>2</ceny>\n<rad>2</rad>\n"
              "<startAng>90</startAng>\n<endAng>90</endAng>\n"
              "<bStrel>0</bStrel>\n"
              "</Object>\n"
              "</name>\n");

    ManagPlan read(1);
    read.LoadXml(text);
    ASSERT_EQ(read.FigureList().size(), 2u);
    const auto* a = dynamic_cast<Arc1*>(read.FigureList().front());
    const auto* p = dynamic_cast<Arc1*>(read.FigureList().back());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(a->bStrel);
    EXPECT_EQ(a->LabelText(), "90.0гр");
    ExpectAt(a->LabelPosition(), labelled->LabelPosition(), 0.0);
    // The record has no layer element; on reading, the layer follows from bStrel, 90 with a label
    // and 50 without.
    EXPECT_EQ(a->layer, 90);
    EXPECT_FALSE(p->bStrel);
    EXPECT_EQ(p->layer, 50);
    EXPECT_EQ(p->PenWidth(), 0.02);
    int red = 0, green = 0, blue = 0;
    p->GetColor(red, green, blue);
    EXPECT_EQ(blue, 255);
    // Saving what was read must give the same text, which also covers the values not checked one
    // by one above.
    EXPECT_EQ(PlanText(read), text);
    read.Clear();
    // Another plan's reading of the same stream leaves them to plan 1.
    ManagPlan other(2);
    // Loading takes only the elements whose orientNumber matches the plan's own number.
    other.LoadXml(text);
    EXPECT_TRUE(other.FigureList().empty());
}

TEST(Arc1Test, AnElementWithoutBStrelIsUnlabelledWithAWholeWidthAndOneWithoutAKeyIsSkipped)
{
    ScopedProject project;
    const std::string keys[] = {"picsPlan", "r", "g", "b", "cenx", "ceny", "rad", "startAng", "endAng"};
    // Builds a record for plan 2 that lacks the named key. An empty name matches none of the keys,
    // so the record then holds all nine; bStrel is left out in every case.
    auto element = [&](const std::string& left)
    {
        const std::string values[] = {"0.0166", "10", "20", "30", "1", "2", "3", "45", "90"};
        std::string text = "<name>\n<Object type=\"Arc1\">\n<orientNumber>2</orientNumber>\n";
        for (int i = 0; i < 9; ++i)
            if (keys[i] != left)
                text += "<" + keys[i] + ">" + values[i] + "</" + keys[i] + ">\n";
        return text + "</Object>\n</name>\n";
    };
    ManagPlan plan(2);
    plan.LoadXml(element(""));
    ASSERT_EQ(plan.FigureList().size(), 1u);
    const auto* arc = dynamic_cast<Arc1*>(plan.FigureList().front());
    ASSERT_NE(arc, nullptr);
    EXPECT_FALSE(arc->bStrel);
    // The record says 0.0166, but without bStrel only the whole part is kept, giving 0. The plain
    // arc in the test before kept its 0.02 because its record has bStrel.
    EXPECT_EQ(arc->PenWidth(), 0.0);
    EXPECT_EQ(arc->orientNumber, 2);
    ExpectAt(arc->Centre(), PointD(1, 2), 0.0);
    plan.Clear();
    for (const std::string& key : keys)
    {
        plan.LoadXml(element(key));
        EXPECT_TRUE(plan.FigureList().empty()) << key;
        // Emptying the plan keeps a figure accepted for one key from failing the checks for the
        // keys after it.
        plan.Clear();
    }
}
