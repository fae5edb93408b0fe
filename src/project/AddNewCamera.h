#pragma once

#include "project/NewCameraValues.h"

#include <functional>

class CameraDatabase;

enum class AddCameraOutcome
{
    Refused, // a check failed; its message was shown
    Failed,  // the database did not write the entry (it shows its own failures)
    Added,
};

// "Добавить камеру в базу" of the new-camera dialog, after the dialog has taken
// its fields' values. Make, model and number become single lines first (the
// fields show that). The checks run in order, each with its message:
// identity given, picture size of at least one pixel, focal length and
// principal point above 0, and no entry of the same identity in any letter
// case, complete or not. Only when the database has written the entry does
// `refreshLists` run (the dialog lists the new make, the values still naming
// the new camera), then the values are emptied (texts) and zeroed (numbers,
// the imported copies too), `showValues` runs (the fields show them) and the
// user is told to reopen the project. After a refusal or a failure the values
// stay.
//
// The entry gets the P1 and P2 the fields show.
AddCameraOutcome AddNewCamera(NewCameraValues& values, CameraDatabase& database,
                              const std::function<void()>& refreshLists = {},
                              const std::function<void()>& showValues = {});

inline constexpr const char* kAskCameraIdentity = "Укажите номер или название камеры";
inline constexpr const char* kAskPictureSize = "Укажите параметры снимка";
inline constexpr const char* kAskLens = "Укажите параметры объектива";
inline constexpr const char* kCameraAlreadyKnown = "Камера с данной маркой, моделью и номером уже есть в базе";
inline constexpr const char* kReopenForNewCamera = "Для загрузки новой камеры перезапустите файл проекта";
