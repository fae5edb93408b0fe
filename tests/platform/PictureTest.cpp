/*
 * Encodes small test images, loads them as pictures from memory and from files, and checks size,
 * pixels, kept bytes, turns, EXIF fields and reduced copies. Most tests use one image with three
 * coloured areas, so that a few pixel probes show both the decoding and the orientation. Helpers
 * build what Qt does not write: a GIF, a JPEG with an EXIF block and a TIFF with a Make tag. The
 * last tests feed in damaged files and false claims of size, where loading from a file can be
 * stricter than loading from bytes.
 */
#include "platform/Picture.h"

#include "common/PictureFiles.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <libexif/exif-data.h>

#include <cstring>

#include <gtest/gtest.h>

namespace
{
// 40 x 30: left half red, right half blue, one green pixel at the top-left.
QImage TwoColourImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // The green mark is a block of 4 by 4 pixels, so the probes at (1, 1) lie inside it and not on
    // its edge, where JPEG blurs colours. It makes the four quarter turns distinguishable.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgb(0, 255, 0));
    return image;
}

// Qt writes no GIF: a small encoder of our own. Four colours (red, blue, green,
// black) with 3-bit LZW codes kept that narrow by a clear code before every
// second pixel.
std::vector<char> EncodeGif(const QImage& image)
{
    // The results are positions in the colour table written below: 0 red, 1 blue, 2 green, 3
    // black. Green is tested first, and a pixel with no channel above 128 counts as black.
    auto index = [](QRgb c) { return qGreen(c) > 128 ? 2 : qBlue(c) > 128 ? 1 : qRed(c) > 128 ? 0 : 3; };
    const int w = image.width(), h = image.height();
    // Width and height go low byte first and appear twice, for the whole screen and for the single
    // image that fills it.
    std::vector<unsigned char> out = {'G',
                                      'I',
                                      'F',
                                      '8',
                                      '9',
                                      'a',
                                      (unsigned char)(w & 0xFF),
                                      (unsigned char)(w >> 8),
                                      (unsigned char)(h & 0xFF),
                                      (unsigned char)(h >> 8),
                                      0x91,
                                      0,
                                      0,
                                      255,
                                      0,
                                      0,
                                      0,
                                      0,
                                      255,
                                      0,
                                      255,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0x2C,
                                      0,
                                      0,
                                      0,
                                      0,
                                      (unsigned char)(w & 0xFF),
                                      (unsigned char)(w >> 8),
                                      (unsigned char)(h & 0xFF),
                                      (unsigned char)(h >> 8),
                                      0,
                                      2};
    std::vector<unsigned char> data;
    unsigned bits = 0, count = 0;
    // Packs 3-bit codes from the lowest bit up and passes on each full byte. The first codes for
    // the green corner are 4, 2, 2: 4 + 2*8 + 2*64 = 148 is written as one byte and one bit stays
    // for the next.
    auto put = [&](unsigned code)
    {
        bits |= code << count;
        count += 3;
        while (count >= 8)
        {
            data.push_back((unsigned char)(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++n)
        {
            // A decoder adds a table entry for the codes it reads and widens them to 4 bits when
            // the table fills up. Clearing before every second pixel, counted across rows,
            // prevents that, so put can keep its fixed width.
            if (n % 2 == 0)
                put(4); // clear
            put(unsigned(index(image.pixel(x, y))));
        }
    put(5); // end
    // The last bits rarely fill a byte; what is left goes out padded with zeros.
    if (count > 0)
        data.push_back((unsigned char)(bits & 0xFF));
    // The length of a data block is a single byte, so the codes are cut into blocks of at most
    // 255. The 40 x 30 image has 1200 pixel codes, 600 clears and the end code, 5403 bits or 676
    // bytes: blocks of 255, 255 and 166.
    for (size_t i = 0; i < data.size(); i += 255)
    {
        const size_t len = std::min<size_t>(255, data.size() - i);
        out.push_back((unsigned char)len);
        out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + len));
    }
    // An empty block ends the image data, and the byte after it ends the file.
    out.push_back(0);
    out.push_back(0x3B);
    return std::vector<char>(out.begin(), out.end());
}

std::vector<char> Encode(const QImage& image, const char* format)
{
    if (std::strcmp(format, "GIF") == 0)
        return EncodeGif(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality of 95 keeps JPEG colours close to the source. An encoder that fails is reported
    // here with its format.
    EXPECT_TRUE(image.save(&buffer, format, 95)) << format;
    return std::vector<char>(bytes.begin(), bytes.end());
}

bool Near(QRgb actual, QRgb expected)
{
    // JPEG does not give colours back exactly, so each channel may be off by less than 40. Alpha
    // is not compared.
    return std::abs(qRed(actual) - qRed(expected)) < 40 && std::abs(qGreen(actual) - qGreen(expected)) < 40
        && std::abs(qBlue(actual) - qBlue(expected)) < 40;
}

// A field left at its null pointer or at 0 gets no tag at all, which is how the tests produce a
// picture without a date.
struct ExifFields
{
    const char* make = nullptr; // windows-1251 bytes
    const char* model = nullptr;
    const char* dateTime = nullptr;
    int orientation = 0;
};

// A JPEG with an APP1 block that libexif builds from the fields.
std::vector<char> JpegWithExif(const ExifFields& fields)
{
    ExifData* exif = exif_data_new();
    // Set before any entry is made, and matched by the order passed to exif_set_short below; with
    // two different orders the orientation would be read with its bytes swapped.
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifMem* mem = exif_mem_new_default();
    auto addAscii = [&](ExifTag tag, const char* value)
    {
        if (value == nullptr)
            return;
        ExifEntry* entry = exif_entry_new_mem(mem);
        // The terminating zero belongs to an EXIF text and is counted in its size.
        const size_t size = std::strlen(value) + 1;
        // The data comes from the same allocator as the entry, because the entry frees it through
        // that allocator.
        entry->data = static_cast<unsigned char*>(exif_mem_alloc(mem, ExifLong(size)));
        std::memcpy(entry->data, value, size);
        entry->size = unsigned(size);
        entry->components = size;
        entry->format = EXIF_FORMAT_ASCII;
        entry->tag = tag;
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        // The directory took its own reference when the entry was added; giving up this one leaves
        // the directory as the owner.
        exif_entry_unref(entry);
    };
    addAscii(EXIF_TAG_MAKE, fields.make);
    addAscii(EXIF_TAG_MODEL, fields.model);
    addAscii(EXIF_TAG_DATE_TIME, fields.dateTime);
    if (fields.orientation != 0)
    {
        ExifEntry* entry = exif_entry_new_mem(mem);
        // The entry has to be in a directory before it is initialized, since initialization takes
        // the byte order from there. It also allocates the data that exif_set_short then fills.
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(fields.orientation));
        exif_entry_unref(entry);
    }
    unsigned char* block = nullptr;
    unsigned int blockSize = 0;
    // The block is allocated by libexif and handed over to the caller, who frees it after copying.
    // The structures are no longer needed once it is written.
    exif_data_save_data(exif, &block, &blockSize);
    exif_data_unref(exif);
    exif_mem_unref(mem);

    std::vector<char> jpeg = Encode(TwoColourImage(), "JPEG");
    // The segment length counts its own two bytes and goes high byte first, whatever the byte
    // order inside the block: a block of 100 bytes gives 102, written 00 66.
    const unsigned segmentLength = blockSize + 2;
    std::vector<char> app1 = {char(0xFF), char(0xE1), char(segmentLength >> 8), char(segmentLength & 0xFF)};
    app1.insert(app1.end(), block, block + blockSize);
    free(block);
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end()); // right after SOI
    return jpeg;
}
// An uncompressed RGB TIFF whose first directory, built by libexif, carries the
// image tags and a Make tag; the pixels follow the directory.
std::vector<char> TiffWithMake(const char* make)
{
    // 8 * 4 pixels of 3 bytes make 96 bytes in a single strip.
    const uint32_t w = 8, h = 4, count = w * h * 3;
    auto build = [&](uint32_t pixelOffset)
    {
        ExifData* exif = exif_data_new();
        // With this option on, libexif may correct or remove entries to suit the EXIF rules; the
        // image tags have to stay as written here.
        exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
        ExifMem* mem = exif_mem_new_default();
        // size is in bytes and components in values: the three 16-bit sample depths are 3
        // components and 6 bytes. The value is copied, so it may be a local variable.
        auto put = [&](ExifTag tag, ExifFormat format, const void* value, unsigned components, unsigned size)
        {
            ExifEntry* entry = exif_entry_new_mem(mem);
            entry->data = static_cast<unsigned char*>(exif_mem_alloc(mem, size));
            std::memcpy(entry->data, value, size);
            entry->size = size;
            entry->components = components;
            entry->format = format;
            entry->tag = tag;
            exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
            exif_entry_unref(entry);
        };
        const uint16_t bits[3] = {8, 8, 8}, none = 1, rgb = 2, samples = 3;
        put(EXIF_TAG_IMAGE_WIDTH, EXIF_FORMAT_LONG, &w, 1, 4);
        put(EXIF_TAG_IMAGE_LENGTH, EXIF_FORMAT_LONG, &h, 1, 4);
        put(EXIF_TAG_BITS_PER_SAMPLE, EXIF_FORMAT_SHORT, bits, 3, 6);
        put(EXIF_TAG_COMPRESSION, EXIF_FORMAT_SHORT, &none, 1, 2);
        put(EXIF_TAG_PHOTOMETRIC_INTERPRETATION, EXIF_FORMAT_SHORT, &rgb, 1, 2);
        put(EXIF_TAG_MAKE, EXIF_FORMAT_ASCII, make, unsigned(std::strlen(make) + 1), unsigned(std::strlen(make) + 1));
        put(EXIF_TAG_STRIP_OFFSETS, EXIF_FORMAT_LONG, &pixelOffset, 1, 4);
        put(EXIF_TAG_SAMPLES_PER_PIXEL, EXIF_FORMAT_SHORT, &samples, 1, 2);
        put(EXIF_TAG_ROWS_PER_STRIP, EXIF_FORMAT_LONG, &h, 1, 4);
        put(EXIF_TAG_STRIP_BYTE_COUNTS, EXIF_FORMAT_LONG, &count, 1, 4);
        unsigned char* block = nullptr;
        unsigned int size = 0;
        exif_data_save_data(exif, &block, &size);
        // Offsets in a TIFF count from its byte order mark, which comes right after those six
        // bytes, so they stay valid once the header is gone.
        std::vector<char> tiff(block + 6, block + size); // without the "Exif\0\0" header
        free(block);
        exif_data_unref(exif);
        exif_mem_unref(mem);
        return tiff;
    };
    // The pixel offset is needed inside the directory whose size determines it. The first build,
    // with offset 0, gives that size; the second has the same size, as the offset takes four bytes
    // whatever its value, and so points exactly at its own end.
    std::vector<char> tiff = build(uint32_t(build(0).size()));
    // Appends the 96 pixel bytes at that offset, all 200, which gives an even light grey.
    tiff.resize(tiff.size() + count, char(200));
    return tiff;
}
} // namespace

