/*
 * Loads the whole directory into one buffer, collects the root's children over their present
 * links, sorts them and links them anew, then writes the buffer back to the sectors it came from.
 * Nothing is written until the new tree is complete in memory, so tables that cannot be followed
 * leave the file unchanged. Each walk over links has a bound, the sector count or the marks of
 * entries already seen, so a circular chain ends in an error instead of a hang.
 */
#include "platform/CompoundDirectoryOrder.h"

#include "platform/PosixFileIo.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace
{

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kEntrySize = 128;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kBlack = 1;

std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Set32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The header fills the first 512 bytes, so sector 0 starts at byte 512 and sector 3 at 2048. The
// cast comes before the arithmetic, so offsets past 4 GB do not wrap.
std::uint64_t SectorOffset(std::uint32_t sector) { return (static_cast<std::uint64_t>(sector) + 1) * kSectorSize; }

// Length decides before any letter: "Z" comes before "aa". Only names of equal length are compared
// unit by unit, so "a1" comes before "B1" because A is below B.
int CompareUpper(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const char16_t ua = QChar::toUpper(a[i]);
        const char16_t ub = QChar::toUpper(b[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return 0;
}

std::u16string Utf16(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

} // namespace

int CompoundDirectoryOrder::Compare(const std::string& a, const std::string& b)
{
    return CompareUpper(Utf16(a), Utf16(b));
}

bool CompoundDirectoryOrder::Apply(int fd, std::string& reason)
{
    struct stat st
    {
    };
    std::uint8_t header[kSectorSize];
    if (::fstat(fd, &st) != 0 || !PosixFileIo::ReadAt(fd, 0, header, sizeof header))
    {
        reason = "cannot read the header";
        return false;
    }
    // Counts the header's block too, so it is an upper bound for sector numbers; it also limits
    // how long a chain may be.
    const std::uint64_t sectorCount = static_cast<std::uint64_t>(st.st_size) / kSectorSize;
    const std::uint32_t perSector = kSectorSize / 4;

    // Sector numbers of the sector table, from the header and the DIFAT chain.
    const std::uint32_t fatCount = Get32(header + 0x2C);
    std::vector<std::uint32_t> fatSectors;
    // The header has room for 109 numbers: 0x4C + 109 * 4 = 512, its end. The rest come from the
    // DIFAT sectors, each with 127 numbers and, in its last four bytes, the number of the next
    // one.
    for (std::uint32_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Get32(header + 0x4C + 4 * i));
    std::uint32_t difat = Get32(header + 0x44);
    std::vector<std::uint8_t> sector(kSectorSize);
    for (std::uint64_t steps = 0; fatSectors.size() < fatCount; ++steps)
    {
        if (steps > sectorCount || difat >= sectorCount
            || !PosixFileIo::ReadAt(fd, SectorOffset(difat), sector.data(), kSectorSize))
        {
            reason = "DIFAT chain unreadable";
            return false;
        }
        for (std::uint32_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Get32(sector.data() + 4 * i));
        difat = Get32(sector.data() + 4 * (perSector - 1));
    }
    // Finds the sector that follows s. For s = 300 the entry is in table sector 300 / 128 = 2, at
    // byte 4 * (300 % 128) = 176. The four bytes are read from the file at each step, so the table
    // is not held in memory.
    auto next = [&](std::uint32_t s, std::uint32_t& out)
    {
        std::uint8_t entry[4];
        if (s / perSector >= fatSectors.size()
            || !PosixFileIo::ReadAt(fd, SectorOffset(fatSectors[s / perSector]) + 4 * (s % perSector), entry, 4))
            return false;
        out = Get32(entry);
        return true;
    };

    // The directory chain and its entries.
    std::vector<std::uint32_t> dirSectors;
    for (std::uint32_t s = Get32(header + 0x30); s != kEndOfChain;)
    {
        if (s >= sectorCount || dirSectors.size() > sectorCount)
        {
            reason = "directory chain unreadable";
            return false;
        }
        dirSectors.push_back(s);
        // The first argument is a copy, so the lookup works with the old number before the second
        // argument overwrites it.
        if (!next(s, s))
        {
            reason = "directory chain unreadable";
            return false;
        }
    }
    std::vector<std::uint8_t> dir(dirSectors.size() * kSectorSize);
    for (std::size_t i = 0; i < dirSectors.size(); ++i)
        if (!PosixFileIo::ReadAt(fd, SectorOffset(dirSectors[i]), dir.data() + i * kSectorSize, kSectorSize))
        {
            reason = "directory unreadable";
            return false;
        }
    const std::size_t entryCount = dir.size() / kEntrySize;
    auto entry = [&](std::size_t i) { return dir.data() + i * kEntrySize; };

    // The root's children, reached over the links as written.
    std::vector<std::uint32_t> children;
    // Entry 0 is the root, whose child link is at byte 76; each entry has its left and right
    // sibling links at bytes 68 and 72. The walk takes them in any order, because the sort below
    // decides the new one.
    std::vector<bool> seen(entryCount, false);
    std::vector<std::uint32_t> pending;
    if (Get32(entry(0) + 76) != kNoStream)
        pending.push_back(Get32(entry(0) + 76));
    while (!pending.empty())
    {
        const std::uint32_t i = pending.back();
        pending.pop_back();
        // The root cannot be its own child, and an entry met twice means that links meet or run in
        // a circle.
        if (i == 0 || i >= entryCount || seen[i])
        {
            reason = "directory links out of place";
            return false;
        }
        seen[i] = true;
        children.push_back(i);
        for (std::uint32_t link : {Get32(entry(i) + 68), Get32(entry(i) + 72)})
            if (link != kNoStream)
                pending.push_back(link);
    }
    if (children.empty())
        return true;

    auto nameOf = [&](std::uint32_t i)
    {
        std::u16string name;
        const std::uint8_t* e = entry(i);
        // The length at byte 64 is in bytes and includes the closing zero: "a1" is stored as 6,
        // which gives 3 units, of which the loop takes 2. The cap of 32 keeps a wrong length
        // inside the name field.
        const std::uint32_t units = std::min<std::uint32_t>(32, (e[64] | (e[65] << 8)) / 2);
        for (std::uint32_t c = 0; c + 1 < units; ++c)
            name.push_back(static_cast<char16_t>(e[2 * c] | (e[2 * c + 1] << 8)));
        return name;
    };
    // Indexed by entry number, not by position, so the names stay valid while the sort moves the
    // children.
    std::vector<std::u16string> names(entryCount);
    for (std::uint32_t i : children)
        names[i] = nameOf(i);
    std::sort(children.begin(), children.end(),
              [&](std::uint32_t a, std::uint32_t b) { return CompareUpper(names[a], names[b]) < 0; });

    // A balanced tree by halving: every missing child hangs at the last two levels, so black inner
    // levels over a red last level keep every path's count of black nodes equal.
    std::vector<std::size_t> depth(entryCount, 0);
    std::size_t deepest = 0;
    // The middle child becomes the node and each half a subtree. With five sorted children, 2 is
    // at the top, 1 and 4 are below it, and 0 and 3 are on the last level and become red.
    std::function<std::uint32_t(std::size_t, std::size_t, std::size_t)> build = [&](std::size_t lo, std::size_t hi,
                                                                                    std::size_t level) -> std::uint32_t
    {
        // An empty range also overwrites the old link, so no leaf keeps a sibling from the former
        // chain.
        if (lo >= hi)
            return kNoStream;
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::uint32_t node = children[mid];
        depth[node] = level;
        deepest = std::max(deepest, level);
        Set32(entry(node) + 68, build(lo, mid, level + 1));
        Set32(entry(node) + 72, build(mid + 1, hi, level + 1));
        return node;
    };
    Set32(entry(0) + 76, build(0, children.size(), 0));
    // A single child is its own deepest level, and the first test keeps it black, since it is the
    // top of the tree.
    for (std::uint32_t i : children)
        entry(i)[67] = (deepest > 0 && depth[i] == deepest) ? kRed : kBlack;
    entry(0)[67] = kBlack;

    for (std::size_t i = 0; i < dirSectors.size(); ++i)
        if (!PosixFileIo::WriteAt(fd, SectorOffset(dirSectors[i]), dir.data() + i * kSectorSize, kSectorSize))
        {
            reason = "directory write failed";
            return false;
        }
    return true;
}
