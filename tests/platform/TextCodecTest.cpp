#include "platform/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, CyrillicIsWindows1251ByteForByte)
{
    const std::string utf8 = "Мерный объект: АБВ абв Ёё №";
    const std::string cp1251 =
        "\xCC\xE5\xF0\xED\xFB\xE9 \xEE\xE1\xFA\xE5\xEA\xF2: \xC0\xC1\xC2 \xE0\xE1\xE2 \xA8\xB8 \xB9";
    EXPECT_EQ(TextCodec::Utf8ToCp1251(utf8), cp1251);
    EXPECT_EQ(TextCodec::Cp1251ToUtf8(cp1251), utf8);
}

TEST(TextCodec, EveryByteSurvivesAReadAndAWrite)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(TextCodec::Utf8ToCp1251(TextCodec::Cp1251ToUtf8(all)), all);
}

TEST(TextCodec, WhatWindows1251CannotHoldBecomesAQuestionMark)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\xE2\x82\xACz", "a\x88z"},                  // the euro sign is in the code page
        {"a\xE4\xB8\xADz", "a?z"},                     // a CJK character is not
        {"x\xF0\x9F\x98\x80y", "x?y"},                 // nor an emoji, one "?" for the character
        {"line1\nline2\xC3\xA9\n", "line1\nline2?\n"}, // é; the line after it is kept
        {"bad\xFF\xFEtail", "bad??tail"},              // malformed UTF-8, one "?" per byte
        {"cut\xD0", "cut?"},                           // a sequence cut off at the end
        {"", ""},
    };
    for (const auto& [utf8, cp1251] : cases)
        EXPECT_EQ(TextCodec::Utf8ToCp1251(utf8), cp1251) << utf8;
}
