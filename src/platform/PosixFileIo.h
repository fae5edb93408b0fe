#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Whole-count reads and writes at an offset of an open descriptor, retried over interrupted and short
// transfers. The compound-file code reads and patches sector tables this way.
namespace PosixFileIo
{
// False when the count cannot be read in full (an error, or the end of the file).
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t count);
// False on failure, with the errno value in *error when given.
bool WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t count, int* error = nullptr);

// The file a save to `path` replaces by writing aside and renaming: `path` itself (also when nothing
// is there yet), or, when it is a symbolic link, the file the links lead to, so that the rename lands
// on that file and the link stays a link. False, with the errno value in *error when given, for a
// link whose target does not exist (or links that loop): such a link is never replaced by a file.
bool ResolveSaveTarget(const std::string& path, std::string& target, int* error = nullptr);
}
