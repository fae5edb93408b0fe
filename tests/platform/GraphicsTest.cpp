/*
 * Draws with Graphics onto small white images and probes the resulting pixels, and checks path
 * geometry, hit tests and text measures by number. Each drawing happens in an inner block, so the
 * Graphics object is gone before the image is read. Probe positions are worked out by hand from
 * the transform, the pen width and the cap shape, so changing one of these in a test means working
 * out its probes again. Pictures are passed through PNG in memory, which is lossless and lets
 * colours be compared exactly.
 */
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace
{
// Colours are written as alpha, red, green, blue from the highest byte down, so this is opaque
// red.
const Color kRed(0xFFFF0000u);

QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// A pixel counts as inked as soon as it differs from pure white, so even a faint smoothed edge is
// ink.
bool IsInked(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)) != QColor(Qt::white); }

// Bounding box of the non-white pixels.
QRect InkBounds(const QImage& image)
{
    // Starts as a null rectangle, which takes over the first pixel united with it. A blank image
    // therefore returns an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInked(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Cap points are in pen widths, with y running along the line and 0 at its end. The tip stops one
// width short of the end, and the barbs reach back to -8.
CustomLineCap Arrowhead() { return CustomLineCap({PointF(-2, -8), PointF(0, -1), PointF(2, -8)}); }
} // namespace

TEST(GraphicsTest, DashesAreInPenWidthsOfTheWorldTransform)
{
    QImage image = WhiteImage(120, 40);
    {
        Graphics g(&image);
        g.ScaleTransform(2.0f, 2.0f); // a pen 1 unit wide strokes 2 pixels
        Pen pen(kRed, 1.0f);
        pen.SetDashStyle(DashStyle::Dash); // 3 on, 1 off: 6 and 2 pixels
        g.DrawLine(pen, 0.0f, 5.0f, 50.0f, 5.0f);
    }
    // The line is at y 10 in pixels and covers rows 9 and 10. With a period of 8 pixels, ink is
    // expected at x 0 to 5, 8 to 13 and 16 to 21, and the probes sit on both sides of these
    // borders.
    const struct
    {
        int x;
        bool inked;
    } probes[] = {{1, true}, {5, true}, {6, false}, {7, false}, {9, true}, {13, true}, {14, false}, {17, true}};
    for (const auto& p : probes)
    {
        EXPECT_EQ(IsInked(image, p.x, 9), p.inked) << p.x;
        EXPECT_EQ(IsInked(image, p.x, 10), p.inked) << p.x;
    }
    EXPECT_FALSE(IsInked(image, 3, 8));
    EXPECT_FALSE(IsInked(image, 3, 11));
}

TEST(GraphicsTest, StylesOutsideTheKnownNumbersStaySolidAndAlphaBlends)
{
    QImage image = WhiteImage(60, 20);
    {
        Graphics g(&image);
        Pen pen(Color(0x80FF0000u), 2.0f);
        pen.SetDashStyle(17); // a stored value no style has
        EXPECT_EQ(pen.GetDashStyle(), DashStyle::Solid);
        g.DrawLine(pen, 0.0f, 10.0f, 60.0f, 10.0f);
    }
    // If the pen were dashed 3 on and 1 off at this width, x 7 and 30 would fall into gaps. Alpha
    // 0x80 over white leaves green and blue at 255 - 128 = 127, with 2 allowed for rounding.
    for (int x : {2, 7, 30, 57})
    {
        const QColor c(image.pixel(x, 10));
        EXPECT_EQ(c.red(), 255);
        EXPECT_NEAR(c.green(), 127, 2);
        EXPECT_NEAR(c.blue(), 127, 2);
    }
}

