#include "project/CalibrationRefinement.h"

#include "model/XmlDoc.h"
#include "photogrammetry/CameraModel.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"
#include "project/CameraDatabase.h"
#include "project/LoadCameraWhole.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// The ends of a range are sums of truncated values; a calibration edited by
// hand can hold any number, so they are summed wide and kept within a slider's
// integer.
int ToSlider(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

RefineSliderSetting FocalSetting(double focalMetres)
{
    const double micrometres = focalMetres * 1'000'000.0;
    const std::int64_t p = NumberText::TruncateToInt32(micrometres);
    const std::int64_t d = NumberText::TruncateToInt32(micrometres * 0.02);
    return {ToSlider(p - d), ToSlider(p + d), ToSlider(p), "F=" + FormatNumber(focalMetres * 1000.0, 3) + " mm"};
}

RefineSliderSetting PixelSetting(const char* name, double pixels)
{
    return {NumberText::TruncateToInt32(pixels - 0.02 * pixels), NumberText::TruncateToInt32(pixels + 0.02 * pixels),
            NumberText::TruncateToInt32(pixels), std::string(name) + "=" + FormatNumber(pixels, 0)};
}

RefineSliderSetting CoefficientSetting(const char* name, double coefficient)
{
    const std::int64_t p = NumberText::TruncateToInt32(coefficient * 1000.0);
    const std::int64_t spread = p < 0 ? -p : p;
    RefineSliderSetting setting;
    // A coefficient near zero still gets room to move either way.
    setting.minimum = spread < 20 ? -100 : ToSlider(p - spread);
    setting.maximum = spread < 20 ? 100 : ToSlider(p + spread);
    setting.position = ToSlider(p);
    setting.label = std::string(name) + "=" + FormatNumber(coefficient, 3);
    return setting;
}

std::string CoefficientLabel(const char* name, double coefficient, int decimals)
{
    return std::string(name) + "=" + FormatNumber(coefficient, decimals);
}
}

std::array<RefineSliderSetting, kRefineSliderCount> RefineSliderSettings(const CameraCalibration& camera)
{
    return {FocalSetting(camera.focal),          PixelSetting("Cx", camera.cx),
            PixelSetting("Cy", camera.cy),       CoefficientSetting("K1", camera.k1),
            CoefficientSetting("K2", camera.k2), CoefficientSetting("K3", camera.k3),
            CoefficientSetting("P1", camera.p1), CoefficientSetting("P2", camera.p2)};
}

std::string MoveRefineSlider(RefineSlider slider, int position, CameraModel& camera)
{
    const double thousandths = position / 1000.0;
    switch (slider)
    {
    case RefineSlider::Focal:
        camera.SetFocal(position / 1'000'000.0, false);
        return "F " + FormatNumber(camera.focal * 1000.0, 3) + " mm";
    case RefineSlider::Cx: camera.cx = position; return "Cx=" + FormatNumber(camera.cx, 0);
    case RefineSlider::Cy: camera.cy = position; return "Cy=" + FormatNumber(camera.cy, 0);
    case RefineSlider::K1: camera.k1 = thousandths; return CoefficientLabel("K1", camera.k1, 3);
    case RefineSlider::K2: camera.k2 = thousandths; return CoefficientLabel("K2", camera.k2, 2);
    case RefineSlider::K3: camera.k3 = thousandths; return CoefficientLabel("K3", camera.k3, 2);
    case RefineSlider::P1: camera.p1 = thousandths; return CoefficientLabel("P1", camera.p1, 3);
    case RefineSlider::P2: camera.p2 = thousandths; return CoefficientLabel("P2", camera.p2, 3);
    }
    return {};
}

bool LoadRefinedCamera(const CameraDatabase& database, const std::string& make, const std::string& model,
                       const std::string& number, CameraModel& camera)
{
    bool hasMain = false;
    if (!LoadCameraWhole(database, make, model, number, hasMain, false, camera))
        return false;
    camera.Recompute(true);
    return true;
}

CameraChoiceOutcome ApplySelectedCamera(const CameraDatabase& database, ProjectSettings& project,
                                        const std::string& make, const std::string& model, const std::string& number,
                                        CameraModel& camera)
{
    if (make.empty() || model.empty() || number.empty())
    {
        ShowMessage(kAskAllCameraValues);
        return CameraChoiceOutcome::Incomplete;
    }
    // The identity follows the camera only once it has loaded: a project saved
    // with a name whose calibration it does not use would be measured with
    // another camera when it is opened again.
    bool hasMain = false;
    if (!LoadCameraWhole(database, make, model, number, hasMain, false, camera))
    {
        ShowMessage(kCameraNotInDatabase);
        return CameraChoiceOutcome::NotFound;
    }
    project.marka = make;
    project.model = model;
    project.nomer = number;
    camera.Recompute(true);
    return CameraChoiceOutcome::Loaded;
}

bool SaveRefinedCamera(CameraDatabase& database, const std::string& make, const std::string& model,
                       const std::string& number, const CameraCalibration& camera)
{
    // The replacement rewrites the file as it is now, which the user may have
    // edited through "База" since it was loaded; a camera no longer there would
    // otherwise be saved nowhere without a word. A file that cannot be read is
    // the replacement's own failure, which it shows.
    const CameraDatabase onDisk(database.FilePath());
    if (onDisk.IsLoaded() && !onDisk.HasCamera(make, model, number))
    {
        ShowMessage(kCameraNotInDatabase);
        return false;
    }
    CameraEntry values;
    values.width = camera.width;
    values.height = camera.height;
    values.cx = camera.cx;
    values.cy = camera.cy;
    values.fpix = camera.fpix;
    values.f_mm = camera.focal * 1000.0;
    values.diag_mm = camera.diag * 1000.0;
    values.k1 = camera.k1;
    values.k2 = camera.k2;
    values.k3 = camera.k3;
    values.p1 = camera.p1;
    values.p2 = camera.p2;
    return database.ReplaceCamera(make, model, number, values);
}
