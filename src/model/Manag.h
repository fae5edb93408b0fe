#pragma once

#include "geometry/PointD.h"
#include "geometry/RectD.h"
#include "model/DimPoint.h"
#include "model/ShapeFactory.h"
#include "model/ShapeList.h"
#include "model/UndoHistory.h"
#include "model/XmlDoc.h"
#include "photomath/CameraPose.h"
#include "photomath/PhotoOrientation.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class BmpRect;
class Draw;
class EditShape;
class EditShapePlan;
class EditVoronka;
class Graphics;
class MapNode;
class NewShape;
class Orientir;
class OrientLine;
class Shape;
class ViewPort;

// The manager of one drawing surface: a photograph's shapes, picture and node
// bookkeeping; the base of the plan and fragment-sheet managers. It makes its
// shapes through the shape factory, where every folder registers its kinds,
// and owns its five edit modes.
//
// The shapes of the two lists are not deleted by the destructor: the owners
// call DeleteAllShapes or Clear first.
class Manag
{
public:
    Manag();
    virtual ~Manag();
    Manag(const Manag&) = delete;
    Manag& operator=(const Manag&) = delete;

    // The factory: a new shape of the kind (the toolMode number that creates
    // it), or null for a number no kind registered (ShapeFactory::Make).
    static Shape* CreateShape(int kind);

    // Creation and tools.
    void StartNewShape(int kind);
    // A shape made elsewhere (a fragment taken from its sheet) becomes the
    // one being created, as StartNewShape makes a new one; the manager owns it.
    void StartCreating(Shape* shape);
    void EndTool();

    // Painting and display.
    virtual void Paint(Graphics& g, ViewPort& vp);
    virtual void ApplyDimColour();
    virtual void SetMarkerSize(float size);
    void SetPrintLook(bool on);
    void ShowCoordinates(bool on);
    void ShowResiduals(bool on);
    void HoverNodes(Graphics& g, ViewPort& vp);
    void RefreshNewLine();

    // Queries.
    Orientir* FindOrientir() const;
    OrientLine* FindOrientLine() const;
    bool HasMapNode() const;
    bool HasLineView() const;
    int CountMapNodes() const;
    int CountMapNodeMonos() const;
    MapNode* FindMapNode(const ShapeList* partnerList, int number) const;
    MapNode* FindNodeByNumber(int number) const;
    int CollectPairs(const ShapeList* partnerList, std::vector<double>& errors, std::vector<double>& bases) const;
    // Bounds of every shape of both lists and of the extra shape; raises Err
    // "EstimateBounds() : bound is empty" when there is nothing to bound.
    RectD EstimateBounds(Shape* extra = nullptr);

    // Numbering the node being created.
    void NumberNewMapNode(int number, ShapeList* partnerList);
    void NumberNewMapNodeMono(int number);

    // Selection on a photograph (toolMode 0).
    void SelectNodeAt(ViewPort& vp);

    // Removals and changes of nodes. The returned node is out of the list and
    // the caller's.
    MapNode* DeleteMapNode(const ShapeList* partnerList, int number);
    MapNode* DeleteMapNodeMono(int number);
    void OnNodeMoved(MapNode& node);
    void RecomputePlanNodes();
    void AddMissingPlanNodes();
    void DeleteAllShapes();
    void Clear();

    // Epipolar guide lines.
    void AddLineView(PointD first, PointD second, int nodeNumber, bool grey);
    void RemoveLineViews();
    void RemoveLineView(int number);

    // The photograph's picture.
    void RotatePhotoLeft();
    void RotatePhotoRight();

    // The pixel-coordinate listing of the measuring object's vertices and the nodes.
    void WritePixelCoordinates(std::ostream& out);

    // Undo of the figure list.
    void CommitUndo();
    void Undo();
    void Redo();
    void ResetUndo();
    const UndoHistory& History() const { return undo; }

    // Edit modes.
    Draw* CurrentMode() const { return currentMode; }
    void SetCurrentMode(Draw* mode) { currentMode = mode; }
    Draw* DrawMode() const;
    NewShape* NewShapeMode() const { return newShapeMode.get(); }
    EditShape* EditShapeMode() const { return editShapeMode.get(); }
    EditShapePlan* EditShapePlanMode() const { return editShapePlanMode.get(); }
    EditVoronka* EditVoronkaMode() const { return editVoronkaMode.get(); }
    Shape* ShapeBeingCreated() const { return shapeBeingCreated; }

    ShapeList& MainList() { return mainList; }
    const ShapeList& MainList() const { return mainList; }
    ShapeList& FigureList() { return figureList; }
    BmpRect& Photo() { return *photo; }

    bool creating = false;
    std::string name, filePath, titleName;
    int photoNumber = -1;
    int orientNumber = 1;
    bool bOrientChange = false;
    // Placement on the summary plan (plan managers only).
    PointD initPoint, rotPoint, endPoint;
    double rotAngle = 0.0;
    bool placed = false;
    int rotCount = 0; // net quarter turns, -3 to 3
    // The photograph's resection record and the fitted pose ("currVert"
    // chooses it among the candidates of an upright measuring object).
    PhotoOrientation orientation;
    CameraPose currentPose;

    // The photograph's stream of a project file (ManagPhotoStream.cpp): the
    // document as text (empty after a shown error), and the three passes that
    // rebuild the manager from the loaded document during a project load:
    // header and measuring objects, nodes, lines.
    std::string SaveXml();
    void LoadHeaderXml();
    void LoadNodesXml(const std::vector<int>& failedPhotos);
    void LoadLinesXml();
    XmlDoc xmlDoc;

protected:
    // A plan manager's modes work on its figure list, and its delete mode also
    // on its nodes; a photograph's on its main list (the constructor's choice).
    void PlaceModesOn(ShapeList& list, ShapeList* nodeList);

    ShapeList mainList;
    ShapeList figureList;
    UndoHistory undo;

private:
    // The stereo and mono nodes' plan points: moved, or added where missing.
    void WalkPlanNodes(bool addMissing);
    // One pass over the loaded document's "Object" elements: each whose type
    // has a reader for the pass becomes a shape of the main list.
    void ReadObjects(ShapeReadPass pass, const std::vector<int>* failedPhotos);

    std::unique_ptr<BmpRect> photo;
    std::unique_ptr<Draw> drawMode;
    std::unique_ptr<NewShape> newShapeMode;
    std::unique_ptr<EditShape> editShapeMode;
    std::unique_ptr<EditShapePlan> editShapePlanMode;
    std::unique_ptr<EditVoronka> editVoronkaMode;
    Draw* currentMode = nullptr;
    Shape* shapeBeingCreated = nullptr; // owned by the NewShape mode
};

// The plan node a shape's point refers to, on the plan the plan view shows:
// none for -1000, a vertex of the plan's measuring object for -1, -2, -3, a
// mono node by number and page3, else a stereo node by number, page1, page2.
MapNode* ResolveNode(const DimPoint& point);

// A copy made with the copy constructor of the shape's exact class, or null
// for a class that has none here.
Shape* CloneShapeByType(const Shape* shape);
