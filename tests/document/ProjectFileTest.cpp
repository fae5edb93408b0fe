// The project file through the project record and the document, without
// windows: what a save writes (checked by the independent olefile reader too),
// what a load brings back, and how both fail.
#include "app/AppTestEnvironment.h"
#include "app/TwoPhotoScene.h"
#include "common/PlanDimension.h"
#include "common/ProjectFileChecks.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/ShellService.h"
#include "model/XmlStorage.h"
#include "photogrammetry/StereoPlacement.h"
#include "plan/BmpRectFrag.h"
#include "plan/CarFrag.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace
{
namespace fs = std::filesystem;
using projectfiles::FileBytes;
using projectfiles::Md5;

// The windows a save and a load talk to: the progress and the plan fit are
// recorded, the missing-camera choice answers as told.
class FileShell : public ShellService
{
public:
    // The recorder stands in as the shell for exactly its own lifetime, so it must be declared
    // before the save or load it is to record.
    FileShell() { RegisterShell(this); }
    ~FileShell() override { RegisterShell(nullptr); }
    // A copy would not register itself, yet its destructor would unregister the shell, so copying
    // is ruled out.
    FileShell(const FileShell&) = delete;
    FileShell& operator=(const FileShell&) = delete;

    // The calls go as text into one list, so that a single comparison covers which calls came,
    // their arguments and their order.
    void ShowSaveProgress(int steps) override { calls.push_back("ShowSaveProgress " + std::to_string(steps)); }
    void SetSaveProgress(int step) override { calls.push_back("SetSaveProgress " + std::to_string(step)); }
    void CloseSaveProgress() override { calls.push_back("CloseSaveProgress"); }
    void FitToPlan() override { calls.push_back("FitToPlan"); }
    // The answer decides whether a load goes on when the database lacks the project's camera: with
    // false the load is expected to fail, with true to succeed.
    bool ChooseMissingCamera() override
    {
        calls.push_back("ChooseMissingCamera");
        return cameraChosen;
    }

    bool cameraChosen = false;
    std::vector<std::string> calls;
};

// New, as the frame's reset does it without its views.
void EmptyProject(CPraxaDoc& doc)
{
    // No line here touches the camera's own bfmod and fmod, so a test that checks them after a
    // load sets them back itself.
    doc.photos.RemoveAll();
    doc.ClearPlans();
    doc.project.Reset();
}

void MarkNode(Manag& photo, Manag& partner, int number, PointD mark)
{
    // Makes one half of a stereo pair. The node is tied to the partner's list, and that list
    // together with the number is what FindMapNode looks it up by later, so a pair takes two calls
    // with the photographs swapped.
    auto* node = new MapNode;
    node->SetNumberOnPhoto(number, &partner.MainList(), photo.photoNumber);
    node->position = mark;
    // The coordinates are still those of the mark on the photograph, with z at zero; the point in
    // space is found on the plan node instead.
    node->point3D = Point3D{mark.x, mark.y, 0.0};
    photo.MainList().Add(node);
}

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Point number n is entry n - 1. Numbers start at 1 because the snapshot leaves out plan nodes
// numbered zero or below.
const Point3D kPoints[] = {{1.5, 2.5, 0.8}, {2.0, 1.0, 0.0}, {0.5, 0.5, 1.2}};

// The project of these tests: two fitted photographs of the 3-5-4 triangle
// (one picture file), three stereo points with their plan nodes on plan 1, a
// dimension line between points 1 and 2 on the left photograph and one on the
// plan, notes, and settings away from their defaults.
void BuildProject(CPraxaDoc& doc, const TwoPhotoScene& scene)
{
    Manag& left = *doc.ViewManag(ShellView::Left);
    Manag& right = *doc.ViewManag(ShellView::Right);
    // Both marks of a number must be in place before PlaceStereoNode computes the point from them.
    // The plan dimension further down needs the plan nodes that come from this loop.
    for (int n = 1; n <= 3; ++n)
    {
        MarkNode(left, right, n, scene.MarkOn(&left, kPoints[n - 1]));
        MarkNode(right, left, n, scene.MarkOn(&right, kPoints[n - 1]));
        PlaceStereoNode(n);
    }
    auto* photoLine = new DimLine;
    // The line is tied to the nodes themselves and holds no positions of its own here. The nodes
    // are looked up on the left photograph by the right one's list and their number, as MarkNode
    // stored them.
    photoLine->linkedBeginNode = left.FindMapNode(&right.MainList(), 1);
    photoLine->linkedEndNode = left.FindMapNode(&right.MainList(), 2);
    left.MainList().Add(photoLine);
    PlanDimension(*doc.plans[1], doc.FindPlanMapNode(1, 1, 2), doc.FindPlanMapNode(2, 1, 2));

    // A value equal to its default would pass even if the load ignored it. The default of iZnak is
    // 2, for example, so a 3 after the load must have come from the file. The Cyrillic letters and
    // the CR LF in the texts also put the encoding and the line ends to the test.
    ProjectData& p = doc.project;
    p.noteText = "Заметки\r\nо происшествии";
    p.iZnak = 3;
    p.zMoLeg = 0.25;
    p.path1 = "Место: перекрёсток";
    p.vecInfo = {"1 - столб"};
    p.ivtoch = 3;
    doc.camera.bfmod = true;
    doc.camera.fmod = 0.0123;
}

// What a reopened project must show as it was saved.
struct Snapshot
{
    std::vector<std::string> pictures; // MD5 of each photograph's bytes, in set order
    std::vector<std::vector<PointD>> triangles;
    std::vector<std::map<int, PointD>> nodes;
    std::map<int, Point3D> planNodes;
    std::vector<double> planLines;
    int photoLines = 0;

    // Copies everything out by value, so a snapshot taken before the document is emptied stays
    // usable for comparing with the reloaded one.
    static Snapshot Of(const CPraxaDoc& doc)
    {
        Snapshot s;
        for (std::size_t i = 0; i < doc.photos.Count(); ++i)
        {
            Manag& photo = *doc.photos.At(i);
            const PictureBytes& bytes = photo.Photo().Image().GetBytes();
            // A photograph without picture bytes adds an empty string, and one without a triangle
            // adds an empty corner list, so entry i means the same photograph in pictures,
            // triangles and nodes.
            s.pictures.push_back(bytes ? Md5(bytes->data(), bytes->size()) : "");
            std::vector<PointD> corners;
            if (const Orientir* triangle = photo.FindOrientir())
                for (const MapNodeOrient& v : triangle->Vertices())
                    corners.push_back(v.position);
            s.triangles.push_back(corners);
            // Marks are keyed by number, so the order of the nodes in the list does not matter to
            // a comparison. Two nodes of one number would leave a single entry, the later one.
            std::map<int, PointD> marks;
            for (const Shape* shape : photo.MainList())
            {
                if (const auto* node = dynamic_cast<const MapNode*>(shape))
                    marks[node->number] = node->position;
                // Counted over all photographs together, so the total does not tell which
                // photograph a line is on.
                if (dynamic_cast<const DimLine*>(shape))
                    ++s.photoLines;
            }
            s.nodes.push_back(marks);
        }
        // Plan 1 alone is read, as BuildProject places its points and its dimension there. Testing
        // the number keeps other kinds of plan nodes out of the count, leaving the three stereo
        // points.
        for (const Shape* shape : doc.plans[1]->NodeList())
            if (const auto* node = dynamic_cast<const MapNode*>(shape); node && node->number > 0)
                s.planNodes[node->number] = node->point3D;
        for (const Shape* shape : doc.plans[1]->FigureList())
            if (const auto* line = dynamic_cast<const DimLine*>(shape))
                s.planLines.push_back(line->GetLength());
        return s;
    }
};

// The leaf keys of "commonData" in the writer's order.
const std::vector<std::string> kCommonDataKeys = {
    "ManagCount",   "dABi",        "dBCi",      "dCAi",        "b2dPlan",     "iZnak",     "marka",
    "model",        "nomer",       "path1",     "path2",       "bShowOrient", "bShowNode", "bShowTsNode",
    "bShowDimLine", "bShowText",   "bShowLine", "iPageTab1",   "iBaseLine",   "dxfText",   "b3dcoord",
    "iRadio3d",     "vidPlan",     "rDimLine",  "gDimLine",    "bDimLine",    "rDimLineP", "gDimLineP",
    "bDimLineP",    "bCalib",      "bLine1Pic", "vidPlan",     "bVert",       "nodeSize",  "nodeSizeP",
    "dimFontPlan",  "dimFontView", "dimWid",    "progVersion", "bDeltaNode",  "xAngRot",   "yAngRot",
    "zAngRot",      "zMoLeg",      "bfmod",     "fmod",        "iMoType",     "ivtoch",    "str"};
} // namespace

