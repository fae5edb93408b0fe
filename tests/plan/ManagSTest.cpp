/*
 * Writes fragment sheets to compound files with one ManagS and reads them back with another,
 * checking sizes, shared pictures, failure messages and the anchor that goes into a cloned
 * fragment. To save, shapes go into MainList, the size is set, CreateFile takes the target path,
 * and SaveFrag writes the file and empties the sheet. LoadFrag fills a sheet from such a file and
 * keeps the storage open until ClearFragment. Messages to the user are recorded, so a test can
 * require that there were none.
 */
#include "plan/ManagS.h"

#include "common/CommandOutput.h"
#include "common/PictureFiles.h"
#include "model/BmpRectFile.h"
#include "model/MapNode.h"
#include "model/XmlStorage.h"
#include "plan/BmpRectFrag.h"
#include "plan/CarFrag.h"
#include "platform/ScriptedUserService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Googletest builds a new fixture for each test, so each one starts with its own folder and an
// empty message record.
class ManagSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder's name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "managS.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Runs after the test body has returned, when the sheets declared in it are already destroyed.
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // A 400 x 100 picture file and a fragment made from it, as the creation sheet makes one.
    BmpRectFrag* FragmentFromFile(const std::string& fileName)
    {
        const std::string path = Path(fileName);
        testpictures::WriteFile(path, testpictures::Encode(testpictures::Quadrants(400, 100), "PNG"));
        // Ownership passes to the sheet when a test adds the fragment to MainList.
        auto* fragment = new BmpRectFrag;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(fragment->LoadPhotoFile(path));
        return fragment;
    }

    fs::path folder;
    ScriptedUserService user;
};
}

TEST_F(ManagSTest, FragmentFileWrittenAndReadBack)
{
    ManagS sheet;
    BmpRectFrag* fragment = FragmentFromFile("sign.png");
    // Name and path are copied now because SaveFrag empties the sheet, and the fragment is not to
    // be used after that.
    const std::string pictureName = fragment->name;
    const std::string pictureFile = fragment->filePath;
    sheet.MainList().Add(fragment);
    // A zero second size leaves scaley at 1, and the height then comes from the picture. Sizes are
    // given in thousandths of a metre: 4100 becomes a width of 4.1.
    sheet.SetFragmentSize(4100.0, 0.0);
    const std::string target = Path("sign.frag");
    sheet.CreateFile(target);
    sheet.SaveFrag();
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_TRUE(sheet.MainList().empty());
    EXPECT_FALSE(sheet.Storage().IsOpen());
    ASSERT_TRUE(fs::exists(target));

    ManagS preview;
    preview.LoadFrag(target);
    EXPECT_TRUE(user.Texts().empty());
    ASSERT_EQ(preview.MainList().size(), 1u);
    auto* loaded = dynamic_cast<BmpRectFrag*>(preview.MainList().front());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, pictureName);
    EXPECT_EQ(loaded->scale, 4100.0);
    EXPECT_EQ(loaded->scaley, 1.0);
    // 4.1 m long, the picture's aspect across: 100 / 400 of it.
    EXPECT_DOUBLE_EQ(loaded->Width(), 4.1);
    EXPECT_DOUBLE_EQ(loaded->Height(), 1.025);
    EXPECT_EQ(loaded->Image().GetWidth(), 400);
    EXPECT_DOUBLE_EQ(preview.GetFragmentSize(), 4100.0);
    EXPECT_TRUE(preview.HasPicture());
    EXPECT_EQ(preview.DisplayList().size(), 1u);
    // The file stays open while the pictures are in use.
    EXPECT_TRUE(preview.Storage().IsOpen());
    preview.ClearFragment();
    EXPECT_FALSE(preview.Storage().IsOpen());
    EXPECT_TRUE(preview.DisplayList().empty());

    // The independent reader sees the two streams, the picture's bytes unchanged.
    if (CommandOutput("/usr/bin/python3 -c 'import olefile; print(1)' 2>/dev/null") != "1\n")
        GTEST_SKIP() << "python3-olefile is not installed";
    // The temporary stream is destroyed at the end of this statement, so the script is complete on
    // disk before Python runs it. The script labels each stream by comparing its bytes with the
    // picture file or looking for an XML declaration.
    std::ofstream(Path("list.py"))
        << "import sys, olefile\n"
           "ole = olefile.OleFileIO(sys.argv[1])\n"
           "picture = open(sys.argv[2], 'rb').read()\n"
           "for e in sorted(ole.listdir(streams=True, storages=False)):\n"
           "    d = ole.openstream(e).read()\n"
           "    kind = 'picture' if d == picture else ('xml' if d.startswith(b'<?xml') else 'other')\n"
           "    sys.stdout.write('/'.join(e) + '\\t' + kind + '\\n')\n";
    // The encoding is forced so that a stream name outside ASCII prints the same under every
    // locale.
    const std::string listing =
        CommandOutput("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + Path("list.py") + " " + target + " " + pictureFile);
    // The script sorts by stream name, so the picture's row comes first when its name sorts before
    // "xml" and second otherwise.
    const std::string expected = pictureName < std::string("xml") ? pictureName + "\tpicture\nxml\txml\n"
                                                                  : "xml\txml\n" + pictureName + "\tpicture\n";
    EXPECT_EQ(listing, expected);
}

