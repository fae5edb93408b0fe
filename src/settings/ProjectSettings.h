#pragma once

#include "geometry/PointD.h"
#include "settings/VertVariant.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraDatabase;

// The record of the open project as every layer reads it: the camera in use,
// the settings saved in the project's "commonData" stream (the key of each is
// the field's own name unless said otherwise), the notes, the defaults that the
// drawing tools give to new figures and a few values that live only while the
// program runs. The project files (ProjectData) add what only they do; the
// camera database is held here by its handle, made and used above.
//
// Fields keep the order, types and defaults that the project file and the tools
// rely on; bool flags are one byte, "int" flags 32-bit values used as 0 or 1.
// The defaults are the ones written here, nowhere else.
class ProjectSettings
{
public:
    ProjectSettings() = default;
    // A registered record is forgotten as it goes (Project() then answers the defaults).
    ~ProjectSettings();
    // Copies only for SetDefaults; the registration stays with the object.
    ProjectSettings(const ProjectSettings&) = default;
    ProjectSettings& operator=(const ProjectSettings&) = default;

    // Every field that has a default gets it back, and the plan marker size is
    // to be derived again. The camera identity, the path texts, the notes, the
    // point-list rows, the chosen poses, the last photograph path, the
    // vertical-object points and ranking, the car sizes, the project path and
    // the database are left alone (New keeps some and the loader overwrites
    // the rest).
    void SetDefaults();

    // Derives the plan marker size once per project from the measuring
    // triangle's side AB (metres, the photo set's current side): a 1.7 m side
    // gives 0.03. Rounded to three decimals so the saved value reads back the same.
    void InitPlanNodeSize(double sideAB);

    int iZnak = 2;     // decimals of coordinates and lengths in labels
    std::string marka; // make of the camera in use
    std::string model; // model of the camera in use
    std::string nomer; // serial number of the camera in use
    // Owned. Made by ProjectData's constructor (the project files' layer), null
    // in a bare record. A shared_ptr so that its deleter is bound where the
    // database is made and this header needs nothing but the class's name.
    std::shared_ptr<CameraDatabase> cameraDatabase;
    std::string path1; // two texts printed under the plan
    std::string path2;
    std::string noteText;        // the project notes (stream "info")
    float markerRadius = 200.0f; // aiming ellipse radius, photograph pixels (not saved)
    float markerAspect = 1.0f;   // its horizontal stretch (not saved)
    bool b2dPlan = true;
    bool bShowOrient = true;
    bool bShowNode = true;
    bool bShowDimLine = true;
    bool bShowTsNode = true;
    bool bShowText = true;
    bool bShowLine = true;
    bool b3dcoord = false;            // heights shown in the view chosen by iRadio3d
    bool bDeltaNode = false;          // nodes show their residuals after a load
    int vidPlan = 1;                  // 2: plans show x across and z up
    int iPageTab1 = 0;                // page last shown in the properties dialog
    int iRadio3d = 1;                 // 1 left photograph, 2 right photograph, 3 plan
    std::vector<std::string> vecInfo; // rows of the stereo point list
    std::vector<int> currVert;        // chosen candidate pose per photograph with a triangle
    int iBaseLine = 2;

    // Defaults for new figures and tool state: not saved.
    int rLine = 0, gLine = 0, bLine = 0; // colour of new straight lines
    double lineWidth = 0.1;              // band width of new straight lines, world units
    int rSpline = 0, gSpline = 0, bSpline = 0;
    int bPrintLeft = 1, bPrintRight = 1, bPrintPlan = 1;
    int bPrintColor = 0;
    int iTextAnchor = 1; // 1..6
    bool bTextLeader = false;
    float textSize = 16.0f;
    int rText = 0, gText = 0, bText = 0;

    double dxfText = 0.3;                                 // text height of the DXF export
    bool bShowAim = false;                                // aiming marker in the point dialogs (not saved)
    int rDimLine = 252, gDimLine = 75, bDimLine = 217;    // dimension lines on photographs
    int rDimLineP = 252, gDimLineP = 75, bDimLineP = 217; // dimension lines on plans
    int rArea = 0, gArea = 0, bArea = 0;                  // new filled areas (not saved)
    bool bCalib = false;                                  // calibration mode; only a loaded project sets it
    bool bLine1Pic = true;                                // new straight lines are plain one-pixel lines
    int iLineKind = 4;                    // line-construction mode, 4 "Новая линия" (not saved)
    double lineThickness = 0.02;          // pen width of new lines and splines, world units (not saved)
    double hideLineThickness = 30.0;      // pen width of new hidden lines, photograph pixels (not saved)
    double filletRadius = 1.0;            // (not saved)
    int iDashType = 0;                    // dash style of new straight lines (not saved)
    int iSplineDash = 0;                  // dash style of new splines (not saved)
    int ManagCount = -1;                  // photograph streams of the project being loaded
    bool bVert = false;                   // the measuring object stood vertically
    double unitFactor = 1.0;              // length unit of fragments and plan dimensions (not saved)
    double dimFontPlan = 0.01;            // dimension label size factor on plans
    double dimFontView = 1.0;             // the same on photographs; also the node marker size there
    float dimWid = 0.0166f;               // dimension pen width, world units
    int bFragNoRotate = 0;                // (not saved)
    int bFragScaleKeys = 0;               // (not saved)
    int bFragScaleX = 1, bFragScaleY = 1; // (not saved)
    double nodeSize = 1.0;                // node marker line width on photographs, device pixels
    double nodeSizeP = 0.01;              // node marker width on plans, metres
    int progVersion = -1;                 // format version of the loaded project; -1 when absent
    std::string lastPhotoPath;            // last photograph file loaded; survives New (not saved)
    std::uint8_t splineKind = 1;          // 0 or 1 (not saved)
    double xAngRot = 0.0;
    double yAngRot = 0.0;
    double zAngRot = 0.0;                            // plan turn about the vertical axis, degrees, in [0, 360)
    double zMoLeg = 0.0;                             // height of the measuring object's legs
    int iCarList1 = 0, iCarList2 = 0, iCarList3 = 0; // (not saved)
    bool bCarSizesSet = false;                       // (not saved)
    std::array<double, 6> carSizes{};                // read only while bCarSizesSet (not saved)
    int iMoType = 0;                                 // kind of measuring object chosen
    std::vector<PointD> vertPoints;                  // points of the vertical-object page (not saved)
    std::uint64_t ivtoch = 0;                        // chosen entry of vertVariants
    std::vector<VertVariant> vertVariants;           // the vertical-object ranking (not saved)
    std::string projectPath;                         // path of the open project file; empty for a new project
    bool bPlanNodeSizeSet = false;                   // nodeSizeP derived or loaded for this project
    // The project's compound-file storage (closed until a save or load) joins
    // ProjectData with the project files.
};

// The process-wide project record: the one registered with SetProject, or,
// while none is, a record of defaults kept for the life of the process (so the
// lower layers and the tests never see a null). SetProject(nullptr) goes back
// to that record. The document registers its record.
ProjectSettings& Project();
void SetProject(ProjectSettings* project);
