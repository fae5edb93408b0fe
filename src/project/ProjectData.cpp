#include "project/ProjectData.h"

#include "model/ShellService.h"
#include "project/CameraDatabase.h"

ProjectData::ProjectData() { cameraDatabase = std::make_shared<CameraDatabase>(); }

ProjectData::~ProjectData() = default;

void ProjectData::ApplyCoordView()
{
    if (!b3dcoord)
        return;
    if (iRadio3d < 1 || iRadio3d > 3)
        return;
    ShellService& shell = Shell();
    shell.ShowCoordinates(ShellView::Left, iRadio3d == 1);
    shell.ShowCoordinates(ShellView::Right, iRadio3d == 2);
    shell.ShowCoordinates(ShellView::Plan, iRadio3d == 3);
}
