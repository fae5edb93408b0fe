/*
 * Checks a line drawn between two points: the last constructor argument picks grey or green, the
 * width comes from the project settings, and neither saving nor cloning yields anything.
 */
#include "model/LineView.h"

#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

TEST(LineViewTest, GreyOrGreenAtAlpha180AndNeverSavedOrCopied)
{
    const LineView grey(PointD(1, 2), PointD(3, 4), 5, true);
    EXPECT_EQ(grey.GetPen().GetColor(), Color::FromArgb(180, 50, 50, 50));
    EXPECT_FLOAT_EQ(grey.GetPen().GetWidth(), Project().dimWid);
    EXPECT_EQ(grey.nodeNumber, 5);
    ASSERT_EQ(grey.GetPointVector().size(), 2u);
    EXPECT_EQ(grey.GetPointVector()[1].nodeNumber, DimPoint::kNone);

    LineView green(PointD(0, 0), PointD(1, 1), 1, false);
    EXPECT_EQ(green.GetPen().GetColor(), Color::FromArgb(180, 0, 255, 0));
    // Replaces the pair given to the constructor, so the count stays at 2 instead of growing to 4.
    green.SetPoints(PointD(7, 7), PointD(8, 8));
    EXPECT_EQ(green.GetPointVector().size(), 2u);
    EXPECT_EQ(green.GetPointVector()[0].x, 7.0);
    XmlDoc doc;
    doc.CreateRoot("name");
    EXPECT_FALSE(green.SaveXml(doc).IsValid());
    EXPECT_EQ(green.Clone(), nullptr);
    EXPECT_TRUE(green.GetBoundPoints().empty());

    const LineView made;
    EXPECT_EQ(made.nodeNumber, -1);
    EXPECT_TRUE(made.GetPointVector().empty());
}
