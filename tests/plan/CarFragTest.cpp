/*
 * Drives a three-part car drawing from template files through sizing, placing, copying, mouse
 * editing and saving, and checks the geometry at each stage against hand-computed points. The
 * first fixture writes coloured templates to a temporary folder and builds cars from them; the
 * second adds a plan, a recording shell and an image, so that clicks and painting run as in the
 * plan view. Sizes go in as millimetres while positions on the plan are in metres. Most checks
 * follow the car's first corner, its direction and the 5 mm overlap at each of the two joints.
 */
#include "plan/CarFrag.h"

#include "common/PictureFiles.h"
#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "model/EditShapePlan.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/StoredPictures.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "model/XmlStorage.h"
#include "plan/BmpRectFrag.h"
#include "plan/ManagS.h"
#include "platform/CompoundStream.h"
#include "platform/Graphics.h"
#include "platform/ScriptedUserService.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utime.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
fs::path TemporaryFolder(const std::string& stem)
{
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. If it
    // fails, the plain stem is returned without being created; WriteTemplates creates the folder
    // itself.
    std::string pattern = (fs::temp_directory_path() / (stem + ".XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / stem;
}

// One colour per part, so that a probe of the plan tells them apart.
const QColor kPartColours[3] = {QColor(220, 40, 40), QColor(40, 200, 40), QColor(40, 40, 220)};
// The index is shared with kPartColours and with the lengths given to WriteTemplates: 0 front, 1
// centre, 2 rear. The names also start the template file names, as in pered1.frag.
const char* const kParts[3] = {"pered", "center", "zad"};

// A folder of templates as the shipped ones are made: for each part a PNG of
// its colour, made a fragment file of its length and the car's width.
void WriteTemplates(const fs::path& folder, int view, const double (&lengths)[3], double width,
                    const std::string& prefix = "")
{
    fs::create_directories(folder);
    for (int i = 0; i < 3; ++i)
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(kPartColours[i]);
        const std::string stem = prefix + kParts[i] + std::to_string(view);
        const fs::path png = folder / (stem + ".png");
        testpictures::WriteFile(png.string(), testpictures::Encode(image, "PNG"));
        // The modification time becomes part of the picture's stored name, such as
        // pered1.png*1700000000, which the stream test searches for. It is therefore fixed before
        // the picture is loaded.
        const utimbuf times{1700000000, 1700000000};
        ::utime(png.c_str(), &times);
        auto* part = new BmpRectFrag;
        part->LoadPictureFile(png.string());
        ManagS sheet;
        sheet.MainList().Add(part);
        sheet.SetFragmentSize(lengths[i], width);
        // The prefix goes into the PNG name but not here: view 2 keeps side_pered2.png inside
        // pered2.frag, since LoadTemplates is given just a folder and a view number.
        sheet.CreateFile((folder / (std::string(kParts[i]) + std::to_string(view) + ".frag")).string());
        sheet.SaveFrag();
    }
}

void ExpectNear(PointD actual, PointD expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// The distance is in metres only if dir has length 1, as the callers make sure by dividing by the
// hypotenuse.
PointD Plus(PointD p, PointD dir, double d) { return PointD(p.x + d * dir.x, p.y + d * dir.y); }

// The sedan of the templates: parts 651, 2424 and 1025 mm, 1700 mm wide.
class CarFragTest : public ::testing::Test
{
protected:
    CarFragTest() : folder(TemporaryFolder("carFrag"))
    {
        WriteTemplates(folder, 1, {651, 2424, 1025}, 1700);
        WriteTemplates(folder, 2, {651, 2424, 1025}, 1352, "side_");
    }
    ~CarFragTest() override { fs::remove_all(folder); }

    std::unique_ptr<CarFrag> Sedan(int view = 1)
    {
        auto car = std::make_unique<CarFrag>();
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A failed load is reported and the test goes on with the car as it is.
        EXPECT_TRUE(car->LoadTemplates(folder.string(), view));
        return car;
    }

    ScopedProject project;
    // Records the messages shown to the user. Tests that compare Texts() with an exact list clear
    // the records first, so that earlier messages don't count.
    ScriptedUserService user;
    fs::path folder;
};
} // namespace

TEST_F(CarFragTest, TemplatesGiveTheNaturalSizeAndThePartsTheirPlaces)
{
    std::unique_ptr<CarFrag> car = Sedan();
    EXPECT_EQ(car->dlina, 4100.0);
    EXPECT_EQ(car->shirina, 1700.0);
    EXPECT_EQ(car->baza, 2424.0);
    EXPECT_EQ(car->kapot, 651.0);
    EXPECT_EQ(car->vid, 1);
    EXPECT_TRUE(car->TemplatesLoaded());
    // Each joint overlaps by 5 mm. The centre starts at 651 / 1000 - 0.005 = 0.646, and the rear,
    // after two joints, at (651 + 2424) / 1000 - 0.010 = 3.065.
    EXPECT_NEAR(car->CentreOffset(), 0.646, 1e-12);
    EXPECT_NEAR(car->RearOffset(), 3.065, 1e-12);
    // Laid from the origin along +x, each part at its real size.
    ASSERT_TRUE(car->HasParts());
    ExpectNear(car->Center()->Corners()[0], PointD(0.646, 0), 1e-12, "centre");
    ExpectNear(car->Zad()->Corners()[0], PointD(3.065, 0), 1e-12, "rear");
    // The rear part ends at 4.09, 10 mm short of the nominal 4.1, because its length stays 1025 mm
    // while both overlaps pull it forward.
    ExpectNear(car->Zad()->Corners()[2], PointD(3.065 + 1.025, 1.7), 1e-12, "rear c3");
    EXPECT_EQ(car->Pered()->scale, 651.0);
    EXPECT_EQ(car->Pered()->scaley, 1700.0);
    // The preview fits to the parts.
    EXPECT_EQ(car->GetBoundPoints().size(), 12u);

    std::unique_ptr<CarFrag> side = Sedan(2);
    EXPECT_EQ(side->vid, 2);
    EXPECT_EQ(side->shirina, 1352.0);
    EXPECT_TRUE(user.Texts().empty());

    // No templates: another view, a missing file, a folder that is not there.
    CarFrag none;
    EXPECT_FALSE(none.LoadTemplates(folder.string(), 3));
    EXPECT_FALSE(none.LoadTemplates(folder.string(), 0));
    EXPECT_FALSE(none.LoadTemplates((folder / "nowhere").string(), 1));
    // View 2 loaded from this folder a moment ago, so removing a single part file shows that one
    // missing part is enough to refuse the view.
    fs::remove(folder / "zad2.frag");
    EXPECT_FALSE(none.LoadTemplates(folder.string(), 2));
    // The front and centre files of view 2 still exist, so this also checks that a failed load
    // leaves no half-built car behind.
    EXPECT_FALSE(none.HasParts());
    EXPECT_FALSE(none.TemplatesLoaded());
}

TEST_F(CarFragTest, DimensionsAreTakenOnlyWhenACarCanHaveThem)
{
    // A comparison with NaN is false, so a test such as "reject when below zero" would let it
    // through. The rows with nan and inf guard against a range check written that way.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double length, width, base, overhang;
        bool accepted;
    };
    const Case cases[] = {
        {4100, 1700, 2424, 1676, true}, // base + overhang = length: a rear part of length 0
        {4100, 1700, 2424, 1677, false}, {4100, 1700, 2424, 0, true},   {4500, 1800, 2600, 900, true},
        {4100, 0, 2424, 651, false},     {0, 1700, 2424, 651, false},   {4100, 1700, 0, 651, false},
        {4100, -1700, 2424, 651, false}, {4100, 1700, 2424, -1, false}, {-4100, 1700, -2424, 651, false},
        {nan, 1700, 2424, 651, false},   {4100, nan, 2424, 651, false}, {4100, 1700, 2424, inf, false},
        {inf, 1700, 2424, 651, false},
    };
    for (const Case& c : cases)
    {
        // A fresh car for each row: the rejected rows compare against the template sizes, which an
        // accepted row before them would have changed.
        std::unique_ptr<CarFrag> car = Sedan();
        user.ClearRecords();
        const std::string what = std::to_string(c.length) + " " + std::to_string(c.width) + " " + std::to_string(c.base)
            + " " + std::to_string(c.overhang);
        EXPECT_EQ(car->SetDimensions(c.length, c.width, c.base, c.overhang), c.accepted) << what;
        if (c.accepted)
        {
            EXPECT_TRUE(user.Texts().empty()) << what;
            EXPECT_EQ(car->dlina, c.length);
            EXPECT_EQ(car->kapot, c.overhang);
            EXPECT_EQ(car->type, 1);
            EXPECT_EQ(car->kyzov, 1);
            // The rear part takes what is left of the length: 4500 - 2600 - 900 = 1000 mm, and 0
            // in the first row, which is still accepted.
            EXPECT_EQ(car->Zad()->scale, c.length - c.base - c.overhang) << what;
            EXPECT_NEAR(car->Zad()->Width(), (c.length - c.base - c.overhang) / 1000.0, 1e-12) << what;
            EXPECT_NEAR(car->Center()->Corners()[0].x, c.overhang / 1000.0 - 0.005, 1e-12) << what;
        }
        else
        {
            // A refusal shows exactly one message and must be complete: had any field been stored
            // before the check failed, the comparisons below would find it changed.
            EXPECT_EQ(user.Texts(), std::vector<std::string>{"Некорректные размеры."}) << what;
            EXPECT_EQ(car->dlina, 4100.0) << what;
            EXPECT_EQ(car->shirina, 1700.0) << what;
            EXPECT_EQ(car->kapot, 651.0) << what;
            EXPECT_EQ(car->type, 0) << what;
        }
    }
}

