/*
 * Writes and reads compound files through libgsf; an object is closed, writing or reading. While
 * writing, streams only gather content, and Commit builds the complete file in a temporary beside
 * the target before renaming it into place. While reading, Open locks and checks the file before
 * libgsf parses it. Streams share their content objects with the file, so Close can mark them
 * unusable or release what they hold while callers still keep them. Failures return a code, most
 * with a text kept for LastReason.
 */
#include "platform/CompoundFile.h"

#include "platform/CompoundDirectoryOrder.h"
#include "platform/CompoundFileCheck.h"
#include "platform/PosixFileIo.h"
#include "platform/StreamSpool.h"

#include <QString>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr std::size_t kCopyChunk = 1u << 20;

void InitGsfOnce()
{
    // libgsf must be initialised before its other calls, and files may be constructed on several
    // threads, so the first constructor does it for all.
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// A full disk, a used-up quota and the file size limit are reported alike, apart from other write
// faults.
StgResult WriteErrno(int error)
{
    return (error == ENOSPC || error == EFBIG || error == EDQUOT) ? kStgMediumFull : kStgWriteFault;
}

StgResult OpenErrno(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR: return kStgFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kStgAccessDenied;
    default: return kStgReadFault;
    }
}

// A bare file name has an empty parent. Returning "." keeps the temporary in the current folder;
// an empty string with "/" added would mean the root folder.
std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// A stream of a file being written, until a later stream of its name or the end of the file makes
// it reverted.
struct WriteContent : CompoundStream::Content
{
    using Content::Content;
    bool Usable() const override { return !reverted; }
    // The whole content in memory, where it is there already; null for one that is not.
    virtual const char* Contiguous() const { return nullptr; }

    // Set when another stream takes the name and when the file closes; the object itself lives on
    // while a caller holds it.
    bool reverted = false;
};

// Written by its caller into its spool.
struct SpoolContent final : WriteContent
{
    SpoolContent(std::string n, std::string folder)
        : WriteContent(std::move(n)), spool(std::move(folder), CompoundFile::kSpoolInMemoryLimit)
    {
    }

    std::uint64_t Size() const override { return spool.Size(); }
    StgResult ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& got) override
    {
        return spool.ReadAt(position, buffer, count, got);
    }
    StgResult WriteAt(std::uint64_t position, const void* data, std::size_t count) override
    {
        return spool.WriteAt(position, data, count);
    }
    StgResult Resize(std::uint64_t size) override { return spool.Resize(size); }

    StreamSpool spool;
};

// Bytes held elsewhere that never change (a picture's file bytes), shared rather than copied.
struct HeldContent final : WriteContent
{
    // The pointer must not be null, since the methods use it unchecked; CreateStreamOf refuses
    // null before it gets here.
    HeldContent(std::string n, std::shared_ptr<const std::vector<char>> b) : WriteContent(std::move(n)), bytes(std::move(b))
    {
    }

    std::uint64_t Size() const override { return bytes->size(); }
    StgResult ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& got) override
    {
        got = 0;
        // Reading at or past the end succeeds with got = 0. Of 10 bytes, a request for 5 at
        // position 8 gives 2.
        if (position < bytes->size())
        {
            got = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes->size() - position));
            std::memcpy(buffer, bytes->data() + position, got);
        }
        return kStgOk;
    }
    const char* Contiguous() const override { return bytes->data(); }

    std::shared_ptr<const std::vector<char>> bytes;
};

// Contents own the state, while the state refers to them only weakly. Strong pointers both ways
// would keep both alive forever.
struct ReadContent;

// A file open for reading: the descriptor that holds the lock, libgsf's view of it and every stream
// content handed out, so that closing the file can release libgsf's objects under them.
struct ReadState
{
    // Contents that outlive Close still share this state and learn from the flag that the file is
    // gone.
    bool open = false;
    int fd = -1;
    GsfInput* source = nullptr;
    GsfInfile* infile = nullptr;
    std::vector<CompoundFileCheck::Entry> entries;
    // libgsf may number the children differently from the checked directory, so Open matches them
    // by name.
    std::vector<int> gsfIndex;                    // per entry: its child index in libgsf
    std::vector<std::weak_ptr<ReadContent>> live; // per entry: the open content, if any
};

