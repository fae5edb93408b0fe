#include "platform/Picture.h"

#include "platform/PictureCheck.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTransform>

#include <libexif/exif-data.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <system_error>
#include <thread>

struct Picture::Data
{
    PictureBytes bytes;
    QImage image;
    // Halved copies of `image`: level k has 1 / 2^(k+1) of its size. Made on
    // first need; pictures are used on the UI thread only, once decoded.
    mutable std::vector<QImage> reduced;
};

namespace
{
// Reduced copies stop once the longer side is this small.
const int kSmallestReducedSide = 256;

// The largest camera backs give about 150 megapixels. A header that claims more
// than 200 is no photograph and no fragment picture: it is refused before the
// decoder allocates a byte for it (a 42-byte GIF can claim 240 megapixels).
const qint64 kMaxPixels = 200'000'000;
// The decoder's allocation limit (MB of 2^20 bytes): the cap's pixels at 32
// bits. It stops a format whose header gives no size, too.
const int kAllocationLimitMb = int((kMaxPixels * 4 + (1 << 20) - 1) >> 20);

// The formats pictures come in. Qt has decoders for more (ICO, WebP, XPM, PPM
// ...), each one more parser for a file from outside to reach; the format is
// still recognised by the content, so a JPEG named ".png" loads as one.
bool IsAcceptedFormat(const QByteArray& format)
{
    static const char* const accepted[] = {"jpeg", "bmp", "gif", "tiff", "png"};
    for (const char* name : accepted)
        if (format == name)
            return true;
    return false;
}

QImage Decode(const PictureBytes& bytes, bool requireWholeJpeg)
{
    static const bool limitSet = []
    {
        QImageReader::setAllocationLimit(kAllocationLimitMb);
        return true;
    }();
    (void)limitSet;

    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    QImage image;
    {
        QByteArray raw = QByteArray::fromRawData(bytes->data(), qsizetype(bytes->size()));
        QBuffer buffer(&raw);
        if (!buffer.open(QIODevice::ReadOnly))
            return QImage();
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        const QByteArray format = reader.format();
        if (!IsAcceptedFormat(format))
            return QImage();
        // A JPEG cut short decodes with grey rows and only a warning: from a
        // file it is refused. A project's or fragment file's picture stream is
        // taken as it is, as such files always opened.
        if (format == "jpeg" && requireWholeJpeg && !PictureCheck::JpegEndsWhole(data, bytes->size()))
            return QImage();
        if (format == "bmp" && !PictureCheck::BmpHoldsItsRows(data, bytes->size()))
            return QImage();
        const QSize claimed = reader.size();
        if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > kMaxPixels)
            return QImage();
        // Stored pixel grid: the marks are stored in it; the user turns the
        // picture by quarter turns of the system's own.
        reader.setAutoTransform(false);
        image = reader.read();
        // The reader goes before the conversion: a decoder may keep a copy of
        // its last image (GIF does, for the next frame), which would make the
        // conversion copy instead of converting in place.
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0
        || qint64(image.width()) * image.height() > kMaxPixels)
        return QImage();
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // In place where the depths allow; otherwise the decoder's image and the
    // 32-bit one exist together only until the assignment.
    if (image.format() != wanted)
        image.convertTo(wanted);
    if (image.isNull())
        return QImage();
    return image;
}

// The tag where the standard puts it (the first directory); some phones write
// Make and Model into the EXIF sub-directory only.
std::optional<std::string> AsciiTag(ExifData* exif, ExifTag tag)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], tag);
    if (entry == nullptr)
        entry = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], tag);
    if (entry == nullptr)
        entry = exif_data_get_entry(exif, tag);
    if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr)
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(entry->data);
    std::string value(text, strnlen(text, entry->size));
    // Cameras pad Make and Model to a fixed width ("JVC                ").
    value.erase(value.find_last_not_of(' ') + 1);
    return TextCodec::Cp1251ToUtf8(value);
}
} // namespace

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

Picture Picture::FromBytes(PictureBytes bytes) { return Decoded(std::move(bytes), false); }

Picture Picture::Decoded(PictureBytes bytes, bool requireWholeJpeg)
{
    Picture picture;
    if (!bytes || bytes->empty())
        return picture;
    QImage image = Decode(bytes, requireWholeJpeg);
    if (image.isNull())
        return picture;
    picture.data_ = std::make_shared<Data>();
    picture.data_->bytes = std::move(bytes);
    picture.data_->image = std::move(image);
    return picture;
}

Picture Picture::FromBytes(std::vector<char> bytes)
{
    return FromBytes(std::make_shared<const std::vector<char>>(std::move(bytes)));
}

