#pragma once

#include "platform/CompoundStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A compound file (the published compound file binary format, 512-byte sectors) of named streams under
// its root, on libgsf. Two uses:
// - Create: a new file for the target path. The streams are kept aside (small ones in memory, large
//   ones in unnamed temporary files) because libgsf writes one stream at a time and cannot go back;
//   nothing reaches the target before Commit, which writes a temporary file in the target's folder,
//   flushes it to the disk and renames it over the target. Close without Commit leaves the target as
//   it was. A target that is a symbolic link stays one: the file it leads to is replaced, and a link
//   leading nowhere is refused.
// - Open: an existing file, read-only, checked for damage before libgsf reads it; it is never
//   rewritten.
// Opens are exclusive, as the storage's callers expect: a file or a stream already open (a file also
// by another process, through an advisory lock) is refused (kStgShareViolation, kStgAccessDenied).
// Element names compare case-blind and the root's directory tree is written in the format's order,
// so readers that look names up through the tree find every stream.
class CompoundFile
{
public:
    struct Element
    {
        std::string name; // UTF-8
        bool isStream = false;
        std::uint64_t size = 0;
    };

    // Size in bytes above which a stream being written is kept in a temporary file, not in memory.
    static constexpr std::size_t kSpoolInMemoryLimit = 1u << 20;

    CompoundFile();
    ~CompoundFile(); // Close
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // kStgOk when name (UTF-8) may name an element: 1 to 31 UTF-16 characters, none of "/", "\", ":",
    // "!" (forbidden by the format); kStgInvalidName otherwise.
    static StgResult CheckName(const std::string& name);
    // Element names compare as the format orders them: case-blind, by their upper-case form.
    static bool SameName(const std::string& a, const std::string& b);

    StgResult Create(const std::string& targetPath);
    StgResult Open(const std::string& path);

    // A new empty stream; one already of that name is replaced (its open streams become reverted).
    StgResult CreateStream(const std::string& name, std::shared_ptr<CompoundStream>& stream);
    // A stream holding bytes that the caller will never change (a picture's file bytes): they are
    // shared, not copied or spooled, until the file is written. Replaces as CreateStream does.
    StgResult CreateStreamOf(const std::string& name, std::shared_ptr<const std::vector<char>> bytes);
    // The stream of that name, for reading; refused while a stream of that name is still open.
    StgResult OpenStream(const std::string& name, std::shared_ptr<CompoundStream>& stream);
    StgResult EnumElements(std::vector<Element>& elements) const;

    StgResult Commit();
    // Releases everything; deletes the temporary file of an uncommitted write. Never fails.
    void Close();

    bool IsOpen() const;
    bool IsWritable() const;
    // A short English reason for the last failure, for diagnostics.
    const std::string& LastReason() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
