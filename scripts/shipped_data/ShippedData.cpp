/*
 * Saves the images it is given as PNG, JPEG or XPM text files, and packs saved PNG files into
 * fragment files. A caller passes the path it gets from WritePicture on to WriteFragment, which
 * counts on the fixed modification time already being set on that file. What the checks find goes
 * to Fail, which prints it and sets one flag, so the run carries on and can report several
 * problems before the flag decides its exit code.
 */
#include "ShippedData.h"

#include "plan/BmpRectFrag.h"
#include "plan/ManagS.h"

#include <QImageReader>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <utime.h>
#include <vector>

namespace fs = std::filesystem;

ShippedData::ShippedData(fs::path dataFolder, fs::path resFolder, fs::path workFolder)
    : dataFolder_(std::move(dataFolder)), resFolder_(std::move(resFolder)), workFolder_(std::move(workFolder))
{
}

void ShippedData::Fail(const std::string& what)
{
    std::cerr << "shipped_data: " << what << "\n";
    // Nothing in this class clears the flag, so a single failure in one group fails the whole run.
    failed_ = true;
}

fs::path ShippedData::WritePicture(const QImage& image, const std::string& fileName)
{
    const fs::path path = workFolder_ / fs::path(fileName);
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        Fail("cannot write " + path.string());
    // The time is set after saving because the save itself stamps the file with the current time.
    // The two values are the access and the modification time.
    const utimbuf times{kModifiedSeconds, kModifiedSeconds};
    if (::utime(path.c_str(), &times) != 0)
        Fail("cannot set the time of " + path.string());
    return path;
}

void ShippedData::WriteFragment(const fs::path& picture, double lengthMm, double widthMm, const fs::path& target)
{
    auto fragment = std::make_unique<BmpRectFrag>();
    if (!fragment->LoadPictureFile(picture.string()))
    {
        Fail("not a picture: " + picture.string());
        return;
    }
    // The whole file name with the time, never cut to 31 characters, and
    // never a name another shipped picture has.
    const std::string whole = picture.filename().string() + "*" + std::to_string(kModifiedSeconds);
    // For "a.png" the expected name is "a.png*1700000000", 16 characters. The star and the ten
    // digits take 11, so a limit of 31 leaves 20 for the file name.
    if (fragment->name != whole)
        Fail("the picture name " + whole + " does not fit in a stream name");
    // The set lives as long as this object, so a name is compared with those of every group
    // written through it. A repeated name is reported, but its fragment file is still written.
    if (!pictureNames_.insert(fragment->name).second)
        Fail("the picture name " + fragment->name + " is used twice");

    const fs::path path = dataFolder_ / target;
    fs::create_directories(path.parent_path());
    ManagS sheet;
    // After release() the pointer here is null, so the name has to be checked before this line.
    sheet.MainList().Add(fragment.release());
    sheet.SetFragmentSize(lengthMm, widthMm);
    sheet.CreateFile(path.string());
    sheet.SaveFrag();

    ManagS check;
    check.LoadFrag(path.string());
    // The length is compared exactly, with no tolerance. The width is left out, since a caller may
    // pass 0 for it.
    if (check.GetFragmentSize() != lengthMm)
        Fail("does not read back: " + path.string());
    std::cout << path.string() << "\n";
}

void ShippedData::WriteJpeg(const QImage& image, const fs::path& target)
{
    const fs::path path = dataFolder_ / target;
    fs::create_directories(path.parent_path());
    if (!image.save(QString::fromStdString(path.string()), "JPG", 92))
    {
        Fail("cannot write " + path.string());
        return;
    }
    QImageReader check(QString::fromStdString(path.string()));
    // A file that does not decode gives a null image of size 0x0, so this one comparison catches
    // that case too.
    if (check.read().size() != image.size())
        Fail("does not read back: " + path.string());
    std::cout << path.string() << "\n";
}

void ShippedData::WriteXpm(const QImage& image, const std::string& name, const std::string& comment,
                           const fs::path& target)
{
    // One character per colour, in the order the colours first appear.
    static const std::string kCodes = ".#abcdefghijklmnopqrstuvwxyz";
    // The map finds the character of a colour, while the vector keeps the order of first
    // appearance for the colour table.
    std::map<QRgb, char> codes;
    std::vector<QRgb> order;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            // Alpha is forced to opaque, so pixels differing only in alpha share one character.
            // The row loop below must apply the same mask, or its lookup would miss and insert a
            // zero character.
            const QRgb colour = image.pixel(x, y) | 0xFF000000u;
            if (codes.count(colour))
                continue;
            // There are 28 characters, so the 29th colour fails. The output is opened only after
            // this loop, so a failure here leaves an existing file as it was.
            if (order.size() == kCodes.size())
            {
                Fail(name + ": too many colours for XPM text");
                return;
            }
            // The first colour gets '.', the second '#', the third 'a'.
            codes[colour] = kCodes[order.size()];
            order.push_back(colour);
        }
    const fs::path path = resFolder_ / target;
    std::ofstream out(path, std::ios::binary);
    out << "/* " << comment << " */\n/* XPM */\nstatic const char* const " << name << "[] = {\n";
    out << '"' << image.width() << ' ' << image.height() << ' ' << order.size() << " 1\",\n";
    for (QRgb colour : order)
    {
        // Six hex digits and the terminating zero need 7 bytes.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", qRed(colour), qGreen(colour), qBlue(colour));
        out << '"' << codes[colour] << " c #" << hex << "\",\n";
    }
    for (int y = 0; y < image.height(); ++y)
    {
        out << '"';
        for (int x = 0; x < image.width(); ++x)
            out << codes[image.pixel(x, y) | 0xFF000000u];
        out << (y + 1 < image.height() ? "\",\n" : "\"};\n");
    }
    // Stream errors stick, so this one test also covers a failed open and any failed write above.
    if (!out.flush())
        Fail("cannot write " + path.string());
    std::cout << path.string() << "\n";
}
