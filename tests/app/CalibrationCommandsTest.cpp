/*
 * Runs the two camera dialogs through the main frame's commands and watches what they leave behind
 * in the frame, the camera and the saved project. The frame keeps a pointer to each open dialog
 * and clears it on closing, while the dialog object lives on until its deferred deletion runs, so
 * the tests check both moments. The calibration tests build a two-photograph scene first and write
 * its camera to the database before the dialog opens, because opening loads it. Refits are counted
 * from the progress dialog's show events and confirmed by the left photograph's pose.
 */
#include "StartedFrame.h"
#include "TwoPhotoScene.h"

#include "app/CalibKvaDlg.h"
#include "app/ImproveCalibDlg.h"
#include "app/ProcCalcDlg.h"
#include "model/Manag.h"
#include "model/NewShape.h"
#include "platform/CompoundFile.h"
#include "platform/CompoundStream.h"
#include "platform/DataFolders.h"
#include "platform/TextFile.h"
#include "project/CameraDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A widget released with deleteLater stays alive until its DeferredDelete event is delivered.
// Delivering those events here lets a QPointer turn null inside the test body, with no return to
// the event loop.
void DestroyLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Counts the "Расчет" progress dialog each time it shows: once per refit of
// every photograph.
class CalcProgressCount : public QObject
{
public:
    // A filter on the application object sees events for every widget of the main thread, so the
    // progress dialog is noticed without a pointer to it.
    CalcProgressCount() { qApp->installEventFilter(this); }
    ~CalcProgressCount() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<ProcCalcDlg*>(watched))
            ++shown;
        // False lets the event travel on, so counting does not change how the dialog behaves.
        return false;
    }
};

// The camera of the two-photograph scene as its database entry.
void WriteSceneCamera(CPraxaDoc& doc)
{
    const std::string path = DataFolders::CameraDatabasePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The principal point is the centre of the 400 by 300 frame, (200, 150), and the distortion
    // terms are zero, which makes this a plain pinhole camera.
    TextFile::WriteAtomic(path,
                          "<baza>\r\n<Camera marka=\"Scene\">\r\n<model>Pinhole</model>\r\n<nomer>1</nomer>\r\n"
                          "<width>400</width>\r\n<height>300</height>\r\n<cx>200</cx>\r\n<cy>150</cy>\r\n"
                          "<fpix>300</fpix>\r\n<f_mm>6</f_mm>\r\n<diag_mm>10</diag_mm>\r\n<k1>0</k1>\r\n"
                          "<k2>0</k2>\r\n<k3>0</k3>\r\n<p1>0</p1>\r\n<p2>0</p2>\r\n</Camera>\r\n</baza>\r\n");
    ProjectSettings& project = Project();
    // The entry has to be in memory before a dialog looks it up by the three names set below. A
    // failure here leaves this helper but not the calling test.
    ASSERT_TRUE(project.cameraDatabase->Reload());
    project.marka = "Scene";
    project.model = "Pinhole";
    project.nomer = "1";
    (void)doc;
}