TEST_F(CarFragTest, PlacedByTheAnchorAlongTheDirection)
{
    struct Case
    {
        PointD a, b;
        double overhang;
    };
    // Above (along +y, width towards -x), below, left, and steep lines, where
    // a circle about P would lose digits; the last with a zero overhang,
    // whose centre part starts 5 mm behind the front.
    const Case cases[] = {
        {{10, 10}, {10, 20}, 651},     {{10, 10}, {10, 0}, 651}, {{10, 10}, {0, 10}, 651},
        {{10, 10}, {10.001, 30}, 651}, {{-3, 2}, {4, -5}, 651},  {{10, 10}, {10.001, 30}, 0},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CarFrag> car = Sedan();
        ASSERT_TRUE(car->SetDimensions(4100, 1700, 2424, c.overhang));
        // In metres from the car's first corner: 0.5 along the car and 0.2 across it. This point
        // of the car lands on the first plan point.
        car->anchor.position = PointD(0.5, 0.2);
        car->GetPointVector() = {DimPoint(c.a), DimPoint(c.b)};
        car->PlaceFromPoints();
        const double d = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
        // n is dir turned a quarter left and gives the side the width extends to. For the first
        // row dir is (0, 1) and n is (-1, 0).
        const PointD dir((c.b.x - c.a.x) / d, (c.b.y - c.a.y) / d), n(-dir.y, dir.x);
        // Steps back from the first plan point by the anchor. For the first row that gives (10 +
        // 0.2, 10 - 0.5) = (10.2, 9.5).
        const PointD p(c.a.x - 0.5 * dir.x - 0.2 * n.x, c.a.y - 0.5 * dir.y - 0.2 * n.y);
        const std::string what = std::to_string(c.b.x) + "," + std::to_string(c.b.y);
        ExpectNear(car->vecBeg, p, 1e-12, what + " vecBeg");
        ExpectNear(car->Corners()[1], Plus(p, dir, 4.1), 1e-12, what + " c2");
        ExpectNear(car->Corners()[3], Plus(p, n, 1.7), 1e-12, what + " c4");
        ExpectNear(car->Pered()->Corners()[0], p, 1e-12, what + " front");
        ExpectNear(car->Center()->Corners()[0], Plus(p, dir, c.overhang / 1000.0 - 0.005), 1e-12, what + " centre");
        ExpectNear(car->Zad()->Corners()[0], Plus(p, dir, (c.overhang + 2424) / 1000.0 - 0.01), 1e-12, what + " rear");
        ExpectNear(car->Zad()->Corners()[2], Plus(Plus(p, dir, 4.09), n, 1.7), 1e-12, what + " rear c3");
    }
    // The first row exactly: along +y, the width towards -x.
    std::unique_ptr<CarFrag> car = Sedan();
    car->GetPointVector() = {DimPoint(PointD(10, 10)), DimPoint(PointD(10, 20))};
    car->PlaceFromPoints();
    EXPECT_EQ(car->Corners()[1], PointD(10, 14.1));
    EXPECT_EQ(car->Corners()[3], PointD(8.3, 10));
    // Equal points leave the car where it was.
    car->GetPointVector()[1] = car->GetPointVector()[0];
    // Two equal points give no direction to lay the car along, so the placing has to stop before
    // dividing by their distance.
    car->PlaceFromPoints();
    EXPECT_EQ(car->Corners()[1], PointD(10, 14.1));
}