struct ReadContent final : CompoundStream::Content
{
    // Takes over the caller's reference to the input; Release gives it back.
    ReadContent(std::string n, std::shared_ptr<ReadState> s, GsfInput* in, std::uint64_t sz)
        : Content(std::move(n)), state(std::move(s)), input(in), size(sz)
    {
    }
    ~ReadContent() override { Release(); }

    // Runs from Close and again from the destructor; the null pointer left by the first call
    // prevents a second unref.
    void Release()
    {
        if (input)
            g_object_unref(input);
        input = nullptr;
    }

    bool Usable() const override { return state->open && input; }
    std::uint64_t Size() const override { return size; }

    StgResult ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& got) override
    {
        got = 0;
        if (position >= size)
            return kStgOk;
        // gsf_input_read gives the full count or nothing, so the request is cut to what remains
        // before the call.
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - position));
        // The two libgsf calls report failure in opposite ways: the seek returns true, the read
        // returns null.
        if (gsf_input_seek(input, static_cast<gsf_off_t>(position), G_SEEK_SET))
            return kStgReadFault;
        if (!gsf_input_read(input, count, static_cast<guint8*>(buffer)))
            return kStgReadFault;
        got = count;
        return kStgOk;
    }

    std::shared_ptr<ReadState> state;
    GsfInput* input;
    std::uint64_t size;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// CompoundFile

struct CompoundFile::Impl
{
    enum class Mode
    {
        Closed,
        Writing,
        Reading
    };
    // Create and Open leave Closed only on success, and Close alone returns to it, so one object
    // can serve several files in turn.
    Mode mode = Mode::Closed;

    // Writing
    std::string targetPath;
    std::string folder;
    std::string tempPath;
    // -1 while there is no temporary file: before Create, after a successful Commit and after
    // Close.
    int tempFd = -1;
    // Streams are written in this order; a replaced stream keeps the place of the old one.
    std::vector<std::shared_ptr<WriteContent>> streams;

    // A stream of that name in place of one already there, or added.
    void Put(const std::shared_ptr<WriteContent>& content);

    // Reading
    std::shared_ptr<ReadState> read;

    std::string reason;

    // Keeps the text and passes the code through, so a caller can fail in one statement. Success
    // does not clear an earlier reason.
    StgResult Fail(StgResult result, std::string why)
    {
        reason = std::move(why);
        return result;
    }

    // The temporary is made in the target's folder because a rename cannot cross file systems.
    StgResult MakeTemp()
    {
        std::string base = std::filesystem::path(targetPath).filename().string();
        // The temporary name adds 8 bytes to the target's; a name near the file system's limit gets
        // a short one instead.
        if (base.size() > 200)
            base = "save";
        // mkostemp replaces the six X in this string, so afterwards it holds the real path. For
        // "plan.dat" in "/data" the pattern is "/data/.plan.dat.XXXXXX".
        std::string pattern = folder + "/." + base + ".XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
        {
            const int error = errno;
            const StgResult result = OpenErrno(error);
            // OpenErrno answers unknown errors with a read fault, which would be misleading for a
            // file being created.
            return Fail(result == kStgReadFault ? kStgWriteFault : result,
                        std::string("cannot create a file in the folder: ") + std::strerror(error));
        }
        tempFd = fd;
        tempPath = pattern;
        return kStgOk;
    }

    StgResult WriteCompound();
};