// Finds where to grab the handle by asking the slider's own style. The option is filled in by hand
// because QSlider keeps its own filling method protected.
QPoint HandleCentre(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.tickPosition = slider.tickPosition();
    option.state |= QStyle::State_Horizontal;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
}
// The settings stream of a saved project, as its text.
std::string CommonData(const std::string& path)
{
    // Any step that fails gives an empty text, in which no tag is found, so the callers' searches
    // fail instead of passing by accident.
    CompoundFile file;
    std::shared_ptr<CompoundStream> stream;
    std::vector<std::uint8_t> bytes;
    if (file.Open(path) != kStgOk || file.OpenStream("commonData", stream) != kStgOk
        || stream->ReadAll(bytes) != kStgOk)
        return std::string();
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(CalibrationCommandsTest, BothCameraDialogsAreToolsThatCloseAsTheirRowsSay)
{
    StartedFrame started("camera_dialogs");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    Manag* left = frame.ViewManag(ShellView::Left);
    Manag* right = frame.ViewManag(ShellView::Right);

    // "Новая камера": opened and closed by its command, the photographs'
    // tools ended first, the project not marked.
    frame.bModified = false;
    frame.OnCommand(32825);
    QPointer<CalibKvaDlg> calib = frame.calibKvaDlg;
    ASSERT_FALSE(calib.isNull());
    EXPECT_TRUE(calib->isVisible());
    // Both photographs get an unfinished shape, so that closing the dialog has something to end on
    // each side.
    left->StartNewShape(6);
    right->StartNewShape(6);
    frame.OnCommand(32825);
    EXPECT_EQ(frame.calibKvaDlg, nullptr);
    EXPECT_NE(left->CurrentMode(), left->NewShapeMode());
    EXPECT_NE(right->CurrentMode(), right->NewShapeMode());
    EXPECT_FALSE(frame.bModified) << "its row does not mark the project";
    DestroyLater();
    EXPECT_TRUE(calib.isNull());

    // "Уточнение калибровки": opening it closes the other; Esc closes it
    // through the frame, which marks the project.
    frame.OnCommand(32825);
    calib = frame.calibKvaDlg;
    frame.OnCommand(32826);
    EXPECT_EQ(frame.calibKvaDlg, nullptr);
    QPointer<ImproveCalibDlg> improve = frame.improveCalibDlg;
    ASSERT_FALSE(improve.isNull());
    EXPECT_FALSE(frame.bModified);
    // The key goes to a child control, where it lands when that control has the focus, and must
    // reach the dialog from there.
    QApplication::setActiveWindow(improve);
    QTest::keyClick(improve->findChild<QSlider*>("10466"), Qt::Key_Escape);
    EXPECT_EQ(frame.improveCalibDlg, nullptr);
    EXPECT_TRUE(frame.bModified) << "its row marks the project";
    DestroyLater();
    EXPECT_TRUE(improve.isNull() && calib.isNull());

    // Esc in the new-camera dialog closes it the same way, unmarked.
    frame.bModified = false;
    frame.OnCommand(32825);
    calib = frame.calibKvaDlg;
    ASSERT_FALSE(calib.isNull());
    QTest::keyClick(calib->findChild<QLineEdit*>("10437"), Qt::Key_Escape);
    EXPECT_EQ(frame.calibKvaDlg, nullptr);
    EXPECT_FALSE(frame.bModified);
    DestroyLater();
    EXPECT_TRUE(calib.isNull());
}

TEST(CalibrationCommandsTest, ARefinedFocalLengthRefitsThePhotographsOnceAtTheRelease)
{
    StartedFrame started("refine_refit");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    WriteSceneCamera(doc);
    Manag* left = frame.ViewManag(ShellView::Left);
    ASSERT_TRUE(left->currentPose.computed);

    // Created after the scene is built, so fits made while preparing it are not counted.
    CalcProgressCount refits;
    // Set beforehand so that finding it false below proves that opening the dialog cleared it.
    doc.camera.bfmod = true;
    frame.OnCommand(32826);
    ImproveCalibDlg* dialog = frame.improveCalibDlg;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->CameraLoaded());
    EXPECT_FALSE(doc.camera.bfmod);
    EXPECT_EQ(refits.shown, 1) << "the camera loaded on opening";
    const Point3D fitted = left->currentPose.position;

    // The principal point dragged to its end: the photographs follow only
    // once the slider is let go.
    QSlider* cx = dialog->findChild<QSlider*>("10464");
    ASSERT_NE(cx, nullptr);
    ASSERT_EQ(cx->maximum(), 204);
    // The layout must settle at the new width before the handle is located, or the press would
    // miss it.
    dialog->resize(900, dialog->height());
    QApplication::processEvents();
    const QPoint grip = HandleCentre(*cx);
    mouse::Send(cx, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // Moves one pixel at a time until the slider stands at 204, four above the camera's 200; the
    // slider's width bounds the loop if that is not reached.
    for (int dx = 1; dx < cx->width() && cx->sliderPosition() < 204; ++dx)
        mouse::Move(cx, grip + QPoint(dx, 0), Qt::LeftButton);
    EXPECT_EQ(doc.camera.cx, 204);
    EXPECT_EQ(refits.shown, 1);
    // Exact equality is meant: a pose that was not recomputed keeps the same bits.
    EXPECT_EQ(left->currentPose.position.x, fitted.x) << "no refit while dragging";
    // QSlider takes no position from a release, so sending the starting point does not undo the
    // drag.
    mouse::Send(cx, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(refits.shown, 2);
    EXPECT_NE(left->currentPose.position.x, fitted.x) << "refitted with the new principal point";
    frame.OnCommand(32826);
    EXPECT_EQ(frame.improveCalibDlg, nullptr);
}

TEST(CalibrationCommandsTest, AProjectSavedAfterTheRefinementOpenedHasNoRefinedFocalLength)
{
    StartedFrame started("refine_bfmod");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    WriteSceneCamera(doc);
    doc.camera.bfmod = true;

    // "Сохранить как" before and after the dialog is opened.
    const std::string before = started.environment.root + "до.tri", after = started.environment.root + "после.tri";
    started.user.ScriptFile(before);
    frame.OnCommand(32817);
    // The starting value has to be seen in the file first; otherwise the 0 found later would not
    // show that opening the dialog changed it.
    ASSERT_NE(CommonData(before).find("<bfmod>1</bfmod>"), std::string::npos) << CommonData(before);
    frame.OnCommand(32826);
    ASSERT_NE(frame.improveCalibDlg, nullptr);
    started.user.ScriptFile(after);
    frame.OnCommand(32817);
    EXPECT_NE(CommonData(after).find("<bfmod>0</bfmod>"), std::string::npos) << CommonData(after);
    EXPECT_TRUE(started.user.Texts().empty());
}