TEST_F(CarFragTest, CopiesShareThePicturesAndAreSizedAgain)
{
    std::unique_ptr<CarFrag> car = Sedan();
    ASSERT_TRUE(car->SetDimensions(4500, 1800, 2600, 900));
    car->anchor.position = PointD(1, 0.5);
    car->GetPointVector() = {DimPoint(PointD(0, 0)), DimPoint(PointD(0, 5))};
    car->PlaceFromPoints();
    ShapeList list;
    // Puts the original in a list first, so that the checks on ownerList and listPosition prove
    // the clone does not take over its place there.
    list.Add(car.get());
    std::unique_ptr<Shape> clone(car->Clone());
    auto* copy = dynamic_cast<CarFrag*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ownerList, nullptr);
    EXPECT_FALSE(copy->listPosition.has_value());
    EXPECT_EQ(copy->dlina, 4500.0);
    EXPECT_EQ(copy->anchor.position, PointD(1, 0.5));
    EXPECT_EQ(copy->Zad()->scale, 1000.0);
    EXPECT_EQ(copy->Center()->scale, 2600.0);
    // StreamBytes() gives a pointer, so equality here means both cars use the very same bytes, not
    // two buffers with equal contents.
    EXPECT_EQ(copy->Pered()->StreamBytes(), car->Pered()->StreamBytes());
    for (int i = 0; i < 4; ++i)
        ExpectNear(copy->Corners()[i], car->Corners()[i], 0, "outline");
    ExpectNear(copy->Zad()->Corners()[2], car->Zad()->Corners()[2], 1e-12, "rear part");
    list.clear();
}