TEST(PictureTest, DecodesEveryFormatFromMemoryAndFromFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* format : {"JPEG", "BMP", "GIF", "TIFF", "PNG"})
    {
        const std::vector<char> bytes = Encode(TwoColourImage(), format);
        const Picture fromMemory = Picture::FromBytes(bytes);
        ASSERT_FALSE(fromMemory.IsEmpty()) << format;
        EXPECT_EQ(fromMemory.GetWidth(), 40) << format;
        EXPECT_EQ(fromMemory.GetHeight(), 30) << format;
        // The probes lie in the middle of the red and the blue half, ten pixels from the border at
        // x = 20 and below the green mark.
        EXPECT_TRUE(Near(fromMemory.Image().pixel(10, 20), qRgb(255, 0, 0))) << format;
        EXPECT_TRUE(Near(fromMemory.Image().pixel(30, 20), qRgb(0, 0, 255))) << format;

        // The extension is just the lower-case format name, so the JPEG is saved as picture.jpeg.
        const QString path = dir.filePath(QString("picture.%1").arg(format).toLower());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        const Picture fromFile = Picture::FromFile(path.toStdString());
        ASSERT_FALSE(fromFile.IsEmpty()) << format;
        EXPECT_EQ(fromFile.GetWidth(), 40) << format;
        // The file's bytes are kept exactly, for the project save.
        EXPECT_EQ(*fromFile.GetBytes(), bytes) << format;
    }
}

