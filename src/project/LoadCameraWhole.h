#pragma once

#include <string>

class CameraDatabase;
class CameraModel;

// CameraDatabase::LoadCamera that changes the camera model only when the entry
// loads: a missing entry or one without all its values leaves every value of
// the camera in use as it was (LoadCamera itself leaves the values it did copy,
// which would mix two cameras' calibrations).
bool LoadCameraWhole(const CameraDatabase& database, const std::string& make, const std::string& model,
                     const std::string& number, bool& hasMain, bool applyOverride, CameraModel& camera);
