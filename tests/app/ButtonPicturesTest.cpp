#include "app/ButtonPictures.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

// The two turning pictures are built in, drawn, and one is the other mirrored.
TEST(ButtonPicturesTest, TheTurningPicturesAreBuiltInAndMirrorEachOther)
{
    const QImage left = ButtonPicture(248).pixmap(16, 16).toImage();
    const QImage right = ButtonPicture(249).pixmap(16, 16).toImage();
    ASSERT_EQ(left.size(), QSize(16, 16));
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            drawn += left.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    EXPECT_GT(drawn, 40);
    EXPECT_EQ(left.mirrored(true, false).convertToFormat(QImage::Format_ARGB32),
              right.convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(ButtonPicture(1).isNull());
}

// The properties dialog's font pictures are built in and drawn.
TEST(ButtonPicturesTest, TheFontPicturesAreBuiltIn)
{
    for (int bitmap : {231, 227, 228})
    {
        const QImage picture = ButtonPicture(bitmap).pixmap(16, 16).toImage();
        ASSERT_EQ(picture.size(), QSize(16, 16)) << bitmap;
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                drawn += picture.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        EXPECT_GT(drawn, 20) << bitmap;
    }
}