TEST_F(ManagSTest, SheetRecordAndSharedPictureStream)
{
    // A fragment and a plain picture of the same file share one stream; the
    // plain picture writes "PointD" placement points, which read back as (0, 0).
    ManagS sheet;
    BmpRectFrag* fragment = FragmentFromFile("same.png");
    // Answers the file question that BmpRectFile asks while it is being built, so it picks the
    // fragment's own picture and gets the same name.
    user.ScriptFile(fragment->filePath);
    auto* plain = new BmpRectFile;
    ASSERT_EQ(plain->name, fragment->name);
    sheet.MainList().Add(fragment);
    sheet.MainList().Add(plain);
    sheet.SetFragmentSize(500.0, 200.0);
    const std::string target = Path("two.frag");
    sheet.CreateFile(target);
    sheet.SaveFrag();
    ASSERT_TRUE(user.Texts().empty());

    // Reads the record directly, without ManagS, to check the text as written: smx has ten
    // decimals, while the scales are written without any.
    XmlStorage reader;
    reader.OpenXmlStream(target);
    const std::vector<XmlRange> objects = reader.FindChildren(reader.GetRoot(), "Object");
    ASSERT_EQ(objects.size(), 2u);
    std::string text;
    EXPECT_TRUE(reader.GetString(objects[0], "smx", text));
    EXPECT_EQ(text, "0.0000000000");
    EXPECT_TRUE(reader.GetString(objects[0], "scale", text));
    EXPECT_EQ(text, "500");
    EXPECT_TRUE(reader.GetString(objects[0], "scaley", text));
    EXPECT_EQ(text, "200");
    EXPECT_EQ(reader.FindChildren(objects[0], "vecEnd").size(), 1u);
    // Closed before the preview opens the same file.
    reader.Close();

    ManagS preview;
    preview.LoadFrag(target);
    ASSERT_TRUE(user.Texts().empty());
    ASSERT_EQ(preview.MainList().size(), 2u);
    // The casts rely on LoadFrag making a BmpRectFrag from the plain picture's record as well.
    auto* first = static_cast<BmpRectFrag*>(preview.MainList().front());
    auto* second = static_cast<BmpRectFrag*>(preview.MainList().back());
    EXPECT_DOUBLE_EQ(first->Width(), 0.5);
    // With a second size given, the height is that size, 200 / 1000 = 0.2. The picture's aspect
    // would have made it 0.5 * 100 / 400 = 0.125.
    EXPECT_DOUBLE_EQ(first->Height(), 0.2);
    const std::vector<DimPoint>& points = second->GetPointVector();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 0.0);
    EXPECT_EQ(points[1].x, 0.0);
    EXPECT_EQ(points[1].y, 0.0);
}

