#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

// The bytes of a picture file exactly as they were read. Every holder of a
// picture shares one block; a project save writes it back unchanged.
using PictureBytes = std::shared_ptr<const std::vector<char>>;

// The EXIF fields the photograph caption shows, as text (UTF-8); a field the
// picture does not carry is absent.
struct PictureExif
{
    std::optional<std::string> make;     // tag 271
    std::optional<std::string> model;    // tag 272
    std::optional<std::string> dateTime; // tag 306
};

// A decoded raster picture (JPEG, BMP, GIF, TIFF, PNG) together with the file
// bytes it came from.
//
// The picture is decoded in its stored pixel grid: an EXIF orientation is never
// applied, because the marks on a photograph are stored in those pixels and the
// user turns photographs by quarter turns of their own, counted and saved.
//
// Copies share the bytes and the decoded pixels; a quarter turn gives the turned
// copy pixels of its own and leaves the bytes as they were. For painting at low
// zoom the picture keeps scaled copies (halved again and again), made once on
// first need, so a large photograph is not scaled whole on every paint.
class Picture
{
public:
    Picture();
    ~Picture();
    Picture(const Picture&);
    Picture& operator=(const Picture&);
    Picture(Picture&&) noexcept;
    Picture& operator=(Picture&&) noexcept;

    // Reads and decodes a file (UTF-8 path). An empty picture when the file cannot
    // be read, is not a picture or has no pixels, and for a JPEG file cut short
    // (its last scan not followed by the end marker).
    static Picture FromFile(const std::string& pathUtf8);
    // Decodes bytes held in memory, keeping that very block (no copy). A JPEG
    // cut short decodes as far as it goes: picture streams of stored files were
    // always taken so.
    // Both refuse (an empty picture) a format other than JPEG, BMP, GIF, TIFF
    // and PNG, a header that claims more than 200 megapixels, and an
    // uncompressed BMP shorter than its rows of pixels.
    static Picture FromBytes(PictureBytes bytes);
    static Picture FromBytes(std::vector<char> bytes);
    // FromBytes for each block, several at once over the machine's threads:
    // a project's photographs are decoded together on opening it. The
    // pictures come back in the blocks' order, an empty one for each block
    // that does not decode; an exception of a decode reaches the caller.
    static std::vector<Picture> FromBytesConcurrently(const std::vector<PictureBytes>& blocks);

    bool IsEmpty() const;
    int GetWidth() const;
    int GetHeight() const;
    // The file bytes, unchanged; null for an empty picture.
    const PictureBytes& GetBytes() const;

    // Make, Model and DateTime of the EXIF data held in the bytes (JPEG APP1, or
    // the first directory of a TIFF file). Nothing for a picture without them.
    PictureExif ReadExif() const;

    // A quarter turn counter-clockwise (left) or clockwise (right) of the decoded
    // pixels; the bytes stay as they were. Nothing happens to an empty picture.
    void RotateLeft();
    void RotateRight();
    // Net clockwise quarter turns applied since decoding, 0 to 3.
    int GetQuarterTurns() const;

    // Painting code only: the full-size pixels, and the coarsest scaled copy that
    // still has at least `devicePixelsPerPixel` of the full size's resolution
    // (the copy's own scale, relative to the full size, goes to `levelScale`).
    const QImage& Image() const;
    const QImage& ImageForScale(double devicePixelsPerPixel, double& levelScale) const;

private:
    static Picture Decoded(PictureBytes bytes, bool requireWholeJpeg);

    struct Data;
    std::shared_ptr<Data> data_;
    int quarterTurns_ = 0;
};
