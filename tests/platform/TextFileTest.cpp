/*
 * Runs the file functions against real files under the test build folder. Reads are compared byte
 * for byte, failures must either raise an Err that names the path or return false, and an atomic
 * write is judged by what is left in its folder afterwards.
 */
#include "platform/TextFile.h"

#include "platform/Err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
std::string TempPath(const std::string& name) { return std::string(TESTS_BINARY_DIR) + "/" + name; }
}

TEST(TextFile, ReadsBytesAndTextMode)
{
    const std::string path = TempPath("textfile_read.txt");
    // The length is given because the text holds a zero byte, which would otherwise end it. Text
    // mode turns the two CR LF pairs into LF, so 11 bytes become 9; the lone CR and the zero byte
    // stay.
    const std::string bytes = std::string("a\r\nb\rc\n\r\n\x00z", 11);
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(TextFile::ReadBytes(path), bytes);
    EXPECT_EQ(TextFile::ReadText(path), std::string("a\nb\rc\n\n\x00z", 9));
    std::remove(path.c_str());
}

TEST(TextFile, MissingFileRaisesOrReportsFalse)
{
    const std::string path = TempPath("textfile_missing.txt");
    try
    {
        TextFile::ReadBytes(path);
        FAIL() << "no Err";
    }
    catch (const Err& e)
    {
        EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
    // A failed try must leave the caller's string as it was.
    std::string bytes = "untouched";
    EXPECT_FALSE(TextFile::TryReadBytes(path, bytes));
    EXPECT_FALSE(TextFile::TryReadBytes(TESTS_BINARY_DIR, bytes)) << "a folder is no file";
    EXPECT_EQ(bytes, "untouched");
}

TEST(TextFile, WriteAtomicReplacesAndLeavesNoTemporary)
{
    namespace fs = std::filesystem;
    // A folder of its own, emptied first, so that the count of entries below sees only what this
    // test wrote.
    const fs::path folder = fs::path(TESTS_BINARY_DIR) / "textfile_atomic";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "out.xml").string();

    TextFile::WriteAtomic(path, "first");
    ::chmod(path.c_str(), 0640);
    TextFile::WriteAtomic(path, "second, longer");
    EXPECT_EQ(TextFile::ReadBytes(path), "second, longer");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

TEST(TextFile, WriteIntoMissingFolderRaisesAndKeepsNothing)
{
    const std::string path = TempPath("no_such_folder/out.xml");
    try
    {
        TextFile::WriteAtomic(path, "data");
        FAIL() << "no Err";
    }
    catch (const Err& e)
    {
        EXPECT_NE(e.Message().find("no_such_folder/out.xml"), std::string::npos) << e.Message();
    }
}
