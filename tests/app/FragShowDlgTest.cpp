/*
 * Exercises the fragment preview on its own, with a real fragment file on disk. The fixture writes
 * a four-colour picture, saves it as a fragment and sizes the preview; the tests then load the
 * file, send mouse and wheel events straight to the widget, and check the pixels, the matrix, the
 * messages and the clone it hands out.
 */
#include "app/FragShowDlg.h"

#include "common/PictureFiles.h"
#include "model/MapNode.h"
#include "plan/BmpRectFrag.h"
#include "plan/FragmentLibraryDialog.h"
#include "plan/ManagS.h"
#include "platform/ScriptedUserService.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Stands in for the library dialog. It registers itself as the current one while it lives and
// withdraws with null at the end, so length texts sent to the library are collected here in order.
class LengthReadout : public FragmentLibraryDialog
{
public:
    LengthReadout() { RegisterFragmentLibraryDialog(this); }
    ~LengthReadout() override { RegisterFragmentLibraryDialog(nullptr); }
    void ShowLengthText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// A fragment file of a 400 x 100 picture 4100 mm long, made as the creation
// sheet makes one; a preview of 400 x 300 pixels.
class FragShowDlgTest : public ::testing::Test
{
protected:
    FragShowDlgTest()
    {
        // Each test a folder of its own: the tests run side by side.
        std::string pattern = (fs::temp_directory_path() / "fragShowDlg.XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer it is given, so the pattern has to be a
        // writable string and is read back as the folder's name.
        if (::mkdtemp(pattern.data()))
            folder = pattern;
        const std::string picture = (folder / "sign.png").string();
        testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(400, 100), "PNG"));
        ManagS sheet;
        auto* fragment = new BmpRectFrag;
        fragment->LoadPictureFile(picture);
        sheet.MainList().Add(fragment);
        // The picture is loaded and added first, then sized. At 4100 mm for 400 pixels, 100 pixels
        // make 1025 mm, so the fragment covers 4.1 by 1.025 m.
        sheet.SetFragmentSize(4100.0, 0.0);
        fragFile = (folder / "sign.frag").string();
        sheet.CreateFile(fragFile);
        sheet.SaveFrag();
        preview.resize(400, 300);
    }
    ~FragShowDlgTest() override { fs::remove_all(folder); }

    // World y grows upwards and widget y downwards, so y is negated on the way into the view
    // port's conversion and again on the way out.
    QPointF DeviceOf(PointD world) const
    {
        PointD device(world.x, -world.y);
        preview.viewPort.WorldToDevice(device);
        return QPointF(device.x, -device.y);
    }
    // A release reports no held buttons because the button is already up by then; a press reports
    // the button both as its cause and as held.
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, preview.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&preview, &event);
    }
    void Click(PointD world)
    {
        Mouse(QEvent::MouseButtonPress, DeviceOf(world), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, DeviceOf(world), Qt::LeftButton);
    }
    // Turns the wheel over the middle of the 400 x 300 preview and returns whether the preview
    // accepted the event.
    bool Wheel(int delta, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QWheelEvent event(QPointF(200, 150), preview.mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&preview, &event);
        return event.isAccepted();
    }
    // Attachment points are MapNode shapes in the same list as the fragment, so the cast tells
    // them apart.
    int Anchors()
    {
        int n = 0;
        for (Shape* s : preview.Sheet().MainList())
            n += dynamic_cast<MapNode*>(s) ? 1 : 0;
        return n;
    }

    // The user service and the readout come before the preview, so they exist when it is built and
    // are still there while it is destroyed.
    ScriptedUserService user;
    LengthReadout readout;
    fs::path folder;
    std::string fragFile;
    FragShowDlg preview{nullptr, true};
};
} // namespace

TEST_F(FragShowDlgTest, NothingShownAsksForAFragment)
{
    preview.FitToWindow();
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Укажите фрагмент из списка"});
    // A click on the empty preview sets no attachment point.
    Click(PointD(0, 0));
    EXPECT_TRUE(preview.Sheet().MainList().empty());
    // Nothing loaded and no point set: the caller gets null, not an empty shape.
    EXPECT_EQ(preview.CloneFragmentWithAnchor(), nullptr);
}

TEST_F(FragShowDlgTest, SelectedFragmentIsShownFittedWithItsLength)
{
    preview.LoadFragment(fragFile);
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_EQ(readout.texts, std::vector<std::string>{"Длина: 4100 мм"});

    // The picture lies from the origin along +x, fitted into the preview,
    // the right way round.
    const QImage shot = preview.grab().toImage();
    struct Case
    {
        PointD world;
        QColor colour;
    };
    // The quadrants meet at x = 2.05 and y = 0.5125, so the first four points lie well inside one
    // colour. The fifth, at y = 1.5, is above the picture's top edge at 1.025 and shows the
    // background.
    const Case cases[] = {
        {{0.4, 0.85}, testpictures::kTopLeft},    {{3.7, 0.85}, testpictures::kTopRight},
        {{0.4, 0.15}, testpictures::kBottomLeft}, {{3.7, 0.15}, testpictures::kBottomRight},
        {{2.0, 1.5}, QColor(Qt::white)},
    };
    for (const Case& c : cases)
    {
        const QPointF at = DeviceOf(c.world);
        EXPECT_EQ(QColor(shot.pixel(at.toPoint())), c.colour) << c.world.x << " " << c.world.y;
    }
    const QPointF start = DeviceOf(PointD(0, 0));
    const QPointF end = DeviceOf(PointD(4.1, 0));
    EXPECT_GT(end.x() - start.x(), 300.0); // fitted: most of the 400 pixels

    // The cursor 0.5 m right of the picture's start and 0.25 m up.
    std::vector<std::string> shown;
    QObject::connect(&preview, &FragShowDlg::coordinatesChanged,
                     [&](const QString& text) { shown.push_back(text.toStdString()); });
    // Sheet metres are reported in millimetres: 0.5 becomes 500 and 0.25 becomes 250.
    Mouse(QEvent::MouseMove, DeviceOf(PointD(0.5, 0.25)));
    EXPECT_EQ(shown, std::vector<std::string>{"x:500  y:250 мм"});
}

