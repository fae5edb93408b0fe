/*
 * Drives the lens focus dialog with a camera set to 6 mm and scripted residuals, and checks what
 * its slider, buttons and keys do to the camera. Moving the slider changes camera.focal at once,
 * while a refit is counted when the slider is released or the default button is clicked. After a
 * release the list and the statistic are filled again from pair.residuals, so a test swaps that
 * vector before the release. The camera and the residuals are in metres, the slider in thousandths
 * of a millimetre, the texts in millimetres.
 */
#include "app/NewFocusDlg.h"

#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "platform/ScriptedUserService.h"
#include "ScriptedPair.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
class NewFocusDlgTest : public ::testing::Test
{
protected:
    NewFocusDlgTest()
    {
        camera.fpix = 1000.0;
        camera.SetFocal(0.006, false);
        pair.camera = &camera;
        // 1, 2, 3, 50 and 60 mm.
        pair.residuals = {0.001, -0.002, 0.003, 0.050, -0.060};
    }

    template <class T>
    T* Control(NewFocusDlg& dialog, const char* id)
    {
        // The object name is the control's id. EXPECT is used because ASSERT cannot return from a
        // function that has a result.
        T* control = dialog.findChild<T*>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    DialogShell shell;
    ScriptedUserService user;
    // Declared before the pair, which keeps a pointer to it, so the camera is destroyed after the
    // pair.
    Registered<CameraModel> camera;
    ScriptedPair pair;
};
}

TEST_F(NewFocusDlgTest, OpensOnTheFocalLengthInUse)
{
    NewFocusDlg dialog(nullptr, &pair);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Уточнение фокуса объектива");
    auto* slider = Control<QSlider>(dialog, "1103");
    // The range is 1% to each side of the focal length: 0.006 m is 6000, and 60 less or more gives
    // 5940 and 6060.
    EXPECT_EQ(slider->minimum(), 5940);
    EXPECT_EQ(slider->maximum(), 6060);
    EXPECT_EQ(slider->value(), 6000);
    EXPECT_EQ(camera.defaultFocal, 0.006);
    EXPECT_EQ(camera.focal, 0.006); // showing the position sets nothing
    EXPECT_EQ(Control<QLabel>(dialog, "1105")->text().toStdString(), "Фокус: 6.000 mm");
    // 0.816 is sqrt(2/3), the deviation of the magnitudes 1, 2 and 3 about their mean 2; the list
    // below still shows all five residuals.
    EXPECT_EQ(Control<QLabel>(dialog, "10417")->text().toStdString(), "Сред.квадр 0.816 mm");
    auto* list = Control<QTreeWidget>(dialog, "10427");
    ASSERT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "-2.000");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "delt, mm");
    EXPECT_EQ(Control<QPushButton>(dialog, "1031")->text().toStdString(), "Фокус по умолчанию");
    EXPECT_EQ(Control<QPushButton>(dialog, "10418")->text().toStdString(), "Сохранить фокус для этого проекта");
    EXPECT_EQ(pair.refits, 0);
}

TEST_F(NewFocusDlgTest, KeyboardMovesTheFocalLengthAndTheMouseReleaseRefits)
{
    NewFocusDlg dialog(nullptr, &pair);
    auto* slider = Control<QSlider>(dialog, "1103");
    auto* focusLabel = Control<QLabel>(dialog, "1105");
    slider->setFocus();
    PressKey(slider, Qt::Key_Up);
    EXPECT_EQ(slider->value(), 6001);
    EXPECT_DOUBLE_EQ(camera.focal, 0.006001);
    EXPECT_EQ(focusLabel->text().toStdString(), "Фокус: 6.001 mm");
    EXPECT_EQ(pair.refits, 0);

    // A drag: the text follows every step, the refit waits for the release.
    pair.residuals = {0.001, 0.004};
    slider->setSliderDown(true);
    slider->setValue(6030);
    EXPECT_EQ(focusLabel->text().toStdString(), "Фокус: 6.030 mm");
    EXPECT_EQ(pair.refits, 0);
    slider->setSliderDown(false);
    EXPECT_EQ(pair.refits, 1);
    EXPECT_DOUBLE_EQ(camera.focal, 0.00603);
    EXPECT_EQ(Control<QTreeWidget>(dialog, "10427")->topLevelItemCount(), 2);
    EXPECT_EQ(Control<QLabel>(dialog, "10417")->text().toStdString(), "Сред.квадр 0.000 mm");

    // Fewer than two residuals left: no statistic.
    pair.residuals = {0.001};
    slider->setSliderDown(true);
    slider->setSliderDown(false);
    EXPECT_EQ(Control<QLabel>(dialog, "10417")->text().toStdString(), "Сред.квадр");
}

TEST_F(NewFocusDlgTest, DefaultFocusAndSavedFocus)
{
    camera.bfmod = true;
    NewFocusDlg dialog(nullptr, &pair);
    auto* slider = Control<QSlider>(dialog, "1103");
    slider->setSliderDown(true);
    // 6060 is the top of the range; the slider would clamp anything higher.
    slider->setValue(6100 - 40);
    slider->setSliderDown(false);
    Control<QPushButton>(dialog, "1031")->click();
    EXPECT_EQ(camera.focal, 0.006);
    EXPECT_FALSE(camera.bfmod);
    EXPECT_EQ(slider->value(), 6000);
    EXPECT_EQ(slider->maximum(), 6060);
    // One refit for the release, one for the default button.
    EXPECT_EQ(pair.refits, 2);

    // Set past the dialog: 6100 lies outside the slider's range, so the 6.1 mm saved below can
    // only come from the camera, not from the slider's position.
    camera.SetFocal(0.0061, false);
    Control<QPushButton>(dialog, "10418")->click();
    EXPECT_TRUE(camera.bfmod);
    EXPECT_EQ(camera.fmod, 0.0061);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Фокус для данного файла изменен на 6.1 mm"});
}

TEST_F(NewFocusDlgTest, KeysHelpAndClosing)
{
    NewFocusDlg dialog(nullptr, &pair);
    dialog.show();
    PressKey(&dialog, Qt::Key_F1);
    PressKey(&dialog, Qt::Key_Return);
    EXPECT_EQ(shell.Count("Help ::/NewFocus.htm"), 1);
    EXPECT_EQ(shell.Count("FocusActiveView"), 1);
    EXPECT_EQ(shell.Count("CloseTools"), 0);
    PressKey(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(shell.Count("CloseTools"), 1);
}
