/*
 * Loads the .frag files that ship with the program through ManagS and checks the picture fragment
 * each one holds. Three road signs are checked by name for size, transparency and colours. Then
 * the files of both shipped trees are read a second time by a small Python script, and its picture
 * name and bytes must agree with what the program loaded. That second check is skipped where the
 * Python module is absent.
 */
#include "common/CommandOutput.h"
#include "plan/BmpRectFrag.h"
#include "plan/ManagS.h"
#include "platform/DataFolders.h"
#include "platform/ScriptedUserService.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The shipped data as a build finds it: the source tree's data/ folder.
fs::path ShippedFolder() { return fs::path(DataFolders::ProgramFolder()); }

// A tree that is absent is passed over without an error, so a caller has to check that enough
// files came back. The order is whatever the file system gives.
std::vector<fs::path> ShippedFragmentFiles()
{
    std::vector<fs::path> files;
    for (const char* tree : {"библиотека", "шаблоны"})
    {
        const fs::path root = ShippedFolder() / tree;
        if (!fs::is_directory(root))
            continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".frag")
                files.push_back(e.path());
    }
    return files;
}
} // namespace

TEST(ShippedFragmentsTest, RoadSignsAre700mmWithTheWidthOfTheirPicture)
{
    ScriptedUserService user;
    const fs::path folder = ShippedFolder() / "библиотека" / "Дорожные знаки";
    for (const char* sign : {"Стоп", "Уступите дорогу", "Въезд запрещен"})
    {
        const fs::path file = folder / (std::string(sign) + ".frag");
        ASSERT_TRUE(fs::exists(file)) << file;
        // A new sheet for each sign, so the count of one fragment below is about this file alone.
        ManagS sheet;
        sheet.LoadFrag(file.string());
        EXPECT_TRUE(user.Texts().empty()) << sign;
        ASSERT_EQ(sheet.MainList().size(), 1u) << sign;
        auto* fragment = dynamic_cast<BmpRectFrag*>(sheet.MainList().front());
        ASSERT_NE(fragment, nullptr);
        EXPECT_EQ(fragment->scale, 700.0) << sign;
        EXPECT_EQ(fragment->scaley, 1.0) << sign;
        EXPECT_EQ(fragment->name, std::string(sign) + ".png*1700000000");

        // Transparent around the sign, an opaque sign of more than one colour.
        const QImage& image = fragment->Image().Image();
        const int w = image.width(), h = image.height();
        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << sign;
        EXPECT_EQ(qAlpha(image.pixel(w / 2, h / 2)), 255) << sign;
        // Every fourth pixel in both directions is looked at, one in sixteen. A colour counts as
        // large from 501 samples on, which stands for about 8000 pixels of the picture.
        std::map<QRgb, int> opaque;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4)
                if (qAlpha(image.pixel(x, y)) == 255)
                    ++opaque[image.pixel(x, y)];
        int large = 0; // colours of a fair part of the sign, not of its smoothed edges
        for (const auto& [colour, count] : opaque)
            large += count > 500 ? 1 : 0;
        // One large colour would be a plain blot without the sign's drawing.
        EXPECT_GE(large, 2) << sign;
    }
}

TEST(ShippedFragmentsTest, EveryShippedPictureHasAStreamNameOfItsOwn)
{
    // A project keeps one stream per picture name: two shipped pictures of
    // one name would show one of them twice.
    if (CommandOutput("/usr/bin/python3 -c 'import olefile; print(1)' 2>/dev/null") != "1\n")
        GTEST_SKIP() << "python3-olefile is not installed";
    // mkdtemp writes the final name over the X's in place, so the string must be writable and the
    // path is taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "shipped.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path work(pattern);
    // The stream is a temporary and closes at the end of the statement, so the script is complete
    // on disk before Python runs it. The root element is itself called name, so the piece after
    // the second <name> is the picture's. The script writes the picture before it prints the name,
    // and a failed assert ends it with nothing printed.
    std::ofstream(work / "list.py")
        << "import sys, olefile\n"
           "ole = olefile.OleFileIO(sys.argv[1])\n"
           "xml = ole.openstream('xml').read().decode('cp1251')\n"
           "name = xml.split('<name>')[2].split('</name>')[0]\n"
           "streams = sorted('/'.join(e) for e in ole.listdir(streams=True, storages=False))\n"
           "assert streams == sorted(['xml', name]), streams\n"
           "open(sys.argv[2], 'wb').write(ole.openstream(name).read())\n"
           "sys.stdout.write(name + '\\n')\n";

    ScriptedUserService user;
    const std::vector<fs::path> files = ShippedFragmentFiles();
    // Without this the loop could run over no files at all and the test would still pass.
    EXPECT_GE(files.size(), 3u);
    std::set<std::string> names;
    for (const fs::path& file : files)
    {
        const fs::path bytes = work / "picture";
        // The quotes keep a path with spaces, such as that of the road signs, in one argument. The
        // encoding is set so that Cyrillic names arrive as UTF-8 whatever the locale. The picture
        // file is overwritten on each round.
        const std::string name = CommandOutput("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + (work / "list.py").string()
                                               + " '" + file.string() + "' " + bytes.string());
        ASSERT_FALSE(name.empty()) << file;
        // The insertion fails when an earlier file has already used the name.
        EXPECT_TRUE(names.insert(name).second) << name;
        // The stream olefile reads is the picture the sheet decodes.
        ManagS sheet;
        sheet.LoadFrag(file.string());
        ASSERT_EQ(sheet.MainList().size(), 1u) << file;
        const auto* fragment = static_cast<BmpRectFrag*>(sheet.MainList().front());
        std::ifstream in(bytes, std::ios::binary);
        // The extra parentheses keep the line from being parsed as the declaration of a function.
        const std::vector<char> read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(fragment->StreamBytes(), nullptr);
        EXPECT_EQ(read, *fragment->StreamBytes()) << file;
        // The script ends its output with a line break, which the fragment's own name does not
        // have.
        EXPECT_EQ(fragment->name + "\n", name);
    }
    EXPECT_TRUE(user.Texts().empty());
    fs::remove_all(work);
}