std::vector<Picture> Picture::FromBytesConcurrently(const std::vector<PictureBytes>& blocks)
{
    std::vector<Picture> pictures(blocks.size());
#if defined(__GLIBC__)
    // Freed memory stays with the heap of the thread that made it, and these
    // pictures come from the decoding threads' heaps: what was freed before
    // (the pictures New dropped just before a project load) is given back
    // first, or the process would keep two projects' worth of pictures.
    malloc_trim(0);
#endif
    // Each thread takes the next block not yet taken, so a slow picture holds
    // up no other; the calling thread decodes too.
    std::atomic<std::size_t> next{0};
    const auto decodeTheRest = [&]
    {
        for (std::size_t i = next++; i < blocks.size(); i = next++)
            pictures[i] = FromBytes(blocks[i]);
    };
    const std::size_t threads = std::min<std::size_t>(blocks.size(), std::max(1u, std::thread::hardware_concurrency()));
    // Declared after what the helpers use: on an exception their futures wait
    // for them before `pictures` goes.
    std::vector<std::future<void>> helpers;
    for (std::size_t t = 1; t < threads; ++t)
    {
        try
        {
            helpers.push_back(std::async(std::launch::async, decodeTheRest));
        }
        catch (const std::system_error&)
        {
            break; // no thread to be had: fewer decode the same blocks
        }
    }
    decodeTheRest();
    for (std::future<void>& helper : helpers)
        helper.get();
    return pictures;
}

Picture Picture::FromFile(const std::string& pathUtf8)
{
    QFile file(QString::fromUtf8(pathUtf8.data(), qsizetype(pathUtf8.size())));
    if (!file.open(QIODevice::ReadOnly))
        return Picture();
    const qint64 size = file.size();
    if (size <= 0)
        return Picture();
    std::vector<char> bytes(static_cast<size_t>(size));
    if (file.read(bytes.data(), size) != size)
        return Picture();
    return Decoded(std::make_shared<const std::vector<char>>(std::move(bytes)), true);
}

bool Picture::IsEmpty() const { return !data_; }

int Picture::GetWidth() const { return data_ ? data_->image.width() : 0; }

int Picture::GetHeight() const { return data_ ? data_->image.height() : 0; }

const PictureBytes& Picture::GetBytes() const
{
    static const PictureBytes none;
    return data_ ? data_->bytes : none;
}

PictureExif Picture::ReadExif() const
{
    PictureExif result;
    if (!data_)
        return result;
    const std::vector<char>& bytes = *data_->bytes;
    // Read where it lies, since a photograph is megabytes to copy: the library
    // finds the block among a JPEG's segments itself; only a TIFF file needs a
    // header in front.
    const auto* block = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t blockSize = bytes.size();
    std::vector<unsigned char> tiffBlock;
    const bool tiff = bytes.size() >= 4
        && ((std::memcmp(bytes.data(), "II*\0", 4) == 0) || (std::memcmp(bytes.data(), "MM\0*", 4) == 0));
    if (tiff)
    {
        // A TIFF file is itself the directory structure of an EXIF block.
        static const unsigned char header[] = {'E', 'x', 'i', 'f', 0, 0};
        tiffBlock.assign(header, header + sizeof header);
        tiffBlock.insert(tiffBlock.end(), block, block + blockSize);
        block = tiffBlock.data();
        blockSize = tiffBlock.size();
    }

    ExifData* exif = exif_data_new();
    if (exif == nullptr)
        return result;
    // As read, without the library's repairs: it would otherwise add mandatory
    // tags, a DateTime of today among them.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // The library drops a tag it does not expect in a directory, Make and Model
    // in the EXIF sub-directory among them; they are read where they stand.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(exif, block, unsigned(blockSize));
    result.make = AsciiTag(exif, EXIF_TAG_MAKE);
    result.model = AsciiTag(exif, EXIF_TAG_MODEL);
    result.dateTime = AsciiTag(exif, EXIF_TAG_DATE_TIME);
    exif_data_unref(exif);
    return result;
}

void Picture::RotateLeft()
{
    if (!data_)
        return;
    auto turned = std::make_shared<Data>();
    turned->bytes = data_->bytes;
    turned->image = data_->image.transformed(QTransform().rotate(-90.0));
    data_ = std::move(turned);
    quarterTurns_ = (quarterTurns_ + 3) % 4;
}

void Picture::RotateRight()
{
    if (!data_)
        return;
    auto turned = std::make_shared<Data>();
    turned->bytes = data_->bytes;
    turned->image = data_->image.transformed(QTransform().rotate(90.0));
    data_ = std::move(turned);
    quarterTurns_ = (quarterTurns_ + 1) % 4;
}

int Picture::GetQuarterTurns() const { return quarterTurns_; }

const QImage& Picture::Image() const
{
    static const QImage none;
    return data_ ? data_->image : none;
}

const QImage& Picture::ImageForScale(double devicePixelsPerPixel, double& levelScale) const
{
    levelScale = 1.0;
    if (!data_)
        return Image();
    const QImage* best = &data_->image;
    double scale = 1.0;
    for (size_t k = 0;; ++k)
    {
        const double next = scale / 2.0;
        if (next < devicePixelsPerPixel)
            break;
        if (k == data_->reduced.size())
        {
            const QImage& from = k == 0 ? data_->image : data_->reduced.back();
            if (std::max(from.width(), from.height()) / 2 < kSmallestReducedSide)
                break;
            data_->reduced.push_back(from.scaled(std::max(1, from.width() / 2), std::max(1, from.height() / 2),
                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        best = &data_->reduced[k];
        scale = next;
    }
    levelScale = double(best->width()) / data_->image.width();
    return *best;
}
