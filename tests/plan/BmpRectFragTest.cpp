#include "plan/BmpRectFrag.h"

#include "common/PictureFiles.h"
#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "geometry/GeometryHelpers.h"
#include "model/Draw.h"
#include "model/EditShapePlan.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/PointMulti2.h"
#include "model/StoredPictures.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "model/XmlStorage.h"
#include "plan/FragmentLibraryDialog.h"
#include "platform/Err.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/ScriptedUserService.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utime.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A new folder of the test's own under the temporary folder.
fs::path TemporaryFolder(const std::string& stem)
{
    std::string pattern = (fs::temp_directory_path() / (stem + ".XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / stem;
}

Picture QuadrantPicture(int width, int height)
{
    const QByteArray png = testpictures::Encode(testpictures::Quadrants(width, height), "PNG");
    return Picture::FromBytes(std::vector<char>(png.begin(), png.end()));
}

// A fragment as the library hands it over for placing: a 400 x 100 picture,
// its real size, its anchor offsets, no points yet.
std::unique_ptr<BmpRectFrag> LibraryFragment(double scale = 4100.0, double scaley = 1.0,
                                             PointD anchor = PointD(0.5, 0.2))
{
    auto fragment = std::make_unique<BmpRectFrag>();
    fragment->scale = scale;
    fragment->scaley = scaley;
    fragment->LoadFromPicture(QuadrantPicture(400, 100), "sign.png*1700000000", DimPoint(), DimPoint(PointD(10, 0)));
    fragment->anchor.position = anchor;
    fragment->GetPointVector().clear();
    return fragment;
}

// A fragment laid from A towards B with the given anchor offsets.
std::unique_ptr<BmpRectFrag> Placed(PointD a, PointD b, PointD anchor = PointD(0.5, 0.2))
{
    std::unique_ptr<BmpRectFrag> fragment = LibraryFragment(4100.0, 1.0, anchor);
    fragment->GetPointVector() = {DimPoint(a), DimPoint(b)};
    fragment->PlaceFromPoints();
    return fragment;
}

std::vector<PointD> CornersOf(const BmpRectFrag& f) { return {f.Corners(), f.Corners() + 4}; }

void ExpectNear(PointD actual, PointD expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

void ExpectCorners(const BmpRectFrag& f, const std::vector<PointD>& expected, double tolerance, const std::string& what)
{
    for (int i = 0; i < 4; ++i)
        ExpectNear(f.Corners()[i], expected[i], tolerance, what + " c" + std::to_string(i + 1));
}

PointD Turned(PointD p, double angle)
{
    RotatePointDAbout(p, PointD(0, 0), angle);
    return p;
}

// The fragment dialog's length readout while it is open.
class LengthReadout : public FragmentLibraryDialog
{
public:
    LengthReadout() { RegisterFragmentLibraryDialog(this); }
    ~LengthReadout() override { RegisterFragmentLibraryDialog(nullptr); }
    void ShowLengthText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};
} // namespace

TEST(BmpRectFragTest, SizeFollowsTheRealSizeOrThePicture)
{
    struct Case
    {
        double scale, scaley, length, width;
    };
    // 400 x 100 pixels; 1 means "not set".
    const Case cases[] = {
        {4100.0, 1.0, 4.1, 1.025},
        {4100.0, 1700.0, 4.1, 1.7},
        {1.0, 1.0, 400.0, 100.0},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<BmpRectFrag> f = LibraryFragment(c.scale, c.scaley);
        EXPECT_DOUBLE_EQ(f->Width(), c.length) << c.scale << " " << c.scaley;
        EXPECT_DOUBLE_EQ(f->Height(), c.width) << c.scale << " " << c.scaley;
    }

    BmpRectFrag broken;
    const std::vector<char> notAPicture = {'n', 'o', 't'};
    try
    {
        broken.LoadFromPicture(Picture::FromBytes(notAPicture), "x", DimPoint(), DimPoint());
        ADD_FAILURE() << "no Err";
    }
    catch (const Err& e)
    {
        EXPECT_EQ(e.Message(), "Failed to load picture.");
    }
    EXPECT_TRUE(broken.GetPointVector().empty());
    EXPECT_FALSE(broken.HasImage());
}

TEST(BmpRectFragTest, PlacedByTheAnchorTurnedTowardsTheDirectionPoint)
{
    // 4.1 x 1.025 m. The picture's bottom edge runs from vecBeg along the
    // direction, its left edge a quarter turn counter-clockwise from it.
    struct Case
    {
        const char* what;
        PointD anchor, a, b;
        std::vector<PointD> corners;
    };
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {"right", {0.5, 0.2}, {10, 10}, {20, 10}, {{9.5, 9.8}, {13.6, 9.8}, {13.6, 10.825}, {9.5, 10.825}}},
        {"above: a quarter turn counter-clockwise",
         {0, 0},
         {10, 10},
         {10, 20},
         {{10, 10}, {10, 14.1}, {8.975, 14.1}, {8.975, 10}}},
        {"below: a quarter turn clockwise",
         {0, 0},
         {10, 10},
         {10, 0},
         {{10, 10}, {10, 5.9}, {11.025, 5.9}, {11.025, 10}}},
        {"left", {0.5, 0.2}, {10, 10}, {0, 10}, {{10.5, 10.2}, {6.4, 10.2}, {6.4, 9.175}, {10.5, 9.175}}},
        {"diagonal",
         {1, 0},
         {0, 0},
         {3, 3},
         {{-s, -s}, {3.1 * s, 3.1 * s}, {3.1 * s - 1.025 * s, 3.1 * s + 1.025 * s}, {-s - 1.025 * s, -s + 1.025 * s}}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<BmpRectFrag> f = Placed(c.a, c.b, c.anchor);
        ExpectCorners(*f, c.corners, 1e-12, c.what);
        ExpectNear(f->vecBeg, c.corners[0], 1e-12, c.what);
    }

    // A direction point on the anchor point leaves the picture where it was.
    std::unique_ptr<BmpRectFrag> f = Placed({10, 10}, {20, 10});
    const std::vector<PointD> before = CornersOf(*f);
    f->AnchorPlacement({3, 3}, {3, 3});
    EXPECT_EQ(CornersOf(*f), before);
}

TEST(BmpRectFragTest, SizeStepsMultiplyOrDivideSetAndUnsetSizes)
{
    ScopedProject project;
    LengthReadout readout;
    struct Case
    {
        double scale, scaley;
        int scaleX, scaleY;
        double length, width; // after one Plus step, m
    };
    const double k = 1.0081;
    const Case cases[] = {
        {4100.0, 1700.0, 1, 1, 4.1 * k, 1.7 * k},
        // "Ширина по умолчанию": the width shown is stepped, not the 1 that
        // stands for "not set".
        {4100.0, 1.0, 1, 1, 4.1 * k, 1.025 * k},
        {1.0, 1.0, 1, 1, 400.0 * k, 100.0 * k},
        {4100.0, 1700.0, 1, 0, 4.1 * k, 1.7},
        {4100.0, 1.0, 1, 0, 4.1 * k, 1.025 * k}, // the unset width follows the aspect
        {4100.0, 1700.0, 0, 1, 4.1, 1.7 * k},
    };
    for (const Case& c : cases)
    {
        project->bFragScaleX = c.scaleX;
        project->bFragScaleY = c.scaleY;
        std::unique_ptr<BmpRectFrag> f = LibraryFragment(c.scale, c.scaley);
        const double length = f->Width(), width = f->Height();
        f->GrowStep();
        EXPECT_NEAR(f->Width(), c.length, 1e-12) << c.scale << " " << c.scaley << " " << c.scaleX << c.scaleY;
        EXPECT_NEAR(f->Height(), c.width, 1e-12) << c.scale << " " << c.scaley << " " << c.scaleX << c.scaleY;
        f->ShrinkStep();
        EXPECT_NEAR(f->Width(), length, 1e-12) << c.scale << " " << c.scaley;
        EXPECT_NEAR(f->Height(), width, 1e-12) << c.scale << " " << c.scaley;
    }
    ASSERT_FALSE(readout.texts.empty());
    EXPECT_EQ(readout.texts.front(), "Длинна: 4133 мм");

    // The corners follow the new size at once.
    project->bFragScaleX = project->bFragScaleY = 1;
    std::unique_ptr<BmpRectFrag> f = Placed({10, 10}, {20, 10}, {0, 0});
    f->GrowStep();
    ExpectNear(f->Corners()[2], PointD(10 + 4.1 * k, 10 + 1.025 * k), 1e-12, "c3");
}

TEST(BmpRectFragTest, CopiesAreNewFragmentsSharingThePicture)
{
    std::unique_ptr<BmpRectFrag> f = Placed({10, 10}, {20, 10});
    std::unique_ptr<Shape> copy(f->Clone());
    auto* c = dynamic_cast<BmpRectFrag*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, f.get());
    // The bytes and the decoded pixels are the same ones.
    EXPECT_EQ(c->StreamBytes().get(), f->StreamBytes().get());
    EXPECT_EQ(&c->Image().Image(), &f->Image().Image());
    EXPECT_EQ(CornersOf(*c), CornersOf(*f));
    EXPECT_EQ(c->name, f->name);
    EXPECT_EQ(c->scale, 4100.0);
    EXPECT_EQ(c->anchor.position, PointD(0.5, 0.2));
    EXPECT_EQ(c->GetPointVector(), f->GetPointVector());

    // A picture loaded from a file on the creation sheet is copied too: the
    // sheet's display list frees its copy, its main list the fragment.
    const fs::path folder = TemporaryFolder("bmpRectFragCopy");
    testpictures::WriteFile((folder / "p.png").string(), testpictures::Encode(testpictures::Quadrants(40, 20), "PNG"));
    BmpRectFrag fromFile;
    ASSERT_TRUE(fromFile.LoadPictureFile((folder / "p.png").string()));
    std::unique_ptr<Shape> fileCopy(fromFile.Clone());
    EXPECT_NE(fileCopy.get(), &fromFile);
    EXPECT_EQ(&static_cast<BmpRectFrag*>(fileCopy.get())->Image().Image(), &fromFile.Image().Image());
    fs::remove_all(folder);
}

TEST(BmpRectFragTest, PictureFileOfTheCreationSheet)
{
    ScriptedUserService user;
    const fs::path folder = TemporaryFolder("bmpRectFragFile");
    const std::string longName = "a_rather_long_picture_name_of_a_road_sign.png";
    const std::string picture = (folder / longName).string();
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(400, 100), "PNG"));
    utimbuf times{1700000000, 1700000000};
    ASSERT_EQ(::utime(picture.c_str(), &times), 0);
    const std::string text = (folder / "notes.txt").string();
    std::ofstream(text) << "not a picture";

    BmpRectFrag f;
    ASSERT_TRUE(f.LoadPictureFile(picture));
    const std::string full = longName + "*1700000000";
    EXPECT_EQ(f.name, full.substr(full.size() - 31));
    EXPECT_EQ(f.filePath, picture);
    EXPECT_TRUE(f.FromFile());
    EXPECT_TRUE(f.IsComplete());
    // The sheet works in pixels, from the origin along +x.
    ExpectCorners(f, {{0, 0}, {400, 0}, {400, 100}, {0, 100}}, 0.0, "sheet");

    EXPECT_FALSE(f.LoadPictureFile(text));
    EXPECT_FALSE(f.HasImage());

    struct Case
    {
        std::vector<std::string> answer; // empty: cancelled
        bool loaded;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {{}, false, {}},
        {{""}, false, {"Неправильный путь"}},
        {{text}, false, {}},
        {{picture}, true, {}},
    };
    for (const Case& c : cases)
    {
        user.ClearRecords();
        user.ScriptFiles({c.answer});
        BmpRectFrag chosen;
        EXPECT_EQ(chosen.ChoosePicture(), c.loaded) << (c.answer.empty() ? "cancel" : c.answer.front());
        EXPECT_EQ(user.Texts(), c.messages);
        ASSERT_EQ(user.Dialogs().size(), 1u);
        EXPECT_EQ(user.Dialogs()[0].request.title, "Укажите файл рисунка");
        EXPECT_EQ(
            user.Dialogs()[0].request.filter,
            "GIF|*.GIF|JPEG|*.JPG;*.JPEG;*.JPE;*.JFIF|BMP|*.BMP;*.DIB;*.RLE|TIFF|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|");
        EXPECT_EQ(chosen.HasImage(), c.loaded);
    }
    fs::remove_all(folder);
}