// Writes every kept stream into the temporary file through libgsf.
StgResult CompoundFile::Impl::WriteCompound()
{
    // fdopen with "w+b" does not truncate, so what an earlier failed attempt left behind is
    // removed here.
    if (::ftruncate(tempFd, 0) != 0)
        return Fail(WriteErrno(errno), "cannot empty the temporary file");
    // The FILE gets its own descriptor: closing it leaves tempFd open for the permissions and for
    // another attempt.
    const int dupFd = ::dup(tempFd);
    FILE* file = dupFd >= 0 ? ::fdopen(dupFd, "w+b") : nullptr;
    if (!file)
    {
        if (dupFd >= 0)
            ::close(dupFd);
        return Fail(kStgWriteFault, "cannot open the temporary file");
    }
    // TRUE makes libgsf leave the FILE open when the output closes; the flush, the directory pass
    // and the sync still need it.
    GsfOutput* sink = gsf_output_stdio_new_FILE(tempPath.c_str(), file, TRUE);
    if (!sink)
    {
        std::fclose(file);
        return Fail(kStgWriteFault, "libgsf refused the temporary file");
    }
    // The default 512-byte sectors: files libgsf writes with 4096-byte sectors do not read back.
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    bool ok = ole != nullptr;
    std::vector<std::uint8_t> buffer(kCopyChunk);
    for (const auto& content : streams)
    {
        if (!ok)
            break;
        GsfOutput* child = gsf_outfile_new_child(ole, content->name.c_str(), FALSE);
        if (!child)
        {
            ok = false;
            break;
        }
        // Content already in memory goes to libgsf straight from its block; other content passes
        // through the buffer. Either way 2.5 MiB takes at most 1 MiB per write, and an empty
        // stream still gets its directory entry.
        const char* held = content->Contiguous();
        for (std::uint64_t at = 0; ok && at < content->Size();)
        {
            std::size_t got = 0;
            if (held)
            {
                got = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, content->Size() - at));
                ok = gsf_output_write(child, got, reinterpret_cast<const guint8*>(held + at));
            }
            else
            {
                // A read that gives no bytes before the end counts as a failure; otherwise the
                // loop would never advance.
                ok = !StgFailed(content->ReadAt(at, buffer.data(), buffer.size(), got)) && got > 0
                    && gsf_output_write(child, got, buffer.data());
            }
            at += got;
        }
        // The call stands before "&& ok" so that the child is closed even after a failure, without
        // losing that failure.
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
    }
    if (ole)
    {
        // Closing the compound output is the step in which libgsf completes the tables and the
        // directory, so its result counts as much as the writes.
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    // Closing the compound output closes its sink as well, unless it failed before.
    if (!gsf_output_is_closed(sink))
        ok = gsf_output_close(sink) && ok;
    g_object_unref(sink);
    // The directory pass works on the descriptor, past the FILE's buffer, so the buffered bytes
    // must be in the file first. errno is saved at once because later calls may change it.
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    if (ok && flushed && !CompoundDirectoryOrder::Apply(::fileno(file), reason))
    {
        std::fclose(file);
        return Fail(kStgWriteFault, reason);
    }
    // The data must be on disk before Commit renames the file, or a crash could leave the target's
    // name on incomplete content.
    ok = ok && flushed && ::fsync(::fileno(file)) == 0;
    const int syncError = errno;
    std::fclose(file);
    if (!ok)
        return Fail(WriteErrno(flushed ? syncError : flushError), "writing the compound file failed");
    return kStgOk;
}

CompoundFile::CompoundFile() : impl_(std::make_unique<Impl>()) { InitGsfOnce(); }

// Without a Commit this discards all that was written and leaves the target as it was.
CompoundFile::~CompoundFile() { Close(); }

StgResult CompoundFile::CheckName(const std::string& name)
{
    // A zero inside the name would cut it short when it is passed to libgsf as a C string.
    if (name.empty() || name.find('\0') != std::string::npos)
        return kStgInvalidName;
    const QString wide = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // A name that is not valid UTF-8 would not survive the trip to UTF-16 and back.
    if (wide.toUtf8().toStdString() != name)
        return kStgInvalidName;
    // The directory entry holds 32 UTF-16 units with the terminating zero; libgsf writes a longer name
    // into an entry that no reader accepts.
    if (wide.size() > 31)
        return kStgInvalidName;
    // The format forbids these four characters in element names.
    if (name.find_first_of("/\\:!") != std::string::npos)
        return kStgInvalidName;
    return kStgOk;
}

// "Data" and "DATA" are one name, because the directory order compares upper-cased units; two such
// streams could not be told apart in the tree.
bool CompoundFile::SameName(const std::string& a, const std::string& b)
{
    return a == b || CompoundDirectoryOrder::Compare(a, b) == 0;
}

