#include "platform/CompoundFileCheck.h"

#include "platform/PosixFileIo.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace
{

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr std::uint32_t kMiniStreamCutoff = 4096;

// libgsf reads the directory tree recursively, one call level per link; a tree made deep on purpose
// would exhaust the stack. Balanced trees of real files stay far below this; even a degenerate chain of
// siblings, as some writers make, passes with a few thousand streams in one storage.
constexpr std::size_t kMaxTreeDepth = 8192;

const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

} // namespace

CompoundFileCheck::Verdict CompoundFileCheck::Fail(Verdict verdict, const char* reason)
{
    reason_ = reason;
    rootEntries_.clear();
    return verdict;
}

bool CompoundFileCheck::ReadSector(std::uint32_t sector, std::vector<std::uint8_t>& out, std::size_t offset)
{
    const std::uint64_t at = (static_cast<std::uint64_t>(sector) + 1) * sectorSize_;
    if (at + sectorSize_ > fileSize_)
        return false;
    if (out.size() < offset + sectorSize_)
        out.resize(offset + sectorSize_);
    return PosixFileIo::ReadAt(fd_, at, out.data() + offset, sectorSize_);
}

bool CompoundFileCheck::Walk(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t sectorCount,
                             std::vector<std::uint32_t>& chain) const
{
    chain.clear();
    std::uint32_t current = start;
    while (current != kEndOfChain)
    {
        // A chain can hold each sector once; a longer walk has come round a loop.
        if (current >= sectorCount || current >= table.size() || chain.size() >= sectorCount)
            return false;
        chain.push_back(current);
        current = table[current];
    }
    return true;
}