TEST(BmpRectFragTest, PartRecordIsTheObjectRecordUnderItsParent)
{
    std::unique_ptr<BmpRectFrag> f = Placed({10, 10}, {20, 10});
    f->orientNumber = 2;
    XmlDoc plan;
    plan.CreateRoot("Plan");
    f->SaveXml(plan);
    XmlDoc car;
    car.CreateRoot("Plan");
    XmlElement parent = car.AddElement(car.root, "CarFrag");
    f->SaveXmlAsPart(car, parent);

    std::string objectText = plan.ToString();
    const std::string partText = car.ToString();
    // The same lines, "Object" named "BmpRect" and one level deeper.
    const std::size_t open = objectText.find("<Object");
    const std::size_t close = objectText.find("</Object>");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    std::string record = objectText.substr(open, close + 9 - open);
    record.replace(record.find("<Object"), 7, "<BmpRect");
    record.replace(record.find("</Object>"), 9, "</BmpRect>");
    auto words = [](const std::string& s)
    {
        std::string out;
        for (char ch : s)
            if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
                out += ch;
        return out;
    };
    EXPECT_NE(words(partText).find(words(record)), std::string::npos) << partText;
    EXPECT_NE(record.find("type=\"BmpRect\""), std::string::npos);
    EXPECT_NE(record.find("<orientNumber>2</orientNumber>"), std::string::npos);
}