TEST(PictureTest, WhatIsNoPictureGivesAnEmptyOne)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.jpg");
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("this is not a picture");
    textFile.close();
    const QString empty = dir.filePath("empty.jpg");
    QFile emptyFile(empty);
    ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();

    // A text with a picture's extension, a file of no bytes and a file that does not exist give
    // the same result: an empty picture with width 0 and no bytes, and no exception.
    for (const QString& path : {text, empty, dir.filePath("missing.jpg")})
    {
        const Picture picture = Picture::FromFile(path.toStdString());
        EXPECT_TRUE(picture.IsEmpty()) << path.toStdString();
        EXPECT_EQ(picture.GetWidth(), 0);
        EXPECT_EQ(picture.GetBytes(), nullptr);
    }
    std::vector<char> truncated = Encode(TwoColourImage(), "PNG");
    // The signature and the start of the header chunk remain: enough to recognise a PNG, too
    // little to hold its dimensions.
    truncated.resize(20);
    EXPECT_TRUE(Picture::FromBytes(truncated).IsEmpty());
}

TEST(PictureTest, HoldersShareTheBytesAndATurnCopiesThePixels)
{
    auto bytes = std::make_shared<const std::vector<char>>(Encode(TwoColourImage(), "PNG"));
    const Picture original = Picture::FromBytes(bytes);
    Picture turned = original;
    // Addresses are compared, not contents: the picture and its copy must hold the very buffer
    // passed in.
    EXPECT_EQ(original.GetBytes().get(), bytes.get());
    EXPECT_EQ(turned.GetBytes().get(), bytes.get());

    turned.RotateRight();
    // A turn changes the decoded pixels and leaves the encoded bytes alone, so the bytes still
    // describe the unturned picture. The other holder keeps its width and its green corner.
    EXPECT_EQ(turned.GetBytes().get(), bytes.get());
    EXPECT_EQ(turned.GetWidth(), 30);
    EXPECT_EQ(original.GetWidth(), 40);
    EXPECT_TRUE(Near(original.Image().pixel(1, 1), qRgb(0, 255, 0)));
}

