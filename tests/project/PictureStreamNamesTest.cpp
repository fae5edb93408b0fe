/*
 * Checks how pictures get stream names when several ask for the same one. Claims go one after
 * another through a single PictureStreamNames, so each answer depends on the names reserved and
 * taken before it, and the rows cannot be reordered.
 */
#include "project/PictureStreamNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Makes a new buffer on each call, so equal text gives equal bytes behind different pointers.
PictureBytes Bytes(const std::string& text)
{
    return std::make_shared<const std::vector<char>>(text.begin(), text.end());
}
} // namespace

TEST(PictureStreamNamesTest, ANameTakenByOtherBytesGivesTheLaterPictureANameOfItsOwn)
{
    struct Claim
    {
        std::string wanted;
        PictureBytes bytes;
        std::string name;
        bool write;
    };
    const PictureBytes a = Bytes("picture a"), b = Bytes("picture b"), c = Bytes("picture c");
    // The write flag is false when the bytes already have a stream. The 31-character names stay at
    // 31: the first two characters go to make room for ~2, counted in letters and not in UTF-8
    // bytes, as the Cyrillic row shows.
    const Claim claims[] = {
        {"IMG_1.JPG*1700000000", a, "IMG_1.JPG*1700000000", true},
        {"IMG_1.JPG*1700000000", a, "IMG_1.JPG*1700000000", false},                  // the same picture again
        {"IMG_1.JPG*1700000000", Bytes("picture a"), "IMG_1.JPG*1700000000", false}, // equal bytes of its own
        {"IMG_1.JPG*1700000000", b, "IMG_1.JPG*1700000000~2", true},
        {"IMG_1.JPG*1700000000", c, "IMG_1.JPG*1700000000~3", true},
        {"IMG_1.JPG*1700000000", b, "IMG_1.JPG*1700000000~2", false},
        {"img_1.jpg*1700000000", c, "IMG_1.JPG*1700000000~3", false}, // the file's names ignore letter case
        {"img_1.jpg*1700000000", Bytes("picture d"), "img_1.jpg*1700000000~4", true},
        {"commonData", a, "commonData~2", true}, // no picture replaces a stream of the save's own
        {"xml1", b, "xml1~2", true},
        {"1234567890123456789012345678901", a, "34567890123456789012345678901~2", true},
        {"1234567890123456789012345678901", b, "34567890123456789012345678901~3", true},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэ", a, "вгдеёжзийклмнопрстуфхцчшщъыьэ~2", true},
    };
    PictureStreamNames names;
    names.Reserve("commonData");
    names.Reserve("Plan");
    names.Reserve("info");
    names.Reserve("xml1");
    // Takes both long names with other bytes, so the rows that want them are forced to a suffix.
    names.Take("1234567890123456789012345678901", c);
    names.Take("абвгдеёжзийклмнопрстуфхцчшщъыьэ", c);
    for (const Claim& claim : claims)
    {
        const PictureStreamNames::Claim got = names.Take(claim.wanted, claim.bytes);
        EXPECT_EQ(got.name, claim.name) << claim.wanted;
        EXPECT_EQ(got.write, claim.write) << claim.wanted;
    }
}