namespace
{
// A plan with a stereo node 1 (photographs 1 and 2) at (10, 10) and a mono
// node 2 of photograph 3 at (20, 10), shown by the plan view; a view of it
// at about 26 pixels a metre; the fragment options at their defaults.
class FragmentOnPlanTest : public ::testing::Test
{
protected:
    FragmentOnPlanTest()
    {
        plan.AddStereoNode(Point3D{10, 10, 0}, 1, 1, 2, nullptr, nullptr);
        stereo = dynamic_cast<MapNode*>(plan.NodeList().back());
        plan.AddMonoNode(Point3D{20, 10, 0}, 3, nullptr);
        mono = dynamic_cast<MapNodeMono*>(plan.NodeList().back());
        mono->SetNumberAndPhoto(2, 3);
        shell.plan = &plan;
        shell.planNodes = &plan.NodeList();
        shell.planFigures = &plan.FigureList();
        image.fill(Qt::white);
        view.InitMatrix();
        view.Resize(image.width(), image.height());
        view.FitRect(RectD(0, 0, 30, 20), 0);
    }
    ~FragmentOnPlanTest() override { plan.Clear(); }

    // The mouse over a world point, as the view sets it from the device point.
    void MouseAt(PointD world)
    {
        PointD device(world.x, -world.y);
        view.WorldToDevice(device);
        view.SetMousePoint(PointD(device.x, -device.y));
    }
    QColor PixelAt(PointD world) const
    {
        PointD device(world.x, -world.y);
        view.WorldToDevice(device);
        return QColor(image.pixel(int(std::lround(device.x)), int(std::lround(-device.y))));
    }
    // What a view does with a mouse move and a click: the hover pass of the
    // current mode and the paint, then the click.
    void MoveTo(PointD world)
    {
        MouseAt(world);
        image.fill(Qt::white);
        Graphics g(&image);
        plan.PaintPlan(g, view);
    }
    void ClickAt(PointD world)
    {
        MoveTo(world);
        plan.CurrentMode()->OnClick(view);
    }
    // Placing starts as the library starts it: the fragment taken from the
    // sheet becomes the shape being created on the shown plan.
    BmpRectFrag* StartPlacing(std::unique_ptr<BmpRectFrag> fragment = LibraryFragment())
    {
        BmpRectFrag* f = fragment.release();
        f->onPlan = true;
        plan.StartCreating(f);
        return f;
    }
    // A fragment placed by clicks from A towards B, on the figure list, with the undo step the view records.
    BmpRectFrag* PlaceByClicks(PointD a, PointD b)
    {
        BmpRectFrag* f = StartPlacing();
        ClickAt(a);
        ClickAt(b);
        plan.EndTool();
        plan.CommitUndo();
        return f;
    }
    void StartMoving()
    {
        shell.toolMode = 15;
        plan.SetCurrentMode(plan.EditShapePlanMode());
    }