TEST(PictureTest, QuarterTurnsMoveThePixelsAndAreCounted)
{
    const Picture picture = Picture::FromBytes(Encode(TwoColourImage(), "PNG"));
    struct Case
    {
        std::vector<int> turns; // +1 right, -1 left
        int width;
        // Follows the pixel (1, 1) of the 40 x 30 image. A right turn moves (x, y) to (29 - y, x),
        // here (28, 1); a left turn moves it to (y, 39 - x), here (1, 38); two right turns give
        // (38, 28).
        QPoint green; // where the top-left corner went
        // Clockwise quarter turns modulo 4, so one left turn counts as 3 and four right turns as
        // 0.
        int count;
    } cases[] = {
        {{+1}, 30, {28, 1}, 1},
        {{-1}, 30, {1, 38}, 3},
        {{+1, +1}, 40, {38, 28}, 2},
        {{+1, +1, -1}, 30, {28, 1}, 1},
        {{+1, +1, +1, +1}, 40, {1, 1}, 0},
    };
    for (const Case& c : cases)
    {
        // Each case turns a fresh copy; turning the shared picture would carry the count over to
        // the next case.
        Picture p = picture;
        for (int t : c.turns)
            t > 0 ? p.RotateRight() : p.RotateLeft();
        EXPECT_EQ(p.GetWidth(), c.width);
        EXPECT_EQ(p.GetWidth() * p.GetHeight(), 1200);
        EXPECT_TRUE(Near(p.Image().pixel(c.green), qRgb(0, 255, 0))) << c.count;
        EXPECT_EQ(p.GetQuarterTurns(), c.count);
    }
    Picture empty;
    // Turning an empty picture does nothing and must not be counted.
    empty.RotateRight();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetQuarterTurns(), 0);
}