// The target itself is only examined here. The temporary is made at once, so a folder that cannot
// be written to shows up before any stream is filled.
StgResult CompoundFile::Create(const std::string& path)
{
    Impl& d = *impl_;
    if (d.mode != Impl::Mode::Closed)
        return d.Fail(kStgInvalidFunction, "a file is already open");
    if (path.empty())
        return d.Fail(kStgFileNotFound, "empty path");
    // Saving through a symbolic link replaces the file it leads to: the checks, the temporary file and
    // the rename concern that file, and the link stays a link.
    std::string targetPath;
    if (int error = 0; !PosixFileIo::ResolveSaveTarget(path, targetPath, &error))
        return d.Fail(error == ENOENT ? kStgFileNotFound : kStgAccessDenied,
                      std::string("the link leads to no file: ") + std::strerror(error));
    struct stat st
    {
    };
    if (::stat(targetPath.c_str(), &st) == 0)
    {
        if (!S_ISREG(st.st_mode))
            return d.Fail(kStgAccessDenied, "the target is not a file");
        // The rename would replace a file the user may not write; replacing it in place would not.
        if (::access(targetPath.c_str(), W_OK) != 0)
            return d.Fail(kStgAccessDenied, "the target is read-only");
        // A file open here for reading is held exclusively; it may not be replaced under its reader.
        const int probe = ::open(targetPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (probe >= 0)
        {
            // flock belongs to the open file, not to the process, so this also detects a reader
            // inside this program. Only EWOULDBLOCK counts as locked, and closing the probe gives
            // up a lock it did get.
            const bool locked = ::flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(probe);
            if (locked)
                return d.Fail(kStgShareViolation, "the target is open");
        }
    }
    // MakeTemp reads both paths, so they are set first. If it fails, the mode is still Closed and
    // Create may be called again.
    d.targetPath = targetPath;
    d.folder = FolderOf(targetPath);
    const StgResult made = d.MakeTemp();
    if (StgFailed(made))
        return made;
    d.mode = Impl::Mode::Writing;
    return kStgOk;
}

// The order matters: file type, lock, structure check, and only then libgsf. The object switches
// to reading after all of them have succeeded.
StgResult CompoundFile::Open(const std::string& path)
{
    Impl& d = *impl_;
    if (d.mode != Impl::Mode::Closed)
        return d.Fail(kStgInvalidFunction, "a file is already open");
    // Without O_NONBLOCK, opening a named pipe given as a project would wait for a writer forever;
    // the regular-file check below then refuses it. Reads of a regular file never block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return d.Fail(OpenErrno(errno), std::string("cannot open: ") + std::strerror(errno));
    auto state = std::make_shared<ReadState>();
    state->fd = fd;
    // Releases whatever has been made so far, the parsed view before its source, and closes the
    // descriptor. Usable only until the state is moved into the object below.
    auto fail = [&](StgResult result, std::string why)
    {
        if (state->infile)
            g_object_unref(state->infile);
        if (state->source)
            g_object_unref(state->source);
        ::close(fd);
        return d.Fail(result, std::move(why));
    };
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(kStgAccessDenied, "not a file");
    // Exclusive although the file is only read: a second Open of it is refused, and the probe in
    // Create relies on this lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(kStgShareViolation, "the file is open");

    CompoundFileCheck check;
    switch (check.Run(fd, static_cast<std::uint64_t>(st.st_size)))
    {
    case CompoundFileCheck::Verdict::Sound: break;
    case CompoundFileCheck::Verdict::NotCompoundFile: return fail(kStgInvalidHeader, check.Reason());
    case CompoundFileCheck::Verdict::Damaged: return fail(kStgDocfileCorrupt, check.Reason());
    case CompoundFileCheck::Verdict::ReadError: return fail(kStgReadFault, check.Reason());
    }

    // libgsf closes the FILE it is given, so it gets a duplicate; fd stays ours until Close, and
    // both share the one lock.
    const int dupFd = ::dup(fd);
    FILE* file = dupFd >= 0 ? ::fdopen(dupFd, "rb") : nullptr;
    if (!file)
    {
        if (dupFd >= 0)
            ::close(dupFd);
        return fail(kStgReadFault, "cannot read the file");
    }
    state->source = gsf_input_stdio_new_FILE(path.c_str(), file, FALSE); // libgsf closes it
    if (!state->source)
    {
        std::fclose(file);
        return fail(kStgReadFault, "libgsf refused the file");
    }
    GError* error = nullptr;
    state->infile = gsf_infile_msole_new(state->source, &error);
    if (!state->infile)
    {
        std::string why = error && error->message ? error->message : "libgsf refused the file";
        g_clear_error(&error);
        return fail(kStgDocfileCorrupt, why);
    }
    g_clear_error(&error);

    state->entries = check.RootEntries();
    const int children = gsf_infile_num_children(state->infile);
    // Adds one index per entry, in the order of the entries, so the same position is valid in
    // entries, gsfIndex and live.
    for (const auto& entry : state->entries)
    {
        int found = -1;
        for (int i = 0; i < children && found < 0; ++i)
        {
            const char* name = gsf_infile_name_by_index(state->infile, i);
            if (name && entry.name == name)
                found = i;
        }
        // The check and libgsf must see the same elements; a name known to only one of them makes
        // the file count as corrupt.
        if (found < 0)
            return fail(kStgDocfileCorrupt, "directory entry unknown to libgsf");
        state->gsfIndex.push_back(found);
    }
    state->live.resize(state->entries.size());
    state->open = true;
    d.read = std::move(state);
    d.mode = Impl::Mode::Reading;
    return kStgOk;
}

StgResult CompoundFile::CreateStream(const std::string& name, std::shared_ptr<CompoundStream>& stream)
{
    Impl& d = *impl_;
    if (d.mode == Impl::Mode::Reading)
        return d.Fail(kStgAccessDenied, "the file is open for reading");
    if (d.mode != Impl::Mode::Writing)
        return d.Fail(kStgInvalidFunction, "no file is open");
    if (StgFailed(CheckName(name)))
        return d.Fail(kStgInvalidName, "invalid stream name");
    auto content = std::make_shared<SpoolContent>(name, d.folder);
    // Registered before the caller writes anything, so a stream left empty is still part of the
    // file.
    d.Put(content);
    stream = std::make_shared<CompoundStream>(content, true);
    return kStgOk;
}

StgResult CompoundFile::CreateStreamOf(const std::string& name, std::shared_ptr<const std::vector<char>> bytes)
{
    Impl& d = *impl_;
    if (d.mode == Impl::Mode::Reading)
        return d.Fail(kStgAccessDenied, "the file is open for reading");
    if (d.mode != Impl::Mode::Writing)
        return d.Fail(kStgInvalidFunction, "no file is open");
    if (StgFailed(CheckName(name)))
        return d.Fail(kStgInvalidName, "invalid stream name");
    // The bytes are kept by pointer and read at each Commit, not copied now.
    if (!bytes)
        return d.Fail(kStgInvalidParameter, "no bytes");
    d.Put(std::make_shared<HeldContent>(name, std::move(bytes)));
    return kStgOk;
}

void CompoundFile::Impl::Put(const std::shared_ptr<WriteContent>& content)
{
    // Names that differ only in case match, and the newer spelling is the one written.
    auto same =
        std::find_if(streams.begin(), streams.end(), [&](const auto& s) { return SameName(s->name, content->name); });
    if (same != streams.end())
    {
        // Last write wins: the old bytes go, and streams still open on them stop working.
        (*same)->reverted = true;
        *same = content;
    }
    else
    {
        streams.push_back(content);
    }
}

StgResult CompoundFile::OpenStream(const std::string& name, std::shared_ptr<CompoundStream>& stream)
{
    Impl& d = *impl_;
    if (d.mode != Impl::Mode::Reading)
        return d.Fail(kStgInvalidFunction, "no file is open for reading");
    if (StgFailed(CheckName(name)))
        return d.Fail(kStgInvalidName, "invalid stream name");
    ReadState& state = *d.read;
    std::size_t index = state.entries.size();
    // The exact spelling wins; only if there is none does the second loop accept another case. An
    // index equal to the entry count means not found yet.
    for (std::size_t i = 0; i < state.entries.size() && index == state.entries.size(); ++i)
        if (state.entries[i].name == name)
            index = i;
    for (std::size_t i = 0; i < state.entries.size() && index == state.entries.size(); ++i)
        if (SameName(state.entries[i].name, name))
            index = i;
    if (index == state.entries.size() || !state.entries[index].isStream)
        return d.Fail(kStgFileNotFound, "no such stream");
    // One open content per stream at a time. The weak pointer expires when the last holder lets
    // go, and the stream can then be opened again.
    if (!state.live[index].expired())
        return d.Fail(kStgAccessDenied, "the stream is open");
    GsfInput* input = gsf_infile_child_by_index(state.infile, state.gsfIndex[index]);
    if (!input)
        return d.Fail(kStgDocfileCorrupt, "libgsf cannot open the stream");
    // The sign is tested before the cast, since -1 would become a huge unsigned size. The sizes
    // must agree because ReadContent limits its reads by the directory's figure.
    if (gsf_input_size(input) < 0 || static_cast<std::uint64_t>(gsf_input_size(input)) != state.entries[index].size)
    {
        g_object_unref(input);
        return d.Fail(kStgDocfileCorrupt, "stream size disagrees with the directory");
    }
    // The content now owns the input reference and carries the name as the file spells it, not as
    // the caller asked for it.
    auto content = std::make_shared<ReadContent>(state.entries[index].name, d.read, input, state.entries[index].size);
    state.live[index] = content;
    stream = std::make_shared<CompoundStream>(content, false);
    return kStgOk;
}

StgResult CompoundFile::EnumElements(std::vector<Element>& elements) const
{
    const Impl& d = *impl_;
    // Cleared first, so a closed file gives an empty list along with its error code.
    elements.clear();
    if (d.mode == Impl::Mode::Writing)
    {
        // While writing, the size is what the stream holds at this moment.
        for (const auto& s : d.streams)
            elements.push_back({s->name, true, s->Size()});
        return kStgOk;
    }
    if (d.mode == Impl::Mode::Reading)
    {
        for (const auto& e : d.read->entries)
            elements.push_back({e.name, e.isStream, e.size});
        return kStgOk;
    }
    return kStgInvalidFunction;
}

// The object stays in writing mode with its streams, so more can be written and committed again;
// each Commit writes the complete file anew.
StgResult CompoundFile::Commit()
{
    Impl& d = *impl_;
    if (d.mode != Impl::Mode::Writing)
        return d.Fail(kStgAccessDenied, "the file is not open for writing");
    // A former Commit has turned its temporary into the target, so this one needs a new one.
    if (d.tempFd < 0)
    {
        const StgResult made = d.MakeTemp();
        if (StgFailed(made))
            return made;
    }
    const StgResult written = d.WriteCompound();
    if (StgFailed(written))
        return written;

    // The new file takes the old one's permissions, or those of a new file under the umask.
    struct stat st
    {
    };
    // mkostemp makes files that only their owner may read or write, so without this step each save
    // would narrow the target's permissions.
    mode_t mode = 0;
    if (::stat(d.targetPath.c_str(), &st) == 0)
    {
        mode = st.st_mode & 07777;
    }
    else
    {
        // The umask can be read only by setting it, so it is put back at once. With 022 a new file
        // gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(d.tempFd, mode);
    // The rename swaps the file in one step, so whoever opens the path finds the old file or the
    // new one. If it fails, the temporary stays for another Commit or for Close to delete.
    if (::rename(d.tempPath.c_str(), d.targetPath.c_str()) != 0)
        return d.Fail(WriteErrno(errno), std::string("cannot replace the target: ") + std::strerror(errno));
    ::close(d.tempFd);
    // Forgetting the temporary here keeps Close from trying to delete a file that is now the
    // target.
    d.tempFd = -1;
    d.tempPath.clear();
    // The rename itself must reach the disk, or a crash could bring back the old file or none.
    const int dirFd = ::open(d.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced at this point, so a folder that cannot be opened or synced
    // does not turn the save into a failure.
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return kStgOk;
}

void CompoundFile::Close()
{
    Impl& d = *impl_;
    if (d.mode == Impl::Mode::Writing)
    {
        // Still open only if no Commit has succeeded since it was made; the unfinished file is
        // removed.
        if (d.tempFd >= 0)
        {
            ::close(d.tempFd);
            ::unlink(d.tempPath.c_str());
        }
        d.tempFd = -1;
        d.tempPath.clear();
        // Callers may still hold these streams, and dropping the list alone would not tell them.
        for (auto& s : d.streams)
            s->reverted = true;
        d.streams.clear();
    }
    else if (d.mode == Impl::Mode::Reading)
    {
        ReadState& state = *d.read;
        // The flag falls first, then the open contents drop their inputs, and only then do
        // libgsf's objects and the locked descriptor go.
        state.open = false;
        for (auto& weak : state.live)
            if (auto content = weak.lock())
                content->Release();
        if (state.infile)
            g_object_unref(state.infile);
        if (state.source)
            g_object_unref(state.source);
        state.infile = nullptr;
        state.source = nullptr;
        ::close(state.fd);
        state.fd = -1;
        // Contents still held by callers keep the state object alive, but with open false and
        // nothing left in it to release.
        d.read.reset();
    }
    // The reason is left in place, so LastReason can still explain a failure after the file is
    // closed.
    d.mode = Impl::Mode::Closed;
    d.targetPath.clear();
    d.folder.clear();
}

bool CompoundFile::IsOpen() const { return impl_->mode != Impl::Mode::Closed; }

bool CompoundFile::IsWritable() const { return impl_->mode == Impl::Mode::Writing; }

const std::string& CompoundFile::LastReason() const { return impl_->reason; }