    ScopedProject project;
    RecordingShell shell;
    ManagPlan plan{1};
    MapNode* stereo = nullptr;
    MapNodeMono* mono = nullptr;
    QImage image{800, 600, QImage::Format_ARGB32_Premultiplied};
    ViewPort view;
};
} // namespace

TEST_F(FragmentOnPlanTest, PlacedByTwoClicksTiedToTheNodesItSnapsTo)
{
    BmpRectFrag* f = StartPlacing();
    // Before the first click it hangs at the cursor by its anchor, unturned.
    MoveTo({5, 5});
    ExpectNear(f->Corners()[0], PointD(4.5, 4.8), 1e-4, "hanging c1");
    ExpectNear(f->Corners()[1], PointD(8.6, 4.8), 1e-4, "hanging c2");

    ClickAt({10.03, 9.98}); // on the stereo node
    ASSERT_EQ(f->GetPointVector().size(), 1u);
    EXPECT_FALSE(f->IsComplete());
    // Then it turns about that point towards the cursor.
    MoveTo({10, 15});
    ExpectNear(f->Corners()[1], PointD(10.2, 9.5 + 4.1), 1e-4, "turning c2");

    ClickAt({20.02, 10.04}); // on the mono node
    ASSERT_TRUE(f->IsComplete());
    const std::vector<DimPoint>& points = f->GetPointVector();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], stereo->GetDimPoint());
    EXPECT_EQ(points[0].nodeNumber, 1);
    EXPECT_EQ(points[0].page1, 1);
    EXPECT_EQ(points[0].page2, 2);
    EXPECT_EQ(points[1].nodeNumber, 2);
    EXPECT_EQ(points[1].page3, 3);
    EXPECT_EQ(points[1].page1, DimPoint::kNone);
    EXPECT_EQ(f->linkedBeginNode, stereo);
    EXPECT_EQ(f->linkedEndNode, mono);
    // On the nodes exactly: the figures worked by hand.
    ExpectNear(f->vecBeg, PointD(9.5, 9.8), 1e-12, "vecBeg");
    ExpectNear(f->Corners()[1], PointD(13.6, 9.8), 1e-12, "c2");
    // A third click does nothing.
    ClickAt({15, 15});
    EXPECT_EQ(f->GetPointVector().size(), 2u);

    plan.EndTool();
    ASSERT_EQ(plan.FigureList().size(), 1u);
    EXPECT_EQ(plan.FigureList().front(), f);
    EXPECT_EQ(f->orientNumber, 1);
}