TEST_F(ManagSTest, DamagedFilesShowTheirMessage)
{
    const std::string pictureBytes = testpictures::Encode(testpictures::Quadrants(40, 20), "PNG").toStdString();
    testpictures::WriteFile(Path("p.png"), testpictures::Encode(testpictures::Quadrants(40, 20), "PNG"));
    // Three objects: a line, a picture whose stream is there, one whose stream is missing, then another.
    {
        XmlStorage writer;
        writer.CreateStorage(Path("bad.frag"));
        writer.CreateRoot("name");
        XmlElement line = writer.AddElement(writer.root, "Object");
        writer.SetAttribute(line, "type", "Sline");
        XmlElement pts = writer.AddElement(line, "Points");
        XmlElement p = writer.AddElement(pts, "PointD");
        writer.AddDouble(p, "x", 1.0);
        writer.AddDouble(p, "y", 2.0);
        // Only "here" gets a stream below, so the load is expected to fail at the second picture
        // and not reach the third.
        for (const char* name : {"here", "gone", "here"})
        {
            XmlElement obj = writer.AddElement(writer.root, "Object");
            writer.SetAttribute(obj, "type", "BmpRect");
            writer.AddString(obj, "name", name);
            DimPoint().SaveXml(writer, writer.AddElement(obj, "vecBeg"));
            DimPoint(PointD(10, 0)).SaveXml(writer, writer.AddElement(obj, "vecEnd"));
        }
        // An object without a name stands after the failing one. As the load stops earlier, it
        // must not add a second message.
        XmlElement noName = writer.AddElement(writer.root, "Object");
        writer.SetAttribute(noName, "type", "BmpRect");
        // The tree is complete by now; elements added after this call would not be in the stream.
        writer.WriteXmlStream();
        writer.WriteFileStream(Path("p.png"), "here");
        writer.Commit();
        writer.Close();
    }
    {
        XmlStorage writer;
        writer.CreateStorage(Path("empty.frag"));
        // The "xml" stream exists but holds no text, which is reported differently from a storage
        // that cannot be opened.
        writer.WriteStringStream("", "xml");
        writer.Commit();
        writer.Close();
    }
    // This file exists but has the wrong format, while none.frag is not created at all. Both are
    // expected to give the same message.
    std::ofstream(Path("junk.frag")) << "not a compound file";

    struct Case
    {
        const char* file;
        const char* message;
        // Number of shapes expected in the main list after the load, including those read before
        // it failed.
        std::size_t pictures;
    };
    const Case cases[] = {
        {"bad.frag", "Failed OpenStream", 1}, // no line, the first picture kept, the rest not read
        {"empty.frag", "Empty loadList", 0},
        {"junk.frag", "Failed StgOpenStorage", 0},
        {"none.frag", "Failed StgOpenStorage", 0},
    };
    for (const Case& c : cases)
    {
        // Without this the exact comparison below would also see the messages of earlier cases.
        user.ClearRecords();
        ManagS preview;
        preview.LoadFrag(Path(c.file));
        EXPECT_EQ(user.Texts(), std::vector<std::string>{c.message}) << c.file;
        EXPECT_EQ(preview.MainList().size(), c.pictures) << c.file;
        // The display list is not rebuilt after a failed load.
        EXPECT_TRUE(preview.DisplayList().empty()) << c.file;
    }
}

TEST_F(ManagSTest, EmptySheetWritesNothing)
{
    ManagS sheet;
    sheet.CreateFile(Path("nothing.frag"));
    // With no shape in the list no file is left at the path given to CreateFile, and the user is
    // told nothing.
    sheet.SaveFrag();
    EXPECT_FALSE(fs::exists(Path("nothing.frag")));
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_EQ(sheet.GetFragmentSize(), 0.0);
    EXPECT_EQ(sheet.CloneFirstFragment(), nullptr);
}

