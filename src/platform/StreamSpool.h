#pragma once

#include "platform/CompoundStream.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a stream being written, kept until the compound file is committed: in memory while
// small, in an unnamed temporary file of the given folder once they pass the limit, so that the
// photographs of a project do not all sit in memory at once.
class StreamSpool
{
public:
    StreamSpool(std::string folder, std::size_t memoryLimit);
    ~StreamSpool();
    StreamSpool(const StreamSpool&) = delete;
    StreamSpool& operator=(const StreamSpool&) = delete;

    std::uint64_t Size() const { return size_; }
    bool InMemory() const { return fd_ < 0; }

    // Reads up to count bytes at position (fewer at the end); got says how many.
    StgResult ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& got) const;
    // Writes at position, growing the bytes (zeros fill a gap). kStgMediumFull when the disk is full.
    StgResult WriteAt(std::uint64_t position, const void* data, std::size_t count);
    StgResult Resize(std::uint64_t size);

private:
    StgResult MoveToFile();

    std::string folder_;
    std::size_t memoryLimit_;
    std::vector<std::uint8_t> memory_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};