TEST(PictureTest, ExifFieldsAreReadAndTheOrientationIsNotApplied)
{
    ExifFields all;
    all.make = "\xC7\xE5\xED\xE8\xF2"; // "Зенит" in windows-1251
    all.model = "E-5";
    all.dateTime = "2024:05:06 07:08:09";
    all.orientation = 6; // "turn 90 degrees to show"
    const std::vector<char> jpeg = JpegWithExif(all);

    // The fixture does carry the orientation: an auto-turning reader obeys it.
    QByteArray raw(jpeg.data(), qsizetype(jpeg.size()));
    QBuffer buffer(&raw);
    QImageReader turning(&buffer);
    turning.setAutoTransform(true);
    ASSERT_EQ(turning.read().width(), 30);

    const Picture picture = Picture::FromBytes(jpeg);
    ASSERT_FALSE(picture.IsEmpty());
    // The width stays 40 and the green mark stays at the top left although the tag asks for a
    // turn.
    EXPECT_EQ(picture.GetWidth(), 40);
    EXPECT_EQ(picture.GetHeight(), 30);
    EXPECT_TRUE(Near(picture.Image().pixel(1, 1), qRgb(0, 255, 0)));

    const PictureExif exif = picture.ReadExif();
    // The fixture holds five windows-1251 bytes; the text comes back as UTF-8.
    EXPECT_EQ(exif.make, std::optional<std::string>("Зенит"));
    EXPECT_EQ(exif.model, std::optional<std::string>("E-5"));
    EXPECT_EQ(exif.dateTime, std::optional<std::string>("2024:05:06 07:08:09"));

    ExifFields noDate;
    noDate.make = "Maker";
    noDate.model = "M1";
    const PictureExif partial = Picture::FromBytes(JpegWithExif(noDate)).ReadExif();
    EXPECT_EQ(partial.make, std::optional<std::string>("Maker"));
    EXPECT_EQ(partial.model, std::optional<std::string>("M1"));
    // A missing tag gives no value, which differs from a tag with an empty text.
    EXPECT_FALSE(partial.dateTime.has_value());

    for (const char* format : {"JPEG", "PNG"})
    {
        const PictureExif none = Picture::FromBytes(Encode(TwoColourImage(), format)).ReadExif();
        EXPECT_FALSE(none.make || none.model || none.dateTime) << format;
    }
    // An empty picture has no bytes to look in, and asking it must still work.
    EXPECT_FALSE(Picture().ReadExif().make.has_value());

    // A TIFF file's own first directory holds the tags.
    const Picture tiff = Picture::FromBytes(TiffWithMake("TiffMaker"));
    // The size shows that the hand-built TIFF really decodes, so the tag below is read from a
    // valid picture.
    ASSERT_EQ(tiff.GetWidth(), 8);
    EXPECT_EQ(tiff.ReadExif().make, std::optional<std::string>("TiffMaker"));
}