TEST_F(FragmentOnPlanTest, ABlankIsPlacedAlongXByOneClick)
{
    project->bFragNoRotate = 1;
    BmpRectFrag* f = StartPlacing();
    ClickAt({10.02, 10.01}); // on the stereo node
    ASSERT_TRUE(f->IsComplete());
    const std::vector<DimPoint>& points = f->GetPointVector();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, points[0].x + 1.0);
    EXPECT_EQ(points[1].y, points[0].y);
    EXPECT_EQ(f->linkedBeginNode, stereo);
    // The direction point is free, so the record reads back as placed.
    EXPECT_EQ(f->linkedEndNode, nullptr);
    EXPECT_EQ(points[1].nodeNumber, DimPoint::kNone);
    ExpectCorners(*f, {{9.5, 9.8}, {13.6, 9.8}, {13.6, 10.825}, {9.5, 10.825}}, 1e-12, "along +x");
}

TEST_F(FragmentOnPlanTest, PictureFillsItsParallelogramTheRightWayRound)
{
    // Turned a quarter turn counter-clockwise, so that a mirrored or turned
    // drawing cannot pass: each corner of the picture is found at its corner.
    BmpRectFrag* f = PlaceByClicks({12, 4}, {12, 14});
    MoveTo({1, 1});
    const PointD* c = f->Corners();
    auto inside = [&](double u, double v)
    {
        return PointD(c[0].x + u * (c[1].x - c[0].x) + v * (c[3].x - c[0].x),
                      c[0].y + u * (c[1].y - c[0].y) + v * (c[3].y - c[0].y));
    };
    struct Case
    {
        const char* corner;
        double u, v;
        QColor colour;
    };
    const Case cases[] = {
        {"c1", 0.1, 0.15, testpictures::kBottomLeft},
        {"c2", 0.9, 0.15, testpictures::kBottomRight},
        {"c3", 0.9, 0.85, testpictures::kTopRight},
        {"c4", 0.1, 0.85, testpictures::kTopLeft},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PixelAt(inside(k.u, k.v)), k.colour) << k.corner;
    // c4 is up and left of c1: the picture stands on its left edge.
    EXPECT_LT(c[3].x, c[0].x);
    EXPECT_GT(c[1].y, c[0].y);
}

