/*
 * Checks the view's mapping between world and device coordinates, then rectangles and rounding.
 * World y points up and device y down, so world points enter the matrix with y negated, and Resize
 * puts the world origin at the bottom left. Zooming, panning and fitting change that matrix; a fit
 * goes by whole zoom steps and stops at the last one that still holds the content. InitMatrix has
 * to come before these calls, because Resize and FitRect do not create a matrix themselves.
 */
#include "geometry/RectD.h"
#include "model/RoundToInt.h"
#include "model/ViewPort.h"

#include "platform/Err.h"
#include "platform/Graphics.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{
const double kStep = ViewPort::kScreenZoomStep;

ViewPort MakeView(double w, double h)
{
    ViewPort view;
    view.InitMatrix();
    view.Resize(w, h);
    return view;
}

PointD ToDevice(const ViewPort& view, double worldX, double worldY)
{
    // The matrix expects y negated. It works in single precision, which is why many checks below
    // allow a small tolerance.
    const PointF p = view.GetMatrix().TransformPoint(PointF(float(worldX), float(-worldY)));
    return PointD(p.x, p.y);
}
} // namespace

TEST(ViewPortTest, ResizePutsWorldOriginBottomLeftAndDiscardsZoom)
{
    ViewPort view = MakeView(800, 600);
    // If this zoom survived the second Resize, the mapped points below would be scaled and miss
    // their exact values.
    view.Zoom(120, PointD(10, 10));
    view.Resize(640, 480);
    const PointD d = ToDevice(view, 30, 40);
    EXPECT_DOUBLE_EQ(d.x, 30);
    EXPECT_DOUBLE_EQ(d.y, 480 - 40);

    // The way back: device y 440 in a view 480 high is world y 480 - 440 = 40.
    PointD back(30, 440);
    view.DeviceToWorld(back);
    EXPECT_NEAR(back.x, 30, 1e-4);
    EXPECT_NEAR(back.y, 40, 1e-4);

    // Here y goes in already negated and comes out negated as well: -(480 - 40) = -440.
    PointD drawn(30, -40);
    view.WorldToDevice(drawn);
    EXPECT_NEAR(drawn.x, 30, 1e-4);
    EXPECT_NEAR(drawn.y, -440, 1e-4);
}

TEST(ViewPortTest, ZoomDirectionFollowsTheSignOfTheSixteenBitDelta)
{
    struct Case
    {
        // Only the low sixteen bits count, read as a signed number: 0x10078 is 120 and zooms in,
        // 0xFF88 is -120 and zooms out. The size does not matter, so 1 zooms as far as 120, and 0
        // counts as out.
        int delta;
        double factor;
    } cases[] = {{120, kStep}, {1, kStep}, {-120, 1 / kStep}, {0, 1 / kStep}, {0x10078, kStep}, {0xFF88, 1 / kStep}};
    for (const Case& c : cases)
    {
        ViewPort view = MakeView(800, 600);
        const PointD centre(123, 456);
        const PointD before = ToDevice(view, 500, 300);
        view.Zoom(c.delta, centre);
        EXPECT_NEAR(view.GetMatrix().M11(), c.factor, 1e-6) << c.delta;
        // The centre stays where it was; other points move away from it by the factor.
        const PointF fixed = view.GetMatrix().TransformPoint(PointF(123, 456 - 600));
        // Before the zoom the matrix only shifted y by the height, so the point with y 456 - 600 =
        // -144 lay at device (123, 456). It must still be there.
        EXPECT_NEAR(fixed.x, 123, 1e-3);
        EXPECT_NEAR(fixed.y, 456, 1e-3);
        const PointD after = ToDevice(view, 500, 300);
        // For example, the 500 - 123 = 377 pixels between the point and the centre become 377
        // times the factor.
        EXPECT_NEAR(after.x - centre.x, c.factor * (before.x - centre.x), 1e-3);
        EXPECT_NEAR(after.y - centre.y, c.factor * (before.y - centre.y), 1e-3);
    }
}

