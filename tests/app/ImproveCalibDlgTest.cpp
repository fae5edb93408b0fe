/*
 * Drives the calibration tuning dialog through its real child controls and checks what it leaves
 * in the shared camera, the project, the database file and the recorded shell calls. The fixture
 * writes a small camera database, points the project at one entry and puts a different calibration
 * into the camera in use, so a test can tell loaded values from kept ones. That setup has to be
 * complete before a dialog is constructed, because the dialog loads the project's camera as it
 * opens. User input then goes to the sliders, lists and buttons as Qt events and signals.
 * Recomputations are counted through the left view redraws recorded by the shell.
 */
#include "app/ImproveCalibDlg.h"

#include "ScriptedPair.h"
#include "StartedFrame.h"

#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "platform/ImageButton.h"
#include "platform/ListCombo.h"
#include "platform/NumberText.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextFile.h"
#include "project/CameraDatabase.h"
#include "project/ProjectData.h"

#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Wraps the given fields unchecked, so a caller can leave some out to get an entry that does not
// load.
std::string Entry(const std::string& make, const std::string& model, const std::string& values)
{
    return "<Camera marka=\"" + make + "\">\r\n<model>" + model + "</model>\r\n" + values + "</Camera>\r\n";
}

// Lengths are in millimetres here but in metres in the loaded camera: fMm 6 becomes a focal of
// 0.006, and the diagonal 8 becomes 0.008.
std::string Values(const std::string& number, double cx, double fMm, double k1)
{
    // Tests compare 2000.6 and -0.2504 exactly after loading, so the text must keep every digit of
    // them.
    const auto text = [](double v) { return NumberText::FormatField(v); };
    return "<nomer>" + number + "</nomer>\r\n<width>4000</width>\r\n<height>3000</height>\r\n<cx>" + text(cx)
        + "</cx>\r\n<cy>1500</cy>\r\n<fpix>3000</fpix>\r\n<f_mm>" + text(fMm) + "</f_mm>\r\n<diag_mm>8</diag_mm>\r\n"
        + "<k1>" + text(k1) + "</k1>\r\n<k2>0</k2>\r\n<k3>0.5</k3>\r\n<p1>0</p1>\r\n<p2>0</p2>\r\n";
}

// Canon EOS 7: 6 mm, cx 2000.6, k1 -0.2504 (between the sliders' steps). Nikon
// D70 2: 8 mm, cx 2010, k1 0.
// Sony A7 5 lacks its focal length, so it does not load; Pentax K1 has no number.
const std::string kDatabase = "<baza>\r\n" + Entry("Canon", "EOS", Values("7", 2000.6, 6, -0.2504))
    + Entry("Nikon", "D70", Values("2", 2010, 8, 0))
    + Entry("Sony", "A7", "<nomer>5</nomer>\r\n<width>6000</width>\r\n<height>4000</height>\r\n")
    + Entry("Pentax", "K1", "<width>6000</width>\r\n") + "</baza>\r\n";

