/*
 * Puts photographs through their whole life: loading from a file or from stored bytes, turning,
 * captioning, painting and saving to a project. Each test makes its pictures with the shared
 * picture helpers, writes them to a temporary folder or wraps them in a shared byte vector, and
 * hands them to one of two loaders. LoadPhotoFile answers false when it refuses a file, while
 * LoadFromStream throws Err, so the tests for bad pictures check both ways. The later tests feed
 * pictures that are cut short or whose headers claim huge sizes, one of them in a child process
 * with limited memory.
 */
#include "model/BmpRectFile.h"
#include "model/BmpRectStream.h"

#include "common/PictureFiles.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "model/XmlStorage.h"
#include "platform/CompoundStream.h"
#include "platform/Err.h"
#include "platform/Graphics.h"
#include "platform/Matrix.h"
#include "platform/ScriptedUserService.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Sanitizers reserve terabytes of shadow memory: no address-space limit leaves
// such a build room to run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VISTRAB_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
// The feature tests sit in an #if of their own because a preprocessor without __has_feature could
// not parse the call, even behind a defined() on the same line.
#define VISTRAB_SANITIZED 1
#endif
#endif

using namespace testpictures;

namespace
{

class BmpRectTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return (dir.path() + "/").toStdString() + name; }

    // Returns the full path, so a call can stand directly inside LoadPhotoFile. The default PNG is
    // lossless, which lets a test compare painted pixels with the exact quadrant colours.
    std::string WritePicture(const std::string& name, int w, int h, const char* format = "PNG")
    {
        WriteFile(Path(name), Encode(Quadrants(w, h), format));
        return Path(name);
    }

    // Googletest builds a new fixture for each test, so each gets its own folder and names such as
    // p.tri cannot collide. The folder is removed with the fixture.
    QTemporaryDir dir;
};

// Copies the four corners into a vector, so one comparison covers them all and a failure prints
// them together. The order is origin, end of the width, opposite corner, end of the height.
std::vector<PointD> Corners(const BmpRect& b)
{
    return {b.Corners()[0], b.Corners()[1], b.Corners()[2], b.Corners()[3]};
}

} // namespace

TEST_F(BmpRectTest, PhotographLiesUnturnedAtTheOriginAndQuarterTurnsSwapItsSize)
{
    BmpRect photo;
    ASSERT_TRUE(photo.LoadPhotoFile(WritePicture("a.png", 40, 30)));
    EXPECT_TRUE(photo.FromFile());
    EXPECT_TRUE(photo.complete);
    EXPECT_EQ(Corners(photo), (std::vector<PointD>{{0, 0}, {40, 0}, {40, 30}, {0, 30}}));
    EXPECT_EQ(photo.GetBoundPoints(), Corners(photo));

    photo.RotateRight();
    // The turned picture is laid out afresh from the origin: 40 x 30 becomes 30 x 40 with its
    // first corner still at (0, 0), rather than swinging around that corner into negative
    // coordinates.
    EXPECT_EQ(photo.Width(), 30);
    EXPECT_EQ(photo.Height(), 40);
    EXPECT_EQ(Corners(photo), (std::vector<PointD>{{0, 0}, {30, 0}, {30, 40}, {0, 40}}));
    EXPECT_EQ(photo.Image().GetWidth(), 30);

    const BmpRect::ImageInfo info = photo.GetImageInfo();
    EXPECT_EQ(info.height, 40); // height first
    EXPECT_EQ(info.width, 30);

    // Two turns counter-clockwise keep the size and turn the pixels twice.
    photo.RotateQuarterTurns(-2);
    EXPECT_EQ(photo.Width(), 30);
    EXPECT_EQ(photo.Height(), 40);
    // One turn right and two left add up to -1, which is reported modulo four as 3. An odd count
    // is also why the size stays 30 x 40.
    EXPECT_EQ(photo.Image().GetQuarterTurns(), 3);
    photo.RotateQuarterTurns(0);
    EXPECT_EQ(photo.Image().GetQuarterTurns(), 3);
}

TEST_F(BmpRectTest, TurningLeavesTheStoredBytesAsTheyCame)
{
    const QByteArray png = Encode(Quadrants(8, 6), "PNG");
    auto bytes = std::make_shared<const std::vector<char>>(png.begin(), png.end());
    BmpRect photo;
    photo.LoadFromStream(bytes, "pic", "/x/pic.png", "pic.png");
    photo.RotateLeft();
    // Comparing the pointers shows that the picture shares the caller's buffer instead of encoding
    // a new one. The next check compares the contents, and the width of 6 proves that the turn did
    // take place.
    EXPECT_EQ(photo.StreamBytes().get(), bytes.get());
    EXPECT_EQ(*photo.StreamBytes(), std::vector<char>(png.begin(), png.end()));
    EXPECT_EQ(photo.Width(), 6);
}