namespace
{
// The car on a plan as the plan view drives it: a stereo node 1 at (10, 10)
// and a mono node 2 of photograph 3 at (20, 10); about 26 pixels a metre.
class CarOnPlanTest : public CarFragTest
{
protected:
    CarOnPlanTest()
    {
        plan.AddStereoNode(Point3D{10, 10, 0}, 1, 1, 2, nullptr, nullptr);
        stereo = dynamic_cast<MapNode*>(plan.NodeList().back());
        plan.AddMonoNode(Point3D{20, 10, 0}, 3, nullptr);
        mono = dynamic_cast<MapNodeMono*>(plan.NodeList().back());
        mono->SetNumberAndPhoto(2, 3);
        shell.plan = &plan;
        shell.planNodes = &plan.NodeList();
        shell.planFigures = &plan.FigureList();
        view.InitMatrix();
        view.Resize(image.width(), image.height());
        // Comes after Resize, since the scale depends on the image size. The width decides it: 800
        // / 30 is about 26.7 pixels a metre, less than the 600 / 20 = 30 the height would allow.
        view.FitRect(RectD(0, 0, 30, 20), 0);
    }
    // Empties the plan while the shell, image and view still exist; members are destroyed after
    // this body has run.
    ~CarOnPlanTest() override { plan.Clear(); }

