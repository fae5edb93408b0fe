#pragma once

#include <array>
#include <string>

class CameraDatabase;
class CameraModel;
class ProjectSettings;
struct CameraCalibration;

// The figures of the calibration refinement dialog without its widgets: eight
// sliders over the camera in use, the texts of their labels, the choice of the
// camera and the save into its database entry.

// The sliders in the dialog's order from the top, with their units: the focal
// length in micrometres, the principal point in pixels, the distortion
// coefficients in thousandths.
enum class RefineSlider
{
    Focal,
    Cx,
    Cy,
    K1,
    K2,
    K3,
    P1,
    P2,
};
inline constexpr int kRefineSliderCount = 8;

struct RefineSliderSetting
{
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    std::string label;
};

// The ranges, thumbs and labels for a loaded camera, each value truncated to the
// slider's unit: the focal length p plus or minus 2 % of it (6 mm: 5880 to 6120
// at 6000, "F=6.000 mm"); cx and cy from 98 % to 102 % (2000: 1960 to 2040);
// a coefficient p from p - |p| to p + |p| (-0.25: -500 to 0 at -250), or -100
// to 100 when |p| is below 20 thousandths.
std::array<RefineSliderSetting, kRefineSliderCount> RefineSliderSettings(const CameraCalibration& camera);

// A slider the user moved to `position` (its unit): the camera model takes the
// value at once, nothing is recomputed. Returns the label's new text, which for
// the focal length reads "F 6.060 mm" (no "="), and for K2 and K3 has two
// decimals where the opening text has three.
std::string MoveRefineSlider(RefineSlider slider, int position, CameraModel& camera);

// Loads the camera of the lists, without the project's focal override, and on
// success refits everything. The camera model changes only on success.
bool LoadRefinedCamera(const CameraDatabase& database, const std::string& make, const std::string& model,
                       const std::string& number, CameraModel& camera);

enum class CameraChoiceOutcome
{
    Incomplete, // a list had no choice; "Укажите все параметры цифровой камеры." was shown
    NotFound, // the camera did not load; "Фотоаппарат с данными параметрами в базе не обнаружен." was shown
    Loaded,
};

// The user chose another camera in the lists. Only a camera that loads becomes
// the project's camera (make, model, number) and the camera in use, then
// everything is refitted; otherwise the project and the camera model stay as
// they were, and the dialog shows the camera in use again.
CameraChoiceOutcome ApplySelectedCamera(const CameraDatabase& database, ProjectSettings& project,
                                        const std::string& make, const std::string& model, const std::string& number,
                                        CameraModel& camera);

// "Сохранить изменения": the camera model's values into the entry of that
// identity, the focal length and the sensor diagonal in millimetres. An entry
// gone from the file (edited by hand meanwhile) is reported with the message
// of a camera not found; false then and on a failed write (shown by the
// database). Nothing is shown on success.
bool SaveRefinedCamera(CameraDatabase& database, const std::string& make, const std::string& model,
                       const std::string& number, const CameraCalibration& camera);

inline constexpr const char* kAskAllCameraValues = "Укажите все параметры цифровой камеры.";
inline constexpr const char* kCameraNotInDatabase = "Фотоаппарат с данными параметрами в базе не обнаружен.";