TEST_F(FragShowDlgTest, AClickSetsTheOneAttachmentPoint)
{
    preview.LoadFragment(fragFile);
    // A fragment is loaded but has no attachment point, so the clone is refused with a message.
    // That message stays the single one recorded up to the end of the test.
    EXPECT_EQ(preview.CloneFragmentWithAnchor(), nullptr);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Укажите точку привязки на фрагменте"});

    Click(PointD(1.0, 0.5));
    Click(PointD(2.0, 0.25)); // moves it
    EXPECT_EQ(Anchors(), 1);
    // Drawn red over the picture.
    const QImage shot = preview.grab().toImage();
    const QPointF at = DeviceOf(PointD(2.0, 0.25));
    bool red = false;
    // One pure red pixel within 4 pixels to either side is enough, so the test does not depend on
    // the marker's exact shape.
    for (int dx = -4; dx <= 4; ++dx)
        red = red || QColor(shot.pixel(at.toPoint() + QPoint(dx, 0))) == QColor(255, 0, 0);
    EXPECT_TRUE(red);

    // The caller owns the clone, hence the unique_ptr. It carries the last clicked point and the
    // length of 4100.
    std::unique_ptr<Shape> placed(preview.CloneFragmentWithAnchor());
    auto* fragment = dynamic_cast<BmpRectFrag*>(placed.get());
    ASSERT_NE(fragment, nullptr);
    EXPECT_NEAR(fragment->anchor.position.x, 2.0, 1e-4);
    EXPECT_NEAR(fragment->anchor.position.y, 0.25, 1e-4);
    EXPECT_EQ(fragment->scale, 4100.0);
    EXPECT_EQ(user.Texts().size(), 1u);
}

TEST_F(FragShowDlgTest, WheelZoomsAndTheMiddleButtonPans)
{
    preview.LoadFragment(fragFile);
    const float fitted = preview.viewPort.GetMatrix().M11();
    Mouse(QEvent::MouseMove, QPointF(200, 150));

    struct Case
    {
        int delta;
        Qt::KeyboardModifiers keys;
        float factor;
    };
    const float step = float(ViewPort::kScreenZoomStep);
    // The factors multiply to 1 (two steps in, two out, two without effect), which is why the
    // scale must end at the fitted one. With Ctrl or Shift held the event is still accepted, but
    // nothing is zoomed.
    const Case cases[] = {
        {120, Qt::NoModifier, step},        {-120, Qt::NoModifier, 1.0f / step},
        {15, Qt::NoModifier, step}, // a part of a notch counts by its sign
        {-15, Qt::NoModifier, 1.0f / step}, {120, Qt::ControlModifier, 1.0f},
        {-120, Qt::ShiftModifier, 1.0f},
    };
    for (const Case& c : cases)
    {
        const float before = preview.viewPort.GetMatrix().M11();
        EXPECT_TRUE(Wheel(c.delta, c.keys)) << c.delta;
        EXPECT_NEAR(preview.viewPort.GetMatrix().M11() / before, c.factor, 1e-5) << c.delta << " " << int(c.keys);
    }
    EXPECT_NEAR(preview.viewPort.GetMatrix().M11(), fitted, 1e-4);

    const float dx = preview.viewPort.GetMatrix().OffsetX();
    const float dy = preview.viewPort.GetMatrix().OffsetY();
    Mouse(QEvent::MouseButtonPress, QPointF(100, 100), Qt::MiddleButton);
    // Built by hand because a move during a drag has no causing button while the middle one is
    // held; Mouse would put the same button in both places.
    QMouseEvent drag(QEvent::MouseMove, QPointF(130, 90), preview.mapToGlobal(QPointF(130, 90)), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&preview, &drag);
    EXPECT_TRUE(preview.bPanning);
    EXPECT_EQ(preview.cursor().shape(), Qt::ClosedHandCursor);
    // From (100, 100) to (130, 90) the offsets change by +30 and -10, pixel for pixel.
    EXPECT_FLOAT_EQ(preview.viewPort.GetMatrix().OffsetX(), dx + 30.0f);
    EXPECT_FLOAT_EQ(preview.viewPort.GetMatrix().OffsetY(), dy - 10.0f);
    Mouse(QEvent::MouseButtonRelease, QPointF(130, 90), Qt::MiddleButton);
    EXPECT_FALSE(preview.bPanning);
    EXPECT_NE(preview.cursor().shape(), Qt::ClosedHandCursor);
}
