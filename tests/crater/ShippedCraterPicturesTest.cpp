#include "platform/DataFolders.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <string>

// The report refers to its sketches by path and shows them at fixed sizes:
// the shipped files must be pictures of exactly those sizes, and drawings.
TEST(ShippedCraterPicturesTest, TheReportsSketchesDecodeAtTheirSizesAndAreDrawings)
{
    const struct
    {
        const char* name;
        int width, height;
    } pictures[] = {{"voronka1.jpg", 376, 162}, {"voronka2.jpg", 512, 214}};
    for (const auto& picture : pictures)
    {
        const QImage image(QString::fromStdString(GetProgramSourceFolder() + picture.name));
        ASSERT_FALSE(image.isNull()) << picture.name;
        EXPECT_EQ(image.width(), picture.width) << picture.name;
        EXPECT_EQ(image.height(), picture.height) << picture.name;
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 3u) << picture.name;
    }
}
