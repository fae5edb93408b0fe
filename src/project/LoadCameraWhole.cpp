#include "project/LoadCameraWhole.h"

#include "photogrammetry/CameraModel.h"
#include "project/CameraDatabase.h"

bool LoadCameraWhole(const CameraDatabase& database, const std::string& make, const std::string& model,
                     const std::string& number, bool& hasMain, bool applyOverride, CameraModel& camera)
{
    // A scratch model that starts as the camera in use, so that the focal
    // override and whatever the entry does not hold come out the same.
    CameraModel scratch;
    static_cast<CameraCalibration&>(scratch) = camera;
    scratch.defaultFocal = camera.defaultFocal;
    scratch.bfmod = camera.bfmod;
    scratch.fmod = camera.fmod;
    bool scratchMain = false;
    if (!database.LoadCamera(make, model, number, scratchMain, applyOverride, scratch))
        return false;
    static_cast<CameraCalibration&>(camera) = scratch;
    camera.distCoeffs = scratch.distCoeffs;
    camera.cameraMatrix = scratch.cameraMatrix;
    hasMain = scratchMain;
    return true;
}
