/*
 * Tests the compound file layer by round trips, by exchange with outside programs and by damage
 * done to single table entries. WriteCompound creates a file, fills its streams and commits it;
 * ReadCompound opens one and reads every stream back. Each test has a temporary folder of its own,
 * so counting the folder's entries also shows whether a working file was left behind. The damage
 * tests load a committed file into Layout, which finds the place of a table entry, patch it there
 * and expect Open to refuse the result.
 */
#include "platform/CompoundFile.h"

#include "common/CommandOutput.h"
#include "common/FileSizeLimit.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

// Makes bytes that look random but depend only on size and seed, so expected content can be made
// again instead of being kept. Sectors that were swapped or repeated would not go unnoticed, as
// they might with a constant filling.
std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> bytes(size);
    // The added 1 gives seed 0 a state other than zero; the xorshift steps below could never leave
    // zero. The multiplication wraps at 32 bits and spreads neighbouring seeds apart.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return bytes;
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lower-case hex, the same form as Python's hexdigest, so the two can be compared as text.
std::string Sha(const std::vector<std::uint8_t>& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

class CompoundFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "cfbtest.XXXXXX").string();
        // mkdtemp writes the folder's name over the six X's in place, so the string has to be
        // writable and is copied to folder_ only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Path(const std::string& name) const { return folder_ / name; }

    // Writes streams (in order; a repeated name replaces the earlier one) and commits.
    void WriteCompound(const fs::path& path,
                       const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& streams)
    {
        CompoundFile file;
        ASSERT_EQ(file.Create(path.string()), kStgOk);
        for (const auto& [name, bytes] : streams)
        {
            std::shared_ptr<CompoundStream> stream;
            ASSERT_EQ(file.CreateStream(name, stream), kStgOk) << name;
            ASSERT_EQ(stream->Write(bytes.data(), bytes.size()), kStgOk) << name;
        }
        // The target path gets the new content only here; a file closed without this call leaves
        // the path as it was.
        ASSERT_EQ(file.Commit(), kStgOk) << file.LastReason();
    }

    // Every stream of the file read back through the layer: name -> bytes.
    std::map<std::string, std::vector<std::uint8_t>> ReadCompound(const fs::path& path)
    {
        std::map<std::string, std::vector<std::uint8_t>> result;
        CompoundFile file;
        // ASSERT macros need a function without a result, so failures are only recorded here, and
        // the check for an empty stream pointer below keeps the loop from using one.
        EXPECT_EQ(file.Open(path.string()), kStgOk) << file.LastReason();
        std::vector<CompoundFile::Element> elements;
        EXPECT_EQ(file.EnumElements(elements), kStgOk);
        for (const auto& element : elements)
        {
            std::shared_ptr<CompoundStream> stream;
            EXPECT_EQ(file.OpenStream(element.name, stream), kStgOk) << element.name;
            if (!stream)
                continue;
            std::vector<std::uint8_t> bytes;
            EXPECT_EQ(stream->ReadAll(bytes), kStgOk);
            // The size listed in the directory and the number of bytes actually read have to
            // agree.
            EXPECT_EQ(bytes.size(), element.size) << element.name;
            result[element.name] = bytes;
        }
        return result;
    }

    fs::path folder_;
};

// The interoperability set: Cyrillic names, an empty stream, a 10 MB stream, sizes about the 4096-byte
// line between the mini stream and ordinary sectors, and a name written twice.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> InteropStreams()
{
    // With 512-byte sectors the big stream fills 20480 of them. At 128 entries a sector their
    // table needs 160 sectors, more than the 109 the header can name, so DIFAT sectors are covered
    // too. The second "*car.jpg" grows from 100 to 5000 bytes and so changes from the mini stream
    // to ordinary sectors. Byte by byte "B1" comes before "a1"; without regard to case it comes
    // after.
    return {
        {"xml", Pattern(700, 1)},
        {"Фото №1*снимок.jpg", Pattern(4095, 2)},
        {"пусто", {}},
        {"s4096", Pattern(4096, 3)},
        {"s4097", Pattern(4097, 4)},
        {"*car.jpg", Pattern(100, 5)},
        {"big", Pattern(10u << 20, 6)},
        {"*car.jpg", Pattern(5000, 7)}, // the second car's picture replaces the first
        {"a1", Pattern(10, 8)},         // ordered differently by case-blind and byte-wise comparison
        {"B1", Pattern(10, 9)},
    };
}

