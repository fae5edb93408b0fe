#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

// What each group of shipped pictures is written with. A picture is drawn,
// saved as a PNG file with a fixed modification time (the time is part of the
// picture's name, so every run gives the same names), and made into a
// fragment file the way the creation sheet makes one. A picture's name is the
// name of its stream in a project, which keeps one stream per name: the names
// must be unique across every shipped file, and this is checked.
class ShippedData
{
public:
    // Every picture's modification time, seconds since 1970.
    static constexpr std::int64_t kModifiedSeconds = 1700000000;

    ShippedData(std::filesystem::path dataFolder, std::filesystem::path resFolder, std::filesystem::path workFolder);

    // The picture as a PNG file of that name in the work folder, modified at
    // kModifiedSeconds; its path.
    std::filesystem::path WritePicture(const QImage& image, const std::string& fileName);
    // A fragment file at the path under the data folder, of one picture of
    // that real length and width in millimetres (width 0: from the picture's
    // proportions), read back to check it.
    void WriteFragment(const std::filesystem::path& picture, double lengthMm, double widthMm,
                       const std::filesystem::path& target);

    // A JPEG picture at the path under the data folder, read back to check
    // that it decodes at its size.
    void WriteJpeg(const QImage& image, const std::filesystem::path& target);
    // A picture built into the program: XPM text at the path under the res
    // folder, the array named `name`, the comment above it saying what it is.
    // The picture must hold few colours (a drawing without antialiasing).
    void WriteXpm(const QImage& image, const std::string& name, const std::string& comment,
                  const std::filesystem::path& target);

    void Fail(const std::string& what);
    bool Failed() const { return failed_; }

private:
    std::filesystem::path dataFolder_;
    std::filesystem::path resFolder_;
    std::filesystem::path workFolder_;
    std::set<std::string> pictureNames_;
    bool failed_ = false;
};

// The groups, one source file each, run in this order by main.
void WriteRoadSigns(ShippedData& data);
void WriteCarTemplates(ShippedData& data);
void WriteCraterPictures(ShippedData& data);
