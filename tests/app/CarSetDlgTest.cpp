// The car dialog "Автомобили" as a person uses it, over the shipped car
// templates: its lists chosen with the keyboard, its fields typed into, its
// buttons clicked, the preview clicked and turned with the wheel, and the car
// placed on the plan view by two clicks; the assertions are on the preview's
// car, the plan and the project record.
#include "StartedFrame.h"
#include "TwoPhotoScene.h"
#include "common/ProjectFileChecks.h"

#include "app/CarSetDlg.h"
#include "app/FragShowDlg.h"
#include "app/PlanView.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/Orientir.h"
#include "plan/BmpRectFrag.h"
#include "plan/CarFrag.h"
#include "plan/ManagS.h"
#include "platform/ListCombo.h"
#include "platform/Matrix.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr const char* kNoTemplates = "Не обнаружены шаблоны автомобилей. Переустановите программу.";

// Starts a whole application frame for each test and wraps the dialog's controls in helpers that
// find them by object name. The helpers go through the frame's current dialog on each call, so
// they keep working after it is closed and opened again.
class CarSetDlgTest : public ::testing::Test
{
protected:
    // Folders of each test's own: ctest runs the tests side by side.
    CarSetDlgTest()
        : started(std::string("car_set_dlg_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          frame(*started.frame), doc(*started.document), view(*PlanView::Instance()), plan(*doc.plans[1])
    {
    }

    // The command is a toggle, so this expects the dialog to be closed; called while it is open,
    // it would close it and return null.
    CarSetDlg* Open()
    {
        frame.OnCommand(32808);
        QApplication::processEvents();
        return frame.carSetDlg;
    }

    // A missing dialog or control is recorded as a failure that names the id, and null is
    // returned.
    template <class T>
    T* Control(const char* id) const
    {
        T* control = frame.carSetDlg ? frame.carSetDlg->findChild<T*>(id) : nullptr;
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    std::string Shown(const char* id) const { return Control<QLineEdit>(id)->text().toStdString(); }
    // The order is length, then width or height depending on the view, then baza and kapot. The
    // expected lists in the tests follow it.
    std::vector<std::string> Fields() const { return {Shown("10314"), Shown("10311"), Shown("10312"), Shown("10313")}; }
    std::string Chosen(const char* id) const { return Control<ListCombo>(id)->Text(); }
    std::string Caption() const { return Control<QLabel>("10319")->text().toStdString(); }

    // The list entry chosen with the keyboard, as a person picks it.
    void Choose(const char* id, int index)
    {
        ListCombo* list = Control<ListCombo>(id);
        list->setFocus();
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
    }
    // The old text is selected first so that typing replaces it. No Enter is sent, so the caller
    // decides when the field is taken.
    void Type(const char* id, const char* text)
    {
        QLineEdit* edit = Control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void Press(const char* id) { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }

    // Asked for anew each time, because choosing a template can put another car on the sheet.
    // Tests hold on to the pointer where they check that the same car stayed.
    CarFrag* PreviewCar() const { return frame.carSetDlg->Preview().Sheet().FindCarFrag(); }

    // Must stay the first member: the references below are bound from it in the constructor.
    StartedFrame started;
    CMainFrame& frame;
    CPraxaDoc& doc;
    PlanView& view;
    ManagPlan& plan;
};

// Millimetres for the saloon seen from above, in the order of Fields().
const std::vector<std::string> kSaloon = {"4100", "1700", "2424", "651"};

// Device pixels per world unit of a surface.
double Scale(const ViewPort& surface)
{
    // Measures the image of a one-unit step. Taking the difference of two points removes the
    // shift, and hypot keeps the result right if the surface is turned.
    const Matrix m = surface.GetMatrix();
    const PointF a = m.TransformPoint(PointF(0.0f, 0.0f)), b = m.TransformPoint(PointF(1.0f, 0.0f));
    return std::hypot(b.x - a.x, b.y - a.y);
}

// World y grows upwards and device y downwards, so y is negated before the matrix. With scale 30
// and shift (100, 330), world (2, 1) becomes (60 + 100, -30 + 330) = (160, 300).
QPointF DeviceOn(const ViewPort& surface, PointD world)
{
    const PointF d =
        surface.GetMatrix().TransformPoint(PointF(static_cast<float>(world.x), static_cast<float>(-world.y)));
    return QPointF(d.x, d.y);
}

// The mean of the corners is the centre at any rotation: (0,0), (4,0), (4,2), (0,2) give (2, 1).
PointD Centre(const BmpRectFrag& part)
{
    const PointD* c = part.Corners();
    return PointD((c[0].x + c[1].x + c[2].x + c[3].x) / 4.0, (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0);
}
} // namespace

TEST_F(CarSetDlgTest, TheFirstOpeningShowsTheSaloonFromAboveAndTheCommandClosesIt)
{
    ASSERT_TRUE(started.started);
    ASSERT_TRUE(frame.CommandAction(32808)->isEnabled());
    CarSetDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // 29 is the mode while the dialog is open; closing it by either way must bring the mode back
    // to 0.
    EXPECT_EQ(doc.toolMode, 29);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Автомобили");
    EXPECT_EQ(Chosen("10310"), "легковые");
    EXPECT_EQ(Chosen("10309"), "седан");
    EXPECT_EQ(Chosen("10308"), "сверху");
    EXPECT_EQ(Fields(), kSaloon);
    EXPECT_EQ(Caption(), "Ширина по зеркалам, мм");
    const CarFrag* car = PreviewCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->vid, 1);
    EXPECT_DOUBLE_EQ(car->dlina, 4100.0);
    EXPECT_TRUE(started.user.Texts().empty());

    // The command again closes it through the tools, as Esc does.
    frame.OnCommand(32808);
    EXPECT_EQ(frame.carSetDlg, nullptr);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_TRUE(frame.bModified);
    // Cleared so that the close by Esc has to set the mark itself.
    frame.bModified = false;
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(Control<QLineEdit>("10314"), Qt::Key_Escape);
    EXPECT_EQ(frame.carSetDlg, nullptr);
    // Reads the dialog after the frame has dropped its pointer, so closing must not destroy the
    // object at once.
    EXPECT_TRUE(dialog->closed);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_TRUE(frame.bModified);
}

TEST_F(CarSetDlgTest, TheListsChooseTheTemplates)
{
    ASSERT_TRUE(started.started);
    ASSERT_NE(Open(), nullptr);

    // A lorry has one body, chosen whatever the saloon list showed.
    Choose("10309", 3);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"4650", "1900", "2700", "880"}));
    Choose("10310", 1);
    EXPECT_EQ(Control<ListCombo>("10309")->count(), 1);
    EXPECT_EQ(Chosen("10309"), "2-х осн.борт");
    // The project record holds body 0, reset from 3, and class 1.
    EXPECT_EQ(doc.project.iCarList2, 0);
    EXPECT_EQ(doc.project.iCarList3, 1);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"6500", "2400", "3700", "1250"}));

    // From the side: the height's caption and the side-view pictures.
    Choose("10308", 1);
    EXPECT_EQ(Caption(), "Высота, мм");
    EXPECT_EQ(doc.project.iCarList1, 1);
    // Only the second field differs from the view from above, 2600 in place of 2400; the
    // lengthwise sizes belong to both views.
    EXPECT_EQ(Fields(), (std::vector<std::string>{"6500", "2600", "3700", "1250"}));
    const CarFrag* car = PreviewCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->vid, 2);
    // The digit before the extension tells the views apart, and all three parts must have changed,
    // not just one.
    for (const BmpRectFrag* part : {car->Pered(), car->Center(), car->Zad()})
        EXPECT_NE(part->name.find("2.png*"), std::string::npos) << part->name;

    // The view is kept across a change of class, so the saloon comes back with its height, 1352,
    // in place of its width of 1700.
    Choose("10310", 0);
    EXPECT_EQ(Chosen("10309"), "седан");
    EXPECT_EQ(Fields(), (std::vector<std::string>{"4100", "1352", "2424", "651"}));
    Choose("10308", 0);
    EXPECT_EQ(Caption(), "Ширина по зеркалам, мм");
    EXPECT_EQ(Fields(), kSaloon);
    EXPECT_TRUE(started.user.Texts().empty());
}