CompoundFileCheck::Verdict CompoundFileCheck::Run(int fd, std::uint64_t fileSize)
{
    fd_ = fd;
    fileSize_ = fileSize;
    rootEntries_.clear();
    reason_.clear();

    std::uint8_t header[kHeaderSize];
    if (fileSize < kHeaderSize)
        return Fail(Verdict::NotCompoundFile, "shorter than a header");
    if (!PosixFileIo::ReadAt(fd, 0, header, kHeaderSize))
        return Fail(Verdict::ReadError, "header unreadable");
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return Fail(Verdict::NotCompoundFile, "no compound-file signature");

    const std::uint16_t major = Get16(header + 0x1A);
    const std::uint16_t sectorShift = Get16(header + 0x1E);
    if (Get16(header + 0x1C) != 0xFFFE)
        return Fail(Verdict::Damaged, "bad byte order mark");
    if (!((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)))
        return Fail(Verdict::Damaged, "unknown version or sector size");
    if (Get16(header + 0x20) != 6 || Get32(header + 0x38) != kMiniStreamCutoff)
        return Fail(Verdict::Damaged, "unknown mini sector size");
    sectorSize_ = 1u << sectorShift;
    if (fileSize < 2ull * sectorSize_)
        return Fail(Verdict::Damaged, "truncated after the header");
    // Sectors wholly inside the file hold tables; stream data may end in a cut last sector.
    const std::uint64_t fullSectors = (fileSize - sectorSize_) / sectorSize_;
    sectorCount_ = CeilDiv(fileSize - sectorSize_, sectorSize_);
    const std::uint32_t perSector = sectorSize_ / 4;

    // Sector tables, their sector numbers gathered from the header and the DIFAT chain.
    const std::uint32_t fatCount = Get32(header + 0x2C);
    if (fatCount == 0 || fatCount > fullSectors)
        return Fail(Verdict::Damaged, "sector table count out of range");
    // libgsf reads as many DIFAT sectors as the header counts, past the ones it needs, into a table
    // sized for the sector tables: the count must be exactly what the tables take.
    const std::uint64_t difatNeeded = fatCount <= 109 ? 0 : CeilDiv(fatCount - 109, perSector - 1);
    if (Get32(header + 0x48) != difatNeeded)
        return Fail(Verdict::Damaged, "DIFAT count disagrees with the sector tables");
    std::vector<std::uint32_t> fatSectors;
    for (std::uint32_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Get32(header + 0x4C + 4 * i));
    std::uint32_t difat = Get32(header + 0x44);
    std::uint32_t difatLeft = Get32(header + 0x48);
    std::vector<std::uint8_t> sector;
    std::vector<bool> seenTable(fullSectors, false);
    while (fatSectors.size() < fatCount)
    {
        if (difatLeft == 0 || difat >= fullSectors || seenTable[difat])
            return Fail(Verdict::Damaged, "DIFAT chain broken");
        seenTable[difat] = true;
        --difatLeft;
        if (!ReadSector(difat, sector, 0))
            return Fail(Verdict::ReadError, "DIFAT sector unreadable");
        for (std::uint32_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Get32(sector.data() + 4 * i));
        difat = Get32(sector.data() + 4 * (perSector - 1));
    }
    std::vector<std::uint8_t> fatBytes;
    fatBytes.reserve(static_cast<std::size_t>(fatCount) * sectorSize_);
    for (std::size_t i = 0; i < fatSectors.size(); ++i)
    {
        const std::uint32_t s = fatSectors[i];
        if (s >= fullSectors || seenTable[s])
            return Fail(Verdict::Damaged, "sector table outside the file");
        seenTable[s] = true;
        if (!ReadSector(s, fatBytes, i * sectorSize_))
            return Fail(Verdict::ReadError, "sector table unreadable");
    }
    std::vector<std::uint32_t> fat(fatBytes.size() / 4);
    for (std::size_t i = 0; i < fat.size(); ++i)
        fat[i] = Get32(fatBytes.data() + 4 * i);
    fatBytes = {};

    // Every chain of the file must be its own: a sector met twice is a loop or a cross-link. The
    // sectors of the sector table and of the DIFAT belong to no chain: a chain that enters one (through
    // a forged onward entry in the table) would hand out part of the table as stream bytes.
    std::vector<bool> usedSector(sectorCount_, false);
    for (std::size_t s = 0; s < seenTable.size(); ++s)
        usedSector[s] = seenTable[s];
    std::vector<std::uint32_t> chain;
    auto claim = [&](std::vector<bool>& used)
    {
        for (std::uint32_t s : chain)
        {
            if (used[s])
                return false;
            used[s] = true;
        }
        return true;
    };

    if (!Walk(fat, Get32(header + 0x30), fullSectors, chain) || chain.empty() || !claim(usedSector))
        return Fail(Verdict::Damaged, "directory chain broken");
    std::vector<std::uint8_t> dir;
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (!ReadSector(chain[i], dir, i * sectorSize_))
            return Fail(Verdict::ReadError, "directory unreadable");
    const std::size_t entryCount = dir.size() / kEntrySize;
    auto entry = [&](std::size_t i) { return dir.data() + i * kEntrySize; };
    auto sizeOf = [&](const std::uint8_t* e)
    {
        // Version 3 files keep sizes in 32 bits; old writers left garbage in the high half.
        return major == 3 ? static_cast<std::uint64_t>(Get32(e + 120))
                          : (static_cast<std::uint64_t>(Get32(e + 124)) << 32) | Get32(e + 120);
    };
    if (entry(0)[66] != 5)
        return Fail(Verdict::Damaged, "no root entry");

    // The mini stream lives in the root entry's chain, its sector table in the mini FAT chain.
    const std::uint64_t miniStreamSize = sizeOf(entry(0));
    if (miniStreamSize > 0)
    {
        if (!Walk(fat, Get32(entry(0) + 116), sectorCount_, chain) || !claim(usedSector)
            || static_cast<std::uint64_t>(chain.size()) * sectorSize_ < miniStreamSize)
            return Fail(Verdict::Damaged, "mini stream chain broken");
    }
    std::vector<std::uint32_t> miniFat;
    const std::uint32_t miniFatCount = Get32(header + 0x40);
    if (Get32(header + 0x3C) != kEndOfChain && miniFatCount != 0)
    {
        // libgsf reserves room for the header's count before it walks the chain.
        if (!Walk(fat, Get32(header + 0x3C), fullSectors, chain) || !claim(usedSector) || miniFatCount > chain.size())
            return Fail(Verdict::Damaged, "mini sector table chain broken");
        std::vector<std::uint8_t> miniFatBytes;
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (!ReadSector(chain[i], miniFatBytes, i * sectorSize_))
                return Fail(Verdict::ReadError, "mini sector table unreadable");
        miniFat.resize(miniFatBytes.size() / 4);
        for (std::size_t i = 0; i < miniFat.size(); ++i)
            miniFat[i] = Get32(miniFatBytes.data() + 4 * i);
    }
    const std::uint64_t miniSectorCount = CeilDiv(miniStreamSize, kMiniSectorSize);
    std::vector<bool> usedMini(miniSectorCount, false);

    // The directory: each storage's children form a tree over the left and right links. Every entry
    // is reached once at most, so the walk ends even when the links point back.
    std::vector<bool> reached(entryCount, false);
    reached[0] = true;
    struct Pending
    {
        std::uint32_t index;
        bool rootLevel;
        std::size_t depth;
    };
    std::vector<Pending> pending;
    const std::uint32_t rootChild = Get32(entry(0) + 76);
    if (rootChild != kNoStream)
        pending.push_back({rootChild, true, 1});
    std::vector<std::pair<std::uint32_t, Entry>> rootLevel;
    while (!pending.empty())
    {
        const Pending p = pending.back();
        pending.pop_back();
        if (p.index >= entryCount || reached[p.index])
            return Fail(Verdict::Damaged, "directory tree links out of place");
        if (p.depth > kMaxTreeDepth)
            return Fail(Verdict::Damaged, "directory tree too deep");
        reached[p.index] = true;
        const std::uint8_t* e = entry(p.index);
        const std::uint8_t type = e[66];
        if (type != 1 && type != 2)
            return Fail(Verdict::Damaged, "directory entry of unknown type");
        const std::uint16_t nameBytes = Get16(e + 64);
        if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
            return Fail(Verdict::Damaged, "directory entry name out of range");
        std::u16string name16;
        for (std::uint16_t i = 0; i + 1 < nameBytes / 2; ++i)
            name16.push_back(static_cast<char16_t>(Get16(e + 2 * i)));
        // libgsf converts the name up to its terminating zero, wherever that is.
        if (Get16(e + nameBytes - 2) != 0 || name16.find(u'\0') != std::u16string::npos)
            return Fail(Verdict::Damaged, "directory entry name not terminated");
        Entry found;
        found.name = QString::fromUtf16(name16.data(), static_cast<qsizetype>(name16.size())).toStdString();
        found.isStream = type == 2;

        if (found.isStream)
        {
            found.size = sizeOf(e);
            const std::uint32_t start = Get32(e + 116);
            if (found.size > 0 && found.size < kMiniStreamCutoff)
            {
                // libgsf copies the whole chain into a buffer of the cutoff's size.
                if (!Walk(miniFat, start, miniSectorCount, chain) || !claim(usedMini)
                    || chain.size() < CeilDiv(found.size, kMiniSectorSize)
                    || chain.size() > kMiniStreamCutoff / kMiniSectorSize)
                    return Fail(Verdict::Damaged, "stream chain broken");
                const std::uint64_t lastIndex = CeilDiv(found.size, kMiniSectorSize) - 1;
                const std::uint64_t tail = found.size - lastIndex * kMiniSectorSize;
                if (static_cast<std::uint64_t>(chain[lastIndex]) * kMiniSectorSize + tail > miniStreamSize)
                    return Fail(Verdict::Damaged, "stream beyond the mini stream");
            }
            else if (found.size > 0)
            {
                if (!Walk(fat, start, sectorCount_, chain) || !claim(usedSector)
                    || chain.size() < CeilDiv(found.size, sectorSize_))
                    return Fail(Verdict::Damaged, "stream chain broken");
                const std::uint64_t lastIndex = CeilDiv(found.size, sectorSize_) - 1;
                const std::uint64_t tail = found.size - lastIndex * sectorSize_;
                if ((static_cast<std::uint64_t>(chain[lastIndex]) + 1) * sectorSize_ + tail > fileSize)
                    return Fail(Verdict::Damaged, "stream beyond the end of the file");
            }
        }
        const std::uint32_t left = Get32(e + 68);
        const std::uint32_t right = Get32(e + 72);
        const std::uint32_t child = Get32(e + 76);
        if (left != kNoStream)
            pending.push_back({left, p.rootLevel, p.depth + 1});
        if (right != kNoStream)
            pending.push_back({right, p.rootLevel, p.depth + 1});
        if (!found.isStream && child != kNoStream)
            pending.push_back({child, false, p.depth + 1});
        if (p.rootLevel)
            rootLevel.emplace_back(p.index, std::move(found));
    }
    // Directory order: the order of the entries in the file, which is how other readers list them.
    std::sort(rootLevel.begin(), rootLevel.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [index, found] : rootLevel)
        rootEntries_.push_back(std::move(found));
    return Verdict::Sound;
}