// Takes a snapshot, saves, empties the document, loads the file into that same document and
// compares a second snapshot with the first. In between, the file is also checked stream by stream
// where the olefile reader is available.
TEST(ProjectFileTest, AProjectComesBackAsItWasSavedAlsoWhenItsPhotographFileIsGone)
{
    AppTestEnvironment environment("project_round_trip");
    ScriptedUserService user;
    FileShell shell;
    CPraxaDoc doc;
    std::string pictureMd5, pictureName;
    Snapshot before;
    const std::string path = environment.root + "ДТП.tri";
    {
        // The scene ends with this block, before the save, so that the save has nothing but the
        // document to draw on.
        TwoPhotoScene scene(doc, environment.root);
        ASSERT_TRUE(scene.ok);
        BuildProject(doc, scene);
        before = Snapshot::Of(doc);
        ASSERT_EQ(before.planNodes.size(), 3u);
        ASSERT_EQ(before.planLines.size(), 1u);
        // The digest has to be taken before the file is removed below; it is the reference for the
        // stream in the project and for the reloaded pictures.
        pictureMd5 = Md5(FileBytes(environment.root + "снимок.png"));
        pictureName = doc.photos.At(0)->Photo().name;
        // The photograph moved away after it was marked: the project keeps
        // what was measured on.
        fs::remove(environment.root + "снимок.png");
    }
    // The return value, the stored path and the shell's calls are checked together. Two
    // photographs announce 3 steps, one more than there are slots; three slots announce 4 in a
    // later test.
    ASSERT_TRUE(doc.project.Save(path));
    EXPECT_EQ(doc.project.projectPath, path);
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"ShowSaveProgress 3", "SetSaveProgress 0", "SetSaveProgress 1",
                                        "CloseSaveProgress"}));
    EXPECT_TRUE(user.Messages().empty());

    // The file as an outside reader sees it: the project's streams, one picture
    // stream for the one picture, its bytes those of the file loaded.
    if (projectfiles::OlefileAvailable())
    {
        // The digests come from a reader that shares no code with the project's storage, so an
        // error made alike in writing and reading would still show here.
        const projectfiles::OleView ole = projectfiles::ReadWithOlefile(path);
        std::vector<std::string> names;
        for (const auto& [name, digest] : ole.digests)
            names.push_back(name);
        // There is an xml stream for each of the two photographs but one picture stream, since
        // both were loaded from the same file and carry the same name.
        EXPECT_EQ(names, (std::vector<std::string>{"Plan", "commonData", "info", "xml1", "xml2", pictureName}));
        EXPECT_EQ(ole.digests.at(pictureName), pictureMd5);
        // The notes are stored in code page 1251, not in UTF-8, and the CR LF stays as it is; the
        // digest would differ otherwise.
        EXPECT_EQ(ole.digests.at("info"), Md5(TextCodec::Utf8ToCp1251("Заметки\r\nо происшествии")));
        // The settings in the writer's order, then the one point-list row and
        // the chosen pose of each photograph.
        std::vector<std::string> keys = kCommonDataKeys;
        keys.insert(keys.end(), doc.project.currVert.size(), "value");
        // The expected list above takes its length from currVert, so a currVert of the wrong size
        // would shape the expectation too. The fixed 2, one for each photograph, catches that.
        EXPECT_EQ(doc.project.currVert.size(), 2u);
        EXPECT_EQ(ole.commonDataKeys, keys);
    }

    EmptyProject(doc);
    // EmptyProject leaves this flag alone, so it is cleared by hand; a true after the load then
    // comes from the file.
    doc.camera.bfmod = false;
    // Proves that the document was really emptied. Nodes left over from before would pass as
    // loaded ones.
    ASSERT_TRUE(Snapshot::Of(doc).planNodes.empty());
    // Drops the calls of the save, so that what is compared below belongs to the load. A load
    // shows no progress and fits the plan once.
    shell.calls.clear();
    ASSERT_TRUE(doc.project.Load(path));
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(doc.project.projectPath, path);
    EXPECT_TRUE(doc.project.bPlanNodeSizeSet);
    EXPECT_EQ(shell.calls, std::vector<std::string>{"FitToPlan"});

    const Snapshot after = Snapshot::Of(doc);
    // Equal digests mean that the picture bytes are kept as loaded and not encoded anew, and that
    // both photographs got them back from the one stream.
    EXPECT_EQ(after.pictures, (std::vector<std::string>{pictureMd5, pictureMd5}));
    // Marks are stored with six decimals of a pixel, and what follows from
    // them moves by no more than that gives.
    ASSERT_EQ(after.triangles.size(), 2u);
    ASSERT_EQ(after.nodes.size(), 2u);
    // Rounding to six decimals moves a coordinate by at most 0.0000005, so a mark moves by at most
    // about 0.0000007, which is below the limit of 0.000001. The sizes are asserted first because
    // the comparisons index by position and number.
    for (std::size_t i = 0; i < 2; ++i)
    {
        ASSERT_EQ(after.triangles[i].size(), 3u);
        for (std::size_t v = 0; v < 3; ++v)
            EXPECT_LT(Distance(after.triangles[i][v], before.triangles[i][v]), 1e-6) << i << " vertex " << v;
        ASSERT_EQ(after.nodes[i].size(), 3u);
        for (const auto& [number, mark] : before.nodes[i])
            EXPECT_LT(Distance(after.nodes[i].at(number), mark), 1e-6) << i << " node " << number;
    }
    EXPECT_EQ(after.photoLines, 1);
    ASSERT_EQ(after.planNodes.size(), 3u);
    for (const auto& [number, point] : before.planNodes)
        EXPECT_LT(vec3::Distance(after.planNodes.at(number), point), 1e-6) << "plan node " << number;
    ASSERT_EQ(after.planLines.size(), 1u);
    EXPECT_NEAR(after.planLines[0], before.planLines[0], 1e-6);
    const ManagPlan& plan = *doc.plans[1];
    EXPECT_EQ(plan.History().Count(), 1u) << "the figures read are where undo starts";

    EXPECT_EQ(doc.project.noteText, "Заметки\r\nо происшествии");
    EXPECT_EQ(doc.project.iZnak, 3);
    // 0.25 has an exact binary form and may be compared for equality. The 0.0123 further down has
    // none, so it is compared with the few last places that EXPECT_DOUBLE_EQ allows.
    EXPECT_EQ(doc.project.zMoLeg, 0.25);
    EXPECT_EQ(doc.project.path1, "Место: перекрёсток");
    EXPECT_EQ(doc.project.vecInfo, std::vector<std::string>{"1 - столб"});
    EXPECT_EQ(doc.project.ivtoch, 3u);
    EXPECT_EQ(doc.project.progVersion, 2);
    EXPECT_EQ(doc.project.ManagCount, 2);
    EXPECT_TRUE(doc.camera.bfmod);
    EXPECT_DOUBLE_EQ(doc.camera.fmod, 0.0123);
    EXPECT_DOUBLE_EQ(doc.photos.sides[1], 5.0);
}