TEST_F(CarSetDlgTest, AppliedSizesComeBackAtTheNextOpening)
{
    ASSERT_TRUE(started.started);
    ASSERT_NE(Open(), nullptr);
    Type("10314", "4500");
    Press("10315");
    EXPECT_DOUBLE_EQ(PreviewCar()->dlina, 4500.0);
    EXPECT_TRUE(doc.project.bCarSizesSet);
    // The record keeps the sizes of both views together: the length first, the side-view height
    // 1352 fourth, then baza and kapot. The height is stored although the view from above does not
    // show it.
    EXPECT_EQ(doc.project.carSizes, (std::array<double, 6>{4500, 1700, 1700, 1352, 2424, 651}));

    // This call closes the dialog and the next opens a new one, so the sizes can only come from
    // the project record.
    frame.OnCommand(32808);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"4500", "1700", "2424", "651"}));
    EXPECT_DOUBLE_EQ(PreviewCar()->dlina, 4500.0) << "applied at once";
    EXPECT_DOUBLE_EQ(PreviewCar()->baza, 2424.0);

    // Enter takes the fields without applying them.
    Type("10314", "4700");
    QTest::keyClick(Control<QLineEdit>("10314"), Qt::Key_Return);
    // The dialog's own value moves to 4700 while the preview car stays at 4500, which separates
    // taking a field from applying it.
    EXPECT_DOUBLE_EQ(frame.carSetDlg->length, 4700.0);
    EXPECT_DOUBLE_EQ(PreviewCar()->dlina, 4500.0);
    ASSERT_NE(frame.carSetDlg, nullptr);

    // A car that cannot have the sizes keeps its own; what was typed is kept.
    Type("10313", "2300");
    Press("10315");
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Некорректные размеры."});
    EXPECT_DOUBLE_EQ(PreviewCar()->dlina, 4500.0);
    EXPECT_DOUBLE_EQ(PreviewCar()->kapot, 651.0);
    // The project record takes the typed values even though the car refused them, so record and
    // preview differ from here on.
    EXPECT_EQ(doc.project.carSizes, (std::array<double, 6>{4700, 1700, 1700, 1352, 2424, 2300}));

    // A field without a number is prompted for and nothing is applied.
    started.user.ClearRecords();
    Type("10313", "x");
    Press("10315");
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Введите число."});
    // The unreadable field leaves the value recorded by the previous attempt.
    EXPECT_DOUBLE_EQ(doc.project.carSizes[5], 2300.0);
}

