/*
 * Exercises XmlStorage, which joins an XML document to a compound file of named streams. Saving
 * runs through CreateStorage, the writers, Commit and Close; reading starts with OpenStorage or
 * OpenXmlStream and goes on with the Open calls for single streams. Text is UTF-8 in the calls and
 * windows-1251 in the streams, while pictures are raw bytes. Until Commit the target file stays as
 * it was. An open file refuses a second opening, so the tests close a storage or let its scope end
 * before they open the same file again.
 */
#include "model/XmlStorage.h"

#include "platform/Err.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace
{

std::string FileText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(CompoundStream& stream)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(stream.ReadAll(bytes), kStgOk);
    return {bytes.begin(), bytes.end()};
}

// The Err text an action raises; "" when it raises none.
std::string ErrOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Err& e)
    {
        return e.Message();
    }
    return "";
}

// Gives each test its own temporary folder. Storages made in a test body are destroyed before
// TearDown runs, so their files are closed when the folder is removed.
class XmlStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer, and the final
        // name is read from the same string.
        std::string pattern = (fs::temp_directory_path() / "xmlstorage.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // A small project-like file: the document, a photo text, notes, a copied picture, a filled one.
    void WriteSample(const std::string& target)
    {
        XmlStorage storage;
        storage.CreateStorage(target);
        XmlElement root = storage.CreateRoot("name");
        storage.AddString(root, "title", "Перекрёсток");
        storage.WriteXmlStream();
        storage.WriteStringStream("<?xml?>\n<Фото>\n", "xml1");
        storage.WriteCStringStream("заметки", "info");
        // The length of 10 keeps the NUL in the middle (4 + 1 + 5 bytes), so a copy that stopped
        // at it would show. photo.jpg also stays in the folder and is counted by later tests.
        WriteText(Path("photo.jpg"), std::string("JPEG\0bytes", 10));
        storage.WriteFileStream(Path("photo.jpg"), "*фото.jpg");
        std::shared_ptr<CompoundStream> picture;
        ASSERT_EQ(storage.CreateStream(picture, "*car.png"), kStgOk);
        ASSERT_EQ(picture->Write("PNG", 3), kStgOk);
        // Commit has to come before Close, which on its own drops the save.
        storage.Commit();
        storage.Close();
    }

    fs::path folder_;
};

