/*
 * Holds the simpler steps around the project file's streams. Save calls RemoveFileBeforeSave, then
 * CreateStorage, and writes only if both answer true; Load ends with ApplyCoordView. Failures are
 * shown here, so callers just test the bool.
 */
#include "project/ProjectData.h"

#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/UserService.h"
#include "project/CameraDatabase.h"

ProjectData::ProjectData() { cameraDatabase = std::make_shared<CameraDatabase>(); }

ProjectData::~ProjectData() = default;

void ProjectData::ApplyCoordView()
{
    if (!b3dcoord)
        return;
    // Without this check a value such as 0 would match none of the three comparisons below and
    // switch coordinates off in every view.
    if (iRadio3d < 1 || iRadio3d > 3)
        return;
    ShellService& shell = Shell();
    shell.ShowCoordinates(ShellView::Left, iRadio3d == 1);
    shell.ShowCoordinates(ShellView::Right, iRadio3d == 2);
    shell.ShowCoordinates(ShellView::Plan, iRadio3d == 3);
}

void ProjectData::Reset()
{
    if (PhotoSet* photos = PhotoSet::Instance())
        for (int i = 0; i < 3; ++i)
            photos->sidesFitted[i] = photos->sides[i];
    storage.Close();
    // SetDefaults carries these fields over, so they must be emptied here; noteText,
    // lastPhotoPath, carSizes, vertPoints and vertVariants are not, and survive.
    marka.clear();
    model.clear();
    nomer.clear();
    path1.clear();
    path2.clear();
    vecInfo.clear();
    projectPath.clear();
    currVert.clear();
    SetDefaults();
}

bool ProjectData::CreateStorage(const std::string& path)
{
    try
    {
        storage.CreateStorage(path);
        return true;
    }
    catch (const Err& e)
    {
        ShowMessage(e.Message());
        return false;
    }
}

bool ProjectData::RemoveFileBeforeSave(const std::string& path)
{
    // The old file is no longer deleted before the new one is written: the
    // storage writes aside and renames over it only once everything is in.
    if (!FileIsReadOnly(path))
        return true;
    ShowMessage(path + " нет доступа");
    return false;
}
