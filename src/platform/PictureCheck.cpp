#include "platform/PictureCheck.h"

#include <cstdint>

namespace
{
std::uint32_t Get16(const unsigned char* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }

std::uint32_t Get32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

bool IsRestart(unsigned char code) { return code >= 0xD0 && code <= 0xD7; }

// Markers that stand alone, without a length: start and end of image, the
// restart markers and TEM.
bool StandsAlone(unsigned char code) { return code == 0xD8 || code == 0xD9 || code == 0x01 || IsRestart(code); }

constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
} // namespace

namespace PictureCheck
{
bool JpegEndsWhole(const unsigned char* bytes, std::size_t size)
{
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    bool scanSeen = false;
    std::size_t at = 2;
    while (at < size)
    {
        // Stray bytes before a marker are skipped, as the decoder skips them;
        // a run of FF is fill before the marker's code.
        if (bytes[at] != 0xFF)
        {
            ++at;
            continue;
        }
        while (at < size && bytes[at] == 0xFF)
            ++at;
        if (at >= size)
            return false;
        const unsigned char code = bytes[at++];
        if (code == kEndOfImage)
            return scanSeen;
        if (code == 0x00 || StandsAlone(code))
            continue;
        if (size - at < 2)
            return false;
        const std::size_t length = (std::size_t(bytes[at]) << 8) | bytes[at + 1];
        if (length < 2 || length > size - at)
            return false;
        at += length;
        if (code != kStartOfScan)
            continue;
        scanSeen = true;
        // The scan's coded data runs up to the next marker: an FF that is not a
        // stuffed zero (FF 00), a restart marker or fill before another FF.
        while (size - at >= 2
               && !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xFF && !IsRestart(bytes[at + 1])))
            ++at;
        if (size - at < 2)
            return false;
    }
    return false;
}

bool BmpHoldsItsRows(const unsigned char* bytes, std::size_t size)
{
    if (size < 18 || bytes[0] != 'B' || bytes[1] != 'M')
        return true;
    const std::uint64_t pixelOffset = Get32(bytes + 10);
    const std::uint32_t headerSize = Get32(bytes + 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = 0;
    if (headerSize == 12)
    {
        // The OS/2 1.x header: 16-bit sizes, always uncompressed.
        if (size < 26)
            return true;
        width = Get16(bytes + 18);
        height = Get16(bytes + 20);
        bitCount = Get16(bytes + 24);
    }
    else if (headerSize >= 16)
    {
        if (size < 30)
            return true;
        width = std::int32_t(Get32(bytes + 18));
        height = std::int32_t(Get32(bytes + 22));
        bitCount = Get16(bytes + 28);
        // The short OS/2 2.x header ends before the compression field.
        if (headerSize >= 20)
        {
            if (size < 34)
                return true;
            compression = Get32(bytes + 30);
        }
    }
    else
    {
        return true;
    }
    const std::uint32_t kRgb = 0, kBitFields = 3;
    if (compression != kRgb && compression != kBitFields)
        return true;
    switch (bitCount)
    {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return true; // no depth the decoder reads
    }
    if (width <= 0 || height == 0)
        return true;
    // Rows are padded to whole 32-bit words; a negative height only says the
    // rows run from the top down. The row count is compared by division: the
    // product of two claimed sizes can pass 64 bits.
    const std::uint64_t rowBytes = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height);
    if (pixelOffset > size)
        return false;
    return rows <= (std::uint64_t(size) - pixelOffset) / rowBytes;
}
}