TEST_F(FragmentOnPlanTest, CarriedTurnedAndDroppedWithUndoAndRedo)
{
    BmpRectFrag* f = PlaceByClicks({5, 5}, {15, 5});
    const std::vector<PointD> placed = CornersOf(*f);
    StartMoving();

    MoveTo({6, 5.2});
    EXPECT_TRUE(f->hovered);
    plan.CurrentMode()->OnClick(view);
    EXPECT_EQ(f->editState, 1);
    EXPECT_FALSE(shell.editAllowed);
    ASSERT_NE(f->Backup(), nullptr);

    // Carried by the cursor.
    MoveTo({9, 6.2});
    ExpectNear(f->Corners()[0], PointD(placed[0].x + 3, placed[0].y + 1), 1e-4, "carried");
    // The next click sets the anchor there; the picture turns about it.
    plan.CurrentMode()->OnClick(view);
    EXPECT_EQ(f->editState, 2);
    ExpectNear(f->anchor.position, PointD(1.5, 0.4), 1e-4, "new anchor");
    MoveTo({9, 16});
    // Turned a quarter turn: the bottom edge runs up 0.4 m right of the anchor.
    ExpectNear(f->Corners()[1], PointD(9 + 0.4, 6.2 - 1.5 + 4.1), 1e-4, "turned");
    plan.CurrentMode()->OnClick(view);
    EXPECT_EQ(f->editState, 0);
    EXPECT_TRUE(shell.editAllowed);
    EXPECT_EQ(f->Backup(), nullptr);
    EXPECT_EQ(shell.Count("CommitPlanEdit"), 1);
    plan.CommitUndo();
    const std::vector<PointD> dropped = CornersOf(*f);
    const double length = f->Width(), width = f->Height();

    plan.Undo();
    ASSERT_EQ(plan.FigureList().size(), 1u);
    auto* back = plan.FigureList().front()->AsFragment();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CornersOf(*back), placed);
    EXPECT_EQ(back->Width(), length);
    EXPECT_EQ(back->Height(), width);
    plan.Redo();
    back = plan.FigureList().front()->AsFragment();
    EXPECT_EQ(CornersOf(*back), dropped);
    EXPECT_EQ(back->Width(), length);
}

TEST_F(FragmentOnPlanTest, EscapeMidDragPutsTheWholePlacementBack)
{
    BmpRectFrag* f = PlaceByClicks({10, 10}, {20, 10}); // tied to both nodes
    const std::vector<DimPoint> points = f->GetPointVector();
    const std::vector<PointD> corners = CornersOf(*f);
    StartMoving();
    MoveTo({11, 10.3});
    plan.CurrentMode()->OnClick(view);
    MoveTo({14, 12});
    plan.CurrentMode()->OnClick(view); // the anchor set off the nodes
    MoveTo({14, 20});
    ASSERT_EQ(f->editState, 2);

    plan.EndTool(); // Esc ends the tool
    EXPECT_EQ(f->editState, 0);
    EXPECT_TRUE(shell.editAllowed);
    EXPECT_EQ(CornersOf(*f), corners);
    EXPECT_EQ(f->GetPointVector(), points);
    EXPECT_EQ(f->linkedBeginNode, stereo);
    EXPECT_EQ(f->linkedEndNode, mono);
    EXPECT_EQ(f->anchor.position, PointD(0.5, 0.2));
    // Where it is shown is where it is saved and re-derived.
    f->UpdateFromNodes();
    EXPECT_EQ(CornersOf(*f), corners);
    XmlDoc doc;
    doc.CreateRoot("Plan");
    plan.SaveXml(doc);
    doc.LoadString(doc.ToString());
    const std::vector<XmlRange> objects = doc.FindChildren(doc.GetRoot(), "Object");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(DimPoint::CreateFromXml(doc, doc.FindChildren(objects[0], "vecBeg").front()), points[0]);
    EXPECT_EQ(DimPoint::CreateFromXml(doc, doc.FindChildren(objects[0], "vecEnd").front()), points[1]);
}

TEST_F(FragmentOnPlanTest, ADroppedPointIsTiedToWhatItIsDroppedOn)
{
    BmpRectFrag* f = PlaceByClicks({10, 10}, {20, 10});
    StartMoving();
    // Carried off both nodes: the points go free, so an undo or a node
    // refresh does not pull the fragment back.
    MoveTo({11, 10.3});
    plan.CurrentMode()->OnClick(view);
    MoveTo({4, 3.3});
    plan.CurrentMode()->OnClick(view);
    ClickAt({4, 13});
    EXPECT_EQ(f->linkedBeginNode, nullptr);
    EXPECT_EQ(f->linkedEndNode, nullptr);
    const std::vector<PointD> dropped = CornersOf(*f);
    f->UpdateFromNodes();
    EXPECT_EQ(CornersOf(*f), dropped);

    // Turned onto the mono node: the end is tied to it.
    MoveTo({4.2, 4});
    plan.CurrentMode()->OnClick(view);
    plan.CurrentMode()->OnClick(view);
    ClickAt({20.01, 10.02});
    EXPECT_EQ(f->linkedBeginNode, nullptr);
    EXPECT_EQ(f->linkedEndNode, mono);
    EXPECT_EQ(f->GetPointVector()[1], mono->GetDimPoint());
}

