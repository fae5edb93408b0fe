#pragma once

#include "app/CameraCombos.h"
#include "app/ToolDialog.h"
#include "project/CalibrationRefinement.h"

#include <array>
#include <memory>
#include <string>

class ImageButton;
class ListCombo;
class QLabel;
class QSlider;

// "Уточнение калибровки камеры" (dialog 259): the project's camera chosen from
// the database and its calibration tuned by hand while the measuring objects
// and points follow. Eight sliders write the focal length, the principal point
// and the distortion of the camera in use; each finished change refits
// everything. "Сохранить изменения" writes the tuned values into the camera's
// entry, "Сбросить" loads them from it again. A tool dialog: the frame holds
// it and destroys it in CloseTools. The controls carry their resource ids as
// object names.
class ImproveCalibDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit ImproveCalibDlg(QWidget* parent = nullptr);
    ~ImproveCalibDlg() override;

    void OnInitDialog();
    void FillCameraCombos();
    void OnSelchangeMake();
    void OnSelchangeModel();
    void OnSelchangeNumber();
    // The camera of the lists loaded, without the project's focal length; on
    // success everything is refitted and the sliders placed.
    void LoadSelectedCamera();
    // A camera chosen in the lists becomes the project's camera when it loads;
    // otherwise the lists name the camera in use again.
    void ApplySelectedCamera();
    // Ranges, thumbs and labels from the camera in use. Placing a thumb writes
    // nothing into the camera.
    void SetSliders();
    // The user moved a slider to `position` (its unit): the camera takes the
    // value, nothing is recomputed.
    void OnHScroll(RefineSlider slider, int position);
    // A change of the user's is finished: everything is refitted.
    void OnSliderReleased();
    void OnReset();
    void OnSaveChanges();

    // Whether the lists name a camera the dialog has loaded: the sliders,
    // "Сбросить" and "Сохранить изменения" work only then, so no value of
    // another camera is tuned or saved under this camera's name.
    bool CameraLoaded() const { return cameraLoaded_; }

    std::string browseMake;
    std::string browseModel;
    std::string browseNumber;
    std::array<std::string, kRefineSliderCount> labels;
    std::string infoText; // static 10483, which nothing fills

protected:
    // The lists' choices into the browse values.
    void TakeValues() override;

private:
    class MouseWatch;

    void SetCameraLoaded(bool loaded);
    // A slider's action of the user (a step of a drag, a key, the wheel, a
    // click on the groove), its new place in sliderPosition().
    void OnSliderAction(int index);
    // The end of a user's change: one refit for however many steps it took.
    void FinishChange();
    // The mouse let a slider go (called before the slider sees the release).
    void OnMouseReleased(QSlider* slider);

    ListCombo* browseMake_ = nullptr;   // 10460
    ListCombo* browseModel_ = nullptr;  // 10461
    ListCombo* browseNumber_ = nullptr; // 10462
    CameraCombos combos_;
    std::array<QSlider*, kRefineSliderCount> sliders_{}; // 10463 .. 10470
    std::array<QLabel*, kRefineSliderCount> labels_{};   // 10471 .. 10478
    QLabel* info_ = nullptr;                             // 10483
    ImageButton* save_ = nullptr;                        // 10480
    ImageButton* reset_ = nullptr;                       // 10479
    ImageButton* database_ = nullptr;                    // 10482
    std::unique_ptr<MouseWatch> mouseWatch_;

    bool cameraLoaded_ = false;
    // A slider the mouse holds: its steps are one change, ended by the release.
    QSlider* heldSlider_ = nullptr;
    // The camera holds values that no refit has followed yet.
    bool refitPending_ = false;
    // A key or wheel step: refitted once the slider has taken its new value.
    bool refitWhenValueSet_ = false;
};
