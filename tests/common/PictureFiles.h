#pragma once

// Picture fixtures made by code: small pictures whose four quadrants have
// their own colours (so a probe can tell where each corner went), and JPEG
// files carrying chosen EXIF text tags.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testpictures {

// Top-left red, top-right green, bottom-left blue, bottom-right yellow.
inline const QColor kTopLeft{255, 0, 0}, kTopRight{0, 255, 0}, kBottomLeft{0, 0, 255}, kBottomRight{255, 255, 0};

inline QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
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
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            tiff.append(char((v >> (8 * i)) & 0xFF));
    };
    tiff.append("II", 2);
    put16(42);
    put32(8);
    put16(static_cast<std::uint16_t>(tags.size()));
    std::uint32_t dataOffset = 8 + 2 + 12 * static_cast<std::uint32_t>(tags.size()) + 4;
    QByteArray data;
    for (const auto& [tag, text] : tags) {
        put16(tag);
        put16(2);  // ASCII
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

} // namespace testpictures
