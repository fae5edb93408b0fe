#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Structural check of a compound file (the published compound file binary format) made before the file
// is handed to libgsf. libgsf trusts the sector tables and the directory of the file: a sector chain
// that loops, a sector number beyond the end of the file, a stream size larger than its chain or a
// directory tree that links back into itself make it read garbage, spin or allocate what the file
// announces. This check walks every table once, with every count bounded by the file's own size, so
// whatever it accepts can be read without surprises; whatever it refuses is reported as a damaged file.
class CompoundFileCheck
{
public:
    struct Entry
    {
        std::string name; // UTF-8
        bool isStream = false;
        std::uint64_t size = 0; // bytes, streams only
    };

    enum class Verdict
    {
        Sound,
        NotCompoundFile,
        Damaged,
        ReadError
    };

    // Checks the file open on fd (read with pread; its position is not used) of fileSize bytes.
    Verdict Run(int fd, std::uint64_t fileSize);

    // After a Sound verdict: the elements directly under the root storage, in directory order.
    const std::vector<Entry>& RootEntries() const { return rootEntries_; }

    // After any verdict: a short English reason, for diagnostics.
    const std::string& Reason() const { return reason_; }

private:
    Verdict Fail(Verdict verdict, const char* reason);
    bool ReadSector(std::uint32_t sector, std::vector<std::uint8_t>& out, std::size_t offset);
    // Follows a chain through table (the FAT or the mini FAT) from start; sectorCount bounds the
    // numbers that may appear. Fills chain; false on a loop, a number out of range or a free mark.
    bool Walk(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t sectorCount,
              std::vector<std::uint32_t>& chain) const;

    int fd_ = -1;
    std::uint64_t fileSize_ = 0;
    std::uint32_t sectorSize_ = 512;
    std::uint64_t sectorCount_ = 0; // whole or partial sectors after the header
    std::vector<Entry> rootEntries_;
    std::string reason_;
};