TEST_F(ManagSTest, FragmentSizeKeepsWidthUnlessGiven)
{
    ManagS sheet;
    auto* fragment = new BmpRectFrag;
    // A value other than the default, to show that a zero height keeps what was there and does not
    // reset it.
    fragment->scaley = 300.0;
    sheet.MainList().Add(fragment);
    fragment->vecBeg = PointD(4, 4);
    sheet.SetFragmentSize(500.0, 0.0);
    EXPECT_EQ(fragment->scale, 500.0);
    EXPECT_EQ(fragment->scaley, 300.0);
    // Setting the size also puts the fragment back in its standard place, from (0, 0) to (10, 0),
    // wherever it began.
    EXPECT_EQ(fragment->vecBeg, PointD(0, 0));
    EXPECT_EQ(fragment->vecEnd, PointD(10, 0));
    sheet.SetFragmentSize(500.0, 200.0);
    EXPECT_EQ(fragment->scaley, 200.0);

    ManagS carSheet;
    auto* car = new CarFrag;
    car->dlina = 4.35;
    carSheet.MainList().Add(car);
    // The car stands first and gives the size, its dlina unchanged; the picture after it has no
    // say.
    carSheet.MainList().Add(new BmpRectFrag);
    EXPECT_EQ(carSheet.GetFragmentSize(), 4.35);
}

TEST_F(ManagSTest, AnchorReplacedMarkedAndCopiedIntoTheFragment)
{
    ManagS sheet;
    sheet.MainList().Add(FragmentFromFile("a.png"));
    EXPECT_EQ(sheet.CloneFragmentWithAnchor(), nullptr);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Укажите точку привязки на фрагменте"});

    // The first round has no anchor to remove. The second must take away the node at 1.0 before
    // adding the one at 2.5, so that a single anchor remains.
    for (double x : {1.0, 2.5})
    {
        sheet.RemoveAnchor();
        auto* node = new MapNode;
        node->position = PointD(x, 0.4);
        sheet.MainList().Add(node);
        sheet.RebuildDisplayList();
        sheet.MarkAnchor();
    }
    int anchors = 0;
    for (Shape* s : sheet.MainList())
        anchors += dynamic_cast<MapNode*>(s) ? 1 : 0;
    EXPECT_EQ(anchors, 1);
    // The picture is drawn first, the anchor over it.
    ASSERT_EQ(sheet.DisplayList().size(), 2u);
    EXPECT_NE(dynamic_cast<BmpRectFrag*>(sheet.DisplayList().front()), nullptr);
    auto* anchor = static_cast<MapNode*>(sheet.MainList().back());
    ASSERT_TRUE(anchor->crossPen.has_value());
    // Opaque red, with alpha in the top byte.
    EXPECT_EQ(anchor->crossPen->GetColor().GetValue(), 0xFFFF0000u);

    // The clone belongs to the caller and is in no list, which is why its ownerList is null.
    std::unique_ptr<Shape> copy(sheet.CloneFragmentWithAnchor());
    auto* placed = dynamic_cast<BmpRectFrag*>(copy.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->anchored);
    EXPECT_EQ(placed->anchor.position, PointD(2.5, 0.4));
    EXPECT_EQ(placed->ownerList, nullptr);
    // Still the one message from the first attempt: the successful clone adds none.
    EXPECT_EQ(user.Texts().size(), 1u);

    // An anchor without a fragment or car: null and no message.
    ManagS bare;
    bare.MainList().Add(new MapNode);
    EXPECT_EQ(bare.CloneFragmentWithAnchor(), nullptr);
    EXPECT_EQ(bare.CloneCarWithAnchor(), nullptr);
    EXPECT_EQ(user.Texts().size(), 1u);
}
