// The resection passes and solvers as the running program calls them: with the
// camera model in use and the project's bVert. Their mathematics, which takes
// both as parameters, is in photomath/PhotoOrientation.cpp.
#include "photomath/PhotoOrientation.h"

#include "photogrammetry/CameraModel.h"
#include "settings/ProjectSettings.h"

CameraPose PhotoOrientation::Resect(double offX, double offY)
{
    const CameraModel* camera = CameraModel::Instance();
    if (!camera)
        return CameraPose();
    return Resect(offX, offY, camera->metresPerPixel, Project().bVert);
}

CameraPose PhotoOrientation::RefineResect(double offX, double offY)
{
    const CameraModel* camera = CameraModel::Instance();
    if (!camera)
        return CameraPose();
    return RefineResect(offX, offY, camera->metresPerPixel, Project().bVert);
}

TriangleCandidate PhotoOrientation::SolveFromAB(bool flipSide) const { return SolveFromAB(flipSide, Project().bVert); }

TriangleCandidate PhotoOrientation::SolveFromBC(bool flipSide) const { return SolveFromBC(flipSide, Project().bVert); }

TriangleCandidate PhotoOrientation::SolveFromCA(bool flipSide) const { return SolveFromCA(flipSide, Project().bVert); }
