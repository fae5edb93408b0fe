/*
 * Keeps the bytes in exactly one place: memory_ while fd_ is negative, the temporary file
 * afterwards. WriteAt and Resize call MoveToFile before they would pass the limit, and the move is
 * one way, so a later shrink stays in the file. size_ holds the logical length in both modes and
 * changes only after an operation has succeeded.
 */
#include "platform/StreamSpool.h"

#include "platform/PosixFileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

StgResult WriteErrno(int error)
{
    return (error == ENOSPC || error == EFBIG || error == EDQUOT) ? kStgMediumFull : kStgWriteFault;
}

} // namespace

StreamSpool::StreamSpool(std::string folder, std::size_t memoryLimit)
    : folder_(std::move(folder)), memoryLimit_(memoryLimit)
{
}

StreamSpool::~StreamSpool()
{
    if (fd_ >= 0)
        ::close(fd_);
}

StgResult StreamSpool::MoveToFile()
{
    // Unlinked at once: nothing is left in the folder even when the program dies.
    std::string pattern = folder_ + "/.spool.XXXXXX";
    // mkostemp fills in the X characters in place, so it needs the writable buffer of the string.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return WriteErrno(errno);
    ::unlink(pattern.c_str());
    int error = 0;
    if (!PosixFileIo::WriteAt(fd, 0, memory_.data(), memory_.size(), &error))
    {
        ::close(fd);
        return WriteErrno(error);
    }
    // Set only once the whole copy is written; after a failure the spool is still in memory with
    // its bytes intact.
    fd_ = fd;
    memory_ = {};
    return kStgOk;
}

StgResult StreamSpool::ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& got) const
{
    got = 0;
    if (position >= size_)
        return kStgOk;
    // The check above keeps the subtraction from wrapping. With 10 bytes held, a read of 5 at
    // position 8 gets 2.
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position));
    if (fd_ >= 0)
    {
        if (!PosixFileIo::ReadAt(fd_, position, buffer, count))
            return kStgReadFault;
    }
    else
    {
        std::memcpy(buffer, memory_.data() + position, count);
    }
    got = count;
    return kStgOk;
}

StgResult StreamSpool::WriteAt(std::uint64_t position, const void* data, std::size_t count)
{
    // An empty write never grows the stream, even at a position past its end.
    if (count == 0)
        return kStgOk;
    if (count > UINT64_MAX - position)
        return kStgInvalidParameter;
    const std::uint64_t end = position + count;
    // The end of the write counts, not its length: with a limit of 100, 20 bytes at 90 end at 110
    // and move to the file, while 10 bytes at 90 stay in memory.
    if (fd_ < 0 && end > memoryLimit_)
    {
        const StgResult moved = MoveToFile();
        if (StgFailed(moved))
            return moved;
    }
    if (fd_ >= 0)
    {
        int error = 0;
        if (!PosixFileIo::WriteAt(fd_, position, data, count, &error))
            return WriteErrno(error);
    }
    else
    {
        // Only grows, so overwriting bytes in the middle keeps the tail.
        if (end > memory_.size())
            memory_.resize(static_cast<std::size_t>(end));
        std::memcpy(memory_.data() + position, data, count);
    }
    size_ = std::max(size_, end);
    return kStgOk;
}

StgResult StreamSpool::Resize(std::uint64_t size)
{
    if (fd_ < 0 && size > memoryLimit_)
    {
        const StgResult moved = MoveToFile();
        if (StgFailed(moved))
            return moved;
    }
    if (fd_ >= 0)
    {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
            return WriteErrno(errno);
    }
    else
    {
        memory_.resize(static_cast<std::size_t>(size));
    }
    size_ = size;
    return kStgOk;
}