TEST(ViewPortTest, PanMovesByTheDragSinceTheAnchor)
{
    ViewPort view = MakeView(800, 600);
    view.panAnchor = PointD(100, 100);
    // Each call moves by the distance from the anchor and then puts the anchor at the mouse: 10,
    // then 20, makes 30. With the anchor left at 100 the second call would add 30 and end at 40.
    // In y, -5 and then 0 turn 600 into 595.
    view.Pan(PointD(110, 95));
    view.Pan(PointD(130, 95));
    const PointD d = ToDevice(view, 0, 0);
    EXPECT_DOUBLE_EQ(d.x, 30);
    EXPECT_DOUBLE_EQ(d.y, 595);
    EXPECT_EQ(view.panAnchor, PointD(130, 95));
}

TEST(ViewPortTest, FitRectTakesWholeSteps)
{
    struct Case
    {
        RectD rect;
        int offset;
        int steps; // positive: in, negative: out
        double centreX;
    } cases[] = {
        // 100 x 100 fits; the tenth step would push its top-right corner out (50 s > 300).
        {RectD(0, 0, 100, 100), 0, 9, 400},
        // 2000 x 1000 does not fit; five steps out bring the corner inside (1000 s <= 400).
        {RectD(0, 0, 2000, 1000), 0, -5, 400},
        // An odd offset is halved towards zero: the centre moves 22 pixels right.
        {RectD(-50, -50, 50, 50), 45, 9, 422},
    };
    for (const Case& c : cases)
    {
        ViewPort view = MakeView(800, 600);
        view.FitRect(c.rect, c.offset);
        // The tolerance is relative, because rounding errors grow with the scale.
        EXPECT_NEAR(view.GetMatrix().M11(), std::pow(kStep, c.steps), 1e-4 * std::pow(kStep, c.steps));
        const PointD centre = ToDevice(view, (c.rect.xmin + c.rect.xmax) / 2, (c.rect.ymin + c.rect.ymax) / 2);
        EXPECT_NEAR(centre.x, c.centreX, 1e-2);
        EXPECT_NEAR(centre.y, 300, 1e-2);
    }
}

TEST(ViewPortTest, FitOfAPointEndsWithTheRectangleGivenAUnitExtent)
{
    ViewPort view = MakeView(800, 600);
    // Without an extent the corners would stay at the centre at every scale, and zooming in until
    // they reach the edge would never end. A unit extent gives the steps a limit.
    view.FitRect(RectD(5, 5, 5, 5), 0);
    const double scale = view.GetMatrix().M11();
    // A one-unit square about the point: the largest whole step count with its
    // top edge inside 300 pixels above the centre.
    EXPECT_GT(scale * 0.5, 300 / kStep);
    // Together with the check above, this leaves room for one step count only: a further step
    // would reach past 300.
    EXPECT_LT(scale * 0.5, 300);
    const PointD centre = ToDevice(view, 5, 5);
    EXPECT_NEAR(centre.x, 400, 1e-2);
    EXPECT_NEAR(centre.y, 300, 1e-2);

    // The printing fit of such content ends too.
    view.zoomStep = ViewPort::kPrintZoomStep;
    view.MoveToOrigin(PointD(5, -5));
    view.FitPage(RectD(5, 5, 5, 5), 200, 280);
    EXPECT_TRUE(std::isfinite(view.GetMatrix().M11()));
}