// A later entry overwrites an earlier one of the same name, just as the file does, so the ten
// interoperability streams become nine. The map itself tells upper from lower case, which is
// enough as long as no two names differ in case alone.
std::map<std::string, std::vector<std::uint8_t>>
Expected(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& streams)
{
    std::map<std::string, std::vector<std::uint8_t>> expected;
    for (const auto& [name, bytes] : streams)
        expected[name] = bytes;
    return expected;
}

TEST_F(CompoundFileTest, RoundTripThroughTheLayer)
{
    const auto streams = InteropStreams();
    WriteCompound(Path("set.tri"), streams);
    const auto read = ReadCompound(Path("set.tri"));
    const auto expected = Expected(streams);
    // Sizes are compared first, because the loop below looks only for expected names and would not
    // notice an extra stream.
    ASSERT_EQ(read.size(), expected.size());
    for (const auto& [name, bytes] : expected)
    {
        ASSERT_TRUE(read.count(name)) << name;
        EXPECT_EQ(read.at(name).size(), bytes.size()) << name;
        EXPECT_TRUE(read.at(name) == bytes) << name;
    }
    // Only the committed file is left in the folder: no temporary or spool file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(CompoundFileTest, RoundTripThroughOlefile)
{
    // The import is really tried: only an interpreter that finds the module prints 1, and a
    // failure leaves the output empty.
    if (!fs::exists("/usr/bin/python3")
        || CommandOutput("/usr/bin/python3 -c 'import olefile; print(1)' 2>/dev/null") != "1\n")
        GTEST_SKIP() << "python3-olefile is not installed";
    const auto streams = InteropStreams();
    WriteCompound(Path("set.tri"), streams);
    // The script prints one line for each stream, with name, length and digest separated by tabs,
    // and then a line with the verdict on the tree. walk collects the names from left to right,
    // and blacks returns the number of black nodes down to a leaf, which must be equal on both
    // sides. In the right order the two-letter names a1 and B1 come first, then big and xml, and
    // the longer names after them.
    const std::string script =
        "import sys, olefile, hashlib\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "for e in ole.listdir(streams=True, storages=False):\n"
        "    d = ole.openstream(e).read()\n"
        "    sys.stdout.write('/'.join(e) + '\\t' + str(len(d)) + '\\t' + hashlib.sha256(d).hexdigest() + '\\n')\n"
        // Readers that look a name up descend the root's red-black tree: it must be in the format's
        // order (UTF-16 length, then upper case) and keep the red-black rules.
        "D = ole.direntries\n"
        "def key(n): return (len(n.encode('utf-16-le')) // 2, [ord(c.upper()) if len(c.upper()) == 1 else ord(c) for c in n])\n"
        "def walk(sid, out):\n"
        "    if sid == olefile.NOSTREAM: return\n"
        "    walk(D[sid].sid_left, out); out.append(D[sid].name); walk(D[sid].sid_right, out)\n"
        "def blacks(sid, parentRed):\n"
        "    if sid == olefile.NOSTREAM: return 1\n"
        "    red = D[sid].color == 0\n"
        "    if red and parentRed: raise ValueError('red under red')\n"
        "    l = blacks(D[sid].sid_left, red); r = blacks(D[sid].sid_right, red)\n"
        "    if l != r: raise ValueError('black heights differ')\n"
        "    return l + (0 if red else 1)\n"
        "names = []\n"
        "walk(D[0].sid_child, names)\n"
        "try:\n"
        "    blacks(D[0].sid_child, False)\n"
        "    print('TREE ' + ('ok' if names == sorted(names, key=key) else 'out of order: ' + ' '.join(names)))\n"
        "except ValueError as e:\n"
        "    print('TREE ' + str(e))\n";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the interpreter starts.
    std::ofstream(Path("list.py")) << script;
    // The encoding is fixed because some names are Cyrillic and the interpreter would otherwise
    // choose one by the locale.
    const std::string output = CommandOutput("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + Path("list.py").string() + " "
                                             + Path("set.tri").string());
    EXPECT_NE(output.find("TREE ok\n"), std::string::npos) << output;
    std::map<std::string, std::string> seen;
    std::size_t start = 0;
    while (start < output.size())
    {
        const std::size_t end = output.find('\n', start);
        const std::string line = output.substr(start, end - start);
        // A last line without a line break ends the loop, since start then jumps to the end of the
        // output.
        start = end == std::string::npos ? output.size() : end + 1;
        if (line.rfind("TREE ", 0) == 0)
            continue;
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        // Length and digest are joined by a blank, the form in which the expected values are put
        // together below.
        seen[line.substr(0, tab1)] = line.substr(tab1 + 1, tab2 - tab1 - 1) + " " + line.substr(tab2 + 1);
    }
    const auto expected = Expected(streams);
    ASSERT_EQ(seen.size(), expected.size()) << output;
    for (const auto& [name, bytes] : expected)
        EXPECT_EQ(seen[name], std::to_string(bytes.size()) + " " + Sha(bytes)) << name;
}

TEST_F(CompoundFileTest, ReadsAFileOfAnotherWriter)
{
    if (!fs::exists("/usr/bin/gsf"))
        GTEST_SKIP() << "libgsf-bin (gsf createole) is not installed";
    // Ten bytes lie in the mini stream, 4096 is the first size stored in ordinary sectors, and
    // 300000 needs a long chain of them.
    const std::map<std::string, std::vector<std::uint8_t>> files = {
        {"small.txt", Pattern(10, 1)}, {"edge.bin", Pattern(4096, 2)}, {"large.jpg", Pattern(300000, 3)}};
    // The command changes into the folder first, so that the files are given, and the streams
    // named, without any path.
    std::string command = "cd " + folder_.string() + " && /usr/bin/gsf createole other.ole";
    for (const auto& [name, bytes] : files)
    {
        WriteFileBytes(Path(name), bytes);
        command += " " + name;
    }
    // The program's output is dropped; whether it worked is judged by the file it leaves.
    CommandOutput(command + " >/dev/null 2>&1");
    ASSERT_TRUE(fs::exists(Path("other.ole")));
    EXPECT_EQ(ReadCompound(Path("other.ole")), files);
}

TEST_F(CompoundFileTest, NameRules)
{
    // Up to 31 UTF-16 units are allowed, counted in characters and not in bytes: the longest
    // Cyrillic name accepted here takes 62 bytes in UTF-8. The last row is not valid UTF-8 at all.
    struct Case
    {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"xml", true},
        {"*photo.jpg", true}, // every picture name holds a star
        {std::string(31, 'a'), true},
        {std::string(32, 'a'), false},
        {"ЁжикЁжикЁжикЁжикЁжикЁжикЁжикЁжи", true},   // 31 characters, 62 UTF-8 bytes
        {"ЁжикЁжикЁжикЁжикЁжикЁжикЁжикЁжик", false}, // 32 characters
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"a:b", false},
        {"a!b", false},
        {"bad\xff", false},
    };
    CompoundFile writer;
    ASSERT_EQ(writer.Create(Path("names.tri").string()), kStgOk);
    // The accepted names get streams with nothing written to them, which are committed and have to
    // be found again by the reader below.
    for (const Case& c : cases)
    {
        std::shared_ptr<CompoundStream> stream;
        EXPECT_EQ(writer.CreateStream(c.name, stream), c.valid ? kStgOk : kStgInvalidName) << c.name;
    }
    ASSERT_EQ(writer.Commit(), kStgOk);
    writer.Close();

    CompoundFile reader;
    ASSERT_EQ(reader.Open(Path("names.tri").string()), kStgOk);
    // The same table serves for reading. A forbidden name is reported as invalid and not as
    // missing, so the name is judged before the search.
    for (const Case& c : cases)
    {
        std::shared_ptr<CompoundStream> stream;
        EXPECT_EQ(reader.OpenStream(c.name, stream), c.valid ? kStgOk : kStgInvalidName) << c.name;
    }
}

