/*
 * Draws a node marker into a small image and probes pixels on, inside and outside the expected
 * ellipse. A pair of neighbouring pixels is accepted where rounding may move the outline by one.
 */
#include "model/DrawHelpers.h"

#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

#include <QImage>

#include <gtest/gtest.h>

namespace
{
bool IsInked(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)) != QColor(Qt::white); }
} // namespace

TEST(DrawHelpersTest, NodeMarkerIsTheProjectsEllipseInTheCurrentTransform)
{
    ProjectSettings project;
    project.markerRadius = 10.0f;
    project.markerAspect = 2.0f;
    // DrawNodeMarker is not given the settings, so they are installed globally first. They are a
    // local object and must be withdrawn before the test ends.
    SetProject(&project);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        Graphics g(&image);
        g.TranslateTransform(10.0f, 0.0f);
        DrawNodeMarker(g, Pen(Color(0xFF00FF00u), 1.0f), PointD(40, 50));
    }
    SetProject(nullptr);
    // Horizontal radius 20, vertical 10, about (50, 50) on the device.
    EXPECT_TRUE(IsInked(image, 70, 50) || IsInked(image, 69, 50));
    EXPECT_TRUE(IsInked(image, 30, 50));
    EXPECT_TRUE(IsInked(image, 50, 40));
    EXPECT_TRUE(IsInked(image, 50, 60) || IsInked(image, 50, 59));
    EXPECT_FALSE(IsInked(image, 50, 50));
    EXPECT_FALSE(IsInked(image, 50, 35));
    EXPECT_FALSE(IsInked(image, 75, 50));
}