TEST(ViewPortTest, FitPageFillsThePageByFineSteps)
{
    ViewPort view = MakeView(800, 600);
    const RectD content(0, 0, 400, 200);
    // The printing sequence matters: fit to the window, switch to the fine step, bring the
    // content's top-left corner to the origin, then fit the page from there.
    view.FitRect(content, 0);
    view.zoomStep = ViewPort::kPrintZoomStep;
    view.MoveToOrigin(PointD(content.xmin, -content.ymax));
    view.FitPage(content, 200, 100); // 760 x 380 device units: the height binds
    const double scale = view.GetMatrix().M22();
    // The content is 200 units high. It fits at this scale, and one more fine step would overflow,
    // so the fit is the largest possible.
    EXPECT_LE(200 * scale, 380);
    EXPECT_GT(200 * scale * ViewPort::kPrintZoomStep, 380);
    // The top-left corner sits 3 units right of and below the page origin.
    const PointD topLeft = ToDevice(view, content.xmin, content.ymax);
    EXPECT_NEAR(topLeft.x, 3, 1e-2);
    EXPECT_NEAR(topLeft.y, 3, 1e-2);
}

TEST(ViewPortTest, RotationTransformsTurnTextAboutItsOrigin)
{
    ViewPort view = MakeView(800, 600);
    Graphics graphics(static_cast<QPaintDevice*>(nullptr));
    view.ApplyRotation(graphics, PointF(10, -20), 90.0f);
    const Matrix m = graphics.GetTransform();
    // The turn leaves the text's origin where the view alone would put it: -20 + 600 = 580.
    const PointF origin = m.TransformPoint(PointF(10, -20));
    EXPECT_NEAR(origin.x, 10, 1e-3);
    EXPECT_NEAR(origin.y, 580, 1e-3);
    // -90 degrees: +x turns to -y, counter-clockwise on the screen.
    const PointF along = m.TransformPoint(PointF(11, -20));
    EXPECT_NEAR(along.x, 10, 1e-3);
    EXPECT_NEAR(along.y, 579, 1e-3);

    // The same turn without the view's matrix: the point one unit along the text goes from (11,
    // -20) to (10, -21), with no shift by the height.
    SetRotationTransform(graphics, PointF(10, -20), 90.0f);
    const PointF bare = graphics.GetTransform().TransformPoint(PointF(11, -20));
    EXPECT_NEAR(bare.x, 10, 1e-3);
    EXPECT_NEAR(bare.y, -21, 1e-3);
}

TEST(ViewPortTest, ViewWithoutMatrixIgnoresFits)
{
    ViewPort view;
    // InitMatrix is left out on purpose of the case: neither the size nor the fit may bring a
    // matrix into being.
    view.Resize(800, 600);
    view.FitRect(RectD(0, 0, 10, 10), 0);
    EXPECT_FALSE(view.matrix.has_value());
}

TEST(RectDTest, AcceptsEqualBoundsAndRefusesReversedOnes)
{
    const RectD point(1, 2, 1, 2);
    EXPECT_EQ(point.corners[2], PointD(1, 2));
    const RectD r(0, 1, 3, 4);
    // Corners run round the rectangle from (xmin, ymin): index 1 is the next along x, index 3 the
    // one above the start.
    EXPECT_EQ(r.corners[0], PointD(0, 1));
    EXPECT_EQ(r.corners[1], PointD(3, 1));
    EXPECT_EQ(r.corners[3], PointD(0, 4));
    try
    {
        // The order is xmin, ymin, xmax, ymax, so here only x is reversed, 2 against 1; the last
        // check reverses only y.
        RectD(2, 0, 1, 5);
        FAIL() << "reversed bounds accepted";
    }
    catch (const Err& e)
    {
        EXPECT_EQ(e.Message(), "Incorrect max min values in RectD");
    }
    EXPECT_THROW(RectD(0, 5, 1, 4), Err);
}

TEST(RoundToIntTest, HalvesGoAwayFromZero)
{
    // -0.5 giving -1 rules out adding 0.5 and cutting off, which yields 0; 2.5 giving 3 rules out
    // rounding halves to even, which yields 2.
    const std::pair<double, int> cases[] = {{2.5, 3},   {-2.5, -3}, {-2.3, -2}, {0.5, 1},
                                            {-0.5, -1}, {3.0, 3},   {2.49, 2}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundToInt(value), expected) << value;
}