// Saves over an existing project under four different obstacles. Each time the save must return
// false, show its message, and leave the target's bytes, the project path and the folder's
// contents as they were.
TEST(ProjectFileTest, AFailedSaveShowsWhyAndLeavesTheFileAndThePathAsTheyWere)
{
    AppTestEnvironment environment("project_save_failures");
    ScriptedUserService user;
    FileShell shell;
    CPraxaDoc doc;
    TwoPhotoScene scene(doc, environment.root);
    ASSERT_TRUE(scene.ok);
    BuildProject(doc, scene);
    const std::string folder = environment.root + "saves/";
    fs::create_directories(folder);
    const std::string first = folder + "first.tri", target = folder + "second.tri";
    ASSERT_TRUE(doc.project.Save(first));
    ASSERT_TRUE(doc.project.Save(target));
    // The successful save to the target has just made it the project path. Setting the path back
    // to the other file makes it visible if a failed save moves it.
    doc.project.projectPath = first;
    const std::string old = FileBytes(target);
    // The name is 39 characters long, while a compound file takes at most 31 in a stream name, so
    // creating this stream fails.
    const std::string longName = "очень-длинное-имя-снимка.png*1700000000";

    // A row sets up one obstacle, removes it again after the save, and gives the exact text the
    // user must see.
    struct Case
    {
        const char* what;
        std::function<bool()> inject; // false: cannot be done here
        std::function<void()> undo;
        std::string message;
    };
    const Case cases[] = {
        {"a picture stream the file refuses",
         [&]
         {
             // The photographs share one name and so one stream. Renaming the second gives it a
             // stream of its own, which is the one refused; the undo can take the old name from
             // the first.
             doc.photos.At(1)->Photo().name = longName;
             return true;
         },
         [&] { doc.photos.At(1)->Photo().name = doc.photos.At(0)->Photo().name; }, "Failed CreateStream " + longName},
        {"a folder that takes no new file", [&] { return projectfiles::Protect(folder, true); },
         [&] { projectfiles::Protect(folder, false); }, "Failed StgCreateStorageEx"},
        {"a target the user may not write", [&] { return projectfiles::Protect(target, true); },
         [&] { projectfiles::Protect(target, false); }, target + " нет доступа"},
        {"a figure whose XML fails",
         [&]
         {
             // The failure starts deep inside the writing of the plans, and its text must reach
             // the user unchanged. The figure sits on plan 2, which is not the plan shown, as all
             // plans are written.
             struct Unwritable : Shape
             {
                 std::vector<PointD> GetBoundPoints() const override { return {}; }
                 XmlElement SaveXml(XmlDoc&) override { throw Err("Failed WriteStream"); }
             };
             doc.plans[2]->FigureList().PushBack(new Unwritable);
             return true;
         },
         [&] { doc.plans[2]->FigureList().Clear(); }, "Failed WriteStream"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        user.ClearRecords();
        shell.calls.clear();
        // An obstacle that cannot be set up counts as a failure and not as a pass, and the
        // remaining rows still run.
        if (!c.inject())
        {
            ADD_FAILURE() << "cannot be set up here";
            continue;
        }
        // The result is kept and checked later, so that the obstacle is removed before the checks
        // read the target and list the folder, and before the next row starts.
        const bool saved = doc.project.Save(target);
        c.undo();
        EXPECT_FALSE(saved);
        EXPECT_EQ(user.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(FileBytes(target), old) << "the old file, byte for byte";
        EXPECT_EQ(doc.project.projectPath, first);
        // A storage left open could hold on to the file and get in the way of the next save.
        EXPECT_FALSE(doc.project.storage.IsOpen());
        // How far the progress got may differ between the rows, so just the last call is compared:
        // the progress window must be closed on failure too.
        EXPECT_EQ(shell.calls.back(), "CloseSaveProgress");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before they are
        // compared.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"first.tri", "second.tri"})) << "no temporary is left";
    }
    // And the project still saves there once nothing stands in the way.
    EXPECT_TRUE(doc.project.Save(target));
}

TEST(ProjectFileTest, TwoPhotographsOfOnePictureNameKeepTheirOwnStreams)
{
    AppTestEnvironment environment("project_same_names");
    ScriptedUserService user;
    FileShell shell;
    CPraxaDoc doc;
    // The same file name and second, in two folders: two different pictures.
    for (const char* sub : {"a/", "b/"})
        fs::create_directories(environment.root + sub);
    const std::string a = environment.root + "a/IMG_0001.JPG", b = environment.root + "b/IMG_0001.JPG";
    // The pictures have width and height swapped, 64 by 48 and 48 by 64, so the width alone tells
    // which one a photograph got back.
    testpictures::WriteFile(a, testpictures::Encode(testpictures::Quadrants(64, 48), "JPEG"));
    testpictures::WriteFile(b, testpictures::Encode(testpictures::Quadrants(48, 64), "JPEG"));
    // The file's time is part of the picture's name. With equal times both photographs get the
    // same name, as the assertion below confirms; otherwise there would be no clash to test.
    fs::last_write_time(b, fs::last_write_time(a));
    ASSERT_TRUE(doc.photos.At(0)->Photo().LoadPhotoFile(a));
    ASSERT_TRUE(doc.photos.At(1)->Photo().LoadPhotoFile(b));
    ASSERT_EQ(doc.photos.At(0)->Photo().name, doc.photos.At(1)->Photo().name);
    const std::string name = doc.photos.At(0)->Photo().name;

    const std::string path = environment.root + "два.tri";
    ASSERT_TRUE(doc.project.Save(path));
    EmptyProject(doc);
    ASSERT_TRUE(doc.project.Load(path));
    EXPECT_TRUE(user.Messages().empty());
    const BmpRect& first = doc.photos.At(0)->Photo();
    const BmpRect& second = doc.photos.At(1)->Photo();
    EXPECT_EQ(first.Image().GetWidth(), 64);
    EXPECT_EQ(second.Image().GetWidth(), 48) << "not the first picture twice";
    EXPECT_EQ(first.name, name);
    // The first picture keeps the name and the second gets a suffix, which stays with it after the
    // load, so the two no longer share a name.
    EXPECT_EQ(second.name, name + "~2");
    const std::string bytes = FileBytes(b);
    // A comparison with the whole file shows that the JPEG is stored as it was; encoding it again
    // would change the bytes even at the same size.
    EXPECT_EQ(*second.Image().GetBytes(), std::vector<char>(bytes.begin(), bytes.end()));
}

TEST(ProjectFileTest, ThreeSlotsWithTheSecondEmptyWriteTwoPhotographStreamsAndLoadSilently)
{
    AppTestEnvironment environment("project_three_slots");
    ScriptedUserService user;
    FileShell shell;
    CPraxaDoc doc;
    const std::string picture = environment.root + "кадр.png";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(40, 30), "PNG"));
    ASSERT_TRUE(doc.photos.At(0)->Photo().LoadPhotoFile(picture));
    ASSERT_TRUE(doc.photos.AddPhoto(picture)); // the third slot; the second stays empty
    ASSERT_EQ(doc.photos.Count(), 3u);
    // Makes sure that the gap is there, since filling the second slot would leave nothing to test.
    ASSERT_FALSE(doc.photos.At(1)->Photo().HasImage());

    const std::string path = environment.root + "три.tri";
    ASSERT_TRUE(doc.project.Save(path));
    // The announced length counts slots, 3 plus 1, while the steps reported are 0 and 1, one for
    // each picture; the empty slot reports none.
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"ShowSaveProgress 4", "SetSaveProgress 0", "SetSaveProgress 1",
                                        "CloseSaveProgress"}));
    // The settings are read straight from the file because the load below replaces the count: 3
    // slots are written, but 2 photographs come back.
    XmlStorage storage;
    storage.OpenStorage(path);
    EXPECT_NE(storage.OpenWXmlStream("commonData").find("<ManagCount>3</ManagCount>"), std::string::npos);
    // Closed before the project opens the same path.
    storage.Close();

    EmptyProject(doc);
    ASSERT_TRUE(doc.project.Load(path));
    // The gap is not restored: the photograph of the third slot is now in the second, so both
    // slots checked below hold a picture.
    EXPECT_EQ(doc.project.ManagCount, 2);
    EXPECT_TRUE(user.Messages().empty()) << "a count above the streams present is no loss";
    EXPECT_TRUE(doc.photos.At(0)->Photo().HasImage());
    EXPECT_TRUE(doc.photos.At(1)->Photo().HasImage());
}