TEST_F(CompoundFileTest, SameNameReplacesTheStreamCaseBlind)
{
    CompoundFile file;
    ASSERT_EQ(file.Create(Path("r.tri").string()), kStgOk);
    std::shared_ptr<CompoundStream> first, second;
    ASSERT_EQ(file.CreateStream("Pic.JPG", first), kStgOk);
    ASSERT_EQ(first->Write("old bytes", 9), kStgOk);
    ASSERT_EQ(file.CreateStream("pic.jpg", second), kStgOk);
    ASSERT_EQ(second->Write("new", 3), kStgOk);
    // The earlier handle is dead as soon as its stream is replaced, well before the commit, so
    // late writes through it cannot mix with the new content.
    EXPECT_EQ(first->Write("x", 1), kStgReverted);
    std::vector<CompoundFile::Element> elements;
    ASSERT_EQ(file.EnumElements(elements), kStgOk);
    ASSERT_EQ(elements.size(), 1u);
    // The spelling of the later call is the one that stays.
    EXPECT_EQ(elements[0].name, "pic.jpg");
    ASSERT_EQ(file.Commit(), kStgOk);
    file.Close();
    const auto read = ReadCompound(Path("r.tri"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.at("pic.jpg"), std::vector<std::uint8_t>({'n', 'e', 'w'}));
}

TEST_F(CompoundFileTest, HeldBytesAreWrittenAsTheyAreAndReplacedLikeAnyStream)
{
    // Larger than what is spooled in memory, and shared with the file, not copied.
    const std::vector<std::uint8_t> pattern = Pattern(CompoundFile::kSpoolInMemoryLimit * 3 + 17, 7);
    // The file keeps its own reference to these bytes until it is closed, which the use counts
    // make visible: two after the first call, one after Close.
    auto held = std::make_shared<const std::vector<char>>(pattern.begin(), pattern.end());
    CompoundFile file;
    ASSERT_EQ(file.Create(Path("held.tri").string()), kStgOk);
    ASSERT_EQ(file.CreateStreamOf("photo.jpg*1", held), kStgOk);
    EXPECT_EQ(held.use_count(), 2);
    ASSERT_EQ(file.CreateStreamOf("other.jpg*1", held), kStgOk);
    std::shared_ptr<CompoundStream> replaced;
    // A stream of held bytes gives way to an ordinary one under the same rule, again without
    // regard to case.
    ASSERT_EQ(file.CreateStream("OTHER.JPG*1", replaced), kStgOk);
    ASSERT_EQ(replaced->Write("new", 3), kStgOk);
    // A bad name and missing bytes have different results. Neither leaves a stream behind: just
    // two are read back at the end.
    EXPECT_EQ(file.CreateStreamOf("bad/name", held), kStgInvalidName);
    EXPECT_EQ(file.CreateStreamOf("none", nullptr), kStgInvalidParameter);
    ASSERT_EQ(file.Commit(), kStgOk);
    file.Close();
    EXPECT_EQ(held.use_count(), 1) << "let go with the file";

    const auto read = ReadCompound(Path("held.tri"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(Sha(read.at("photo.jpg*1")), Sha(pattern));
    EXPECT_EQ(read.at("OTHER.JPG*1"), std::vector<std::uint8_t>({'n', 'e', 'w'}));
}

TEST_F(CompoundFileTest, StreamPositionSeekAndClone)
{
    CompoundFile file;
    ASSERT_EQ(file.Create(Path("s.tri").string()), kStgOk);
    std::shared_ptr<CompoundStream> stream;
    ASSERT_EQ(file.CreateStream("s", stream), kStgOk);
    // Crosses the memory limit, so the stream moves to its spool file while being written.
    const auto bytes = Pattern(CompoundFile::kSpoolInMemoryLimit + 1000, 9);
    ASSERT_EQ(stream->Write(bytes.data(), 1000), kStgOk);
    ASSERT_EQ(stream->Write(bytes.data() + 1000, bytes.size() - 1000), kStgOk);
    // Going back and writing over bytes 2 and 3 after the move to the spool file must hit the
    // right place and must not change the size, since nothing is added at the end.
    ASSERT_EQ(stream->Seek(2, StreamSeek::Begin), kStgOk);
    ASSERT_EQ(stream->Write("AB", 2), kStgOk);
    std::uint64_t size = 0;
    ASSERT_EQ(stream->Stat(&size), kStgOk);
    EXPECT_EQ(size, bytes.size());
    ASSERT_EQ(file.Commit(), kStgOk);
    file.Close();
    // Holding the shared pointer does not keep a stream usable; closing the file reverts its
    // handles.
    EXPECT_EQ(stream->Stat(&size), kStgReverted);

    CompoundFile reader;
    ASSERT_EQ(reader.Open(Path("s.tri").string()), kStgOk);
    std::shared_ptr<CompoundStream> in, clone;
    ASSERT_EQ(reader.OpenStream("s", in), kStgOk);
    std::uint8_t head[4] = {};
    // Reading four bytes leaves the position at 4, which is where the clone made below starts.
    ASSERT_EQ(in->Read(head, 4), kStgOk);
    EXPECT_EQ(head[2], 'A');
    EXPECT_EQ(head[3], 'B');
    // The clone starts where its original stands and then moves on its own.
    ASSERT_EQ(in->Clone(clone), kStgOk);
    std::uint8_t next = 0;
    ASSERT_EQ(clone->Read(&next, 1), kStgOk);
    EXPECT_EQ(next, bytes[4]);
    // The original jumps to the last byte. The clone then still reads byte 5, right after the byte
    // 4 it read before, so the two positions are separate.
    ASSERT_EQ(in->Seek(-1, StreamSeek::End), kStgOk);
    ASSERT_EQ(in->Read(&next, 1), kStgOk);
    EXPECT_EQ(next, bytes.back());
    ASSERT_EQ(clone->Read(&next, 1), kStgOk);
    EXPECT_EQ(next, bytes[5]);
    // A file that was opened, not created, hands out streams for reading only.
    EXPECT_EQ(in->Write("x", 1), kStgAccessDenied);
    // Clones are reverted together with the file, just like the streams they came from.
    reader.Close();
    EXPECT_EQ(clone->Read(&next, 1), kStgReverted);
}

TEST_F(CompoundFileTest, OpensAreExclusive)
{
    WriteCompound(Path("e.tri"), {{"a", Pattern(10, 1)}, {"b", Pattern(10, 2)}});
    CompoundFile first;
    ASSERT_EQ(first.Open(Path("e.tri").string()), kStgOk);
    // While the first object has the file open, the path can be neither opened nor created anew by
    // another object.
    CompoundFile second;
    EXPECT_EQ(second.Open(Path("e.tri").string()), kStgShareViolation);
    EXPECT_EQ(second.Create(Path("e.tri").string()), kStgShareViolation);

    std::shared_ptr<CompoundStream> a, again;
    ASSERT_EQ(first.OpenStream("a", a), kStgOk);
    // One handle at a time for each stream, and "A" counts as the same stream. A name that does
    // not exist is told apart from one that is in use.
    EXPECT_EQ(first.OpenStream("a", again), kStgAccessDenied);
    EXPECT_EQ(first.OpenStream("A", again), kStgAccessDenied);
    EXPECT_EQ(first.OpenStream("nothing", again), kStgFileNotFound);
    // Dropping the last pointer frees the stream, so it can be opened again without closing the
    // file.
    a.reset();
    EXPECT_EQ(first.OpenStream("a", again), kStgOk);
    first.Close();
    EXPECT_EQ(second.Open(Path("e.tri").string()), kStgOk);
}

TEST_F(CompoundFileTest, ReadingNeverRewritesTheFile)
{
    WriteCompound(Path("ro.tri"), {{"a", Pattern(10, 1)}});
    const auto before = FileBytes(Path("ro.tri"));
    {
        CompoundFile file;
        ASSERT_EQ(file.Open(Path("ro.tri").string()), kStgOk);
        std::shared_ptr<CompoundStream> stream;
        // Both ways of changing an opened file are turned down, and the bytes are compared after
        // the object is gone, so closing is covered as well.
        EXPECT_EQ(file.CreateStream("new", stream), kStgAccessDenied);
        EXPECT_EQ(file.Commit(), kStgAccessDenied);
    }
    EXPECT_EQ(FileBytes(Path("ro.tri")), before);
}

TEST_F(CompoundFileTest, WhatIsNoFileIsRefusedAtOnce)
{
    // A named pipe would block the open until some writer came; a folder is no file either.
    ASSERT_EQ(::mkfifo(Path("pipe.tri").c_str(), 0600), 0);
    fs::create_directory(Path("folder.tri"));
    for (const char* name : {"pipe.tri", "folder.tri"})
    {
        CompoundFile file;
        EXPECT_EQ(file.Open(Path(name).string()), kStgAccessDenied) << name;
        EXPECT_FALSE(file.IsOpen()) << name;
    }
}

TEST_F(CompoundFileTest, CloseWithoutCommitLeavesTheTargetAlone)
{
    // Three bytes that are no compound file at all: Create must neither read the target nor cut it
    // to nothing, since the old content has to survive until a commit.
    WriteFileBytes(Path("old.tri"), {'o', 'l', 'd'});
    {
        CompoundFile file;
        ASSERT_EQ(file.Create(Path("old.tri").string()), kStgOk);
        std::shared_ptr<CompoundStream> stream;
        ASSERT_EQ(file.CreateStream("xml", stream), kStgOk);
        ASSERT_EQ(stream->Write("new", 3), kStgOk);
        file.Close();
    }
    EXPECT_EQ(FileBytes(Path("old.tri")), std::vector<std::uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    CompoundFile nowhere;
    // A missing folder is reported when the file is created, not only at the commit, after all the
    // streams have been written.
    EXPECT_EQ(nowhere.Create((folder_ / "missing" / "x.tri").string()), kStgFileNotFound);
    EXPECT_FALSE(nowhere.IsOpen());
}

TEST_F(CompoundFileTest, FailedWriteMidwayKeepsTheOldFile)
{
    WriteCompound(Path("keep.tri"), {{"xml", Pattern(100, 1)}});
    const auto before = FileBytes(Path("keep.tri"));

    { // The large stream's spool file hits the limit while the stream is written.
        CompoundFile file;
        ASSERT_EQ(file.Create(Path("keep.tri").string()), kStgOk);
        std::shared_ptr<CompoundStream> small, large;
        ASSERT_EQ(file.CreateStream("xml", small), kStgOk);
        ASSERT_EQ(small->Write("x", 1), kStgOk);
        ASSERT_EQ(file.CreateStream("big", large), kStgOk);
        const auto bytes = Pattern(2u << 20, 2);
        // The 2 MiB stream is far over this 256 KiB limit, so it is Write itself that reports the
        // full medium. The limit is set only after the streams exist, so that nothing but this
        // write runs into it.
        FileSizeLimit limit(256 * 1024);
        EXPECT_EQ(large->Write(bytes.data(), bytes.size()), kStgMediumFull);
    }
    EXPECT_EQ(FileBytes(Path("keep.tri")), before);

    { // Every stream fits in memory; writing the compound file hits the limit at commit.
        CompoundFile file;
        ASSERT_EQ(file.Create(Path("keep.tri").string()), kStgOk);
        for (const char* name : {"a", "b", "c"})
        {
            std::shared_ptr<CompoundStream> stream;
            ASSERT_EQ(file.CreateStream(name, stream), kStgOk);
            // Three streams of 300000 bytes each need some 900 KB on disk, over three times the
            // limit, while none of the writes fails by itself.
            const auto bytes = Pattern(300000, 3);
            ASSERT_EQ(stream->Write(bytes.data(), bytes.size()), kStgOk);
        }
        FileSizeLimit limit(256 * 1024);
        // Any failure code will do here; what counts is that the old file stays whole and no
        // temporary file remains.
        EXPECT_TRUE(StgFailed(file.Commit()));
    }
    EXPECT_EQ(FileBytes(Path("keep.tri")), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

} // namespace

namespace
{

// A compound file's bytes with the means to find and patch its tables (512-byte sectors, as the layer
// writes them).
struct Layout
{
    std::vector<std::uint8_t> bytes;

    std::uint32_t Get32(std::size_t at) const
    {
        // The lowest byte comes first. Only the top byte is cast: the others fit an int after
        // their shift, whereas this one could reach the sign bit.
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16)
            | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
    void Set32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // The header takes up the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
    static std::size_t SectorOffset(std::uint32_t sector) { return (static_cast<std::size_t>(sector) + 1) * 512; }
    // The sectors of the DIFAT, and the sector table's own sectors: 109 named by the header, the rest by
    // the DIFAT sectors (127 each, then the next DIFAT sector).
    std::vector<std::uint32_t> DifatSectors() const
    {
        std::vector<std::uint32_t> sectors;
        // The header holds the first DIFAT sector at 0x44 and their number at 0x48. The number
        // ends the loop, so nothing is read when it is zero; the last of the 128 entries in each
        // sector links to the next one.
        for (std::uint32_t s = Get32(0x44), left = Get32(0x48); left > 0; --left, s = Get32(SectorOffset(s) + 4 * 127))
            sectors.push_back(s);
        return sectors;
    }
    std::uint32_t FatSector(std::uint32_t n) const
    {
        // Sector 108 of the table is the last one named in the header. Number 109 is entry 0 of
        // the first DIFAT sector, and 236 is entry 0 of the second, because 127 entries of each
        // name table sectors.
        if (n < 109)
            return Get32(0x4C + 4 * n);
        return Get32(SectorOffset(DifatSectors()[(n - 109) / 127]) + 4 * ((n - 109) % 127));
    }
    std::size_t FatOffset(std::uint32_t index) const
    {
        // Each sector of the table holds 128 entries of four bytes: entry 300 is number 44 in
        // table sector 2, 176 bytes from its start.
        return SectorOffset(FatSector(index / 128)) + 4 * (index % 128);
    }
    std::uint32_t Fat(std::uint32_t index) const { return Get32(FatOffset(index)); }
    std::size_t EntryOffset(std::uint32_t index) const
    {
        // The directory starts at the sector named at 0x30 and is chained through the sector table
        // like a stream. Four entries of 128 bytes fit in a sector, so entry 6 is one link on, at
        // offset 256.
        std::uint32_t sector = Get32(0x30);
        for (std::uint32_t i = 0; i < index / 4; ++i)
            sector = Fat(sector);
        return SectorOffset(sector) + 128 * (index % 4);
    }
    std::uint32_t EntryIndex(const std::string& asciiName) const
    {
        // The search ends only at a match, so the name must be one that was written. Names are
        // stored as UTF-16 and just the low byte of each unit is kept, which is enough for ASCII
        // names alone.
        for (std::uint32_t i = 0;; ++i)
        {
            const std::size_t at = EntryOffset(i);
            std::string name;
            for (std::size_t c = 0; bytes[at + 2 * c] != 0; ++c)
                name.push_back(static_cast<char>(bytes[at + 2 * c]));
            if (name == asciiName)
                return i;
        }
    }
    std::size_t MiniFatOffset(std::uint32_t index) const
    {
        // The mini stream's table starts at the sector named at 0x3C. Its own sectors are chained
        // through the ordinary sector table, hence Fat and not a mini entry in this loop.
        std::uint32_t sector = Get32(0x3C);
        for (std::uint32_t i = 0; i < index / 128; ++i)
            sector = Fat(sector);
        return SectorOffset(sector) + 4 * (index % 128);
    }
};

TEST_F(CompoundFileTest, DamagedFilesFailToOpen)
{
    WriteCompound(Path("good.tri"),
                  {{"small", Pattern(100, 1)}, {"big", Pattern(20000, 2)}, {"other", Pattern(9000, 3)}});
    const Layout good{FileBytes(Path("good.tri"))};
    const std::uint32_t big = good.EntryIndex("big");
    const std::uint32_t small = good.EntryIndex("small");
    // An entry holds its first sector at offset 116 and its size at 120; the links to the left,
    // right and child entries are at 68, 72 and 76. With 20000 bytes "big" starts at an ordinary
    // sector, while the 100 bytes of "small" start at a mini sector, so the two numbers belong to
    // different tables.
    const std::uint32_t bigStart = good.Get32(good.EntryOffset(big) + 116);
    const std::uint32_t smallStart = good.Get32(good.EntryOffset(small) + 116);

    struct Case
    {
        const char* what;
        std::function<void(Layout&)> patch;
        StgResult expected;
    };
    // The first three cases have no complete header and are refused as such. The others keep a
    // readable header and contradict themselves further on, which gives the corrupt result. The
    // looping chain, for one, sends the second sector of "big" back to its first, so following it
    // would never end.
    const Case cases[] = {
        {"empty file", [](Layout& l) { l.bytes.clear(); }, kStgInvalidHeader},
        {"text file", [](Layout& l) { l.bytes.assign(2000, 'x'); }, kStgInvalidHeader},
        {"cut inside the header", [](Layout& l) { l.bytes.resize(300); }, kStgInvalidHeader},
        {"cut in the middle", [](Layout& l) { l.bytes.resize(l.bytes.size() * 6 / 10); }, kStgDocfileCorrupt},
        {"stream chain loops", [&](Layout& l) { l.Set32(l.FatOffset(l.Fat(bigStart)), bigStart); }, kStgDocfileCorrupt},
        {"stream chain leaves the file", [&](Layout& l) { l.Set32(l.FatOffset(bigStart), 0x00100000); },
         kStgDocfileCorrupt},
        {"two streams share sectors",
         [&](Layout& l)
         {
             // Only the start is redirected; the size stays at 9000 bytes. The chain of "big" has
             // 40 sectors where these need 18, so it is not too short for them, and the double use
             // is what has to be noticed.
             const std::uint32_t other = l.EntryIndex("other");
             l.Set32(l.EntryOffset(other) + 116, bigStart);
         },
         kStgDocfileCorrupt},
        {"stream larger than the file", [&](Layout& l) { l.Set32(l.EntryOffset(big) + 120, 0x7FFFFFF0); },
         kStgDocfileCorrupt},
        {"mini stream chain loops", [&](Layout& l) { l.Set32(l.MiniFatOffset(smallStart), smallStart); },
         kStgDocfileCorrupt},
        {"directory links loop", [&](Layout& l) { l.Set32(l.EntryOffset(big) + 68, l.Get32(l.EntryOffset(0) + 76)); },
         kStgDocfileCorrupt},
        {"directory link out of range", [&](Layout& l) { l.Set32(l.EntryOffset(big) + 72, 5000); }, kStgDocfileCorrupt},
        {"sector table count too large", [](Layout& l) { l.Set32(0x2C, 0x00FFFFFF); }, kStgDocfileCorrupt},
        {"directory outside the file", [](Layout& l) { l.Set32(0x30, 0x0FFFFFF0); }, kStgDocfileCorrupt},
        {"sector size not 512 or 4096", [](Layout& l) { l.bytes[0x1E] = 16; }, kStgDocfileCorrupt},
        {"DIFAT count too large", [](Layout& l) { l.Set32(0x48, 5); }, kStgDocfileCorrupt},
        {"mini sector table count too large", [](Layout& l) { l.Set32(0x40, 0x0FFFFFFF); }, kStgDocfileCorrupt},
        {"name without its terminating zero",
         [&](Layout& l)
         {
             // The name field is 64 bytes long, room for 31 units and a closing zero. All of it is
             // filled, and the length after it is set to the full 64, so no zero is left anywhere.
             const std::size_t at = l.EntryOffset(big);
             for (std::size_t i = 0; i < 64; ++i)
                 l.bytes[at + i] = 'a';
             l.bytes[at + 64] = 64;
         },
         kStgDocfileCorrupt},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a fresh copy, so one patch never hides or helps another.
        Layout damaged = good;
        c.patch(damaged);
        WriteFileBytes(Path("bad.tri"), damaged.bytes);
        CompoundFile file;
        EXPECT_EQ(file.Open(Path("bad.tri").string()), c.expected) << c.what;
        EXPECT_FALSE(file.IsOpen()) << c.what;
    }
    // The untouched file still reads: the patches, not the helper, broke the others.
    EXPECT_EQ(ReadCompound(Path("good.tri")).size(), 3u);
}

TEST_F(CompoundFileTest, AChainThroughTheSectorTablesIsRefused)
{
    // The sector table marks its own sectors with the first value and the DIFAT's sectors with the
    // second, so neither can pass for a link in a stream's chain.
    constexpr std::uint32_t kFatMarker = 0xFFFFFFFDu, kDifatMarker = 0xFFFFFFFCu;
    // A small file, and one whose sector table takes more than the header's 109 sectors, so that DIFAT
    // sectors name the rest.
    struct File
    {
        const char* name;
        std::size_t pictureSize;
        bool difat;
    };
    // A picture of 7500000 bytes takes 14649 sectors, and their entries fill 115 table sectors,
    // more than the header's 109. The small picture needs no DIFAT sector, and the count at 0x48
    // is checked for both before anything is patched.
    for (const File& f : {File{"small.tri", 20000, false}, File{"large.tri", 7500000, true}})
    {
        const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams = {
            {"xml", Pattern(700, 1)}, {"p*1.jpg", Pattern(f.pictureSize, 2)}};
        WriteCompound(Path(f.name), streams);
        const Layout good{FileBytes(Path(f.name))};
        ASSERT_EQ(good.Get32(0x48) > 0, f.difat) << f.name;
        const std::uint32_t start = good.Get32(good.EntryOffset(good.EntryIndex("p*1.jpg")) + 116);
        const std::uint32_t next = good.Fat(start);
        // The table's own sector (or the DIFAT's) is spliced into the picture's chain, the table's
        // entry for it forged to lead on, so the chain keeps a sound length.
        const std::uint32_t table = f.difat ? good.DifatSectors()[0] : good.FatSector(0);
        // Makes sure that the chosen sector really is one of the table's or the DIFAT's before it
        // is put into the picture's chain.
        ASSERT_EQ(good.Fat(table), f.difat ? kDifatMarker : kFatMarker) << f.name;

        struct Case
        {
            const char* what;
            std::function<void(Layout&)> patch;
        };
        const Case cases[] = {
            {"through with a forged onward entry",
             [&](Layout& l)
             {
                 // The chain now runs from start through the table's sector to next and goes on as
                 // before. The second line is what makes it continue: without it the entry keeps
                 // its marker and the chain breaks off there, which is the other case.
                 l.Set32(l.FatOffset(start), table);
                 l.Set32(l.FatOffset(table), next);
             }},
            {"ending on the table's marker", [&](Layout& l) { l.Set32(l.FatOffset(start), table); }},
        };
        for (const Case& c : cases)
        {
            Layout damaged = good;
            c.patch(damaged);
            WriteFileBytes(Path("bad.tri"), damaged.bytes);
            CompoundFile file;
            // Both files have to fail at Open, before any stream is asked for; a picture read
            // along this chain would contain the table's bytes.
            EXPECT_EQ(file.Open(Path("bad.tri").string()), kStgDocfileCorrupt) << f.name << ": " << c.what;
            EXPECT_FALSE(file.IsOpen());
        }
        // Unpatched, the same file reads as before.
        EXPECT_EQ(ReadCompound(Path(f.name)), Expected(streams)) << f.name;
    }
}

} // namespace