TEST(GraphicsTest, ZeroWidthAndHairPensDrawOneDevicePixel)
{
    for (float width : {0.0f, 0.02f})
    {
        QImage image = WhiteImage(60, 60);
        {
            Graphics g(&image);
            g.ScaleTransform(10.0f, 10.0f);
            // The second width would scale to 0.2 pixels, yet both must give one full row. y 3.05
            // becomes 30.5, the middle of row 30, and the line runs from x 5 to 55, so 49 allows
            // for one missing end pixel.
            g.DrawLine(Pen(kRed, width), 0.5f, 3.05f, 5.5f, 3.05f);
        }
        const QRect ink = InkBounds(image);
        EXPECT_EQ(ink.height(), 1) << width;
        EXPECT_GE(ink.width(), 49) << width;
    }
}

TEST(GraphicsTest, CustomCapsFollowTheEndTangent)
{
    // Arrowhead barbs 8 widths back from the end and 2 widths to each side.
    struct Case
    {
        PointF from, to;
        QPoint barbs[2];   // on the barbs, halfway to the tip
        QPoint outside[2]; // beside the barbs
    } cases[] = {
        {PointF(10, 50), PointF(90, 50), {{81, 48}, {81, 52}}, {{81, 44}, {81, 56}}},
        {PointF(50, 90), PointF(50, 10), {{48, 19}, {52, 19}}, {{44, 19}, {56, 19}}},
    };
    for (const Case& c : cases)
    {
        QImage image = WhiteImage(100, 100);
        {
            Graphics g(&image);
            Pen pen(kRed, 2.0f);
            pen.SetCustomEndCap(Arrowhead());
            g.DrawLine(pen, c.from, c.to);
        }
        for (const QPoint& p : c.barbs)
            EXPECT_TRUE(IsInked(image, p.x(), p.y())) << p.x() << "," << p.y();
        for (const QPoint& p : c.outside)
            EXPECT_FALSE(IsInked(image, p.x(), p.y())) << p.x() << "," << p.y();
    }

    // A start cap points backwards out of the line's first point.
    QImage image = WhiteImage(100, 100);
    {
        Graphics g(&image);
        Pen pen(kRed, 2.0f);
        pen.SetCustomStartCap(Arrowhead());
        g.DrawLine(pen, PointF(10, 50), PointF(90, 50));
    }
    // The mirror image of the end cap: the tip is at x 12 and the barbs end at x 26, so halfway is
    // 19. The other end has no cap and must stay bare.
    EXPECT_TRUE(IsInked(image, 19, 48));
    EXPECT_FALSE(IsInked(image, 81, 48));
}

TEST(GraphicsTest, OutlineHitTestUsesThePenInDeviceSpace)
{
    GraphicsPath path;
    path.AddLine(0.0f, 0.0f, 100.0f, 0.0f);
    Matrix toDevice;
    toDevice.Scale(2.0f, 2.0f);

    const Pen wide(kRed, 1.0f); // 2 device pixels: 1 pixel either side
    // The point is scaled along with the path: 0.4 is 0.8 pixels from the line and within the 1
    // pixel half width, while 0.6 is 1.2 pixels away.
    EXPECT_TRUE(path.IsOutlineVisible(PointF(50.0f, 0.4f), wide, toDevice));
    EXPECT_FALSE(path.IsOutlineVisible(PointF(50.0f, 0.6f), wide, toDevice));
    EXPECT_FALSE(path.IsOutlineVisible(PointF(101.0f, 0.0f), wide, toDevice));

    const Pen hair(kRed, 0.0f); // one device pixel
    // A zero width pen reaches half a device pixel to each side whatever the scale: 0.2 gives 0.4
    // pixels and hits, 0.3 gives 0.6 and misses.
    EXPECT_TRUE(path.IsOutlineVisible(PointF(50.0f, 0.2f), hair, toDevice));
    EXPECT_FALSE(path.IsOutlineVisible(PointF(50.0f, 0.3f), hair, toDevice));

    Pen dashed(kRed, 1.0f);
    dashed.SetDashPattern({5.0f, 1.0f}); // 5 units on, 1 off
    EXPECT_TRUE(path.IsOutlineVisible(PointF(2.0f, 0.0f), dashed, toDevice));
    // The first gap runs from 5 to 6, so a click between dashes misses even on the line itself.
    EXPECT_FALSE(path.IsOutlineVisible(PointF(5.5f, 0.0f), dashed, toDevice));

    Pen capped(kRed, 1.0f);
    capped.SetCustomEndCap(Arrowhead());
    // The tip is at x 99 and the barb ends at x 92, y 2, which puts 95.5, 1 on the middle of the
    // barb. The plain pen covers only 0.5 to each side and misses the same point.
    EXPECT_TRUE(path.IsOutlineVisible(PointF(95.5f, 1.0f), capped, toDevice));
    EXPECT_FALSE(path.IsOutlineVisible(PointF(95.5f, 1.0f), wide, toDevice));
}