// Reads through CompoundFile and not XmlStorage, so the bytes are seen before decoding: the notes
// are 7 windows-1251 bytes for 7 letters, with no NUL despite the writer's name.
TEST_F(XmlStorageTest, StreamsKeepTheirByteFormats)
{
    WriteSample(Path("p.tri"));

    CompoundFile file;
    ASSERT_EQ(file.Open(Path("p.tri")), kStgOk);
    std::shared_ptr<CompoundStream> s;
    ASSERT_EQ(file.OpenStream("xml", s), kStgOk);
    // Declaration and one line each, LF ends, windows-1251, no length prefix and no NUL.
    EXPECT_EQ(Read(*s),
              TextCodec::Utf8ToCp1251("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                                      "<name>\n<title>Перекрёсток</title>\n</name>\n"));
    ASSERT_EQ(file.OpenStream("info", s), kStgOk);
    EXPECT_EQ(Read(*s), "\xE7\xE0\xEC\xE5\xF2\xEA\xE8");
    ASSERT_EQ(file.OpenStream("*фото.jpg", s), kStgOk);
    EXPECT_EQ(Read(*s), std::string("JPEG\0bytes", 10));
    ASSERT_EQ(file.OpenStream("*car.png", s), kStgOk);
    EXPECT_EQ(Read(*s), "PNG");
}

TEST_F(XmlStorageTest, ReadsBackWhatItWrote)
{
    WriteSample(Path("p.tri"));
    {
        XmlStorage storage;
        storage.OpenStorage(Path("p.tri"));
        // OpenWXmlStream returns the decoded text without parsing it; this sample has no closing
        // tag and still comes back whole.
        EXPECT_EQ(storage.OpenWXmlStream("xml1"), "<?xml?>\n<Фото>\n");
        EXPECT_EQ(storage.OpenWCStringStream("info"), "заметки");
        EXPECT_EQ(Read(*storage.OpenStream("*фото.jpg")), std::string("JPEG\0bytes", 10));
        storage.Close();
        EXPECT_FALSE(storage.IsOpen());
    }
    XmlStorage fragment;
    // Opens the file and loads the "xml" stream into the document in one call, so GetRoot works at
    // once. The first storage has to be closed by now, or the file would be refused.
    fragment.OpenXmlStream(Path("p.tri"));
    std::string title;
    EXPECT_TRUE(fragment.GetString(fragment.GetRoot(), "title", title));
    EXPECT_EQ(title, "Перекрёсток");
    // The file stays open for the pictures.
    EXPECT_EQ(Read(*fragment.OpenStream("*car.png")), "PNG");
}

TEST_F(XmlStorageTest, OpenStreamTwiceGivesAClone)
{
    WriteSample(Path("p.tri"));
    XmlStorage storage;
    storage.OpenStorage(Path("p.tri"));
    auto first = storage.OpenStream("*фото.jpg");
    std::uint8_t head[4];
    // Moves the kept stream to offset 4, just after "JPEG", so the clone's first byte is the NUL
    // at that place.
    ASSERT_EQ(first->Read(head, 4), kStgOk);
    auto second = storage.OpenStream("*фото.jpg");
    EXPECT_NE(first, second);
    // The clone starts where the kept stream stands; its reader rewinds it.
    std::uint8_t next = 0;
    ASSERT_EQ(second->Read(&next, 1), kStgOk);
    EXPECT_EQ(next, '\0');
    ASSERT_EQ(second->Rewind(), kStgOk);
    EXPECT_EQ(Read(*second), std::string("JPEG\0bytes", 10));
    // Exclusive access: the kept stream is still open, so a whole-stream read of it is refused.
    EXPECT_EQ(ErrOf([&] { storage.OpenWXmlStream("*фото.jpg"); }), "Failed OpenWXmlStream");
}

TEST_F(XmlStorageTest, OperationsRaiseTheirErrs)
{
    WriteSample(Path("p.tri"));
    WriteText(Path("plain.txt"), "not a compound file");
    {
        XmlStorage storage;
        storage.CreateStorage(Path("no-xml.tri"));
        storage.WriteStringStream("x", "other");
        storage.Commit();
        storage.Close();
    }
    const std::string whole = FileText(Path("p.tri"));
    WriteText(Path("cut.tri"), whole.substr(0, whole.size() / 2));
    // Stream names in a compound file hold at most 31 characters; 32 is the first length refused.
    const std::string longName(32, 'n');
    XmlStorage reader;
    // Stays open through the whole table: it serves the reading rows and is what makes a second
    // OpenStorage of p.tri fail.
    reader.OpenStorage(Path("p.tri"));

    // A row pairs an action with the exact Err text it must raise. An action with its own
    // XmlStorage releases it on return, so it leaves no file open for the next row.
    struct Case
    {
        const char* what;
        std::function<void()> action;
        const char* err;
    };
    const Case cases[] = {
        {"create in a missing folder",
         [&]
         {
             XmlStorage s;
             s.CreateStorage(Path("none/x.tri"));
         },
         "Failed StgCreateStorageEx"},
        {"open a missing file",
         [&]
         {
             XmlStorage s;
             s.OpenStorage(Path("none.tri"));
         },
         "Failed StgOpenStorage"},
        {"open a plain file",
         [&]
         {
             XmlStorage s;
             s.OpenXmlStream(Path("plain.txt"));
         },
         "Failed StgOpenStorage"},
        {"open a damaged file",
         [&]
         {
             XmlStorage s;
             s.OpenStorage(Path("cut.tri"));
         },
         "Failed StgOpenStorage"},
        {"fragment without xml",
         [&]
         {
             XmlStorage s;
             s.OpenXmlStream(Path("no-xml.tri"));
         },
         "Failed OpenXmlStream"},
        {"open the same file twice",
         [&]
         {
             XmlStorage s;
             s.OpenStorage(Path("p.tri"));
         },
         "Failed StgOpenStorage"},
        {"long name read", [&] { reader.OpenStream(longName); }, "Failed OpenStream"},
        {"missing picture", [&] { reader.OpenStream("*none.jpg"); }, "Failed OpenStream"},
        {"missing text", [&] { reader.OpenWXmlStream("Plan"); }, "Failed OpenWXmlStream"},
        {"missing notes", [&] { reader.OpenWCStringStream("none"); }, "Failed OpenWCStringStream"},
        {"read twice while open",
         [&]
         {
             // The first call succeeds and the stream stays open in reader, so the second one
             // meets exclusive access.
             reader.OpenWXmlStream("xml1");
             reader.OpenWXmlStream("xml1");
         },
         "Failed OpenWXmlStream"},
        {"write into a file opened for reading", [&] { reader.WriteStringStream("x", "new"); }, "Failed CreateStream"},
        {"commit a file opened for reading", [&] { reader.Commit(); }, "Failed Commit"},
        {"clone of nothing", [&] { reader.CloneStream(nullptr); }, "Failed CloneStream"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrOf(c.action), c.err) << c.what;

    XmlStorage writer;
    writer.CreateStorage(Path("w.tri"));
    std::shared_ptr<CompoundStream> none;
    // CreateStream returns a code and keeps it for LastResult, while the Write calls turn the same
    // refusal into an Err. Names that are too long, empty or hold a colon are refused; plain.txt
    // exists, so the last failure is due to the name.
    EXPECT_EQ(writer.CreateStream(none, longName), kStgInvalidName);
    EXPECT_EQ(writer.LastResult(), kStgInvalidName);
    EXPECT_EQ(ErrOf([&] { writer.WriteStringStream("x", longName); }), "Failed CreateStream");
    EXPECT_EQ(ErrOf([&] { writer.WriteCStringStream("x", ""); }), "Failed CreateStream");
    EXPECT_EQ(ErrOf([&] { writer.WriteFileStream(Path("plain.txt"), "a:b"); }), "Failed CreateStream");
}

// WriteFileStream skips a name already held, so the first picture stays, whereas WriteStringStream
// replaces the content.
TEST_F(XmlStorageTest, WriteFileStreamSkipsANameItHoldsAndReadsTheFileFirst)
{
    WriteText(Path("one.jpg"), "first");
    WriteText(Path("two.jpg"), "second");
    XmlStorage storage;
    storage.CreateStorage(Path("f.tri"));
    storage.WriteFileStream(Path("one.jpg"), "*pic.jpg");
    storage.WriteFileStream(Path("two.jpg"), "*pic.jpg"); // a second shape of the same picture

    // A file that cannot be read names itself and leaves no stream behind, so a later copy works.
    const std::string err = ErrOf([&] { storage.WriteFileStream(Path("gone.jpg"), "*gone.jpg"); });
    EXPECT_NE(err.find("gone.jpg"), std::string::npos) << err;
    // Had the failed call left an empty "*gone.jpg" behind, this copy would be skipped as a held
    // name and "second" would not be read below.
    storage.WriteFileStream(Path("two.jpg"), "*gone.jpg");

    // The text writers replace: last write wins.
    storage.WriteStringStream("old", "xml1");
    storage.WriteStringStream("", "xml1");
    storage.Commit();
    storage.Close();

    XmlStorage reader;
    reader.OpenStorage(Path("f.tri"));
    EXPECT_EQ(Read(*reader.OpenStream("*pic.jpg")), "first");
    EXPECT_EQ(Read(*reader.OpenStream("*gone.jpg")), "second");
    EXPECT_EQ(reader.OpenWXmlStream("xml1"), "");
}

// CreateStorage on an existing path leaves that file alone until Commit. Ending without Commit, by
// Close or by the destructor, drops the new content; both ways are compared byte for byte with the
// old file and must clear away their temporary file.
TEST_F(XmlStorageTest, AFailedSaveLeavesTheOldFile)
{
    WriteSample(Path("p.tri"));
    const std::string before = FileText(Path("p.tri"));
    {
        XmlStorage storage;
        storage.CreateStorage(Path("p.tri"));
        storage.CreateRoot("name");
        storage.WriteXmlStream();
        EXPECT_NE(ErrOf([&] { storage.WriteFileStream(Path("missing.jpg"), "*m.jpg"); }), "");
        // The save stops and closes: nothing is committed.
        storage.Close();
        EXPECT_TRUE(storage.Path().empty());
        storage.Close(); // a second close changes nothing
    }
    EXPECT_EQ(FileText(Path("p.tri")), before);
    { // A storage dropped without Close (an Err passing through its owner) drops the save as well.
        XmlStorage storage;
        storage.CreateStorage(Path("p.tri"));
        storage.WriteStringStream("new", "xml");
    }
    EXPECT_EQ(FileText(Path("p.tri")), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 2u); // p.tri and photo.jpg: no temporary file left
}

// Saving through a link must write the target and keep the link; replacing the path itself would
// turn p.tri into a plain file and leave files/real.tri with the old title.
TEST_F(XmlStorageTest, SavingThroughASymbolicLinkReplacesTheFileItLeadsTo)
{
    fs::create_directory(folder_ / "files");
    WriteSample(Path("files/real.tri"));
    fs::create_symlink("files/real.tri", folder_ / "p.tri");
    {
        XmlStorage storage;
        storage.CreateStorage(Path("p.tri"));
        XmlElement root = storage.CreateRoot("name");
        storage.AddString(root, "title", "new");
        storage.WriteXmlStream();
        storage.Commit();
        storage.Close();
    }
    ASSERT_TRUE(fs::is_symlink(folder_ / "p.tri"));
    EXPECT_EQ(fs::read_symlink(folder_ / "p.tri"), "files/real.tri");
    XmlStorage reader;
    reader.OpenXmlStream(Path("files/real.tri"));
    std::string title;
    EXPECT_TRUE(reader.GetString(reader.GetRoot(), "title", title));
    EXPECT_EQ(title, "new");
    reader.Close();

    // A link that leads nowhere is refused and stays as it was.
    fs::create_symlink("files/none.tri", folder_ / "gone.tri");
    {
        XmlStorage storage;
        EXPECT_EQ(ErrOf([&] { storage.CreateStorage(Path("gone.tri")); }), "Failed StgCreateStorageEx");
    }
    EXPECT_TRUE(fs::is_symlink(folder_ / "gone.tri"));
    EXPECT_EQ(fs::read_symlink(folder_ / "gone.tri"), "files/none.tri");

    // No temporary file is left in either folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
        names.push_back(entry.path().lexically_relative(folder_).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"files", "files/real.tri", "gone.tri", "p.tri", "photo.jpg"}));
}

} // namespace
