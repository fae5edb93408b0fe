/*
 * Checks how the data folders are found, cached and filled, using real environment variables and
 * real directories below the test build folder. The roots are computed once and kept for the
 * process, so a changed variable takes effect only after ForgetCachedRoots. A scoped helper sets a
 * variable and drops the cache on entry and again on exit, which keeps one test's folders from
 * leaking into the next. The installation tests then build or locate a program folder, run
 * InstallShippedData and read the copied files back as bytes.
 */
#include "platform/DataFolders.h"

#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// Wipes the folder before creating it, so files left by an earlier run cannot satisfy a test. The
// returned text ends with "/", and callers append names to it directly.
std::string Folder(const std::string& name)
{
    const fs::path folder = fs::path(TESTS_BINARY_DIR) / "data_folders" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

// Points one environment variable elsewhere for the test's duration.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        setenv(name, value.c_str(), 1);
        DataFolders::ForgetCachedRoots();
    }
    ~ScopedEnvironment()
    {
        // The variable is removed, not set back to a value it had before. The cache has to go as
        // well, or later tests would still get this folder.
        unsetenv(name_);
        DataFolders::ForgetCachedRoots();
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; callers pass string literals.
    const char* name_;
};
}

TEST(DataFoldersTest, FileNameOfPath)
{
    const std::string fifty(50, 'n');
    const std::string cyrillic50 = []
    {
        std::string s;
        for (int i = 0; i < 50; ++i)
            s += (i % 2 ? "ф" : "я");
        return s;
    }();
    // A result has at most 42 characters, counted as letters and not bytes: 50 + 4 characters lose
    // the first 12, and 50 Cyrillic letters lose 8, which is 16 bytes. Without a separator the
    // first character is dropped, as "abc" shows, but the prompt text gives an empty name.
    const struct
    {
        std::string path;
        std::string expected;
    } cases[] = {
        {"C:\\photos\\IMG_0001.JPG", "IMG_0001.JPG"},
        {"/home/user/Фото/снимок 1.jpg", "снимок 1.jpg"},
        {"/home/user/" + fifty + ".jpg", fifty.substr(12) + ".jpg"}, // the last 42 characters
        {"/x/" + cyrillic50, cyrillic50.substr(2 * 8)},              // 42 characters of two bytes each
        {"abc", "bc"},
        {"/", ""},
        {"Укажите путь", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameOfPath(c.path), c.expected) << c.path;
}

TEST(DataFoldersTest, RootsComeFromTheEnvironmentAndAreCached)
{
    const std::string common = Folder("общие");
    // The closing "/" is cut off here, so the comparison below proves that the getter adds it.
    ScopedEnvironment commonVariable("VISTRAB_COMMON_DATA_DIR", common.substr(0, common.size() - 1));
    ScopedEnvironment localVariable("VISTRAB_LOCAL_DATA_DIR", "/tmp/vistrab-local");
    EXPECT_EQ(GetCommonDataFolder(), common) << "a folder text ends with /";
    EXPECT_EQ(GetLocalDataFolder(), "/tmp/vistrab-local/");

    // Set directly and not through the helper, because the helper would drop the cache and hide
    // that the old root is still returned. The destructor of localVariable later removes this
    // value too.
    setenv("VISTRAB_LOCAL_DATA_DIR", "/elsewhere", 1);
    EXPECT_EQ(GetLocalDataFolder(), "/tmp/vistrab-local/") << "computed once per run";
    DataFolders::ForgetCachedRoots();
    EXPECT_EQ(GetLocalDataFolder(), "/elsewhere/");
    EXPECT_EQ(DataFolders::CameraDatabasePath(), "/elsewhere/source/calibration.xml");

    ScopedEnvironment program("VISTRAB_PROGRAM_DIR", "/opt/vistrab");
    EXPECT_EQ(GetProgramSourceFolder(), "/opt/vistrab/source/");
}

// Holds only while none of the folder variables is set, which is why the scoped helper unsets them
// at the end of a test.
TEST(DataFoldersTest, WithoutOverridesTheRootsLieUnderTheUsersDataFolder)
{
    const std::string root = GetCommonDataFolder();
    EXPECT_EQ(root, GetLocalDataFolder());
    EXPECT_TRUE(root.ends_with("/Vistrab/")) << root;
    // A build run from its build tree finds the shipped data in the source tree.
    EXPECT_TRUE(FileExists(GetProgramSourceFolder() + "calibration.xml")) << GetProgramSourceFolder();
}

TEST(DataFoldersTest, DocumentsFolderIsCreatedWhenMissing)
{
    const std::string parent = Folder("documents");
    ScopedEnvironment documents("VISTRAB_DOCUMENTS_DIR", parent + "Документы");
    // Folder has emptied the parent, so the directory found afterwards can only come from this
    // call.
    EXPECT_EQ(DataFolders::DocumentsFolder(), parent + "Документы/");
    EXPECT_TRUE(fs::is_directory(parent + "Документы"));
}

TEST(DataFoldersTest, ShippedDataFillsWhatIsMissingAndOverwritesNothing)
{
    const std::string program = Folder("program");
    const std::string user = Folder("user");
    fs::create_directories(program + "source");
    fs::create_directories(program + "библиотека/Знаки");
    fs::create_directories(program + "шаблоны");
    TextFile::WriteAtomic(program + "source/calibration.xml", "shipped database");
    TextFile::WriteAtomic(program + "библиотека/Знаки/стоп.frag", "shipped fragment");
    TextFile::WriteAtomic(program + "библиотека/.gitkeep", "");
    TextFile::WriteAtomic(program + "шаблоны/car.frag", "shipped car");
    // The user's folder starts with just this one file, under the same relative path as a shipped
    // one but with other contents. It must survive, while the source and library folders have to
    // be created by the installation.
    fs::create_directories(user + "шаблоны");
    TextFile::WriteAtomic(user + "шаблоны/car.frag", "the user's car");

    ScopedEnvironment programVariable("VISTRAB_PROGRAM_DIR", program);
    ScopedEnvironment commonVariable("VISTRAB_COMMON_DATA_DIR", user);
    ScopedEnvironment localVariable("VISTRAB_LOCAL_DATA_DIR", user);
    EXPECT_TRUE(DataFolders::InstallShippedData().empty());

    EXPECT_EQ(TextFile::ReadBytes(user + "source/calibration.xml"), "shipped database");
    EXPECT_EQ(TextFile::ReadBytes(user + "библиотека/Знаки/стоп.frag"), "shipped fragment");
    EXPECT_EQ(TextFile::ReadBytes(user + "шаблоны/car.frag"), "the user's car");
    EXPECT_FALSE(fs::exists(user + "библиотека/.gitkeep"));

    // A second installation meets a file that the first one copied and the user then changed; it
    // must be left alone as well.
    TextFile::WriteAtomic(user + "source/calibration.xml", "the user's cameras");
    DataFolders::InstallShippedData();
    EXPECT_EQ(TextFile::ReadBytes(user + "source/calibration.xml"), "the user's cameras");
}

TEST(DataFoldersTest, TheCalibrationHowToReachesTheCommonFolder)
{
    // The program folder of a build run from its tree: the source tree's data/.
    const std::string user = Folder("how_to");
    // Unsetting does not drop the cached roots by itself; the two scoped variables that follow do
    // so before anything is looked up.
    unsetenv("VISTRAB_PROGRAM_DIR");
    ScopedEnvironment commonVariable("VISTRAB_COMMON_DATA_DIR", user);
    ScopedEnvironment localVariable("VISTRAB_LOCAL_DATA_DIR", user);
    EXPECT_TRUE(DataFolders::InstallShippedData().empty());

    const std::string page = TextFile::ReadBytes(user + "HowToCalibrate/Calibration.htm");
    for (const char* text : {"charset=utf-8", "Новая камера", "TXT", "XML", "Добавить камеру в базу",
                             "перезапустите файл проекта", "Уточнение калибровки"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    // The notes' template comes along, in windows-1251.
    EXPECT_EQ(TextFile::ReadBytes(user + "source/report.txt").rfind(TextCodec::Utf8ToCp1251("Описание снимков\n"), 0), 0u);
}