TEST_F(CarSetDlgTest, MissingTemplatesAreReportedAndThePreviewKeepsItsCar)
{
    ASSERT_TRUE(started.started);
    const fs::path saloon = fs::path(started.environment.root) / "common" / "шаблоны" / "легковые" / "седан";
    ASSERT_TRUE(fs::exists(saloon / "zad2.frag"));
    // One lost part of the side view is enough to make that template unusable, while the view from
    // above remains complete. Both removals come before the dialog is opened and touch the test's
    // own folder.
    fs::remove(saloon / "zad2.frag");
    fs::remove_all(saloon.parent_path() / "джип");
    ASSERT_NE(Open(), nullptr);
    CarFrag* shown = PreviewCar();

    // The side view: the height is the field's default while the user has
    // not typed a width of his own.
    Choose("10308", 1);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{kNoTemplates});
    EXPECT_EQ(Caption(), "Высота, мм");
    EXPECT_EQ(Fields(), (std::vector<std::string>{"4100", "1352", "2424", "651"}));
    // The caption and fields have moved on to the side view, but the preview keeps the very same
    // car, still seen from above.
    EXPECT_EQ(PreviewCar(), shown);
    EXPECT_EQ(shown->vid, 1);

    Choose("10308", 0);
    // Typed while the view from above is shown, so the switch that follows has to choose between
    // this text and the default height.
    Type("10311", "1750");
    Choose("10308", 1);
    EXPECT_EQ(Shown("10311"), "1750") << "a width once typed stays the user's";

    Choose("10308", 0);
    // Stops at the body just before the removed one. The next choice is then a single key step and
    // can give exactly one message.
    Choose("10309", 2);
    shown = PreviewCar();
    started.user.ClearRecords();
    // The list still offers the body whose folder is gone; choosing it reports the loss and leaves
    // the car of 3900.
    Choose("10309", 3);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{kNoTemplates});
    EXPECT_EQ(PreviewCar(), shown);
    EXPECT_EQ(shown->dlina, 3900.0);
}