TEST(ProjectFileTest, PicturesLostAmongGoodOnesAreNamedInTheirPhotographsOrder)
{
    AppTestEnvironment environment("project_lost_pictures");
    ScriptedUserService user;
    FileShell shell;
    CPraxaDoc doc;
    // Five photographs told apart by their widths; the second and the fifth
    // picture will not decode and the third will be missing, so a load that
    // named what it lost in the order it found it (a missing stream before a
    // picture that does not decode) or handed a picture to the wrong
    // photograph shows here.
    const int widths[] = {40, 44, 48, 52, 56};
    for (int i = 0; i < 5; ++i)
    {
        const std::string file = environment.root + "кадр" + std::to_string(i + 1) + ".jpg";
        testpictures::WriteFile(file, testpictures::Encode(testpictures::Quadrants(widths[i], 30), "JPEG"));
        // The document starts with two slots, which take the first two pictures; the other three
        // each add a slot.
        if (i < 2)
            ASSERT_TRUE(doc.photos.At(static_cast<std::size_t>(i))->Photo().LoadPhotoFile(file));
        else
            ASSERT_TRUE(doc.photos.AddPhoto(file));
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 5; ++i)
        names.push_back(doc.photos.At(i)->Photo().name);
    const std::string saved = environment.root + "пять.tri", damaged = environment.root + "испорчен.tri";
    ASSERT_TRUE(doc.project.Save(saved));
    // Copies the saved file with changes: a text takes the place of a stream's bytes, and nullopt
    // leaves the stream out.
    ASSERT_TRUE(projectfiles::CopyCompound(
        saved, damaged, {{names[1], "не картинка"}, {names[2], std::nullopt}, {names[4], "и это не картинка"}}));

    EmptyProject(doc);
    // Lost pictures do not make the load fail; it returns true and names them in a single message.
    ASSERT_TRUE(doc.project.Load(damaged));
    const std::string lost = names[1] + ", " + names[2] + ", " + names[4];
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"Не удалось прочитать из файла: " + lost}));
    // ManagCount is the number of pictures that could be read, the first and the fourth. The set
    // still has five slots, so a lost picture does not shift the photographs after it.
    EXPECT_EQ(doc.project.ManagCount, 2);
    ASSERT_EQ(doc.photos.Count(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const BmpRect& photo = doc.photos.At(i)->Photo();
        const bool kept = i == 0 || i == 3;
        EXPECT_EQ(photo.HasImage(), kept);
        // The width ties a picture to its place: slot 3 must show 52, and a lost picture reads as
        // 0. Had the fourth picture slid into an earlier slot, both slots would fail.
        EXPECT_EQ(photo.Image().GetWidth(), kept ? widths[i] : 0);
        if (kept)
        {
            EXPECT_EQ(photo.name, names[i]);
        }
    }
}