    // Plan y grows upwards and image rows grow downwards. The sign of y is changed before the
    // matrix is applied and again on its result, which then counts rows from the top.
    PointD Device(PointD world) const
    {
        PointD device(world.x, -world.y);
        view.WorldToDevice(device);
        return PointD(device.x, -device.y);
    }
    QColor PixelAt(PointD world) const
    {
        const PointD d = Device(world);
        return image.pixelColor(int(std::lround(d.x)), int(std::lround(d.y)));
    }
    // Painting is part of the move, not just a way to see it: the tests read hovered, vecBeg and
    // the corners straight after this call. The mouse point must therefore be set before
    // PaintPlan.
    void MoveTo(PointD world)
    {
        view.SetMousePoint(Device(world));
        image.fill(Qt::white);
        Graphics g(&image);
        plan.PaintPlan(g, view);
    }
    // Moves and paints first, so that the click meets a plan that has already reacted to the
    // cursor at that place.
    void ClickAt(PointD world)
    {
        MoveTo(world);
        plan.CurrentMode()->OnClick(view);
    }
    // Placed as the car dialog starts it: a clone with its anchor, by two clicks.
    CarFrag* PlaceByClicks(PointD a, PointD b, PointD anchor = PointD(0.5, 0.2))
    {
        std::unique_ptr<CarFrag> car = Sedan();
        car->anchor.position = anchor;
        // The template car dies with this function, while the clone is handed to the plan and
        // lives on in its figure list. The returned pointer is valid until the plan is cleared.
        auto* placed = static_cast<CarFrag*>(car->Clone());
        placed->onPlan = true;
        plan.StartCreating(placed);
        ClickAt(a);
        EXPECT_FALSE(placed->IsComplete());
        ClickAt(b);
        EXPECT_TRUE(placed->IsComplete());
        plan.EndTool();
        plan.CommitUndo();
        return placed;
    }
    void StartMoving()
    {
        shell.toolMode = 15;
        plan.SetCurrentMode(plan.EditShapePlanMode());
    }

    RecordingShell shell;
    ManagPlan plan{1};
    MapNode* stereo = nullptr;
    MapNodeMono* mono = nullptr;
    QImage image{800, 600, QImage::Format_ARGB32_Premultiplied};
    ViewPort view;
};

// The part colours differ by at least 160 in two channels, so a tolerance under 8 absorbs small
// drawing differences without confusing two parts.
bool IsPartColour(const QColor& seen, int part)
{
    const QColor& c = kPartColours[part];
    return std::abs(seen.red() - c.red()) < 8 && std::abs(seen.green() - c.green()) < 8
        && std::abs(seen.blue() - c.blue()) < 8;
}
} // namespace

