#include "settings/ProjectSettings.h"

#include "platform/NumberText.h"

#include <utility>

namespace
{

ProjectSettings* registeredProject = nullptr;

} // namespace

ProjectSettings::~ProjectSettings()
{
    if (registeredProject == this)
        registeredProject = nullptr;
}

void ProjectSettings::SetDefaults()
{
    // A fresh record holds every default; what New keeps is carried over into
    // it, so no default is written twice.
    ProjectSettings fresh;
    fresh.marka = std::move(marka);
    fresh.model = std::move(model);
    fresh.nomer = std::move(nomer);
    fresh.cameraDatabase = std::move(cameraDatabase);
    fresh.path1 = std::move(path1);
    fresh.path2 = std::move(path2);
    fresh.noteText = std::move(noteText);
    fresh.vecInfo = std::move(vecInfo);
    fresh.currVert = std::move(currVert);
    fresh.lastPhotoPath = std::move(lastPhotoPath);
    fresh.carSizes = carSizes;
    fresh.vertPoints = std::move(vertPoints);
    fresh.vertVariants = std::move(vertVariants);
    fresh.projectPath = std::move(projectPath);
    *this = std::move(fresh);
}

void ProjectSettings::InitPlanNodeSize(double sideAB)
{
    if (bPlanNodeSizeSet)
        return;
    nodeSizeP = NumberText::RoundThroughText(sideAB * 0.03 / 1.7, 3);
    bPlanNodeSizeSet = true;
}

ProjectSettings& Project()
{
    if (registeredProject != nullptr)
        return *registeredProject;
    // Stands in for the document's record wherever none is registered; a bare
    // record, so it reads no camera database.
    static ProjectSettings defaults;
    return defaults;
}

void SetProject(ProjectSettings* project) { registeredProject = project; }
