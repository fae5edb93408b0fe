/*
 * Stores three triangle sides as text and reads them back. Failures come out as an empty path or
 * false, so callers need not catch Err from the write.
 */
#include "app/SidesFile.h"

#include "model/ManagPlanTriangle.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <locale>
#include <sstream>

namespace SidesFile
{
std::string Path()
{
    const std::string folder = DataFolders::DocumentsFolder();
    return folder.empty() ? std::string() : folder + "tri.txt";
}

std::string Text(const double sides[3])
{
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += NumberText::FormatGeneral(sides[i]) + "\r\n";
    return text;
}

bool Read(const std::string& path, double sides[3])
{
    std::string bytes;
    if (path.empty() || !TextFile::TryReadBytes(path, bytes))
        return false;
    std::istringstream in(bytes);
    // The classic locale keeps the point as decimal separator; under a comma locale "1.7" could
    // stop after the 1.
    in.imbue(std::locale::classic());
    // The numbers gather here first, so a file with only two sides cannot leave the caller a
    // half-read triangle.
    double read[3] = {0.0, 0.0, 0.0};
    if (!(in >> read[0] >> read[1] >> read[2]))
        return false;
    // Sides that do not close would reach the plans as a triangle that is none.
    if (!SidesFormTriangle(read[0], read[1], read[2]))
        return false;
    for (int i = 0; i < 3; ++i)
        sides[i] = read[i];
    return true;
}

bool Write(const std::string& path, const double sides[3])
{
    if (path.empty())
        return false;
    try
    {
        TextFile::WriteAtomic(path, Text(sides));
        return true;
    }
    catch (const Err&)
    {
        return false;
    }
}
}
