/*
 * Finds the program's folder roots, taking an environment variable first and a desktop or
 * installed location otherwise, and fills the user's data folders from the shipped tree. The
 * common and local roots are kept after their first use, while the program, documents and profile
 * folders are worked out again at each call. InstallShippedData joins the two halves: it copies
 * from the program folder to the two cached roots. The path helpers at the end keep no state.
 */
#include "platform/DataFolders.h"

#include "platform/DesktopFolders.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const char* const kProductFolder = "Vistrab/";

// No value means not computed yet, which is different from an empty folder text.
std::optional<std::string> commonCache;
std::optional<std::string> localCache;

std::string WithSlash(std::string folder)
{
    // An empty text stays empty; adding a slash would turn "no folder" into the root folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A variable set to an empty text counts as unset. The fallback is returned as it is, so callers
// pass one that already ends with a slash.
std::string FromEnvironmentOr(const char* variable, const std::string& fallback)
{
    const std::string value = DesktopFolders::EnvironmentValue(variable);
    return value.empty() ? fallback : WithSlash(value);
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

// Copies every regular file under `from` that `to` lacks, keeping the relative
// layout; folders are created even when empty. Dot files (the placeholders that
// keep an empty folder in version control) are not data.
void CopyMissingTree(const fs::path& from, const fs::path& to, std::vector<std::string>& failures)
{
    std::error_code error;
    if (!fs::is_directory(from, error))
        return;
    fs::create_directories(to, error);
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error))
    {
        const fs::path name = it->path().filename();
        if (!name.empty() && name.string().front() == '.')
        {
            // Skipping the entry alone is not enough: the iterator would still enter a dot folder
            // at its next step and copy the ordinary names inside.
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        // With from /p/t and to /c/t, the entry /p/t/a/b.txt goes to /c/t/a/b.txt.
        const fs::path target = to / fs::relative(it->path(), from);
        // Kept apart from error, which the loop condition tests, so that one file that fails is
        // recorded and the walk goes on.
        std::error_code step;
        if (it->is_directory(step))
        {
            fs::create_directories(target, step);
        }
        else if (it->is_regular_file(step) && !fs::exists(target, step))
        {
            fs::create_directories(target.parent_path(), step);
            if (!fs::copy_file(it->path(), target, fs::copy_options::skip_existing, step) || step)
                failures.push_back(target.string());
        }
    }
}

// A source that does not exist is passed over and not counted as a failure.
void CopyMissingFile(const fs::path& from, const fs::path& to, std::vector<std::string>& failures)
{
    std::error_code error;
    if (!fs::is_regular_file(from, error) || fs::exists(to, error))
        return;
    fs::create_directories(to.parent_path(), error);
    if (!fs::copy_file(from, to, fs::copy_options::skip_existing, error) || error)
        failures.push_back(to.string());
}
}

std::string DataFolders::CommonDataFolder()
{
    if (!commonCache)
        commonCache = FromEnvironmentOr("VISTRAB_COMMON_DATA_DIR", DesktopFolders::UserDataFolder() + kProductFolder);
    return *commonCache;
}

std::string DataFolders::LocalDataFolder()
{
    if (!localCache)
        localCache = FromEnvironmentOr("VISTRAB_LOCAL_DATA_DIR", DesktopFolders::UserDataFolder() + kProductFolder);
    return *localCache;
}

void DataFolders::ForgetCachedRoots()
{
    commonCache.reset();
    localCache.reset();
}

std::string DataFolders::ProgramFolder()
{
    const std::string fromEnvironment = DesktopFolders::EnvironmentValue("VISTRAB_PROGRAM_DIR");
    if (!fromEnvironment.empty())
        return WithSlash(fromEnvironment);
    const std::string executable = DesktopFolders::ExecutableFolder();
    if (!executable.empty())
    {
        // For an executable in /usr/bin/ this is /usr/bin/../share/vistrab/. The "source"
        // subfolder must be there too, so a program run from a build folder falls through to the
        // choice below.
        const std::string installed = executable + "../share/vistrab/";
        if (IsFolder(installed + "source"))
            return installed;
    }
#ifdef VISTRAB_SOURCE_DATA_DIR
    // A path fixed when the program is built; without it the executable's own folder is the last
    // resort, and that may be empty.
    return WithSlash(VISTRAB_SOURCE_DATA_DIR);
#else
    return executable;
#endif
}

std::string DataFolders::ProgramSourceFolder() { return ProgramFolder() + "source/"; }

std::string DataFolders::DocumentsFolder()
{
    const std::string folder = FromEnvironmentOr("VISTRAB_DOCUMENTS_DIR", DesktopFolders::DocumentsFolder());
    if (!folder.empty())
    {
        std::error_code error;
        // A failure here is ignored and the path returned anyway, so the caller meets the error
        // when it uses the folder.
        fs::create_directories(fs::path(folder), error);
    }
    return folder;
}

std::string DataFolders::ProfileFolder()
{
    return FromEnvironmentOr("VISTRAB_PROFILE_DIR", DesktopFolders::HomeFolder());
}

std::string DataFolders::ShippedCameraDatabasePath() { return ProgramSourceFolder() + "calibration.xml"; }

std::string DataFolders::CameraDatabasePath() { return LocalDataFolder() + "source/calibration.xml"; }

// Can be run repeatedly: files already present are kept, and a shipped file the user has deleted
// comes back at the next call.
std::vector<std::string> DataFolders::InstallShippedData()
{
    std::vector<std::string> failures;
    const fs::path program(ProgramFolder());
    CopyMissingFile(fs::path(ShippedCameraDatabasePath()), fs::path(CameraDatabasePath()), failures);
    const fs::path common(CommonDataFolder());
    for (const char* tree : {"библиотека", "шаблоны", "HowToCalibrate"})
        CopyMissingTree(program / tree, common / tree, failures);
    return failures;
}

std::string GetCommonDataFolder() { return DataFolders::CommonDataFolder(); }

std::string GetLocalDataFolder() { return DataFolders::LocalDataFolder(); }

std::string GetProgramSourceFolder() { return DataFolders::ProgramSourceFolder(); }

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    // The error_code form makes a query that fails, for instance in a folder that may not be
    // searched, answer false instead of throwing.
    return fs::exists(fs::path(path), error);
}

bool FileIsReadOnly(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st
    {
    };
    // A missing path has to leave here, because access would fail for it as well and make it look
    // read-only.
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // The superuser may write any file, except one made immutable: access asks the kernel, which knows both.
    return ::access(path.c_str(), W_OK) != 0;
}

std::string FileNameOfPath(const std::string& path)
{
    if (path.empty() || path == "Укажите путь")
        return {};
    // Start offsets of the UTF-8 characters, so a Cyrillic name is cut between
    // characters and counted as the 8-bit original counted it.
    std::vector<size_t> starts;
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx; every other byte starts a character.
    for (size_t i = 0; i < path.size(); ++i)
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    const size_t maxCollected = 42;
    size_t first = starts.size();
    size_t collected = 0;
    // Walks back from the last character and stops before index 0. For "/a/фото.jpg" it collects
    // eight characters, meets the "/" at index 2 and leaves first at 3, the "ф".
    for (size_t k = starts.size(); k-- > 1 && collected < maxCollected;)
    {
        const char c = path[starts[k]];
        if (c == '\\' || c == '/')
            break;
        first = k;
        ++collected;
    }
    // Nothing was collected, as for a one-character path or one ending in a separator;
    // starts[first] would be out of range.
    if (first == starts.size())
        return {};
    return path.substr(starts[first]);
}