TEST_F(BmpRectTest, FileThatIsNotAPictureLeavesTheShownPhotographAsItWas)
{
    BmpRect photo;
    ASSERT_TRUE(photo.LoadPhotoFile(WritePicture("good.png", 20, 10)));
    // The name contains the file's modification time, so it is remembered here instead of being
    // spelled out as the path is.
    const std::string name = photo.name;

    WriteFile(Path("notes.jpg"), QByteArray("this is not a picture"));
    WriteFile(Path("empty.jpg"), QByteArray());
    // Three ways to fail: bytes that do not decode, no bytes, and no file. The same object is used
    // throughout, so a refusal that changed any of its state would show in the checks below or in
    // a later round.
    for (const char* bad : {"notes.jpg", "empty.jpg", "missing.jpg"})
    {
        EXPECT_FALSE(photo.LoadPhotoFile(Path(bad))) << bad;
        EXPECT_TRUE(photo.HasImage()) << bad;
        EXPECT_EQ(photo.filePath, Path("good.png")) << bad;
        EXPECT_EQ(photo.name, name) << bad;
        EXPECT_TRUE(photo.FromFile()) << bad;
        EXPECT_EQ(photo.Width(), 20) << bad;
        EXPECT_EQ(photo.Height(), 10) << bad;
    }

    // The same for a picture from a project stream.
    BmpRect streamed;
    auto junk = std::make_shared<const std::vector<char>>(std::vector<char>{'n', 'o'});
    try
    {
        streamed.LoadFromStream(junk, "n", "p", "t");
        FAIL() << "no Err";
    }
    catch (const Err& e)
    {
        EXPECT_EQ(e.Message(), "Failed to load picture.");
    }
    // A failed load must leave neither an image nor the rejected bytes behind, or a later save
    // could write the junk into a project.
    EXPECT_FALSE(streamed.HasImage());
    EXPECT_EQ(streamed.StreamBytes(), nullptr);
}

TEST_F(BmpRectTest, NameKeepsTheLast31CharactersOfFileNameAndTime)
{
    const std::string file = "0123456789012345678901234567890123456789.png"; // 44 characters
    BmpRect photo;
    ASSERT_TRUE(photo.LoadPhotoFile(WritePicture(file, 4, 4)));
    ASSERT_EQ(photo.name.size(), 31u);
    // The name is the file name, a star and the seconds, cut from the left to 31 characters. With
    // ten digits of seconds, 31 - 1 - 10 leaves 20 characters of the file name, so the star's
    // index is also the length of the part that was kept.
    const std::size_t star = photo.name.find('*');
    ASSERT_NE(star, std::string::npos);
    // It starts inside the file name and ends with the modification seconds.
    EXPECT_EQ(file.substr(file.size() - star), photo.name.substr(0, star));
    // The file was written a moment ago, so its time in seconds has passed 1000000000. A smaller
    // value would mean that digits were lost or another unit was used.
    EXPECT_GT(std::stoll(photo.name.substr(star + 1)), 1000000000LL);
}

TEST_F(BmpRectTest, CaptionJoinsTitleAndExifFieldsLeavingMissingOnesEmpty)
{
    struct Row
    {
        std::vector<std::pair<std::uint16_t, std::string>> tags;
        std::string caption;
    };
    const Row rows[] = {
        {{}, "IMG_1.JPG, , , "},
        {{{271, "Canon"}, {272, "EOS 5D"}}, "IMG_1.JPG, Canon, EOS 5D, "},
        {{{271, "Canon"}, {272, "EOS 5D"}, {306, "2024:05:01 10:00:00"}},
         "IMG_1.JPG, Canon, EOS 5D, 2024:05:01 10:00:00"},
    };
    for (const Row& row : rows)
    {
        const QImage image = Quadrants(16, 16);
        // A row without tags uses a plain JPEG, so the case of no EXIF data at all is covered
        // besides that of single missing fields. Both must keep the three separators.
        WriteFile(Path("e.jpg"), row.tags.empty() ? Encode(image, "JPG") : JpegWithExif(image, row.tags));
        BmpRect photo;
        ASSERT_TRUE(photo.LoadPhotoFile(Path("e.jpg")));
        // The title is set after loading because the file on disk is called e.jpg, and the caption
        // has to begin with the title.
        photo.SetTitle("IMG_1.JPG");
        EXPECT_EQ(photo.Caption(), row.caption);
        EXPECT_TRUE(photo.CaptionShown());
    }
}

