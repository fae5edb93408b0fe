#include "platform/PictureName.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PictureNameTest, NameIsTheLastThirtyOneCharactersOfNameStarAndTime)
{
    const struct
    {
        std::string fileName;
        std::string expected;
    } cases[] = {
        {"photo.jpg", "photo.jpg*1700000000"},
        // 40 characters: the name starts inside the file name.
        {"abcdefghijklmnopqrstuvwxyz0123456789.jpg", "uvwxyz0123456789.jpg*1700000000"},
        // Cyrillic counts one character each, not two UTF-8 bytes.
        {"Снимок места происшествия.jpg", "ста происшествия.jpg*1700000000"},
        // Characters compound-file names forbid.
        {"a:b!c\\d/e.jpg", "a_b_c_d_e.jpg*1700000000"},
        // What windows-1251 cannot hold is "?" already in the name.
        {"图片.jpg", "??.jpg*1700000000"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormPictureName(c.fileName, 1700000000), c.expected) << c.fileName;
    }
    EXPECT_EQ(QString::fromStdString(FormPictureName("Снимок места происшествия.jpg", 1700000000)).size(), 31);
}

TEST(PictureNameTest, ModificationTimeInSecondsOrZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    EXPECT_EQ(FileModifiedSeconds(path.toStdString()), QFileInfo(path).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(FileModifiedSeconds(dir.filePath("missing.jpg").toStdString()), 0);
}
