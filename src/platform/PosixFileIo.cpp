/*
 * Moves whole blocks at given offsets of an open descriptor, looping until the count is used up,
 * and finds the real file behind a save path. Nothing is kept between calls, and the descriptor's
 * own position stays where it was.
 */
#include "platform/PosixFileIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace PosixFileIo
{

bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t count)
{
    auto* at = static_cast<std::uint8_t*>(buffer);
    while (count > 0)
    {
        const ssize_t got = ::pread(fd, at, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file; reading on could loop forever.
        if (got <= 0)
            return false;
        at += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t count, int* error)
{
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (count > 0)
    {
        const ssize_t put = ::pwrite(fd, at, count, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
        {
            // A write that returns zero sets no errno, so EIO stands in for it.
            if (error)
                *error = put < 0 ? errno : EIO;
            return false;
        }
        at += put;
        offset += static_cast<std::uint64_t>(put);
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool ResolveSaveTarget(const std::string& path, std::string& target, int* error)
{
    struct stat info
    {
    };
    // lstat looks at the link itself, where stat would follow it and hide it.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
    {
        target = path;
        return true;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
    {
        if (error)
            *error = errno;
        return false;
    }
    target = resolved;
    return true;
}

}