TEST(PictureTest, ReducedCopiesServeLowZoomAndAreMadeOnce)
{
    QImage big(2048, 1024, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    const Picture picture = Picture::FromBytes(Encode(big, "BMP"));
    double levelScale = 0.0;
    // The scale of the returned image comes back through the second argument, so the caller knows
    // how much is left to scale when drawing.
    const QImage& full = picture.ImageForScale(1.0, levelScale);
    EXPECT_EQ(full.width(), 2048);
    EXPECT_EQ(levelScale, 1.0);

    const QImage& reduced = picture.ImageForScale(0.1, levelScale);
    EXPECT_EQ(levelScale, 0.125); // the coarsest copy still at least as fine as 0.1
    // Halving 2048 gives 1024, 512 and 256 for the scales 0.5, 0.25 and 0.125. The next step,
    // 0.0625, would be coarser than the 0.1 asked for.
    EXPECT_EQ(reduced.width(), 256);
    EXPECT_TRUE(Near(reduced.pixel(100, 50), qRgb(10, 200, 30)));
    double again = 0.0;
    // The same address means that the second call found the copy of the first. It also requires
    // the returned reference to stay valid from one call to the next.
    EXPECT_EQ(&picture.ImageForScale(0.1, again), &reduced);

    // Copies no smaller than 256 pixels on their longer side.
    picture.ImageForScale(0.001, levelScale);
    EXPECT_EQ(levelScale, 0.125);
}

namespace
{
std::vector<char> Bytes(const QByteArray& bytes) { return std::vector<char>(bytes.begin(), bytes.end()); }

// A 16 x 2 BMP of 8 bits whose rows are run-length coded (BI_RLE8): 8 bytes of
// codes where the uncompressed rows would take 32.
QByteArray RunLengthBmp()
{
    QByteArray bmp = testpictures::BmpHeaderClaiming(16, 2, 8, 1);
    // The length is passed because the codes contain zero bytes, at the first of which a plain C
    // string would end.
    bmp.append("\x10\x05\x00\x00\x10\x07\x00\x01", 8); // 16 x colour 5, end of line, 16 x 7, end of picture
    return bmp;
}

class PictureFileTest : public ::testing::Test
{
protected:
    // Writes the bytes into the temporary directory and loads them from there. Calls with the same
    // name reuse the file, so a picture is compared before the next one is written.
    Picture FromFile(const QByteArray& bytes, const char* name = "picture.bin")
    {
        const std::string path = dir.filePath(name).toStdString();
        testpictures::WriteFile(path, bytes);
        return Picture::FromFile(path);
    }

    QTemporaryDir dir;
};
} // namespace

TEST_F(PictureFileTest, HeadersClaimingMorePixelsThanAllowedOrHeldAreRefused)
{
    // A whole 24-bit BMP, to cut below.
    const QByteArray bmp = testpictures::Encode(testpictures::Quadrants(40, 30), "BMP");
    // The GIF claims about 244 million pixels and the first BMP 256 million. The 12000 x 12000 one
    // claims 144 million, under the cap, and is refused because its rows are missing.
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"GIF claiming 10799 x 22560", testpictures::GifClaiming(10799, 22560), false},
        {"BMP of 118 bytes claiming 16000 x 16000", testpictures::BmpHeaderClaiming(16000, 16000, 4), false},
        {"BMP of 12000 x 12000, below the cap, cut to its header", testpictures::BmpHeaderClaiming(12000, 12000, 24),
         false},
        {"BMP claiming its rows from the top down, cut", testpictures::BmpHeaderClaiming(3000, -3000, 32), false},
        {"whole BMP", bmp, true},
        {"BMP one byte short of its last row", bmp.left(bmp.size() - 1), false},
        {"run-length BMP shorter than its rows would be uncompressed", RunLengthBmp(), true},
        {"small GIF claiming what it holds", testpictures::GifClaiming(40, 30), true},
    };
    // Confirms that the entry really is a bare header: 54 bytes of headers and 16 palette entries
    // of 4 bytes make 118.
    ASSERT_EQ(cases[1].bytes.size(), 118);
    for (const Case& c : cases)
    {
        // Both ways of loading must agree here, unlike for the cut JPEGs of the next test.
        EXPECT_EQ(!Picture::FromBytes(Bytes(c.bytes)).IsEmpty(), c.loads) << c.what;
        EXPECT_EQ(!FromFile(c.bytes).IsEmpty(), c.loads) << c.what;
    }
    const Picture runLength = Picture::FromBytes(Bytes(RunLengthBmp()));
    // An accepted run-length picture must also be decoded, not merely let through.
    ASSERT_EQ(runLength.GetWidth(), 16);
    EXPECT_EQ(runLength.GetHeight(), 2);
}

