#include "project/AddNewCamera.h"

#include "project/CameraDatabase.h"
#include "platform/UserService.h"

namespace
{
// The message of the first check the values fail, or null.
const char* FailedCheck(const NewCameraValues& v, const CameraDatabase& database)
{
    if (v.make.empty() || v.model.empty() || v.number.empty())
        return kAskCameraIdentity;
    if (v.width < 1 || v.height < 1)
        return kAskPictureSize;
    if (!(v.fx > 0.0 && v.cx > 0.0 && v.cy > 0.0 && v.fMm > 0.0))
        return kAskLens;
    // Any entry of this identity, not only a complete one: the lookup that
    // loads a camera takes the first match, so a second entry beside an
    // incomplete one could never be loaded.
    if (database.HasCamera(v.make, v.model, v.number))
        return kCameraAlreadyKnown;
    return nullptr;
}
}

AddCameraOutcome AddNewCamera(NewCameraValues& values, CameraDatabase& database,
                              const std::function<void()>& refreshLists, const std::function<void()>& showValues)
{
    values.make = SingleLineText(values.make);
    values.model = SingleLineText(values.model);
    values.number = SingleLineText(values.number);
    if (const char* message = FailedCheck(values, database))
    {
        ShowMessage(message);
        return AddCameraOutcome::Refused;
    }
    if (!database.AddCamera(values.make, values.model, values.number, values.width, values.height, values.cx, values.cy,
                            values.fx, values.fMm, values.k1, values.k2, values.k3, values.p1, values.p2))
        return AddCameraOutcome::Failed;

    // The lists are refilled while the fields still name the new camera, so
    // the browsing lists open on it where they follow the fields.
    if (refreshLists)
        refreshLists();
    values = NewCameraValues();
    if (showValues)
        showValues();
    ShowMessage(kReopenForNewCamera);
    return AddCameraOutcome::Added;
}