TEST(GraphicsTest, ArcAnglesAreClockwiseDirectionsFromTheCentre)
{
    GraphicsPath quarter;
    quarter.AddArc(0.0f, 0.0f, 100.0f, 100.0f, 0.0f, 90.0f);
    const auto& circle = quarter.Figures().at(0).points;
    EXPECT_NEAR(circle.front().x, 100.0f, 1e-3f);
    EXPECT_NEAR(circle.front().y, 50.0f, 1e-3f);
    EXPECT_NEAR(circle.back().x, 50.0f, 1e-3f);
    EXPECT_NEAR(circle.back().y, 100.0f, 1e-3f); // y down: 90 degrees is below the centre

    // On an ellipse the angle names a direction, not the ellipse parameter.
    GraphicsPath ellipse;
    ellipse.AddArc(0.0f, 0.0f, 200.0f, 100.0f, 45.0f, 45.0f);
    const PointF start = ellipse.Figures().at(0).points.front();
    EXPECT_NEAR(start.x - 100.0f, start.y - 50.0f, 1e-3f);
    // The radii are 100 and 50. Along the 45 degree direction both offsets equal r, and r²/100² +
    // r²/50² = 1 gives r = 100/√5, about 44.7. Read as an ellipse parameter, the angle would give
    // 70.7 across and 35.4 down instead.
    EXPECT_NEAR(start.x, 100.0f + 100.0f / std::sqrt(5.0f), 1e-3f);

    // Consecutive additions join one figure with a line.
    GraphicsPath joined;
    joined.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
    joined.AddLine(20.0f, 0.0f, 30.0f, 0.0f);
    ASSERT_EQ(joined.Figures().size(), 1u);
    EXPECT_EQ(joined.Figures()[0].points.size(), 4u);
    // Without this call the next line would be joined to the figure above, as the second one was.
    joined.StartFigure();
    joined.AddLine(0.0f, 5.0f, 10.0f, 5.0f);
    EXPECT_EQ(joined.Figures().size(), 2u);
}

TEST(GraphicsTest, CardinalCurvesPlaceControlsAtATensionThirdOfTheChord)
{
    const std::vector<PointF> points = {PointF(0, 0), PointF(10, 10), PointF(20, 0)};
    const std::vector<PointF> open = CardinalBezierPoints(points, 0.5f, false);
    // Each segment gives three points, two controls and its end; the very first point is not
    // repeated in the result. Two open segments make 6, and closing the curve adds a third segment
    // for 9, ending back at the first point.
    ASSERT_EQ(open.size(), 6u);
    EXPECT_NEAR(open[0].x, 10.0f / 6, 1e-4f); // P0 + t/3 (P1 - P0)
    EXPECT_NEAR(open[0].y, 10.0f / 6, 1e-4f);
    EXPECT_NEAR(open[1].x, 10.0f - 20.0f / 6, 1e-4f); // P1 - t/3 (P2 - P0)
    EXPECT_NEAR(open[1].y, 10.0f, 1e-4f);
    EXPECT_EQ(open[2], points[1]);

    const std::vector<PointF> closed = CardinalBezierPoints(points, 0.8f, true);
    ASSERT_EQ(closed.size(), 9u);
    EXPECT_NEAR(closed[0].x, 0.8f / 3 * (10 - 20), 1e-4f); // wraps: P0 + t/3 (P1 - P2)
    EXPECT_NEAR(closed[0].y, 0.8f / 3 * 10, 1e-4f);
    EXPECT_EQ(closed[8], points[0]);

    // Tension 0 gives straight edges: a filled closed curve is the polygon.
    QImage image = WhiteImage(40, 40);
    {
        Graphics g(&image);
        g.FillClosedCurve(Brush(kRed), {PointF(5, 5), PointF(35, 5), PointF(35, 35), PointF(5, 35)}, 0.0f);
    }
    // The far edges at 35 are exclusive, so pixels 5 to 34 are filled and nothing bulges beyond
    // the square.
    EXPECT_EQ(InkBounds(image), QRect(5, 5, 30, 30));
}

