/*
 * Builds a picture's stored name from its file name and modification time, and reads that time
 * from the file system.
 */
#include "platform/PictureName.h"

#include "platform/TextCodec.h"

#include <sys/stat.h>

namespace
{
const size_t kMaxNameCharacters = 31;
}

std::string FormPictureName(const std::string& fileNameUtf8, std::int64_t modifiedSeconds)
{
    // The time joins before the cut, so it survives: with ten digits, the last 20 characters of
    // the file name remain.
    std::string name = TextCodec::Utf8ToCp1251(fileNameUtf8 + "*" + std::to_string(modifiedSeconds));
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '!')
            c = '_';
    // windows-1251 holds one character per byte.
    if (name.size() > kMaxNameCharacters)
        name.erase(0, name.size() - kMaxNameCharacters);
    return TextCodec::Cp1251ToUtf8(name);
}

std::int64_t FileModifiedSeconds(const std::string& pathUtf8)
{
    struct stat status
    {
    };
    if (::stat(pathUtf8.c_str(), &status) != 0)
        return 0;
    return std::int64_t(status.st_mtime);
}