TEST_F(CarOnPlanTest, PlacedByTwoClicksOnNodesAndDrawnPartByPart)
{
    // Both clicks miss their nodes by a few centimetres, about a pixel. The checks below expect
    // the exact node positions, so the points must have snapped.
    CarFrag* car = PlaceByClicks({10.03, 9.98}, {20.02, 10.04});
    ASSERT_EQ(plan.FigureList().size(), 1u);
    EXPECT_EQ(plan.FigureList().front(), car);
    EXPECT_EQ(car->linkedBeginNode, stereo);
    EXPECT_EQ(car->linkedEndNode, mono);
    EXPECT_EQ(car->GetPointVector()[0], stereo->GetDimPoint());
    EXPECT_EQ(car->GetPointVector()[1].page3, 3);
    // The node at (10, 10) less the anchor (0.5, 0.2), with the car along +x.
    ExpectNear(car->vecBeg, PointD(9.5, 9.8), 1e-12, "vecBeg");

    MoveTo({0, 0});
    // Each part shows in its own stretch of the car: front 9.5..10.15,
    // centre to 12.57, rear to 13.59 along x.
    for (auto [x, part] : {std::pair{9.8, 0}, std::pair{11.4, 1}, std::pair{13.3, 2}})
        EXPECT_TRUE(IsPartColour(PixelAt({x, 10.6}), part)) << x << " " << PixelAt({x, 10.6}).name().toStdString();
    // Just past the end of the car, 9.5 + 4.1 = 13.6, at a height where the parts were found.
    EXPECT_EQ(PixelAt({14.0, 10.6}), QColor(Qt::white));
}

TEST_F(CarOnPlanTest, CarriedTurnedAndDroppedByThreeClicks)
{
    CarFrag* car = PlaceByClicks({10, 10}, {20, 10}, PointD(0, 0));
    StartMoving();
    MoveTo({11, 10.5});
    EXPECT_TRUE(car->hovered);
    ClickAt({11, 10.5});
    EXPECT_EQ(car->editState, 1);
    EXPECT_FALSE(shell.editAllowed);
    // Carried by the cursor: 2 m right, 1 m up.
    MoveTo({13, 11.5});
    ExpectNear(car->vecBeg, PointD(12, 11), 1e-5, "carried");
    // The second click sets the new anchor, 1 m along and 0.5 across.
    ClickAt({13, 11.5});
    EXPECT_EQ(car->editState, 2);
    // The cursor (13, 11.5) less the first corner (12, 11). Changing the anchor alone would shift
    // the car, so its point on the plan has to change along with it.
    ExpectNear(car->anchor.position, PointD(1, 0.5), 1e-5, "anchor");
    ExpectNear(car->vecBeg, PointD(12, 11), 1e-5, "not jumped");
    // Turned about it towards the cursor, straight up.
    MoveTo({13, 18});
    // The anchor stays at (13, 11.5). With the car pointing up, the first corner is 1 m below it
    // and 0.5 m to the right, at (13.5, 10.5).
    ExpectNear(car->Corners()[1], PointD(13.5, 10.5 + 4.1), 1e-5, "turning");
    // Counted before the last click, so that commits made earlier, while placing, don't affect the
    // check for exactly one more.
    const std::size_t commits = std::count(shell.calls.begin(), shell.calls.end(), "CommitPlanEdit");
    ClickAt({13, 18});
    EXPECT_EQ(car->editState, 0);
    EXPECT_TRUE(shell.editAllowed);
    EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "CommitPlanEdit"), long(commits + 1));
    ExpectNear(car->vecBeg, PointD(13.5, 10.5), 1e-5, "dropped");
    // Editing leaves the ties of placing.
    EXPECT_EQ(car->linkedBeginNode, stereo);

    // Esc mid-drag: where it was carried, and the plan open to edits again.
    MoveTo({12.5, 12});
    ClickAt({12.5, 12});
    ASSERT_EQ(car->editState, 1);
    MoveTo({13.5, 12});
    // Ending the mode in mid-drag must also release the lock taken by the first click, or the
    // shell would go on refusing edits.
    plan.CurrentMode()->Finish();
    EXPECT_EQ(car->editState, 0);
    EXPECT_TRUE(shell.editAllowed);
}

