/*
 * Builds JPEG and BMP files byte by byte and asks the two checks whether the data is complete.
 * JPEGs are joined from segments, so that a case can leave out, cut or repeat a part; BMPs come
 * from a header builder that can claim more pixels than it appends. Both checks get raw bytes and
 * a size, and no decoder is involved.
 */
#include "platform/PictureCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A segment: its marker, its length (which counts itself) and its body.
Bytes Segment(unsigned char code, const Bytes& body)
{
    // The two length bytes count themselves and go high byte first: a body of 5 bytes is written
    // with the length 00 07.
    const std::size_t length = body.size() + 2;
    Bytes out = {0xFF, code, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length & 0xFF)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool JpegWhole(const Bytes& b) { return PictureCheck::JpegEndsWhole(b.data(), b.size()); }
bool BmpHolds(const Bytes& b) { return PictureCheck::BmpHoldsItsRows(b.data(), b.size()); }

// Writes v over four existing bytes, lowest byte first, as BMP fields are stored: 26 becomes 1A 00
// 00 00. The caller sees to it that at + 3 lies inside b.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A BMP file header and an info header of `headerSize` bytes (40 or more):
// width, height, bit count and compression at their places; pixelBytes bytes
// of pixels follow the header directly.
Bytes Bmp(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t compression,
          std::size_t pixelBytes, std::uint32_t headerSize = 40)
{
    Bytes b(14 + headerSize + pixelBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The pixels start after the 14-byte file header and the info header, at 54 for the usual 40
    // bytes.
    Put32(b, 10, 14 + headerSize);
    Put32(b, 14, headerSize);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    // The cast keeps the bit pattern of a negative height, which marks rows stored from the top
    // down.
    Put32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    // Just the low byte is written, enough for bit counts up to 255.
    b[28] = static_cast<unsigned char>(bitCount);
    Put32(b, 30, compression);
    return b;
}
} // namespace

TEST(PictureCheckTest, AJpegIsWholeWhenItsLastScanMeetsTheEndMarker)
{
    const Bytes soi = {0xFF, 0xD8}, eoi = {0xFF, 0xD9};
    const Bytes app0 = Segment(0xE0, {'J', 'F', 'I', 'F', 0});
    // An EXIF block holding a whole thumbnail, end marker included.
    const Bytes exif = Segment(0xE1, {'E', 'x', 'i', 'f', 0, 0, 0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 7, 0xFF, 0xD9});
    const Bytes scan = Segment(0xDA, {1, 1, 0, 0, 63, 0});
    // Coded data with a stuffed zero (FF 00) and a restart marker, as decoders meet them.
    const Bytes data = {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0x78};
    const Bytes table = Segment(0xC4, {0, 1, 2, 3});
    Bytes cutSegment = Join({soi, app0});
    // Takes 3 of the 5 body bytes of the last segment, whose length field then promises more than
    // is left.
    cutSegment.resize(cutSegment.size() - 3);
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool whole;
    } cases[] = {
        {"baseline", Join({soi, app0, scan, data, eoi}), true},
        {"bytes after the end marker", Join({soi, scan, data, eoi, {0, 1, 2, 0xFF}}), true},
        {"fill bytes before the end marker", Join({soi, scan, data, {0xFF, 0xFF, 0xFF}, eoi}), true},
        {"stray bytes between segments", Join({soi, app0, {0, 0, 7}, scan, data, eoi}), true},
        {"two scans with a table between", Join({soi, scan, data, table, scan, data, eoi}), true},
        {"a thumbnail's end marker, then a whole scan", Join({soi, exif, scan, data, eoi}), true},
        {"a thumbnail's end marker only", Join({soi, exif, scan, data}), false},
        {"cut after the scan header", Join({soi, app0, scan}), false},
        {"cut inside the data", Join({soi, scan, {0x12, 0xFF, 0x00}}), false},
        {"cut after a restart marker", Join({soi, scan, {0x12, 0xFF, 0xD0}}), false},
        {"cut inside a segment", cutSegment, false},
        {"a segment longer than the file", Join({soi, {0xFF, 0xE0, 0x40, 0x00, 1, 2}}), false},
        {"the second scan cut", Join({soi, scan, data, table, scan, {0x11}}), false},
        {"an end marker before any scan", Join({soi, app0, eoi}), false},
        {"no JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a'}, false},
    };
    // In the false cases either no end marker follows the last scan or a segment runs past the
    // data. The marker inside the EXIF block does not count, because that segment is stepped over
    // by its length.
    for (const Case& c : cases)
        EXPECT_EQ(JpegWhole(c.bytes), c.whole) << c.what;
}

TEST(PictureCheckTest, AnUncompressedBmpMustHoldItsRows)
{
    const std::uint32_t kRgb = 0, kRle8 = 1, kBitFields = 3;
    // 10 pixels of 24 bits: 30 bytes, padded to 32 per row.
    Bytes os2(26 + 3 * 32, 0);
    os2[0] = 'B';
    os2[1] = 'M';
    Put32(os2, 10, 26);
    // This older header is 12 bytes long, so the pixels start at 14 + 12 = 26.
    Put32(os2, 14, 12);
    os2[18] = 10; // 16-bit width and height
    os2[20] = 3;
    os2[22] = 1;
    os2[24] = 24;
    Bytes os2Cut = os2;
    os2Cut.pop_back();
    Bytes offsetBeyondTheFile = Bmp(1, 1, 8, kRgb, 4);
    // The file is just 14 + 40 + 4 = 58 bytes long.
    Put32(offsetBeyondTheFile, 10, 100000);
    struct Case
    {
        const char* what;
        Bytes bytes;
        // True also for what the check leaves to the decoder: run-length data, a zero width and
        // files that are no BMP. False means that the rows cannot all be there.
        bool holds;
    } cases[] = {
        {"24 bits, rows padded", Bmp(10, 3, 24, kRgb, 3 * 32), true},
        {"one byte short", Bmp(10, 3, 24, kRgb, 3 * 32 - 1), false},
        {"rows from the top down", Bmp(10, -3, 24, kRgb, 3 * 32), true},
        {"rows from the top down, short", Bmp(10, -3, 24, kRgb, 2 * 32), false},
        {"1 bit", Bmp(33, 2, 1, kRgb, 2 * 8), true},
        {"1 bit, short", Bmp(33, 2, 1, kRgb, 2 * 8 - 1), false},
        {"bit fields", Bmp(4, 4, 32, kBitFields, 64, 56), true},
        {"bit fields, short", Bmp(4, 4, 32, kBitFields, 63, 56), false},
        {"OS/2 header", os2, true},
        {"OS/2 header, short", os2Cut, false},
        {"run-length coded: its length is the decoder's to judge", Bmp(1000, 1000, 8, kRle8, 4), true},
        {"claims beyond 64 bits of bytes", Bmp(0x7FFFFFFF, -0x7FFFFFFF - 1, 32, kRgb, 0), false},
        {"pixel offset beyond the file", offsetBeyondTheFile, false},
        {"no width: the decoder refuses it", Bmp(0, 5, 24, kRgb, 0), true},
        {"no BMP", Bytes{'G', 'I', 'F', '8', '9', 'a'}, true},
    };
    // Rows are padded to 4 bytes: 33 pixels of 1 bit need 5 bytes and take 8, so two rows need 16.
    // In the largest claim the height is the lowest 32-bit value, whose magnitude does not fit in
    // the same type, and the byte count comes to about 1.8e19, more than a signed 64-bit number
    // holds.
    for (const Case& c : cases)
        EXPECT_EQ(BmpHolds(c.bytes), c.holds) << c.what;
}
