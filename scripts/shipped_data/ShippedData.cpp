#include "ShippedData.h"

#include "plan/BmpRectFrag.h"
#include "plan/ManagS.h"

#include <iostream>
#include <utime.h>

namespace fs = std::filesystem;

ShippedData::ShippedData(fs::path dataFolder, fs::path workFolder)
    : dataFolder_(std::move(dataFolder)), workFolder_(std::move(workFolder))
{
}

void ShippedData::Fail(const std::string& what)
{
    std::cerr << "shipped_data: " << what << "\n";
    failed_ = true;
}

fs::path ShippedData::WritePicture(const QImage& image, const std::string& fileName)
{
    const fs::path path = workFolder_ / fs::path(fileName);
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        Fail("cannot write " + path.string());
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
    if (fragment->name != whole)
        Fail("the picture name " + whole + " does not fit in a stream name");
    if (!pictureNames_.insert(fragment->name).second)
        Fail("the picture name " + fragment->name + " is used twice");

    const fs::path path = dataFolder_ / target;
    fs::create_directories(path.parent_path());
    ManagS sheet;
    sheet.MainList().Add(fragment.release());
    sheet.SetFragmentSize(lengthMm, widthMm);
    sheet.CreateFile(path.string());
    sheet.SaveFrag();

    ManagS check;
    check.LoadFrag(path.string());
    if (check.GetFragmentSize() != lengthMm)
        Fail("does not read back: " + path.string());
    std::cout << path.string() << "\n";
}