TEST_F(CarSetDlgTest, TheWheelAnywhereInTheDialogZoomsThePreview)
{
    ASSERT_TRUE(started.started);
    ASSERT_NE(Open(), nullptr);
    FragShowDlg& preview = frame.carSetDlg->Preview();
    ListCombo* classes = Control<ListCombo>("10310");
    // One wheel event, where it is sent, and the ratio by which the preview's scale should change.
    struct Row
    {
        const char* what;
        QWidget* target;
        QPoint angle;
        Qt::KeyboardModifiers keys;
        Qt::MouseButtons buttons;
        double factor;
    };
    const double step = ViewPort::kScreenZoomStep;
    // The direction counts and not the amount: an angle of 15 zooms as far as a full 120. Ctrl or
    // a held button turns a forward notch into a step back, and a sideways turn leaves the ratio
    // at 1.
    const Row rows[] = {
        {"forward", &preview, {0, 120}, Qt::NoModifier, Qt::NoButton, step},
        {"part of a notch forward", &preview, {0, 15}, Qt::NoModifier, Qt::NoButton, step},
        {"backwards", &preview, {0, -120}, Qt::NoModifier, Qt::NoButton, 1 / step},
        {"forward with Ctrl", &preview, {0, 120}, Qt::ControlModifier, Qt::NoButton, 1 / step},
        {"forward with a button held", &preview, {0, 120}, Qt::NoModifier, Qt::RightButton, 1 / step},
        {"sideways", &preview, {120, 0}, Qt::NoModifier, Qt::NoButton, 1.0},
        {"backwards over the class list", classes, {0, -120}, Qt::NoModifier, Qt::NoButton, 1 / step},
    };
    for (const Row& row : rows)
    {
        // Zooming carries over from row to row, so each row is measured against the scale just
        // before it.
        const double before = Scale(preview.viewPort);
        const QPointF at(10, 10);
        QWheelEvent event(at, row.target->mapToGlobal(at), QPoint(), row.angle, row.buttons, row.keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(row.target, &event);
        // The matrix works in single precision, hence a tolerance instead of equality.
        EXPECT_NEAR(Scale(preview.viewPort) / before, row.factor, 1e-5) << row.what;
    }
    // A combo box normally changes its choice on the wheel; here the turn must go to the preview
    // alone.
    EXPECT_EQ(classes->currentIndex(), 0) << "the list does not scroll";
}

TEST_F(CarSetDlgTest, ACarIsPlacedOnThePlanByTwoClicksAndDrawn)
{
    ASSERT_TRUE(started.started);
    std::int64_t now = 50000;
    // The view takes its time from this variable, so the spacing of clicks is set by the test and
    // not by the speed of the machine.
    view.clock = [&now] { return now; };
    ASSERT_NE(Open(), nullptr);
    FragShowDlg& preview = frame.carSetDlg->Preview();
    // The clicks are computed from the preview's matrix, so it must have been laid out to a real
    // size first.
    ASSERT_GT(preview.width(), 100);

    // Without an attachment point nothing is placed.
    Press("10307");
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Укажите точку привязки на фрагменте"});
    EXPECT_EQ(doc.toolMode, 29);

    // The attachment point at the middle of the car (4.1 m by 1.7 m).
    mouse::Click(&preview, DeviceOn(preview.viewPort, PointD(2.05, 0.85)));
    Press("10307");
    EXPECT_EQ(doc.toolMode, 10);
    ASSERT_NE(plan.ShapeBeingCreated(), nullptr);
    ASSERT_NE(plan.ShapeBeingCreated()->AsCar(), nullptr);

    // World (x, y) at device (100 + 30 x, 330 - 30 y) on the plan view.
    view.viewPort.matrix = Matrix(30.0f, 0.0f, 0.0f, 30.0f, 100.0f, 330.0f);
    QApplication::setActiveWindow(&frame);
    view.setFocus(Qt::OtherFocusReason);
    now += 1000;
    // The first click puts the attachment point down and the second gives the direction. They are
    // 5 m apart, which does not stretch the car of 4.1 m.
    mouse::Click(&view, DeviceOf(view, PointD(2.0, 1.0)));
    mouse::Click(&view, DeviceOf(view, PointD(2.0, 6.0)));
    EXPECT_EQ(plan.ShapeBeingCreated(), nullptr);
    ASSERT_EQ(plan.FigureList().size(), 1u);
    auto* car = plan.FigureList().front()->AsCar();
    ASSERT_NE(car, nullptr);
    // Along +y from the front end, the width towards -x, the anchor on the click.
    EXPECT_NEAR(car->vecBeg.x, 2.85, 1e-3);
    EXPECT_NEAR(car->vecBeg.y, -1.05, 1e-3);
    EXPECT_NEAR(car->Corners()[1].y, 3.05, 1e-3);
    EXPECT_NEAR(car->Corners()[3].x, 1.15, 1e-3);

    // Each part drawn where it lies.
    view.repaint();
    const QImage drawn = view.grab().toImage();
    for (const BmpRectFrag* part : {car->Pered(), car->Center(), car->Zad()})
    {
        // A part counts as drawn when the pixel at its centre is not white.
        const QPointF at = DeviceOf(view, Centre(*part));
        EXPECT_NE(drawn.pixelColor(int(at.x()), int(at.y())), QColor(Qt::white)) << part->name;
    }

    // "Отмена" drops the next car before it is placed.
    Press("10307");
    ASSERT_NE(plan.ShapeBeingCreated(), nullptr);
    Press("10317");
    EXPECT_EQ(plan.ShapeBeingCreated(), nullptr);
    EXPECT_EQ(plan.FigureList().size(), 1u);
}

TEST_F(CarSetDlgTest, CarsOfTwoPlansComeBackFromTheProjectFileWithTheirPicturesAndTheirOwnPlansNodes)
{
    ASSERT_TRUE(started.started);
    // Two photographs measure plan 1, two more taken from other stations
    // (another measuring object) plan 2; stereo point 1 lies at different
    // places on the two plans.
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    const std::string picture = started.environment.root + "снимок.png";
    // The scene is given pointers to these stations below, so the array has to outlive its use of
    // them.
    const pinhole::Station others[] = {{vec3::Make(-6.0, -2.0, 5.0), vec3::Make(1.0, 1.3, 0.0)},
                                       {vec3::Make(5.0, -7.0, 4.5), vec3::Make(1.0, 1.3, 0.0)}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(doc.photos.AddPhoto(picture));
        Manag& photo = *doc.photos.At(i + 2);
        // This number assigns the photograph to plan 2.
        photo.orientNumber = 2;
        auto* triangle = new Orientir;
        const char* names[] = {"A", "B", "C"};
        const Point3D vertices[] = {TwoPhotoScene::kA, TwoPhotoScene::kB, TwoPhotoScene::kC};
        for (int v = 0; v < 3; ++v)
        {
            // The corners are the same world triangle projected from the new station, so each
            // photograph can be fitted from its marks.
            const Point3D mark = others[i].Mark(scene.lens, vertices[v]);
            triangle->corners.AddVertex(MapNodeOrient(PointD(mark.x, mark.y), names[v]));
        }
        photo.MainList().Add(triangle);
        // Lets MarkOn project world points for this photograph as it does for the scene's own two.
        scene.stationOf[&photo] = &others[i];
    }
    Manag* const photos[] = {doc.photos.At(0), doc.photos.At(1), doc.photos.At(2), doc.photos.At(3)};
    doc.camera.FitAllPhotos();
    // Marks one world point on two neighbouring photographs. The loop runs twice with the roles
    // swapped, so each node refers to the other photograph's list.
    const auto markStereo = [&](std::size_t first, const Point3D& world)
    {
        Manag* a = photos[first];
        Manag* b = photos[first + 1];
        for (auto [photo, partner] : {std::pair{a, b}, std::pair{b, a}})
        {
            auto* node = new MapNode;
            // Both pairs use number 1 on purpose: the number alone does not tell the nodes apart,
            // and a lookup needs the page numbers too.
            node->SetNumberOnPhoto(1, &partner->MainList(), photo->photoNumber);
            node->position = scene.MarkOn(photo, world);
            photo->MainList().Add(node);
        }
    };
    markStereo(0, Point3D{1.0, 3.0, 0.0});
    markStereo(2, Point3D{2.5, 1.5, 0.0});
    // Follows the fitting and the marking, since the plan nodes are made from marks on photographs
    // whose poses are known.
    doc.photos.AddMissingPlanNodes();
    doc.EnsureOrientirs();
    const int page1 = photos[0]->photoNumber, page2 = photos[1]->photoNumber;
    const int page3 = photos[2]->photoNumber, page4 = photos[3]->photoNumber;
    ManagPlan& plan2 = *doc.plans[2];
    MapNode* stereo1 = plan.FindMapNode(1, page1, page2);
    MapNode* stereo2 = plan2.FindMapNode(1, page3, page4);
    ASSERT_NE(stereo1, nullptr);
    ASSERT_NE(stereo2, nullptr);
    ASSERT_NE(plan.FindOrientir(), nullptr);
    ASSERT_NE(plan2.FindOrientir(), nullptr);
    const PointD s1 = stereo1->position, s2 = stereo2->position;
    // One point serves both plans, because both measure the same triangle.
    const PointD b = plan.FindOrientir()->GetVertex(-2)->position;
    // The two points are about 2.1 m apart (1.5 m each way), so a car tied to the wrong plan's
    // node could not pass unnoticed.
    ASSERT_GT(std::hypot(s1.x - s2.x, s1.y - s2.y), 1.0);

    // Plan 1: a saloon from the side, 4500 long, from the stereo node to
    // vertex B; plan 2: a saloon from above from its stereo node to its B.
    std::int64_t now = 50000;
    view.clock = [&now] { return now; };
    ASSERT_NE(Open(), nullptr);
    FragShowDlg& preview = frame.carSetDlg->Preview();
    // Places the previewed car on whichever plan is current, so the plan is selected before the
    // call. The attachment point, 0.6 up from the edge, lies within the car in both views.
    const auto placeCar = [&](PointD from, PointD to)
    {
        mouse::Click(&preview, DeviceOn(preview.viewPort, PointD(2.0, 0.6)));
        Press("10307");
        ASSERT_NE(doc.CurrentPlan()->ShapeBeingCreated(), nullptr);
        view.viewPort.matrix = Matrix(30.0f, 0.0f, 0.0f, 30.0f, 100.0f, 330.0f);
        QApplication::setActiveWindow(&frame);
        view.setFocus(Qt::OtherFocusReason);
        // Clicks a second apart, as a person places the car.
        now += 1000;
        mouse::Click(&view, DeviceOf(view, from));
        now += 1000;
        mouse::Click(&view, DeviceOf(view, to));
        ASSERT_EQ(doc.CurrentPlan()->ShapeBeingCreated(), nullptr);
    };
    // The view is chosen before the length is typed and applied, so the car placed on plan 1 is
    // the side view at 4500.
    Choose("10308", 1);
    Type("10314", "4500");
    Press("10315");
    placeCar(s1, b);
    doc.SelectPlan(2);
    Choose("10308", 0);
    placeCar(s2, b);
    doc.SelectPlan(1);
    ASSERT_EQ(plan.GetCarFrags().size(), 1u);
    ASSERT_EQ(plan2.GetCarFrags().size(), 1u);
    const CarFrag* side = plan.GetCarFrags().front();
    const CarFrag* top = plan2.GetCarFrags().front();
    // The clicks fell exactly on the nodes, so the car must hold the nodes themselves and not just
    // their coordinates.
    ASSERT_EQ(side->linkedBeginNode, stereo1);
    ASSERT_EQ(side->linkedEndNode, plan.FindOrientir()->GetVertex(-2));
    ASSERT_EQ(top->linkedBeginNode, stereo2);
    EXPECT_EQ(side->vid, 2);
    EXPECT_DOUBLE_EQ(side->dlina, 4500.0);
    // name -> bytes of each part's picture
    const auto pictures = [](const CarFrag& car)
    {
        std::map<std::string, std::string> bytes;
        for (const BmpRectFrag* part : {car.Pered(), car.Center(), car.Zad()})
            bytes[part->name] = std::string(part->StreamBytes()->begin(), part->StreamBytes()->end());
        return bytes;
    };
    // Pictures and sizes are copied out here, so the comparison after reopening does not rest on
    // the old cars.
    const std::map<std::string, std::string> sidePictures = pictures(*side), topPictures = pictures(*top);
    const PointD sideCorner = side->Corners()[2];
    // The field shirina holds the second size of either view, which is the height for this car.
    const double sideHeight = side->shirina;
    frame.CloseTools(false);

    // "Сохранить как", then "Открыть" of the file.
    const std::string path = started.environment.root + "машины.tri";
    started.user.ScriptFile(path);
    frame.OnCommand(32817);
    ASSERT_TRUE(fs::exists(path));
    // The independent reading of the file is skipped where the tool is not installed; the
    // reopening below is checked either way.
    if (projectfiles::OlefileAvailable())
    {
        // Six pictures (two saloons, two views), each its own stream once,
        // with the bytes the cars hold.
        const projectfiles::OleView ole = projectfiles::ReadWithOlefile(path);
        int carStreams = 0;
        // Adds one for each stream whose name holds the picture ending and begins with the
        // saloon's prefix. Three parts in two views give six.
        for (const auto& [name, digest] : ole.digests)
            carStreams += name.find(".png*") != std::string::npos && name.rfind("sedan_", 0) == 0;
        EXPECT_EQ(carStreams, 6);
        for (const auto* set : {&sidePictures, &topPictures})
            for (const auto& [name, bytes] : *set)
            {
                ASSERT_EQ(ole.digests.count(name), 1u) << name;
                EXPECT_EQ(ole.digests.at(name), projectfiles::Md5(bytes)) << name;
            }
    }
    started.user.ScriptFile(path);
    frame.OnCommand(57601);
    EXPECT_TRUE(started.user.Texts().empty());

    // The plans are looked up again after opening, so the checks do not go through references
    // taken before it.
    ManagPlan& reopened1 = *doc.plans[1];
    ManagPlan& reopened2 = *doc.plans[2];
    ASSERT_EQ(reopened1.GetCarFrags().size(), 1u);
    ASSERT_EQ(reopened2.GetCarFrags().size(), 1u);
    const CarFrag* sideBack = reopened1.GetCarFrags().front();
    const CarFrag* topBack = reopened2.GetCarFrags().front();
    // The side view comes back as the plan's own car kind, same pictures
    // and size.
    EXPECT_EQ(sideBack->vid, 1);
    EXPECT_DOUBLE_EQ(sideBack->dlina, 4500.0);
    EXPECT_DOUBLE_EQ(sideBack->shirina, sideHeight);
    EXPECT_EQ(pictures(*sideBack), sidePictures);
    EXPECT_EQ(pictures(*topBack), topPictures);
    EXPECT_NEAR(sideBack->Corners()[2].x, sideCorner.x, 1e-6);
    EXPECT_NEAR(sideBack->Corners()[2].y, sideCorner.y, 1e-6);
    // Each tied to its own plan's nodes, plan 1 shown or not.
    MapNode* newStereo1 = reopened1.FindMapNode(1, page1, page2);
    MapNode* newStereo2 = reopened2.FindMapNode(1, page3, page4);
    ASSERT_NE(newStereo1, nullptr);
    ASSERT_NE(newStereo2, nullptr);
    EXPECT_EQ(sideBack->linkedBeginNode, newStereo1);
    EXPECT_EQ(sideBack->linkedEndNode, reopened1.FindOrientir()->GetVertex(-2));
    // Both nodes have number 1, so a link restored by number alone could end on plan 1's node.
    EXPECT_EQ(topBack->linkedBeginNode, newStereo2) << "plan 2's own node";
    EXPECT_EQ(topBack->linkedEndNode, reopened2.FindOrientir()->GetVertex(-2)) << "plan 2's own vertex";
}