TEST(GraphicsTest, FontSizeIsInWorldUnits)
{
    const Font small("Arial", 20.0f);
    const Font large("Arial", 40.0f);
    const Font plan("Arial", 0.16f); // a plan label in metres
    EXPECT_EQ(small.GetResolvedFamilyName(), "Liberation Sans");
    // QFontInfo reports the font really matched, not the one asked for, so this passes only where
    // Qt can supply the Liberation families.
    EXPECT_EQ(QFontInfo(small.ReferenceFont()).family().toStdString(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(Font("Times New Roman", 12.0f).ReferenceFont()).family().toStdString(), "Liberation Serif");

    const RectF a = small.MeasureString("12.35");
    const RectF b = large.MeasureString("12.35");
    const RectF c = plan.MeasureString("12.35");
    // Widths must grow in step with the size, 40 / 20 = 2 and 20 / 0.16 = 125, even for a size far
    // below one pixel.
    EXPECT_NEAR(b.width / a.width, 2.0f, 0.01f);
    EXPECT_NEAR(a.width / c.width, 125.0f, 1.0f);
    // Arial's line spacing is 1.149 em; two lines are twice as tall.
    EXPECT_NEAR(a.height, 20.0f * 1.149f, 0.1f);
    EXPECT_NEAR(small.MeasureString("12.35\n7").height, 2 * a.height, 1e-3f);
    // The box is as wide as its longest line, so the short second line adds height only.
    EXPECT_NEAR(small.MeasureString("12.35\n7").width, a.width, 1e-3f);
    EXPECT_EQ(small.MeasureString("").width, 0.0f);
    const RectF at = small.MeasureString("x", PointF(3, 4));
    EXPECT_EQ(at.x, 3.0f);
    EXPECT_EQ(at.y, 4.0f);
}

TEST(GraphicsTest, TextUnderAScaledTransformMatchesTextInDevicePixels)
{
    QImage device = WhiteImage(200, 100);
    QImage world = WhiteImage(200, 100);
    {
        Graphics g(&device);
        g.DrawString("H", Font("Arial", 40.0f), Brush(Color(0xFF000000u)), PointF(20, 10));
    }
    {
        Graphics g(&world);
        g.ScaleTransform(4.0f, 4.0f);
        // Size 10 and origin 5, 2.5 under a scale of 4 equal size 40 at 20, 10, so both images
        // should show the same letter within a pixel.
        g.DrawString("H", Font("Arial", 10.0f), Brush(Color(0xFF000000u)), PointF(5, 2.5f));
    }
    const QRect a = InkBounds(device);
    const QRect b = InkBounds(world);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(a.left(), b.left(), 1);
    EXPECT_NEAR(a.top(), b.top(), 1);
    EXPECT_NEAR(a.width(), b.width(), 1);
    EXPECT_NEAR(a.height(), b.height(), 1);
    // Glyphs sit inside the measured box, right of its margin.
    const RectF box = Font("Arial", 40.0f).MeasureString("H", PointF(20, 10));
    // The left margin is a sixth of the font size; in whole numbers 40 / 6 is 6, and with one
    // pixel of slack the ink may start at 25.
    EXPECT_GE(a.left(), 20 + 40 / 6 - 1);
    EXPECT_LE(a.right(), box.Right());
    EXPECT_LE(a.bottom(), box.Bottom());

    // A second line starts one line spacing lower.
    QImage twoLines = WhiteImage(200, 200);
    {
        Graphics g(&twoLines);
        g.DrawString("H\nH", Font("Arial", 40.0f), Brush(Color(0xFF000000u)), PointF(20, 10));
    }
    // The ink runs from the top of the first letter to the bottom of the second, which is one
    // letter height plus one line spacing.
    EXPECT_NEAR(InkBounds(twoLines).height(), a.height() + Font("Arial", 40.0f).GetLineSpacing(), 1.5);
}

TEST(GraphicsTest, ImageFillsTheParallelogramOfThreePoints)
{
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            source.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    const Picture picture = Picture::FromBytes(std::vector<char>(png.begin(), png.end()));
    ASSERT_FALSE(picture.IsEmpty());

    struct Case
    {
        // The points are where the picture's top left, top right and bottom left corners go; the
        // fourth corner follows from them. The left half is red and the right half blue, so the
        // colours meet at x 30 in the first case and at y 30 in the second, and the probes stay 10
        // pixels away from that border.
        std::array<PointF, 3> destination;
        QPoint red, blue, outside;
    } cases[] = {
        {{PointF(10, 10), PointF(50, 10), PointF(10, 30)}, {20, 20}, {40, 20}, {55, 20}},
        // Turned a quarter clockwise: the picture's x axis runs down the device.
        {{PointF(50, 10), PointF(50, 50), PointF(30, 10)}, {40, 20}, {40, 40}, {20, 20}},
    };
    for (const Case& c : cases)
    {
        QImage image = WhiteImage(60, 60);
        {
            Graphics g(&image);
            g.DrawImage(picture, c.destination);
        }
        EXPECT_EQ(QColor(image.pixel(c.red)), QColor(Qt::red));
        EXPECT_EQ(QColor(image.pixel(c.blue)), QColor(Qt::blue));
        EXPECT_EQ(QColor(image.pixel(c.outside)), QColor(Qt::white));
    }
}

TEST(GraphicsTest, ThePageScaleFollowsEveryTransformAndPicturesComeFromTheirFullSize)
{
    QImage image = WhiteImage(100, 100);
    {
        Graphics g(&image);
        g.SetPageScale(4.0);
        // The shift is in page units too: the square covers 5 to 10 on both axes, which is pixels
        // 20 to 40.
        g.SetTransform(Matrix(1.0f, 0.0f, 0.0f, 1.0f, 5.0f, 5.0f));
        g.FillRectangle(Brush(kRed), 0.0f, 0.0f, 5.0f, 5.0f);
        // A reset leaves the page scale: units of the page, not device pixels.
        g.ResetTransform();
        g.FillRectangle(Brush(kRed), 20.0f, 0.0f, 2.0f, 2.0f);
    }
    // The image is cut at row 10 because one box around both rectangles would say little about
    // either. Rows in the copy count from 0, so the square at y 20 appears at 10.
    EXPECT_EQ(InkBounds(image.copy(0, 10, 100, 90)), QRect(20, 10, 20, 20));
    EXPECT_EQ(InkBounds(image.copy(0, 0, 100, 10)), QRect(80, 0, 8, 8));

    // A picture of single-pixel detail, 64 pixels drawn into 8 units at 8
    // device pixels a unit: the full picture, pixel for pixel, not a reduced copy.
    QImage checker(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    checker.save(&buffer, "PNG");
    const Picture picture = Picture::FromBytes(std::vector<char>(png.begin(), png.end()));
    QImage printed = WhiteImage(64, 64);
    {
        Graphics g(&printed);
        g.SetPageScale(8.0);
        g.DrawImage(picture, {PointF(0, 0), PointF(8, 0), PointF(0, 8)});
    }
    // An odd sum of x and y is black, an even one white, so a shift by one pixel would swap the
    // colours and a picture reduced and enlarged again would turn grey. The last probe is the far
    // corner.
    for (const QPoint p : {QPoint(10, 10), QPoint(11, 10), QPoint(40, 41), QPoint(63, 63)})
        EXPECT_EQ(QColor(printed.pixel(p)), QColor(checker.pixel(p))) << p.x() << "," << p.y();
}
