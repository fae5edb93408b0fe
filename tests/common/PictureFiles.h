#pragma once

// Picture fixtures made by code: small pictures whose four quadrants have
// their own colours (so a probe can tell where each corner went), JPEG files
// carrying chosen EXIF text tags, and damaged or hostile files: headers that
// claim more pixels than they hold, JPEGs cut short.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testpictures
{

// Top-left red, top-right green, bottom-left blue, bottom-right yellow.
inline const QColor kTopLeft{255, 0, 0}, kTopRight{0, 255, 0}, kBottomLeft{0, 0, 255}, kBottomRight{255, 255, 0};

inline QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool left = x < width / 2, top = y < height / 2;
            image.setPixelColor(x, y, top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight));
        }
    return image;
}

inline QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

inline void WriteFile(const std::string& path, const QByteArray& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
}

// An EXIF APP1 segment (little-endian TIFF, IFD0 only) with the ASCII tags given.
inline QByteArray ExifSegment(const std::vector<std::pair<std::uint16_t, std::string>>& tags)
{
    QByteArray tiff;
    auto put16 = [&](std::uint16_t v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            tiff.append(char((v >> (8 * i)) & 0xFF));
    };
    tiff.append("II", 2);
    put16(42);
    put32(8);
    put16(static_cast<std::uint16_t>(tags.size()));
    std::uint32_t dataOffset = 8 + 2 + 12 * static_cast<std::uint32_t>(tags.size()) + 4;
    QByteArray data;
    for (const auto& [tag, text] : tags)
    {
        put16(tag);
        put16(2); // ASCII
        put32(static_cast<std::uint32_t>(text.size() + 1));
        put32(dataOffset + static_cast<std::uint32_t>(data.size()));
        data.append(text.c_str(), static_cast<int>(text.size() + 1));
    }
    put32(0);
    tiff.append(data);
    QByteArray segment("\xFF\xE1", 2);
    const int length = 2 + 6 + tiff.size();
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append("Exif\0\0", 6);
    segment.append(tiff);
    return segment;
}

// A JPEG with an EXIF segment placed right after the start-of-image marker.
inline QByteArray JpegWithExif(const QImage& image, const std::vector<std::pair<std::uint16_t, std::string>>& tags)
{
    QByteArray jpeg = Encode(image, "JPG");
    jpeg.insert(2, ExifSegment(tags));
    return jpeg;
}

// A JPEG with an APP1 block that libexif builds: ASCII tags placed in the
// directory given (IFD0, or the EXIF sub-directory as some phones write Make
// and Model), and a thumbnail when one is given.
struct ExifText
{
    ExifIfd ifd;
    ExifTag tag;
    std::string text; // the bytes stored, padding included; a NUL ends them
};

inline QByteArray JpegWithLibexif(const QImage& image, const std::vector<ExifText>& texts,
                                  const QByteArray& thumbnail = QByteArray())
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifMem* mem = exif_mem_new_default();
    for (const ExifText& t : texts)
    {
        ExifEntry* entry = exif_entry_new_mem(mem);
        const std::size_t size = t.text.size() + 1;
        entry->data = static_cast<unsigned char*>(exif_mem_alloc(mem, ExifLong(size)));
        std::memcpy(entry->data, t.text.c_str(), size);
        entry->size = unsigned(size);
        entry->components = size;
        entry->format = EXIF_FORMAT_ASCII;
        entry->tag = t.tag;
        exif_content_add_entry(exif->ifd[t.ifd], entry);
        exif_entry_unref(entry);
    }
    if (!thumbnail.isEmpty())
    {
        // libexif writes the thumbnail after the directories and frees it with the data.
        exif->data = static_cast<unsigned char*>(std::malloc(std::size_t(thumbnail.size())));
        std::memcpy(exif->data, thumbnail.constData(), std::size_t(thumbnail.size()));
        exif->size = unsigned(thumbnail.size());
    }
    unsigned char* block = nullptr;
    unsigned int blockSize = 0;
    exif_data_save_data(exif, &block, &blockSize);
    exif_data_unref(exif);
    exif_mem_unref(mem);

    QByteArray jpeg = Encode(image, "JPG");
    QByteArray app1("\xFF\xE1", 2);
    const unsigned length = blockSize + 2;
    app1.append(char(length >> 8)).append(char(length & 0xFF));
    app1.append(reinterpret_cast<const char*>(block), int(blockSize));
    std::free(block);
    jpeg.insert(2, app1);
    return jpeg;
}

// A progressive JPEG: several scans, with tables between them.
inline QByteArray ProgressiveJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// Where the first scan's coded data begins: just after its header (FF DA and
// its length), found by walking the segments, so a thumbnail's markers inside
// the EXIF block are not mistaken for it.
inline int FirstScanData(const QByteArray& jpeg)
{
    int at = 2;
    while (at + 4 <= jpeg.size())
    {
        const auto code = static_cast<unsigned char>(jpeg[at + 1]);
        const int length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (code == 0xDA)
            return at + 2 + length;
        at += 2 + length;
    }
    return -1;
}

// A GIF whose screen and single frame claim width x height pixels; its data
// is one clear code and the end code (34 bytes in all).
inline QByteArray GifClaiming(int width, int height)
{
    const auto lo = [](int v) { return char(v & 0xFF); };
    const auto hi = [](int v) { return char((v >> 8) & 0xFF); };
    QByteArray gif("GIF89a", 6);
    gif.append(lo(width)).append(hi(width)).append(lo(height)).append(hi(height));
    gif.append(char(0x80)).append('\0').append('\0'); // a two-colour table follows
    gif.append("\0\0\0\xFF\xFF\xFF", 6);              // black, white
    gif.append(',').append("\0\0\0\0", 4);            // image at (0, 0)
    gif.append(lo(width)).append(hi(width)).append(lo(height)).append(hi(height)).append('\0');
    gif.append(char(2));                    // LZW minimum code size
    gif.append(char(1)).append(char(0x2C)); // codes 4 (clear) and 5 (end)
    gif.append('\0').append(';');
    return gif;
}

// A BMP header (BITMAPINFOHEADER, uncompressed unless told) claiming width x
// height pixels of bitCount bits, with its colour table and no pixels after it.
inline QByteArray BmpHeaderClaiming(int width, int height, int bitCount, std::uint32_t compression = 0)
{
    const int colours = bitCount <= 8 ? (1 << bitCount) : 0;
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(colours);
    QByteArray bmp("BM", 2);
    auto put16 = [&](std::uint32_t v) { bmp.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto put32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    put32(offset); // the file size as the header states it
    put32(0);
    put32(offset);
    put32(40);
    put32(std::uint32_t(width));
    put32(std::uint32_t(height));
    put16(1);
    put16(std::uint32_t(bitCount));
    put32(compression);
    put32(0);
    put32(2835);
    put32(2835);
    put32(std::uint32_t(colours));
    put32(0);
    for (int i = 0; i < colours; ++i)
        put32(std::uint32_t(i * 0x010101 * (255 / std::max(1, colours - 1))));
    return bmp;
}

} // namespace testpictures