TEST_F(FragmentOnPlanTest, ThePlanCarriesFreeFragmentsAndTiedOnesStayOnTheirNodes)
{
    auto add = [&](std::unique_ptr<BmpRectFrag> f, MapNode* begin, MapNode* end)
    {
        f->linkedBeginNode = begin;
        f->linkedEndNode = end;
        BmpRectFrag* raw = f.release();
        plan.FigureList().PushBack(raw);
        return raw;
    };
    BmpRectFrag* free = add(Placed({5, 5}, {15, 5}), nullptr, nullptr);
    BmpRectFrag* tied = add(Placed({10, 10}, {20, 10}), stereo, mono);
    BmpRectFrag* half = add(Placed({10, 10}, {10, 20}), stereo, nullptr);

    struct Case
    {
        const char* what;
        bool turn;
    };
    for (const Case& c : {Case{"shift", false}, Case{"turn", true}})
    {
        std::vector<std::vector<PointD>> expected;
        const double angle = 0.7;
        for (BmpRectFrag* f : {free, tied, half})
        {
            std::vector<PointD> corners = CornersOf(*f);
            for (PointD& p : corners)
                p = c.turn ? Turned(p, angle) : PointD(p.x + 1, p.y + 2);
            expected.push_back(corners);
        }
        if (c.turn)
            plan.RotatePlan(angle, PointD(0, 0), false);
        else
            plan.MovePlan(Point3D{1, 2, 0}, false);
        ExpectCorners(*free, expected[0], 1e-9, std::string(c.what) + " free");
        ExpectCorners(*tied, expected[1], 1e-9, std::string(c.what) + " tied");
        ExpectCorners(*half, expected[2], 1e-9, std::string(c.what) + " half tied");
        ExpectNear(PointD(tied->GetPointVector()[0].x, tied->GetPointVector()[0].y), stereo->position, 1e-12, c.what);
    }

    // The summary plan's copy is moved so that the plan's origin lands on
    // (0, 0): every fragment by the origin once, the tied ones with their
    // copied nodes.
    auto* origin = new PointMulti2;
    origin->position = PointD(5, 3);
    plan.FigureList().PushBack(origin);
    ManagPlan copy(plan);
    const std::vector<BmpRectFrag*> copies = copy.GetFragments();
    ASSERT_EQ(copies.size(), 3u);
    const BmpRectFrag* sources[] = {free, tied, half};
    for (int i = 0; i < 3; ++i)
    {
        std::vector<PointD> expected = CornersOf(*sources[i]);
        for (PointD& p : expected)
            p = PointD(p.x - 5, p.y - 3);
        ExpectCorners(*copies[i], expected, 1e-9, "summary copy " + std::to_string(i));
    }
    EXPECT_EQ(copies[1]->linkedBeginNode, copy.NodeList().front());
    copy.Clear();
}

