#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Result of a compound-file call. The values are those of the structured-storage results that the
// storage's callers used to test, so a code handed out (XmlStorage::CreateStream) keeps its meaning:
// zero or more is success, negative is failure.
using StgResult = std::int32_t;

constexpr StgResult kStgOk = 0;
constexpr StgResult kStgInvalidFunction = static_cast<StgResult>(0x80030001u);
constexpr StgResult kStgFileNotFound = static_cast<StgResult>(0x80030002u);
constexpr StgResult kStgAccessDenied = static_cast<StgResult>(0x80030005u);
constexpr StgResult kStgWriteFault = static_cast<StgResult>(0x8003001Du);
constexpr StgResult kStgReadFault = static_cast<StgResult>(0x8003001Eu);
constexpr StgResult kStgShareViolation = static_cast<StgResult>(0x80030020u);
constexpr StgResult kStgInvalidParameter = static_cast<StgResult>(0x80030057u);
constexpr StgResult kStgMediumFull = static_cast<StgResult>(0x80030070u);
constexpr StgResult kStgInvalidHeader = static_cast<StgResult>(0x800300FBu);
constexpr StgResult kStgInvalidName = static_cast<StgResult>(0x800300FCu);
constexpr StgResult kStgReverted = static_cast<StgResult>(0x80030102u);
constexpr StgResult kStgDocfileCorrupt = static_cast<StgResult>(0x80030109u);

inline bool StgFailed(StgResult result) { return result < 0; }

enum class StreamSeek
{
    Begin,
    Current,
    End
};

// One named stream of a compound file, with its own position. Streams of a file being written take
// reads and writes; streams of a file opened for reading take reads only. A stream outliving its file
// (closed, or the stream replaced by a new one of its name) answers every call with kStgReverted.
class CompoundStream
{
public:
    // The bytes of one element, shared by a stream and its clones: the compound file gives one kind
    // for a file being written and one for a file being read.
    struct Content
    {
        explicit Content(std::string n) : name(std::move(n)) {}
        virtual ~Content() = default;
        virtual bool Usable() const = 0;
        virtual std::uint64_t Size() const = 0;
        virtual StgResult ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& got) = 0;
        virtual StgResult WriteAt(std::uint64_t, const void*, std::size_t) { return kStgAccessDenied; }
        virtual StgResult Resize(std::uint64_t) { return kStgAccessDenied; }

        std::string name; // UTF-8
    };

    CompoundStream(std::shared_ptr<Content> content, bool writable);
    ~CompoundStream();
    CompoundStream(const CompoundStream&) = delete;
    CompoundStream& operator=(const CompoundStream&) = delete;

    const std::string& Name() const; // UTF-8

    // Reads up to count bytes at the position; *bytesRead (when given) says how many came.
    StgResult Read(void* buffer, std::size_t count, std::size_t* bytesRead = nullptr);
    // Writes count bytes at the position, growing the stream as needed.
    StgResult Write(const void* data, std::size_t count);
    StgResult Seek(std::int64_t offset, StreamSeek origin, std::uint64_t* newPosition = nullptr);
    StgResult Rewind() { return Seek(0, StreamSeek::Begin); }
    StgResult Stat(std::uint64_t* size) const;
    StgResult SetSize(std::uint64_t size);
    // The streams are direct, not transacted: a write is in the stream at once and Commit only says
    // whether the stream is still usable. The file itself is written by CompoundFile::Commit.
    StgResult Commit();
    // A new stream on the same bytes whose position starts at this stream's position.
    StgResult Clone(std::shared_ptr<CompoundStream>& clone) const;
    // Copies up to count bytes from this stream's position to destination's position.
    StgResult CopyTo(CompoundStream& destination, std::uint64_t count, std::uint64_t* copied = nullptr);

    // The whole stream as bytes, read from its start (the position is left at the end).
    StgResult ReadAll(std::vector<std::uint8_t>& bytes);
    // The same into the block a picture's bytes are kept in, with no copy between.
    StgResult ReadAll(std::vector<char>& bytes);

private:
    std::shared_ptr<Content> content_;
    std::uint64_t position_ = 0;
    bool writable_;
};
