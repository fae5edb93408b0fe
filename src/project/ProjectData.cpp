#include "project/ProjectData.h"

#include "project/CameraDatabase.h"

#include "model/ShellService.h"
#include "platform/NumberText.h"

namespace {

ProjectData* registeredProject = nullptr;

} // namespace

ProjectData::ProjectData()
{
    SetDefaults();
    // Reads "calibration.xml" at once and ends the program when it cannot.
    cameraDatabase = std::make_shared<CameraDatabase>();
}

ProjectData::~ProjectData()
{
    if (registeredProject == this)
        registeredProject = nullptr;
}

void ProjectData::SetDefaults()
{
    iZnak = 2;
    markerRadius = 200.0f;
    markerAspect = 1.0f;
    b2dPlan = true;
    bShowOrient = true;
    bShowNode = true;
    bShowDimLine = true;
    bShowTsNode = true;
    bShowText = true;
    bShowLine = true;
    b3dcoord = false;
    bDeltaNode = false;
    vidPlan = 1;
    iPageTab1 = 0;
    iRadio3d = 1;
    iBaseLine = 2;
    rLine = gLine = bLine = 0;
    lineWidth = 0.1;
    rSpline = gSpline = bSpline = 0;
    bPrintLeft = bPrintRight = bPrintPlan = 1;
    bPrintColor = 0;
    iTextAnchor = 1;
    bTextLeader = false;
    textSize = 16.0f;
    rText = gText = bText = 0;
    dxfText = 0.3;
    bShowAim = false;
    rDimLine = 252;
    gDimLine = 75;
    bDimLine = 217;
    rDimLineP = 252;
    gDimLineP = 75;
    bDimLineP = 217;
    rArea = gArea = bArea = 0;
    bCalib = false;
    bLine1Pic = true;
    iLineKind = 4;
    lineThickness = 0.02;
    hideLineThickness = 30.0;
    filletRadius = 1.0;
    iDashType = 0;
    iSplineDash = 0;
    ManagCount = -1;
    bVert = false;
    unitFactor = 1.0;
    dimFontPlan = 0.01;
    dimFontView = 1.0;
    dimWid = 0.0166f;
    bFragNoRotate = 0;
    bFragScaleKeys = 0;
    bFragScaleX = bFragScaleY = 1;
    nodeSize = 1.0;
    nodeSizeP = 0.01;
    progVersion = -1;
    splineKind = 1;
    xAngRot = yAngRot = zAngRot = 0.0;
    zMoLeg = 0.0;
    iCarList1 = iCarList2 = iCarList3 = 0;
    bCarSizesSet = false;
    iMoType = 0;
    ivtoch = 0;
    bPlanNodeSizeSet = false;
}

void ProjectData::InitPlanNodeSize(double sideAB)
{
    if (bPlanNodeSizeSet)
        return;
    nodeSizeP = NumberText::RoundThroughText(sideAB * 0.03 / 1.7, 3);
    bPlanNodeSizeSet = true;
}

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

ProjectData& Project()
{
    if (registeredProject != nullptr)
        return *registeredProject;
    // Must stay constructible without a camera database: it stands in for the
    // frame's record wherever none is registered.
    static ProjectData defaults;
    return defaults;
}

void SetProject(ProjectData* project)
{
    registeredProject = project;
}