namespace
{
// A "commonData" text holding the settings given, as the writer forms it.
std::string Settings(const std::vector<std::pair<std::string, std::string>>& keys)
{
    // The keys keep the order given and the values go in unescaped, so a value must hold no XML
    // markup characters. An empty list still gives a well-formed text with no settings in it.
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Xml3Data>\n";
    for (const auto& [key, value] : keys)
        text += "<" + key + ">" + value + "</" + key + ">\n";
    return text + "</Xml3Data>\n</name>\n";
}

// A plan text that reads without error but holds no figures. Rows that are not about plans use it,
// so that no message about a lost Plan stream joins their expected messages.
const std::string kEmptyPlan = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n</name>\n";
} // namespace

TEST(ProjectFileTest, LoadsTakeWhatMakesSenseAndNameWhatIsLost)
{
    AppTestEnvironment environment("project_loads");
    ScriptedUserService user;
    FileShell shell;
    CPraxaDoc doc;
    using Streams = std::vector<std::pair<std::string, std::string>>;
    // A row gives the streams to write, the answer to the camera question, and what the load must
    // return, show and leave behind. An empty check means there is nothing further to look at.
    struct Case
    {
        const char* what;
        Streams streams;
        bool cameraChosen;
        bool loads;
        std::vector<std::string> messages;
        // Declining another camera ends in a request to exit with code 0 and a load that returns
        // false; choosing one lets the load go on with no exit code, after the same message.
        std::vector<int> exitCodes;
        std::function<void(const CPraxaDoc&)> check;
    };
    // The index ivtoch is unsigned, so neither -5 nor a value that is no number can be kept, and
    // both are expected to become 0.
    const Case cases[] = {
        {"the newer side wins over the older",
         {{"commonData", Settings({{"dAB", "2.0"}, {"dABi", "1.5"}})}, {"Plan", kEmptyPlan}},
         false,
         true,
         {},
         {},
         [](const CPraxaDoc& d)
         {
             // dABi supplies 1.5 and dAB 2.0 for the same side. The value from dABi must reach the
             // fitted sides as well as the entered ones.
             EXPECT_EQ(d.photos.sides[0], 1.5);
             EXPECT_EQ(d.photos.sidesFitted[0], 1.5);
         }},
        {"a focal length without its flag changes nothing",
         {{"commonData", Settings({{"fmod", "0.05"}})}, {"Plan", kEmptyPlan}},
         false,
         true,
         {},
         {},
         [](const CPraxaDoc& d)
         {
             // The file holds 0.05 but no bfmod, so fmod must still be the -1.0 set before the
             // load.
             EXPECT_FALSE(d.camera.bfmod);
             EXPECT_EQ(d.camera.fmod, -1.0);
         }},
        {"the focal length with its flag",
         {{"commonData", Settings({{"bfmod", "1"}, {"fmod", "0.05"}})}, {"Plan", kEmptyPlan}},
         false,
         true,
         {},
         {},
         [](const CPraxaDoc& d)
         {
             EXPECT_TRUE(d.camera.bfmod);
             EXPECT_EQ(d.camera.fmod, 0.05);
         }},
        {"an index below zero",
         {{"commonData", Settings({{"ivtoch", "-5"}})}, {"Plan", kEmptyPlan}},
         false,
         true,
         {},
         {},
         [](const CPraxaDoc& d) { EXPECT_EQ(d.project.ivtoch, 0u); }},
        {"an index that is no number",
         {{"commonData", Settings({{"ivtoch", "nan"}})}, {"Plan", kEmptyPlan}},
         false,
         true,
         {},
         {},
         [](const CPraxaDoc& d) { EXPECT_EQ(d.project.ivtoch, 0u); }},
        {"an integer beyond the range saturates",
         {{"commonData", Settings({{"iZnak", "1e300"}, {"ivtoch", "12"}})}, {"Plan", kEmptyPlan}},
         false,
         true,
         {},
         {},
         [](const CPraxaDoc& d)
         {
             // 1e300 does not fit a 32-bit integer and ends at the largest one, 2147483647. The 12
             // after it shows that the settings that follow are still read.
             EXPECT_EQ(d.project.iZnak, 2147483647);
             EXPECT_EQ(d.project.ivtoch, 12u);
         }},
        {"no notes keep the notes",
         {{"commonData", Settings({})}, {"Plan", kEmptyPlan}},
         false,
         true,
         {},
         {},
         [](const CPraxaDoc& d) { EXPECT_EQ(d.project.noteText, "прежние заметки"); }},
        {"no plans: empty plans, and said",
         {{"commonData", Settings({})}, {"info", "заметки"}},
         false,
         true,
         {"Не удалось прочитать из файла: Plan"},
         {},
         [](const CPraxaDoc& d)
         {
             // Losing the plans does not cost the rest: the notes of the same file are still taken
             // over.
             EXPECT_TRUE(d.plans[1]->FigureList().empty());
             EXPECT_EQ(d.project.noteText, "заметки");
         }},
        {"unreadable plans",
         {{"commonData", Settings({})}, {"Plan", "x"}},
         false,
         true,
         {"Не удалось прочитать из файла: Plan"},
         {},
         nullptr},
        {"a photograph whose picture is missing",
         {{"commonData", Settings({{"ManagCount", "1"}})},
          {"Plan", kEmptyPlan},
          {"xml1", "<?xml version=\"1.0\"?>\n<name>\n<BmpRect>\n<name>пропал.jpg*1</name>\n</BmpRect>\n</name>\n"}},
         false,
         true,
         {"Не удалось прочитать из файла: пропал.jpg*1"},
         {},
         [](const CPraxaDoc& d) { EXPECT_EQ(d.project.ManagCount, 0); }},
        {"no settings", {{"Plan", kEmptyPlan}}, false, false, {"Failed OpenWXmlStream"}, {}, nullptr},
        {"a camera the database lacks, declined",
         {{"commonData", Settings({{"marka", "Нет"}, {"model", "Такой"}, {"nomer", "0"}})}, {"Plan", kEmptyPlan}},
         false,
         false,
         {"Фотоаппарат с данными параметрами в базе не обнаружен."},
         {0},
         [](const CPraxaDoc& d) { EXPECT_TRUE(d.project.projectPath.empty()); }},
        {"a camera the database lacks, another chosen",
         {{"commonData", Settings({{"marka", "Нет"}, {"model", "Такой"}, {"nomer", "0"}})}, {"Plan", kEmptyPlan}},
         true,
         true,
         {"Фотоаппарат с данными параметрами в базе не обнаружен."},
         {},
         nullptr},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new file for each row, so that no row can read streams written by another.
        const std::string path = environment.root + "load" + std::to_string(row++) + ".tri";
        {
            // The block ends the storage's life after the commit, so the file is complete and
            // released before the load opens it.
            XmlStorage storage;
            storage.CreateStorage(path);
            for (const auto& [name, text] : c.streams)
                storage.WriteStringStream(text, name);
            storage.Commit();
        }
        EmptyProject(doc);
        // Set after the project was emptied, so that the row without an info stream can tell notes
        // that were kept from notes that were reset.
        doc.project.noteText = "прежние заметки";
        // Earlier rows may have changed the camera, and emptying the project does not put it back,
        // so both values are set again for each row.
        doc.camera.bfmod = false;
        doc.camera.fmod = -1.0;
        // Declared inside the loop so that each row starts without recorded messages or exit
        // codes.
        ScriptedUserService rowUser;
        shell.cameraChosen = c.cameraChosen;
        EXPECT_EQ(doc.project.Load(path), c.loads);
        EXPECT_EQ(rowUser.Texts(), c.messages);
        EXPECT_EQ(rowUser.ExitCodes(), c.exitCodes);
        EXPECT_FALSE(doc.project.storage.IsOpen());
        // Some rows have no check, and calling an empty std::function would throw.
        if (c.check)
            c.check(doc);
    }
}

