#include "platform/Picture.h"

#include "platform/TextCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTransform>

#include <libexif/exif-data.h>

#include <cstring>

struct Picture::Data
{
    PictureBytes bytes;
    QImage image;
    // Halved copies of `image`: level k has 1 / 2^(k+1) of its size. Made on
    // first need; pictures are used on the UI thread only.
    mutable std::vector<QImage> reduced;
};

namespace
{
// Reduced copies stop once the longer side is this small.
const int kSmallestReducedSide = 256;

QImage Decode(const PictureBytes& bytes)
{
    static const bool limitRaised = [] {
        // The reader's default cap (128 MB) refuses the large photographs of
        // current cameras; 1 GB still stops a corrupt header from asking for more.
        QImageReader::setAllocationLimit(1024);
        return true;
    }();
    (void)limitRaised;

    QByteArray raw = QByteArray::fromRawData(bytes->data(), qsizetype(bytes->size()));
    QBuffer buffer(&raw);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Stored pixel grid: the marks are stored in it; the user turns the picture
    // by quarter turns of the system's own.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QImage();
    const QImage::Format wanted =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != wanted)
        image.convertTo(wanted);
    return image;
}

std::optional<std::string> AsciiTag(ExifData* exif, ExifTag tag)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], tag);
    if (entry == nullptr)
        entry = exif_data_get_entry(exif, tag);
    if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr)
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(entry->data);
    return TextCodec::Cp1251ToUtf8(std::string(text, strnlen(text, entry->size)));
}
} // namespace

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

Picture Picture::FromBytes(PictureBytes bytes)
{
    Picture picture;
    if (!bytes || bytes->empty())
        return picture;
    QImage image = Decode(bytes);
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
    return FromBytes(std::move(bytes));
}

bool Picture::IsEmpty() const
{
    return !data_;
}

int Picture::GetWidth() const
{
    return data_ ? data_->image.width() : 0;
}

int Picture::GetHeight() const
{
    return data_ ? data_->image.height() : 0;
}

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
    std::vector<unsigned char> block;
    const bool tiff = bytes.size() >= 4 && ((std::memcmp(bytes.data(), "II*\0", 4) == 0) ||
                                            (std::memcmp(bytes.data(), "MM\0*", 4) == 0));
    if (tiff)
    {
        // A TIFF file is itself the directory structure of an EXIF block.
        static const unsigned char header[] = {'E', 'x', 'i', 'f', 0, 0};
        block.assign(header, header + sizeof header);
    }
    block.insert(block.end(), bytes.begin(), bytes.end());

    ExifData* exif = exif_data_new();
    if (exif == nullptr)
        return result;
    // As read, without the library's repairs: it would otherwise add mandatory
    // tags, a DateTime of today among them.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif, block.data(), unsigned(block.size()));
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

int Picture::GetQuarterTurns() const
{
    return quarterTurns_;
}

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
