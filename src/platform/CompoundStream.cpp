/*
 * Stream calls check that the shared content is still usable, then read or write it at a position
 * this stream alone keeps. Clones hold the same content object and differ only in that position.
 * CopyTo and the whole-stream reads are built on Read, Write, Stat and Rewind, so they take their
 * checks from those and move the position as they go.
 */
#include "platform/CompoundStream.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr std::size_t kCopyChunk = 1u << 20;

} // namespace

CompoundStream::CompoundStream(std::shared_ptr<Content> content, bool writable)
    : content_(std::move(content)), writable_(writable)
{
}

CompoundStream::~CompoundStream() = default;

const std::string& CompoundStream::Name() const { return content_->name; }

StgResult CompoundStream::Read(void* buffer, std::size_t count, std::size_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!content_->Usable())
        return kStgReverted;
    std::size_t got = 0;
    // The position moves by what was delivered, even when the result is a failure. Starting got at
    // zero leaves it in place if ReadAt sets nothing.
    const StgResult result = content_->ReadAt(position_, buffer, count, got);
    position_ += got;
    if (bytesRead)
        *bytesRead = got;
    return result;
}

StgResult CompoundStream::Write(const void* data, std::size_t count)
{
    if (!content_->Usable())
        return kStgReverted;
    if (!writable_)
        return kStgAccessDenied;
    // WriteAt reports no partial count, so the position moves by the whole count or not at all.
    const StgResult result = content_->WriteAt(position_, data, count);
    if (!StgFailed(result))
        position_ += count;
    return result;
}

StgResult CompoundStream::Seek(std::int64_t offset, StreamSeek origin, std::uint64_t* newPosition)
{
    if (!content_->Usable())
        return kStgReverted;
    std::int64_t base = 0;
    if (origin == StreamSeek::Current)
        base = static_cast<std::int64_t>(position_);
    else if (origin == StreamSeek::End)
        base = static_cast<std::int64_t>(content_->Size());
    // The test is split by sign so that neither sum can overflow: base is not negative, so adding
    // a negative offset is harmless, and a positive one is compared by subtraction. From base 10,
    // offset -10 gives 0 and -11 is refused. A target past the end is accepted.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        return kStgInvalidFunction;
    position_ = static_cast<std::uint64_t>(base + offset);
    if (newPosition)
        *newPosition = position_;
    return kStgOk;
}

StgResult CompoundStream::Stat(std::uint64_t* size) const
{
    if (!content_->Usable())
        return kStgReverted;
    if (size)
        *size = content_->Size();
    return kStgOk;
}

StgResult CompoundStream::SetSize(std::uint64_t size)
{
    if (!content_->Usable())
        return kStgReverted;
    if (!writable_)
        return kStgAccessDenied;
    // The position stays where it is, so after a shrink it may lie beyond the new end.
    return content_->Resize(size);
}

StgResult CompoundStream::Commit() { return content_->Usable() ? kStgOk : kStgReverted; }

StgResult CompoundStream::Clone(std::shared_ptr<CompoundStream>& clone) const
{
    if (!content_->Usable())
        return kStgReverted;
    clone = std::make_shared<CompoundStream>(content_, writable_);
    clone->position_ = position_;
    return kStgOk;
}

StgResult CompoundStream::CopyTo(CompoundStream& destination, std::uint64_t count, std::uint64_t* copied)
{
    if (copied)
        *copied = 0;
    // The buffer holds at most 1 MiB: a count of 2.5 MiB takes at least three rounds, while a
    // count of 100 allocates 100 bytes.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(count, kCopyChunk)));
    while (count > 0)
    {
        std::size_t got = 0;
        const StgResult read =
            Read(buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size())), &got);
        if (StgFailed(read))
            return read;
        // Reading nothing without a failure means the source has ended. That is success, and
        // *copied tells how much there was.
        if (got == 0)
            break;
        const StgResult written = destination.Write(buffer.data(), got);
        if (StgFailed(written))
            return written;
        count -= got;
        // Counted only after the write succeeded, so a chunk that was read but not written is left
        // out.
        if (copied)
            *copied += got;
    }
    return kStgOk;
}

namespace
{

// A template because the two ReadAll overloads differ only in the vector's element type.
template <typename Bytes>
StgResult ReadWhole(CompoundStream& stream, Bytes& bytes)
{
    std::uint64_t size = 0;
    StgResult result = stream.Stat(&size);
    if (StgFailed(result))
        return result;
    bytes.resize(static_cast<std::size_t>(size));
    result = stream.Rewind();
    if (StgFailed(result))
        return result;
    std::size_t got = 0;
    result = stream.Read(bytes.data(), bytes.size(), &got);
    if (StgFailed(result))
        return result;
    // Fewer bytes than Stat promised is a fault, although Read itself succeeded; bytes then keeps
    // its full size.
    return got == bytes.size() ? kStgOk : kStgReadFault;
}

} // namespace

StgResult CompoundStream::ReadAll(std::vector<std::uint8_t>& bytes) { return ReadWhole(*this, bytes); }

StgResult CompoundStream::ReadAll(std::vector<char>& bytes) { return ReadWhole(*this, bytes); }
