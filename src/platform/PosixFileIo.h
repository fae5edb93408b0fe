#pragma once

#include <cstddef>
#include <cstdint>

// Whole-count reads and writes at an offset of an open descriptor, retried over interrupted and short
// transfers. The compound-file code reads and patches sector tables this way.
namespace PosixFileIo
{
// False when the count cannot be read in full (an error, or the end of the file).
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t count);
// False on failure, with the errno value in *error when given.
bool WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t count, int* error = nullptr);
}