TEST_F(FragmentOnPlanTest, PlanStreamRoundTripTiesEachFragmentInItsOwnPlan)
{
    ScriptedUserService user;
    // Plan 2 has nodes of the same numbers and photographs at other places.
    ManagPlan second(2);
    second.AddStereoNode(Point3D{-3, 7, 0}, 1, 1, 2, nullptr, nullptr);
    MapNode* secondStereo = dynamic_cast<MapNode*>(second.NodeList().back());
    second.AddMonoNode(Point3D{-3, 17, 0}, 3, nullptr);
    auto* secondMono = dynamic_cast<MapNodeMono*>(second.NodeList().back());
    secondMono->SetNumberAndPhoto(2, 3);

    PlaceByClicks({10, 10}, {20, 10});
    auto other = LibraryFragment(2000.0, 500.0, PointD(0, 0));
    other->name = "other.png*1700000001";
    other->orientNumber = 2;
    other->GetPointVector() = {secondStereo->GetDimPoint(), secondMono->GetDimPoint()};
    other->linkedBeginNode = secondStereo;
    other->linkedEndNode = secondMono;
    other->PlaceFromPoints();
    second.FigureList().PushBack(other.release());

    XmlDoc doc;
    doc.CreateRoot("Plan");
    plan.SaveXml(doc);
    second.SaveXml(doc);
    const fs::path folder = TemporaryFolder("bmpRectFragPlan");
    // A file as a project keeps its pictures: one stream per picture name,
    // optionally with one picture left out or spoilt.
    auto write = [&](const std::string& file, const std::string& spoilt, bool leaveOut)
    {
        XmlStorage storage;
        storage.CreateStorage((folder / file).string());
        storage.WriteStringStream(doc.ToString(), "Plan");
        for (ManagPlan* p : {&plan, &second})
            for (BmpRectFrag* f : p->GetFragments())
            {
                if (f->name == spoilt && leaveOut)
                    continue;
                std::shared_ptr<CompoundStream> stream;
                ASSERT_GE(storage.CreateStream(stream, f->name), 0);
                if (f->name == spoilt)
                    stream->Write("spoilt", 6);
                else
                    ASSERT_TRUE(f->SaveImageToStream(*stream));
            }
        storage.Commit();
        storage.Close();
    };
    write("whole.tri", "", false);
    write("missing.tri", "other.png*1700000001", true);
    write("spoilt.tri", "other.png*1700000001", false);

    // Loaded with plan 1 shown, as a project opens.
    ManagPlan loaded1(1), loaded2(2);
    for (ManagPlan* p : {&loaded1, &loaded2})
    {
        p->AddStereoNode(p == &loaded1 ? Point3D{10, 10, 0} : Point3D{-3, 7, 0}, 1, 1, 2, nullptr, nullptr);
        p->AddMonoNode(p == &loaded1 ? Point3D{20, 10, 0} : Point3D{-3, 17, 0}, 3, nullptr);
        dynamic_cast<MapNodeMono*>(p->NodeList().back())->SetNumberAndPhoto(2, 3);
    }
    shell.plan = &loaded1;
    shell.planNodes = &loaded1.NodeList();
    {
        XmlStorage storage;
        storage.OpenStorage((folder / "whole.tri").string());
        StoredPictures pictures(&storage);
        const std::string text = storage.OpenWXmlStream("Plan");
        loaded1.LoadXml(text, &pictures);
        loaded2.LoadXml(text, &pictures);
        EXPECT_TRUE(pictures.Dropped().empty());
        // Each picture decoded once, by the plan it is on.
        EXPECT_EQ(pictures.Decodes(), 2);
    }
    for (ManagPlan* p : {&loaded1, &loaded2})
    {
        ASSERT_EQ(p->GetFragments().size(), 1u) << p->orientNumber;
        BmpRectFrag* f = p->GetFragments().front();
        EXPECT_EQ(f->linkedBeginNode, p->NodeList().front()) << p->orientNumber;
        EXPECT_EQ(f->linkedEndNode, p->NodeList().back()) << p->orientNumber;
        EXPECT_EQ(f->orientNumber, p->orientNumber);
        EXPECT_TRUE(f->onPlan);
    }
    BmpRectFrag* reread = loaded2.GetFragments().front();
    EXPECT_EQ(reread->name, "other.png*1700000001");
    EXPECT_EQ(reread->scale, 2000.0);
    EXPECT_EQ(reread->scaley, 500.0);
    ExpectCorners(*reread, CornersOf(*second.GetFragments().front()), 1e-9, "plan 2");
    EXPECT_EQ(*reread->StreamBytes(), *second.GetFragments().front()->StreamBytes());

    for (const char* file : {"missing.tri", "spoilt.tri"})
    {
        ManagPlan again1(1), again2(2);
        XmlStorage storage;
        storage.OpenStorage((folder / file).string());
        StoredPictures pictures(&storage);
        const std::string text = storage.OpenWXmlStream("Plan");
        again1.LoadXml(text, &pictures);
        again2.LoadXml(text, &pictures);
        EXPECT_EQ(again1.GetFragments().size(), 1u) << file;
        EXPECT_TRUE(again2.GetFragments().empty()) << file;
        EXPECT_EQ(pictures.Dropped(), std::vector<std::string>{"other.png*1700000001"}) << file;
        again1.Clear();
        again2.Clear();
    }
    EXPECT_TRUE(user.Texts().empty());
    loaded1.Clear();
    loaded2.Clear();
    second.Clear();
    fs::remove_all(folder);
}