TEST(ProjectFileTest, FragmentsAndCarsOfEveryPlanKeepTheirPicturesAndWhatALoadLeavesOutIsNamed)
{
    AppTestEnvironment environment("project_losses");
    ScriptedUserService user;
    FileShell shell;
    CPraxaDoc doc;
    const std::string photo = environment.root + "снимок.png", sign = environment.root + "знак.png";
    testpictures::WriteFile(photo, testpictures::Encode(testpictures::Quadrants(40, 30), "PNG"));
    testpictures::WriteFile(sign, testpictures::Encode(testpictures::Quadrants(20, 20), "PNG"));
    ASSERT_TRUE(doc.photos.At(0)->Photo().LoadPhotoFile(photo));
    // A fragment on plan 2, which is not the plan shown: its picture is saved too.
    auto* fragment = new BmpRectFrag;
    ASSERT_TRUE(fragment->LoadPictureFile(sign));
    fragment->orientNumber = 2;
    fragment->onPlan = true;
    // The two points must be there before PlaceFromPoints, which places the fragment by them.
    fragment->GetPointVector() = {DimPoint(PointD(0, 0)), DimPoint(PointD(1, 0))};
    fragment->PlaceFromPoints();
    // The owner list is the plan's node list, although the fragment itself goes into the figure
    // list.
    fragment->SetOwnerList(&doc.plans[2]->NodeList());
    doc.plans[2]->FigureList().PushBack(fragment);
    // Two sedans of the shipped templates, on plans 2 and 3: their parts'
    // pictures are the same, and go into the file once.
    for (int index : {2, 3})
    {
        auto* car = new CarFrag;
        ASSERT_TRUE(car->LoadTemplates(DataFolders::ProgramFolder() + "шаблоны/легковые/седан/", 1));
        car->orientNumber = index;
        car->onPlan = true;
        // The plan's index serves as y, so the car on plan 2 lies at y = 2 and the one on plan 3
        // at y = 3: different places with the same part pictures.
        car->GetPointVector() = {DimPoint(PointD(0, index)), DimPoint(PointD(1, index))};
        car->PlaceFromPoints();
        car->SetOwnerList(&doc.plans[index]->NodeList());
        doc.plans[index]->FigureList().PushBack(car);
    }
    const CarFrag& car = *doc.plans[3]->GetCarFrags().front();
    // The names are copied now because EmptyProject clears the plans, after which neither fragment
    // nor car may be used.
    const std::string photoName = doc.photos.At(0)->Photo().name, signName = fragment->name;
    const std::vector<std::string> partNames = {car.Pered()->name, car.Center()->name, car.Zad()->name};

    const std::string whole = environment.root + "целый.tri";
    ASSERT_TRUE(doc.project.Save(whole));
    if (projectfiles::OlefileAvailable())
    {
        // With the three part names added below this makes nine streams: four fixed ones, the
        // photograph, the sign and one set of parts for both cars. One photograph means no xml2.
        std::vector<std::string> names, expected = {"Plan", "commonData", "info", "xml1", photoName, signName};
        for (const auto& [name, digest] : projectfiles::ReadWithOlefile(whole).digests)
            names.push_back(name);
        expected.insert(expected.end(), partNames.begin(), partNames.end());
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << "each picture once";
    }
    EmptyProject(doc);
    ASSERT_TRUE(doc.project.Load(whole));
    EXPECT_TRUE(user.Messages().empty());
    ASSERT_EQ(doc.plans[2]->GetFragments().size(), 1u) << "the fragment of another plan came back with its picture";
    ASSERT_EQ(doc.plans[2]->GetCarFrags().size(), 1u);
    ASSERT_EQ(doc.plans[3]->GetCarFrags().size(), 1u);
    EXPECT_TRUE(doc.plans[3]->GetCarFrags().front()->HasParts());

    const std::string broken = environment.root + "битый.tri";
    // Three kinds of loss in one file: a photograph that does not decode, a fragment without its
    // picture, and the first part of the cars.
    ASSERT_TRUE(projectfiles::CopyCompound(
        whole, broken, {{photoName, "не картинка"}, {signName, std::nullopt}, {partNames[0], std::nullopt}}));
    EmptyProject(doc);
    ASSERT_TRUE(doc.project.Load(broken));
    // The photograph comes first, then the plan pictures. The part is named once, although a car
    // on plan 2 and another on plan 3 both needed it.
    EXPECT_EQ(user.Texts(),
              std::vector<std::string>{"Не удалось прочитать из файла: " + photoName + ", " + signName + ", "
                                       + partNames[0]});
    EXPECT_TRUE(doc.plans[2]->GetFragments().empty());
    // One lost part is enough for a car to be left out entirely, although its other two pictures
    // are still in the file. As the cars share the stream, both plans lose theirs.
    EXPECT_TRUE(doc.plans[2]->GetCarFrags().empty());
    EXPECT_TRUE(doc.plans[3]->GetCarFrags().empty());
}
