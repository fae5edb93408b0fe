/*
 * Reads and replaces whole files through POSIX calls. ReadAll and WriteAll do the looping and
 * report failure through errno values, which the public functions turn into an Err or, in
 * TryReadBytes, into false. WriteAtomic depends on its order: resolve the target, create the
 * temporary file, copy the permissions, write, flush, close, rename, then flush the folder.
 */
#include "platform/TextFile.h"

#include "platform/Err.h"
#include "platform/PosixFileIo.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes)
{
    // write may take only part of the bytes, so the loop drops what was taken and goes on with the
    // rest; a call interrupted by a signal is repeated.
    while (!bytes.empty())
    {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads the whole file; an errno value on failure, 0 on success.
int ReadAll(const std::string& path, std::string& bytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info
    {
    };
    // Opening a directory for reading succeeds, so it is turned away here with an errno value of
    // its own.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
    {
        ::close(fd);
        return EISDIR;
    }
    // Collected locally and handed over only at the end, so the caller's string is unchanged when
    // a read fails halfway.
    std::string content;
    char buffer[65536];
    for (;;)
    {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            // Saved first, because close may overwrite errno.
            int error = errno;
            ::close(fd);
            return error;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    bytes = std::move(content);
    return 0;
}
}

namespace TextFile
{
std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    if (int error = ReadAll(path, bytes); error != 0)
        throw Err("Cannot read file \"" + path + "\": " + Reason(error));
    return bytes;
}

bool TryReadBytes(const std::string& path, std::string& bytes) { return ReadAll(path, bytes) == 0; }

std::string CrLfToLf(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Only a CR directly before an LF is dropped: CR CR LF becomes CR LF, and a CR as the last
        // byte stays.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text.push_back(bytes[i]);
    }
    return text;
}

std::string ReadText(const std::string& path) { return CrLfToLf(ReadBytes(path)); }

void WriteAtomic(const std::string& userPath, std::string_view bytes)
{
    // Through a symbolic link the file it leads to is replaced, in its own
    // folder; renaming over the link would leave the link's file as it was.
    std::string path;
    if (int error = 0; !PosixFileIo::ResolveSaveTarget(userPath, path, &error))
        throw Err("Cannot write file \"" + userPath + "\": " + Reason(error));
    // The process id keeps names of different processes apart, the atomic counter those of threads
    // and calls within one process.
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    // O_EXCL refuses a name that exists, and the next attempt takes the next counter value. Any
    // other error would not go away with a new name, so it ends the loop with errno still set for
    // the message.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // 0666 under the umask, as an ordinary new file gets.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw Err("Cannot write file \"" + userPath + "\": " + Reason(errno));

    // A file being replaced keeps its permissions.
    struct stat old
    {
    };
    // Done before the rename, so the permissions are set before the new file appears under the
    // target's name.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    // The contents must be on disk before the rename; otherwise a crash could leave the target's
    // name on a file whose data never arrived.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    // close can report a late write error. It counts only when nothing failed earlier, so the
    // message gives the first cause.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    // The target has not been replaced on any path that leads here; only the temporary file has to
    // go.
    if (!ok)
    {
        ::unlink(temporary.c_str());
        throw Err("Cannot write file \"" + userPath + "\": " + Reason(error));
    }
    // The rename itself reaches the disk with the folder.
    int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened is not reported as a
    // failed write.
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
}
}
