/*
 * Checks that a path, absolute or relative, becomes an absolute file URL with percent-encoded
 * UTF-8 bytes.
 */
#include "platform/FileUrl.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FileUrlTest, AbsoluteAndPercentEncoded)
{
    // The letter ж becomes two bytes, D0 B6; # is encoded because it would start a fragment, while
    // & stays.
    EXPECT_EQ(FileUrlOfPath("/opt/a b/ж\"&#.jpg"), "file:///opt/a%20b/%D0%B6%22&%23.jpg");
    // A relative path is taken in the working folder.
    const std::string url = FileUrlOfPath("sketches/voronka1.jpg");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(url, FileUrlOfPath(cwd + "/sketches/voronka1.jpg"));
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
}