TEST_F(PictureFileTest, AJpegCutShortIsRefusedFromAFileAndTakenFromAStream)
{
    const QImage image = testpictures::Quadrants(640, 480);
    const QByteArray thumbnail = testpictures::Encode(testpictures::Quadrants(8, 6), "JPG");
    const QByteArray plain = testpictures::Encode(image, "JPG");
    const QByteArray withThumbnail =
        testpictures::JpegWithLibexif(image, {{EXIF_IFD_0, EXIF_TAG_MAKE, "Maker"}}, thumbnail);
    const QByteArray progressive = testpictures::ProgressiveJpeg(image);
    // This makes the thumbnail cases worth having: a plain search for an end marker would find the
    // thumbnail's even after the main picture is cut.
    ASSERT_GT(withThumbnail.indexOf(thumbnail), 0) << "the thumbnail, with its own end marker, is in the EXIF block";
    ASSERT_GT(testpictures::FirstScanData(plain), 0);
    // The case cut at half relies on this; a cut before the scan would test a broken header
    // instead.
    ASSERT_LT(testpictures::FirstScanData(plain), plain.size() / 2) << "half is inside the scan";
    ASSERT_GT(progressive.count("\xFF\xDA"), 1) << "more than one scan";

    // A stream of a stored file still loads as it always did: a cut baseline
    // JPEG with grey rows (a cut progressive one never decoded).
    struct Case
    {
        const char* what;
        QByteArray bytes;
        // Whether the file route must accept the bytes.
        bool whole;
        // Whether the bytes route must still give a picture of the full width. The two differ for
        // cut baseline JPEGs and agree for the progressive one, which neither accepts.
        bool fromStream;
    } cases[] = {
        {"whole", plain, true, true},
        {"bytes after the end marker", plain + QByteArray(300, '\x5A'), true, true},
        {"an EXIF thumbnail", withThumbnail, true, true},
        {"progressive", progressive, true, true},
        {"cut after its scan header", plain.left(testpictures::FirstScanData(plain)), false, true},
        {"cut at half", plain.left(plain.size() / 2), false, true},
        {"cut before its end marker", plain.left(plain.size() - 2), false, true},
        {"with a thumbnail, cut after its scan header", withThumbnail.left(testpictures::FirstScanData(withThumbnail)),
         false, true},
        {"progressive, cut at half", progressive.left(progressive.size() / 2), false, false},
    };
    for (const Case& c : cases)
    {
        const Picture fromFile = FromFile(c.bytes, "photo.jpg");
        EXPECT_EQ(!fromFile.IsEmpty(), c.whole) << c.what;
        if (c.whole)
        {
            EXPECT_EQ(fromFile.GetWidth(), 640) << c.what;
        }
        // An empty picture has width 0, so one comparison covers both outcomes.
        EXPECT_EQ(Picture::FromBytes(Bytes(c.bytes)).GetWidth(), c.fromStream ? 640 : 0) << c.what;
    }
}

TEST_F(PictureFileTest, OnlyTheFivePictureFormatsAreDecodedRecognisedByContent)
{
    const QImage image = TwoColourImage();
    // A JPEG named as a PNG is still a JPEG.
    EXPECT_EQ(FromFile(testpictures::Encode(image, "JPG"), "photo.png").GetWidth(), 40);

    int tried = 0;
    for (const char* format : {"WEBP", "XPM", "PPM", "ICO", "TGA"})
    {
        // The formats Qt can write depend on the plugins installed, so a missing one is skipped.
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower()))
            continue;
        const QByteArray bytes = testpictures::Encode(image, format);
        // Qt itself decodes it...
        QByteArray raw = bytes;
        QBuffer buffer(&raw);
        QImageReader reader(&buffer);
        // A buffer has no file name to go by, so the reader has to look at the content.
        reader.setDecideFormatFromContent(true);
        ASSERT_FALSE(reader.read().isNull()) << format;
        // ...the picture does not.
        EXPECT_TRUE(Picture::FromBytes(Bytes(bytes)).IsEmpty()) << format;
        // A familiar extension must not let a foreign format in.
        EXPECT_TRUE(FromFile(bytes, "picture.jpg").IsEmpty()) << format;
        ++tried;
    }
    // Without this the test would pass even if every format had been skipped.
    EXPECT_GE(tried, 1) << "XPM and PPM are built into Qt";
}
