/*
 * Checks the arithmetic that splits the client area into panes: a layout kind and a ratio give
 * divisors, and Compute divides the height and the width by them, dropping the fraction.
 */
#include "app/PaneLayout.h"

#include <gtest/gtest.h>

TEST(PaneLayoutTest, LayoutsDivideTheClientArea)
{
    const struct
    {
        PaneLayout::Kind kind;
        int photoRow;
        int leftPhoto;
    } cases[] = {
        {PaneLayout::Default, 410, 487}, // 800 / 1.95 = 410.26, 1000 / 2.05 = 487.8
        {PaneLayout::AllViews, 410, 487},  {PaneLayout::LeftPhoto, 727, 909}, // 800 / 1.1, 1000 / 1.1
        {PaneLayout::RightPhoto, 727, 71},                                    // 1000 / 14
        {PaneLayout::Plan, 57, 487},                                          // 800 / 14
    };
    for (const auto& c : cases)
    {
        const PaneLayout::PaneSizes sizes = PaneLayout::Compute(1000, 800, PaneLayout::DivisorsOf(c.kind, 1.95));
        EXPECT_EQ(sizes.photoRowHeight, c.photoRow) << c.kind;
        EXPECT_EQ(sizes.leftPhotoWidth, c.leftPhoto) << c.kind;
    }
}

TEST(PaneLayoutTest, SmallScreensGetALowerPhotoRow)
{
    // The limit is inclusive: a width of 1024 still gets 1.85, one pixel more gets 1.95, and 2048
    // - 1024 = 1024 counts as small.
    EXPECT_EQ(PaneLayout::LayoutRatioForScreen(1024, 0), 1.85);
    EXPECT_EQ(PaneLayout::LayoutRatioForScreen(1025, 0), 1.95);
    EXPECT_EQ(PaneLayout::LayoutRatioForScreen(2048, 1024), 1.85) << "the width is taken less the left edge";
    const PaneLayout::PaneSizes sizes =
        PaneLayout::Compute(1024, 740, PaneLayout::DivisorsOf(PaneLayout::Default, 1.85));
    // 740 / 1.85 = 400, where the ratio 1.95 would give 379.
    EXPECT_EQ(sizes.photoRowHeight, 400);
}