TEST_F(CarOnPlanTest, ThePlanTurnsAndMovesTheCarWithBothPoints)
{
    CarFrag* car = PlaceByClicks({10, 10}, {20, 10}, PointD(0, 0));
    // Tied or not, both points go: nothing else moves a car with its nodes.
    car->Shift(Point3D{1, 2, 0});
    EXPECT_EQ(car->GetPointVector()[0].x, 11.0);
    EXPECT_EQ(car->GetPointVector()[1].y, 12.0);
    ExpectNear(car->vecBeg, PointD(11, 12), 1e-12, "shifted");
    car->Rotate(std::acos(-1.0) / 2, PointD(11, 12));
    // A quarter turn about the first corner: the 4.1 m length now runs up from y = 12, and the 1.7
    // m width runs left from x = 11 to 9.3.
    ExpectNear(car->Corners()[1], PointD(11, 16.1), 1e-9, "turned");
    ExpectNear(car->Corners()[3], PointD(9.3, 12), 1e-9, "turned across");
}

TEST_F(CarOnPlanTest, PlanStreamRoundTripInTheOwnPlanWithBrokenRecordsDropped)
{
    // Plan 2 has nodes of the same numbers at other places.
    ManagPlan second(2);
    second.AddStereoNode(Point3D{-3, 7, 0}, 1, 1, 2, nullptr, nullptr);
    MapNode* secondStereo = dynamic_cast<MapNode*>(second.NodeList().back());

    CarFrag* first = PlaceByClicks({10, 10}, {20, 10});
    std::unique_ptr<CarFrag> side = Sedan(2);
    ASSERT_TRUE(side->SetDimensions(4300, 1400, 2500, 700));
    side->orientNumber = 2;
    // Both values are exact binary fractions and fit in the ten decimals written, so they can be
    // compared with EXPECT_EQ after loading.
    side->anchor.position = PointD(0.25, 0.125);
    side->GetPointVector() = {secondStereo->GetDimPoint(), DimPoint(PointD(-3, 0))};
    side->linkedBeginNode = secondStereo;
    side->PlaceFromPoints();
    CarFrag* sideCar = side.get();
    // Ownership passes to the second plan here. sideCar remains usable for the comparisons until
    // second.Clear() at the end.
    second.FigureList().PushBack(side.release());

    XmlDoc doc;
    doc.CreateRoot("Plan");
    plan.SaveXml(doc);
    second.SaveXml(doc);
    const std::string text = doc.ToString();
    EXPECT_NE(text.find("<Object type=\"CarFrag\">"), std::string::npos);
    EXPECT_NE(text.find("<smx>0.2500000000</smx>"), std::string::npos);
    EXPECT_NE(text.find("<dlina>4300</dlina>"), std::string::npos);
    EXPECT_NE(text.find("<vid>2</vid>"), std::string::npos);

    // The parts' pictures as a project keeps them: one stream per name; a
    // bad record of each kind after the good ones.
    std::string broken = text;
    const std::string tail = "</Plan>";
    // Plan 1 was saved first, so the first car found is its own. Both broken records are copies of
    // it, and 9 is the length of the closing tag.
    std::string bad = text.substr(text.find("<Object type=\"CarFrag\">"));
    bad = bad.substr(0, bad.find("</Object>") + 9);
    std::string badSize = bad, badPicture = bad;
    badSize.replace(badSize.find("<shirina>1700</shirina>"), 23, "<shirina>-1700</shirina>");
    // Renames the picture to one for which no stream is written below, so the record is well
    // formed but its picture can't be found.
    badPicture.replace(badPicture.find("pered1.png*1700000000"), 21, "gone.png*1700000000");
    broken.insert(broken.rfind(tail), badSize + "\n" + badPicture + "\n");

    const fs::path file = folder / "cars.tri";
    {
        XmlStorage storage;
        storage.CreateStorage(file.string());
        storage.WriteStringStream(broken, "Plan");
        std::vector<std::string> written;
        for (ManagPlan* p : {&plan, &second})
            for (CarFrag* car : p->GetCarFrags())
                for (const BmpRectFrag* part : {car->Pered(), car->Center(), car->Zad()})
                {
                    // Parts that share a name share one stream, so a name already written is
                    // skipped.
                    if (std::find(written.begin(), written.end(), part->name) != written.end())
                        continue;
                    written.push_back(part->name);
                    std::shared_ptr<CompoundStream> stream;
                    ASSERT_GE(storage.CreateStream(stream, part->name), 0);
                    ASSERT_TRUE(part->SaveImageToStream(*stream));
                }
        storage.Commit();
        storage.Close();
    }

    // Loaded with plan 1 shown, as a project opens.
    ManagPlan loaded1(1), loaded2(2);
    // The nodes are added before LoadXml, so that the loaded cars find something to tie to by
    // number.
    loaded1.AddStereoNode(Point3D{10, 10, 0}, 1, 1, 2, nullptr, nullptr);
    loaded1.AddMonoNode(Point3D{20, 10, 0}, 3, nullptr);
    dynamic_cast<MapNodeMono*>(loaded1.NodeList().back())->SetNumberAndPhoto(2, 3);
    loaded2.AddStereoNode(Point3D{-3, 7, 0}, 1, 1, 2, nullptr, nullptr);
    // The shell shows plan 1 while both plans load. Node 1 exists in both, so a car of plan 2 that
    // looked its node up in the shown plan would be tied to the wrong one.
    shell.plan = &loaded1;
    shell.planNodes = &loaded1.NodeList();
    user.ClearRecords();
    {
        XmlStorage storage;
        storage.OpenStorage(file.string());
        StoredPictures pictures(&storage);
        const std::string stored = storage.OpenWXmlStream("Plan");
        loaded1.LoadXml(stored, &pictures);
        loaded2.LoadXml(stored, &pictures);
        EXPECT_EQ(pictures.Dropped(), std::vector<std::string>{"gone.png*1700000000"});
    }
    // One message although both plans read the same text: the record with the negative width
    // carries plan 1's number.
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Некорректные размеры."});

    ASSERT_EQ(loaded1.GetCarFrags().size(), 1u);
    ASSERT_EQ(loaded2.GetCarFrags().size(), 1u);
    const CarFrag* back1 = loaded1.GetCarFrags().front();
    const CarFrag* back2 = loaded2.GetCarFrags().front();
    EXPECT_EQ(back1->linkedBeginNode, loaded1.NodeList().front());
    EXPECT_EQ(back1->linkedEndNode, loaded1.NodeList().back());
    EXPECT_EQ(back2->linkedBeginNode, loaded2.NodeList().front());
    EXPECT_EQ(back2->linkedEndNode, nullptr);
    EXPECT_TRUE(back2->onPlan);
    // The side-view car: same pictures and size, read back as view 1.
    EXPECT_EQ(back2->vid, 1);
    EXPECT_EQ(back2->dlina, 4300.0);
    EXPECT_EQ(back2->shirina, 1400.0);
    EXPECT_EQ(back2->Zad()->name, sideCar->Zad()->name);
    // Compares contents, not pointers, because the loaded picture came from the storage and has
    // its own buffer.
    EXPECT_EQ(*back2->Zad()->StreamBytes(), *sideCar->Zad()->StreamBytes());
    EXPECT_EQ(back2->anchor.position, PointD(0.25, 0.125));
    for (int i = 0; i < 4; ++i)
    {
        ExpectNear(back1->Corners()[i], first->Corners()[i], 1e-9, "plan 1 outline");
        ExpectNear(back2->Corners()[i], sideCar->Corners()[i], 1e-9, "plan 2 outline");
    }
    ExpectNear(back2->Zad()->Corners()[2], sideCar->Zad()->Corners()[2], 1e-9, "plan 2 rear part");
    loaded1.Clear();
    loaded2.Clear();
    second.Clear();
}