TEST_F(BmpRectTest, SaveXmlWritesNameOrientNumberAndPlacement)
{
    BmpRectStream shape;
    shape.name = "pic*1";
    shape.orientNumber = 2;
    // The reference segment and the placement differ on purpose: only the placement, (1, 2) to (1,
    // 102), may turn up in the saved vecBeg and vecEnd.
    shape.SetReferenceSegment({0, 0}, {0, 10});
    shape.SetPlacement({1, 2}, {1, 102});
    XmlDoc doc;
    doc.CreateRoot("name");
    ASSERT_TRUE(shape.SaveXml(doc).IsValid());
    const std::string text = doc.ToString();
    const std::string expected = "<Object type=\"BmpRect\">\n<name>pic*1</name>\n<orientNumber>2</orientNumber>\n"
                                 "<vecBeg>\n<PointD>\n<x>1</x>\n<y>2</y>\n</PointD>\n</vecBeg>\n"
                                 "<vecEnd>\n<PointD>\n<x>1</x>\n<y>102</y>\n</PointD>\n</vecEnd>\n</Object>";
    // The text is searched, not compared whole, because the document also holds its root element
    // around the object.
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(BmpRectTest, PictureIsPaintedWhereTheViewTransformPutsIt)
{
    BmpRect photo;
    ASSERT_TRUE(photo.LoadPhotoFile(WritePicture("q.png", 40, 30)));
    QImage target(100, 100, QImage::Format_ARGB32);
    target.fill(Qt::white);
    ViewPort vp;
    vp.InitMatrix();
    // Zoom 2 with the world origin at device (10, 90).
    vp.matrix = Matrix(2.0f, 0.0f, 0.0f, 2.0f, 10.0f, 90.0f);
    {
        // The block ends the Graphics before the image is read, so that painting is finished when
        // the pixels are probed.
        Graphics g(&target);
        photo.Draw(g, vp);
    }
    struct Probe
    {
        int x, y;
        QColor colour;
    };
    // At zoom 2 the 40 x 30 picture covers 80 x 60 pixels. It rises from the origin, so it spans x
    // 10 to 90 and y 30 to 90. The first four probes lie 5 pixels inside its corners; the others
    // lie outside and must stay white, for instance (50, 25), 5 pixels above the top edge.
    const Probe probes[] = {
        {15, 35, kTopLeft}, {85, 35, kTopRight}, {15, 85, kBottomLeft}, {85, 85, kBottomRight},
        {5, 5, Qt::white},  {95, 50, Qt::white}, {50, 25, Qt::white},   {50, 95, Qt::white},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(target.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(BmpRectTest, PictureFileKindAsksForItsFile)
{
    ScriptedUserService user;
    // The answer has to be scripted before the object is built, because the constructor itself
    // opens the dialog and loads the chosen file.
    user.ScriptFile(WritePicture("k.png", 6, 4));
    BmpRectFile picked;
    ASSERT_EQ(user.Dialogs().size(), 1u);
    EXPECT_EQ(user.Dialogs()[0].request.title, "Укажите файл рисунка");
    EXPECT_TRUE(picked.HasImage());

    // Cancelling the dialog is no error: construction succeeds and leaves an object without an
    // image.
    user.ScriptCancel();
    BmpRectFile cancelled;
    EXPECT_FALSE(cancelled.HasImage());
}

TEST_F(BmpRectTest, PictureStreamTravelsThroughAProjectFileByteForByte)
{
    const QByteArray jpeg = JpegWithExif(Quadrants(12, 8), {{271, "Nikon"}});
    BmpRect photo;
    photo.LoadFromStream(std::make_shared<const std::vector<char>>(jpeg.begin(), jpeg.end()), "p*1", "", "p.jpg");
    photo.RotateRight(); // turns the pixels, not the bytes
    const std::string file = Path("p.tri");
    {
        XmlStorage storage;
        storage.CreateStorage(file);
        storage.CreateRoot("name");
        storage.WriteXmlStream();
        std::shared_ptr<CompoundStream> stream;
        ASSERT_EQ(storage.CreateStream(stream, photo.name), kStgOk);
        ASSERT_TRUE(photo.SaveImageToStream(*stream));
        storage.Commit();
        // The storage is committed and closed before the same file is opened again below, so the
        // second half reads what reached the disk.
        storage.Close();
    }
    XmlStorage storage;
    storage.OpenStorage(file);
    std::shared_ptr<CompoundStream> stream = storage.OpenStream("p*1");
    ASSERT_NE(stream, nullptr);
    BmpRect loaded;
    loaded.LoadFromStream(*stream, "p*1", "/old/p.jpg", "p.jpg");
    EXPECT_EQ(*loaded.StreamBytes(), std::vector<char>(jpeg.begin(), jpeg.end()));
    // The width is 12 again, not 8: the turn was made on the pixels only, so a picture read back
    // from its bytes starts unturned.
    EXPECT_EQ(loaded.Width(), 12);
    EXPECT_EQ(loaded.filePath, "/old/p.jpg");
    EXPECT_EQ(loaded.Caption(), "p.jpg, Nikon, , ");
    EXPECT_EQ(loaded.vecEnd, PointD(0, 100));
    storage.Close();

    // An object that has loaded nothing has no bytes to write, and saving reports that by false
    // instead of an exception.
    BmpRect empty;
    EXPECT_FALSE(empty.SaveImageToStream(*stream));
}

namespace
{

// Pictures whose headers claim far more than they hold.
struct Hostile
{
    const char* what;
    QByteArray bytes;
};

// The 16000 x 16000 picture alone would need 256 million pixels, about 1 GB at four bytes each.
// Each call builds the same list in the same order, and the tests rely on that to match a picture
// with its numbered file or stream.
std::vector<Hostile> HostilePictures()
{
    return {
        {"GIF of 34 bytes claiming 10799 x 22560", GifClaiming(10799, 22560)},
        {"BMP of 118 bytes claiming 16000 x 16000", BmpHeaderClaiming(16000, 16000, 4)},
        {"BMP of 12000 x 12000, below the cap, cut to its header", BmpHeaderClaiming(12000, 12000, 24)},
    };
}

} // namespace

TEST_F(BmpRectTest, PicturesClaimingMoreThanTheyHoldAreRefusedByEveryLoader)
{
    BmpRect photo;
    ASSERT_TRUE(photo.LoadPhotoFile(WritePicture("good.png", 20, 10)));
    const std::string tri = Path("p.tri");
    {
        XmlStorage storage;
        storage.CreateStorage(tri);
        storage.CreateRoot("name");
        storage.WriteXmlStream();
        int i = 0;
        for (const Hostile& h : HostilePictures())
        {
            const std::string file = Path("hostile" + std::to_string(i) + ".bin");
            WriteFile(file, h.bytes);
            // The index moves on only here, after the file name has used it, so hostile0.bin goes
            // into stream p*0, and so on. The reading loop below counts the same way.
            storage.WriteFileStream(file, "p*" + std::to_string(i++));
        }
        storage.Commit();
        storage.Close();
    }
    XmlStorage storage;
    storage.OpenStorage(tri);
    int i = 0;
    for (const Hostile& h : HostilePictures())
    {
        const std::string index = std::to_string(i++);
        // From a file: false, and the photograph shown stays.
        EXPECT_FALSE(photo.LoadPhotoFile(Path("hostile" + index + ".bin"))) << h.what;
        EXPECT_EQ(photo.Width(), 20) << h.what;
        EXPECT_EQ(photo.filePath, Path("good.png")) << h.what;

        // From the bytes of a project stream and from a project file's stream.
        BmpRect streamed;
        try
        {
            streamed.LoadFromStream(std::make_shared<const std::vector<char>>(h.bytes.begin(), h.bytes.end()), "n", "p",
                                    "t");
            // ADD_FAILURE records the miss and carries on, so one picture that loads does not hide
            // the results of the rest.
            ADD_FAILURE() << h.what << ": no Err";
        }
        catch (const Err& e)
        {
            EXPECT_EQ(e.Message(), "Failed to load picture.") << h.what;
        }
        std::shared_ptr<CompoundStream> stream = storage.OpenStream("p*" + index);
        ASSERT_NE(stream, nullptr);
        std::uint64_t size = 0;
        // The stored size is checked first, so that the refusal below is due to the picture itself
        // and not to a stream that was written short.
        ASSERT_EQ(stream->Stat(&size), kStgOk);
        ASSERT_EQ(size, std::uint64_t(h.bytes.size())) << h.what;
        try
        {
            streamed.LoadFromStream(*stream, "p*" + index, "", "t");
            ADD_FAILURE() << h.what << ": no Err";
        }
        catch (const Err& e)
        {
            EXPECT_EQ(e.Message(), "Failed to load picture.") << h.what;
        }
        EXPECT_FALSE(streamed.HasImage()) << h.what;
    }
    storage.Close();
}

TEST_F(BmpRectTest, RefusingAPictureBombNeedsNoMoreThanAnOrdinaryAddressSpace)
{
#ifdef VISTRAB_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory exceeds any such limit";
#else
    // The files are all written before the fork, while memory is still unlimited, so the child has
    // nothing to do but load them.
    std::vector<std::string> files;
    int i = 0;
    for (const Hostile& h : HostilePictures())
    {
        files.push_back(Path("bomb" + std::to_string(i++) + ".bin"));
        WriteFile(files.back(), h.bytes);
    }
    const std::string ordinary = WritePicture("ordinary.jpg", 640, 480, "JPG");
    // The limit is set in a child because it would otherwise stay on the test program and starve
    // the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // 1.2 GB: room for this process and an ordinary photograph, none for
        // the gigabyte a bomb's header asks for.
        const rlimit limit{1200ull << 20, 1200ull << 20};
        // The child leaves through _exit at every point. That skips destructors and the flushing
        // of inherited buffers, so the temporary folder stays for the parent and no output is
        // printed twice. The exit code carries the result.
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(3);
        BmpRect photo;
        for (const std::string& file : files)
            if (photo.LoadPhotoFile(file))
                ::_exit(1);
        // The limit itself leaves room to load a photograph.
        ::_exit(photo.LoadPhotoFile(ordinary) && photo.Width() == 640 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself, so this must hold before
    // WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a bomb loaded; 2: the ordinary photograph did not; 3: no limit";
#endif
}

TEST_F(BmpRectTest, ACutJpegIsRefusedFromAFileAndLoadsFromAProjectStream)
{
    const QByteArray jpeg = Encode(Quadrants(640, 480), "JPG");
    // The two cuts must differ in kind: one ends where the scan data begins and holds no pixels,
    // the other ends within the scan and holds some of them.
    ASSERT_LT(FirstScanData(jpeg), jpeg.size() / 2) << "half is inside the scan";
    for (const QByteArray& cut : {jpeg.left(FirstScanData(jpeg)), jpeg.left(jpeg.size() / 2)})
    {
        WriteFile(Path("cut.jpg"), cut);
        BmpRect photo;
        EXPECT_FALSE(photo.LoadPhotoFile(Path("cut.jpg")));
        EXPECT_FALSE(photo.HasImage());
        // A project saved before this check holds such a picture and still opens.
        BmpRect streamed;
        streamed.LoadFromStream(std::make_shared<const std::vector<char>>(cut.begin(), cut.end()), "n", "", "t");
        // The size comes from the header, so even the cut without any scan data reports the full
        // 640.
        EXPECT_EQ(streamed.Width(), 640);
    }
}

TEST_F(BmpRectTest, CaptionShowsMakeAndModelTrimmedAndWhereverTheyStand)
{
    struct Row
    {
        const char* what;
        std::vector<ExifText> texts;
        std::string caption;
    };
    // The string padded with NULs is built with its length, 5 + 2 + 2 + 2 = 11, because a plain
    // literal would end at the first NUL. The last two rows fix the lookup order: the
    // sub-directory serves when the first directory lacks the tag, and loses when both have it.
    const Row rows[] = {
        {"padded with spaces",
         {{EXIF_IFD_0, EXIF_TAG_MAKE, "JVC                "},
          {EXIF_IFD_0, EXIF_TAG_MODEL, "GR-DV500           "},
          {EXIF_IFD_0, EXIF_TAG_DATE_TIME, "2004:01:02 03:04:05"}},
         "t.jpg, JVC, GR-DV500, 2004:01:02 03:04:05"},
        {"padded with NULs and spaces",
         {{EXIF_IFD_0, EXIF_TAG_MAKE, std::string("Kodak  \0\0  ", 11)}, {EXIF_IFD_0, EXIF_TAG_MODEL, "DC50 "}},
         "t.jpg, Kodak, DC50, "},
        {"only in the EXIF sub-directory",
         {{EXIF_IFD_EXIF, EXIF_TAG_MAKE, "Phone Co"}, {EXIF_IFD_EXIF, EXIF_TAG_MODEL, "P-1 "}},
         "t.jpg, Phone Co, P-1, "},
        {"the first directory first",
         {{EXIF_IFD_0, EXIF_TAG_MAKE, "Camera Co"}, {EXIF_IFD_EXIF, EXIF_TAG_MAKE, "Other Co"}},
         "t.jpg, Camera Co, , "},
    };
    for (const Row& row : rows)
    {
        WriteFile(Path("t.jpg"), JpegWithLibexif(Quadrants(16, 16), row.texts));
        BmpRect photo;
        ASSERT_TRUE(photo.LoadPhotoFile(Path("t.jpg"))) << row.what;
        photo.SetTitle("t.jpg");
        EXPECT_EQ(photo.Caption(), row.caption) << row.what;
    }
}
