#pragma once

#include "settings/ProjectSettings.h"

// The record of the open project with what the project files add to the
// settings every layer reads: it makes the camera database, and at the end of
// a load it switches the views' height labels. The save, the load and the
// reset of *.tri files join it here.
class ProjectData : public ProjectSettings
{
public:
    // The defaults, then the camera database, which reads "calibration.xml" at
    // once and ends the program when it cannot.
    ProjectData();
    ~ProjectData();

    ProjectData(const ProjectData&) = delete;
    ProjectData& operator=(const ProjectData&) = delete;

    // At the end of a load: when heights are to be shown, the view chosen by
    // iRadio3d rebuilds its labels with coordinates and the two others without,
    // through the shell's views (nothing without a shell).
    void ApplyCoordView();
};