QStyleOptionSlider SliderOption(const QSlider& slider)
{
    // As QSlider draws itself (its own initStyleOption is not public).
    QStyleOptionSlider option;
    // Fills the direction, state and rectangle from the widget. It comes first because upsideDown
    // below reads the direction and the last line adds to the state.
    option.initFrom(&slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider.orientation();
    option.maximum = slider.maximum();
    option.minimum = slider.minimum();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    // For a horizontal slider without inverted appearance, only a right-to-left layout puts the
    // minimum on the right.
    option.upsideDown = option.direction == Qt::RightToLeft;
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.state |= QStyle::State_Horizontal;
    return option;
}

// The handle's rectangle in the slider's own coordinates, where mouse events are sent. It depends
// on the current position and size, so it must be asked for again after either changes.
QRect HandleRect(const QSlider& slider)
{
    const QStyleOptionSlider option = SliderOption(slider);
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}

class ImproveCalibDlgTest : public ::testing::Test
{
protected:
    // Sets up file, database, project and camera in that order; the tests construct the dialog
    // afterwards.
    ImproveCalibDlgTest()
    {
        // A folder per test: CTest runs the tests of one fixture side by side.
        const fs::path root = fs::path(TESTS_BINARY_DIR) / "improve_calib"
            / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, since one test rewrites the database file.
        fs::remove_all(root);
        fs::create_directories(root);
        path = (root / "calibration.xml").string();
        // Written before the database object is made from this path, so the entries are there
        // whenever it reads them.
        TextFile::WriteAtomic(path, kDatabase);
        project.cameraDatabase = std::make_shared<CameraDatabase>(path);
        project.marka = "Canon";
        project.model = "EOS";
        project.nomer = "7";
        SetProject(&project);
        // The camera in use before the dialog: a calibration of its own and
        // the project's focal length.
        camera.width = 1000;
        // 510 matches no database entry, so a test that still finds it knows nothing was loaded.
        camera.cx = 510;
        camera.k1 = 0.01;
        camera.fpix = 900;
        camera.SetFocal(0.004, false);
        // The project's own focal length of 5.5 mm differs from both the camera's 4 mm and the
        // entry's 6 mm, so the value found after opening shows which of the three won.
        camera.bfmod = true;
        camera.fmod = 0.0055;
    }
    // The registered pointer refers to a member of this fixture; it is withdrawn here, before the
    // members are destroyed.
    ~ImproveCalibDlgTest() override { SetProject(nullptr); }

    // Finds a control by object name and type. It uses EXPECT because a gtest ASSERT needs a
    // function returning void.
    template <class T>
    static T* Control(ImproveCalibDlg& dialog, const std::string& id)
    {
        T* control = dialog.findChild<T*>(QString::fromStdString(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // The slider ids start at 10463 and the label ids at 10471, each offset by the enumerator's
    // value. Reordering RefineSlider would make both helpers pick other controls.
    static QSlider* Slider(ImproveCalibDlg& dialog, RefineSlider which)
    {
        return Control<QSlider>(dialog, std::to_string(10463 + static_cast<int>(which)));
    }
    static std::string Label(ImproveCalibDlg& dialog, RefineSlider which)
    {
        return Control<QLabel>(dialog, std::to_string(10471 + static_cast<int>(which)))->text().toStdString();
    }
    // Make, model and number joined by spaces. An empty number leaves a trailing space, as in
    // "Pentax K1 ".
    static std::string Lists(ImproveCalibDlg& dialog)
    {
        return Control<ListCombo>(dialog, "10460")->Text() + " " + Control<ListCombo>(dialog, "10461")->Text() + " "
            + Control<ListCombo>(dialog, "10462")->Text();
    }
    // Chooses as a user would. Qt emits activated for user choices and not for a selection made in
    // code, so it is emitted by hand. A text absent from the list gives index -1 and ends the
    // helper before the signal.
    static void Choose(ListCombo* list, const std::string& text)
    {
        list->SetText(text);
        ASSERT_GE(list->currentIndex(), 0) << text;
        emit list->activated(list->currentIndex());
    }
    // Whether the sliders and the two buttons that act on the loaded camera work.
    static bool Working(ImproveCalibDlg& dialog)
    {
        // Both flags are tracked so that a mixture, with some controls on and some off, fails
        // instead of passing for "not working".
        bool all = true, none = true;
        for (int i = 10463; i <= 10470; ++i)
        {
            const bool on = Control<QSlider>(dialog, std::to_string(i))->isEnabled();
            all = all && on;
            none = none && !on;
        }
        for (const char* id : {"10479", "10480"})
        {
            const bool on = Control<ImageButton>(dialog, id)->isEnabled();
            all = all && on;
            none = none && !on;
        }
        EXPECT_TRUE(all || none) << "all together";
        EXPECT_TRUE(Control<ImageButton>(dialog, "10482")->isEnabled()) << "the database opens always";
        return all;
    }
    // Each recomputation redraws the left view once.
    int Refits() const { return shell.Count("RedrawView Left"); }

    std::string path;
    ProjectData project;
    // The dialog is constructed without arguments and reaches these objects by itself, so they
    // must exist before it and outlive it. Being fixture members, they outlive a dialog local to a
    // test body.
    DialogShell shell;
    ScriptedUserService user;
    Registered<CameraModel> camera;
};
} // namespace

TEST_F(ImproveCalibDlgTest, OpensOnTheProjectsCameraWithItsEntrysValues)
{
    ImproveCalibDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Уточнение калибровки камеры");
    EXPECT_EQ(Lists(dialog), "Canon EOS 7");
    EXPECT_FALSE(camera.bfmod) << "opening clears the project's focal length";
    EXPECT_EQ(Refits(), 1);
    EXPECT_TRUE(Working(dialog));

    // The camera holds the entry's values: placing the thumbs wrote nothing.
    EXPECT_DOUBLE_EQ(camera.focal, 0.006) << "the entry's, not the project's 5.5 mm";
    // The thumbs stand on whole steps: 2000.6 sits at 2000 and -0.2504 at -250. Had placing them
    // written back, the camera would now hold 2000 and -0.25.
    EXPECT_EQ(camera.cx, 2000.6);
    EXPECT_EQ(camera.k1, -0.2504);
    EXPECT_EQ(camera.k3, 0.5);

    // Focal steps are thousandths of a millimetre, centre steps whole pixels and coefficient steps
    // thousandths. Focal and centre ranges reach 2% either way, so 6000 gives 5880 to 6120. A
    // nonzero coefficient ranges from zero to twice its value, so -250 gives -500 to 0; a zero one
    // gets -100 to 100. The Cx label rounds 2000.6 to 2001 although its thumb is at 2000.
    const struct
    {
        RefineSlider slider;
        int minimum, maximum, position;
        const char* label;
    } placed[] = {
        {RefineSlider::Focal, 5880, 6120, 6000, "F=6.000 mm"}, {RefineSlider::Cx, 1960, 2040, 2000, "Cx=2001"},
        {RefineSlider::Cy, 1470, 1530, 1500, "Cy=1500"},       {RefineSlider::K1, -500, 0, -250, "K1=-0.250"},
        {RefineSlider::K2, -100, 100, 0, "K2=0.000"},          {RefineSlider::K3, 0, 1000, 500, "K3=0.500"},
        {RefineSlider::P1, -100, 100, 0, "P1=0.000"},          {RefineSlider::P2, -100, 100, 0, "P2=0.000"},
    };
    for (const auto& p : placed)
    {
        QSlider* slider = Slider(dialog, p.slider);
        EXPECT_EQ(slider->minimum(), p.minimum) << p.label;
        EXPECT_EQ(slider->maximum(), p.maximum) << p.label;
        EXPECT_EQ(slider->value(), p.position) << p.label;
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(Label(dialog, p.slider), p.label);
    }
    EXPECT_EQ(Control<QLabel>(dialog, "10483")->text().toStdString(), "");

    const struct
    {
        const char* id;
        const char* text;
        const char* toolTip;
    } buttons[] = {
        {"10480", "Сохранить изменения", "Сохранить изменения в базе"},
        {"10479", "Сбросить", "Вернуть начальные параметры калибровки"},
        {"10482", "База", "Открыть базу калибровок"},
    };
    for (const auto& b : buttons)
    {
        auto* button = Control<ImageButton>(dialog, b.id);
        EXPECT_EQ(button->text().toStdString(), b.text);
        EXPECT_EQ(button->toolTip().toStdString(), b.toolTip);
    }
    // The opening request is recorded by the scripted user service, and its path is not the
    // fixture's own database file.
    Control<ImageButton>(dialog, "10482")->click();
    ASSERT_EQ(user.DesktopOpens().size(), 1u);
    EXPECT_TRUE(user.DesktopOpens()[0].ends_with("source/calibration.xml")) << user.DesktopOpens()[0];
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(ImproveCalibDlgTest, EachFinishedMoveOfTheUserRefitsOnce)
{
    ImproveCalibDlg dialog;
    // The wider the slider, the fewer steps one pixel of mouse travel covers; the drag below has
    // to land exactly on 6060. Showing the dialog and processing events gives the sliders their
    // final geometry before the handle is measured.
    dialog.resize(900, dialog.height());
    dialog.show();
    QApplication::processEvents();
    // A running total: ++refits in an expectation means exactly one more recomputation, plain
    // refits means none.
    int refits = Refits();

    // A drag: the camera and the label follow every step, the refit waits for
    // the release.
    QSlider* focal = Slider(dialog, RefineSlider::Focal);
    const QPoint grip = HandleRect(*focal).center();
    mouse::Send(focal, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(focal->isSliderDown());
    // Moves one pixel at a time from the grip until the thumb reaches 6060; the width bounds the
    // loop if it never does.
    for (int dx = 1; dx < focal->width() && focal->sliderPosition() < 6060; ++dx)
        mouse::Move(focal, grip + QPoint(dx, 0), Qt::LeftButton);
    ASSERT_EQ(focal->sliderPosition(), 6060);
    EXPECT_DOUBLE_EQ(camera.focal, 0.00606);
    EXPECT_DOUBLE_EQ(camera.metresPerPixel, 0.00606 / 3000) << "through SetFocal";
    // The label after a user's move has no equals sign, unlike "F=6.000 mm" set when the thumb is
    // placed.
    EXPECT_EQ(Label(dialog, RefineSlider::Focal), "F 6.060 mm");
    EXPECT_EQ(Refits(), refits) << "none per drag position";
    // The release point does not matter: QSlider ends the drag without moving the thumb.
    mouse::Send(focal, QEvent::MouseButtonRelease, grip + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Refits(), ++refits);

    // A key step is a finished change of its own; a key at the end of the
    // range moves nothing and refits nothing.
    QSlider* k2 = Slider(dialog, RefineSlider::K2);
    k2->setFocus();
    QTest::keyClick(k2, Qt::Key_Right);
    EXPECT_EQ(camera.k2, 0.001);
    // After a move this label has two decimals, so 0.001 reads as 0.00.
    EXPECT_EQ(Label(dialog, RefineSlider::K2), "K2=0.00");
    EXPECT_EQ(Refits(), ++refits);
    QTest::keyClick(k2, Qt::Key_End);
    EXPECT_EQ(camera.k2, 0.1);
    EXPECT_EQ(Refits(), ++refits);
    QTest::keyClick(k2, Qt::Key_Right);
    EXPECT_EQ(Refits(), refits);

    // So is a wheel notch.
    QSlider* cx = Slider(dialog, RefineSlider::Cx);
    // A delta of 120 is one notch, but how many steps it makes depends on the system's scroll
    // setting. The checks therefore compare with the slider's value instead of a fixed number.
    mouse::Wheel(cx, HandleRect(*cx).center(), QPoint(0, -120));
    EXPECT_NE(cx->value(), 2000);
    EXPECT_EQ(camera.cx, cx->value());
    EXPECT_EQ(Label(dialog, RefineSlider::Cx), "Cx=" + std::to_string(cx->value()));
    EXPECT_EQ(Refits(), ++refits);

    // A click on the groove: its page steps are one change, refitted at the release.
    QSlider* k1 = Slider(dialog, RefineSlider::K1);
    // 40 pixels right of the handle lies on the groove, towards the maximum.
    const QPoint groove(HandleRect(*k1).right() + 40, HandleRect(*k1).center().y());
    mouse::Send(k1, QEvent::MouseButtonPress, groove, Qt::LeftButton, Qt::LeftButton);
    // A held press repeats page steps by timer, but no events are processed before the release, so
    // just one page is taken: -250 + 100 = -150, which is -0.15 in the camera.
    EXPECT_EQ(k1->value(), -250 + 100) << "a page: a fifth of the range";
    EXPECT_EQ(camera.k1, -0.15);
    EXPECT_EQ(Refits(), refits);
    mouse::Send(k1, QEvent::MouseButtonRelease, groove, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Refits(), ++refits);
    EXPECT_EQ(Label(dialog, RefineSlider::K1), "K1=-0.150");

    // "Сбросить": the entry's values again, thumbs placed without writing.
    Control<ImageButton>(dialog, "10479")->click();
    EXPECT_DOUBLE_EQ(camera.focal, 0.006);
    EXPECT_EQ(camera.k1, -0.2504);
    EXPECT_EQ(camera.k2, 0);
    EXPECT_EQ(focal->value(), 6000);
    EXPECT_EQ(Label(dialog, RefineSlider::Focal), "F=6.000 mm");
    EXPECT_EQ(Refits(), ++refits);
}

TEST_F(ImproveCalibDlgTest, TheTunedCalibrationIsSavedIntoItsEntry)
{
    ImproveCalibDlg dialog;
    dialog.show();
    QSlider* cx = Slider(dialog, RefineSlider::Cx);
    cx->setFocus();
    // The step counts from the thumb's 2000, not from the camera's 2000.6, so the saved value is
    // 2001.
    QTest::keyClick(cx, Qt::Key_Right);
    QSlider* p2 = Slider(dialog, RefineSlider::P2);
    p2->setFocus();
    QTest::keyClick(p2, Qt::Key_Left);
    Control<ImageButton>(dialog, "10480")->click();
    EXPECT_TRUE(user.Messages().empty()) << "no message";

    // Read back by a database that starts from the file, into a fresh camera.
    const CameraDatabase reread(path);
    CameraModel loaded;
    bool hasMain = false;
    ASSERT_TRUE(reread.LoadCamera("Canon", "EOS", "7", hasMain, false, loaded));
    EXPECT_EQ(loaded.cx, 2001);
    EXPECT_EQ(loaded.p2, -0.001);
    EXPECT_DOUBLE_EQ(loaded.focal, 0.006);
    EXPECT_DOUBLE_EQ(loaded.diag, 0.008);
    // This slider was not touched, so the saved number keeps the digits finer than a slider step.
    EXPECT_EQ(loaded.k1, -0.2504);

    // The entry went from the file meanwhile: told, and the file stays.
    const std::string edited = "<baza>\r\n" + Entry("Nikon", "D70", Values("2", 2010, 8, 0)) + "</baza>\r\n";
    TextFile::WriteAtomic(path, edited);
    Control<ImageButton>(dialog, "10480")->click();
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Фотоаппарат с данными параметрами в базе не обнаружен."});
    EXPECT_EQ(TextFile::ReadBytes(path), edited);
}

TEST_F(ImproveCalibDlgTest, OnlyACameraThatLoadsBecomesTheProjectsCamera)
{
    ImproveCalibDlg dialog;
    auto* makes = Control<ListCombo>(dialog, "10460");
    auto* models = Control<ListCombo>(dialog, "10461");
    QSlider* cx = Slider(dialog, RefineSlider::Cx);
    cx->setFocus();
    QTest::keyClick(cx, Qt::Key_Right); // a tuned value the failed choices must keep
    int refits = Refits();

    // Sony A7 5 lacks values: told, the camera in use whole, the lists back on it.
    Choose(makes, "Sony");
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Фотоаппарат с данными параметрами в базе не обнаружен."});
    EXPECT_EQ(Lists(dialog), "Canon EOS 7");
    EXPECT_EQ(project.marka + " " + project.model + " " + project.nomer, "Canon EOS 7");
    EXPECT_EQ(camera.cx, 2001);
    // The Sony entry does have a width, 6000. Finding 4000 shows that the failed load copied none
    // of its fields into the camera.
    EXPECT_EQ(camera.width, 4000);
    EXPECT_TRUE(Working(dialog));
    EXPECT_EQ(Refits(), refits);

    // Pentax K1 has no number: the lists stay for the next choice, but they
    // name no camera, so nothing can be tuned or saved under them.
    user.ClearRecords();
    Choose(makes, "Pentax");
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Укажите все параметры цифровой камеры."});
    EXPECT_EQ(Lists(dialog), "Pentax K1 ");
    EXPECT_FALSE(Working(dialog));
    EXPECT_EQ(camera.cx, 2001);

    // Nikon D70 2 loads: the project's camera, refitted, the sliders on it.
    user.ClearRecords();
    Choose(makes, "Nikon");
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_EQ(Lists(dialog), "Nikon D70 2");
    EXPECT_EQ(project.marka + " " + project.model + " " + project.nomer, "Nikon D70 2");
    EXPECT_EQ(camera.cx, 2010);
    EXPECT_DOUBLE_EQ(camera.focal, 0.008);
    EXPECT_EQ(Slider(dialog, RefineSlider::Focal)->value(), 8000);
    EXPECT_TRUE(Working(dialog));
    // Counted from before the Sony and Pentax choices, so the single increase also shows that
    // neither of them refitted.
    EXPECT_EQ(Refits(), refits + 1);
    Choose(models, "D70");
    EXPECT_EQ(Refits(), refits + 2) << "choosing the model loads it again";
}

TEST_F(ImproveCalibDlgTest, AProjectCameraThatDoesNotLoadLeavesNothingToTune)
{
    // "8" is a number the Canon EOS does not have in the database; the empty one leaves the camera
    // unspecified.
    for (const char* number : {"8", ""})
    {
        project.nomer = number;
        ImproveCalibDlg dialog;
        EXPECT_FALSE(dialog.CameraLoaded()) << number;
        EXPECT_FALSE(Working(dialog)) << number;
        EXPECT_EQ(camera.cx, 510) << "the camera in use stays whole";
        EXPECT_DOUBLE_EQ(camera.focal, 0.004);
        // The shell is shared by both rounds, so zero holds for each opening.
        EXPECT_EQ(Refits(), 0);
        // A project camera that fails at opening is passed over silently, whereas the same failure
        // after a choice in the lists is told.
        EXPECT_TRUE(user.Messages().empty());
    }
}

TEST_F(ImproveCalibDlgTest, EscClosesItAsItsCloseBoxDoes)
{
    for (bool closeBox : {false, true})
    {
        // Both rounds share one shell, so its record is emptied for the count of CloseTools to
        // cover one dialog.
        shell.calls.clear();
        ImproveCalibDlg dialog;
        dialog.show();
        if (closeBox)
            dialog.close();
        else
            QTest::keyClick(Slider(dialog, RefineSlider::K1), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.closed);
        EXPECT_EQ(shell.Count("CloseTools"), 1);
        EXPECT_EQ(camera.k1, -0.2504) << "Esc moves no slider";
    }
}
