#pragma once

#include "geometry/PointD.h"
#include "model/Manag.h"
#include "model/XmlDoc.h"

#include <string>
#include <vector>

class BmpRectFrag;
class CarFrag;
class Graphics;
class MapNode;
class MapNodeMono;
class Shape;
class StoredPictures;
class ViewPort;
class Voronka;

// The plan of one measuring object: the top view in its triangle frame (A at
// the origin, B on the x axis, metres). Its node list (the main list) holds
// what the engine derives from the photographs - the triangle, one node per
// stereo and mono point, one camera station per photograph - and is never
// stored; its figure list holds what the user draws, which the undo history
// snapshots and the "Plan" stream stores.
class ManagPlan : public Manag
{
public:
    explicit ManagPlan(int orientNumber);
    // The copy placed on the summary plan: figures and nodes cloned and
    // re-linked, then shifted so that the plan's origin lands on (0, 0).
    ManagPlan(const ManagPlan& source);
    ManagPlan& operator=(const ManagPlan&) = delete;
    ~ManagPlan() override;

    void ApplyDimColour() override;
    void SetMarkerSize(float size) override;
    virtual void PaintPlan(Graphics& graphics, ViewPort& view);
    // The summary plan's placement; nothing on a measuring object's plan.
    virtual void AddPlan(ManagPlan* plan, PointD point);
    virtual void SetPivot(PointD point);
    virtual void EndRotate(PointD point);

    // The "Plan" stream: every figure under the document's root; nodes are
    // not written. LoadXml reads only the elements of this plan's
    // orientNumber ("orientNumber" absent: 1), so a figure of the seven plans
    // is built - its picture decoded, its message shown - once, by its own
    // plan. The pictures are the project file's; the names of those whose
    // figures were left out are collected there.
    void SaveXml(XmlDoc& doc);
    void LoadXml(std::string text, StoredPictures* pictures = nullptr);

    // The measuring triangle from the photo set's sides.
    void EnsureOrientir();
    void ResetOrientir();
    Point3D GetOrientirVertex(int n);
    MapNode* FindOrientirVertexNode(const MapNode* node);

    // Plan nodes.
    void AddStereoNode(Point3D p, int number, int page1, int page2, MapNode* firstPhotoNode, MapNode* secondPhotoNode);
    void AddMonoNode(Point3D p, int photoNumber, MapNodeMono* source);
    MapNode* FindMapNode(int number, int page1, int page2) const;
    MapNodeMono* FindMapNodeMono(int number, int managNumber) const;
    MapNode* FindPlanNode(const MapNode* node) const;
    bool HasNodeFrom(const MapNode* photoNode) const;
    void MoveStereoNode(const MapNode* firstPhotoNode, const MapNode* secondPhotoNode, Point3D p);
    void MoveMonoNode(const MapNode* source, Point3D p);
    void UpdateDependents(const MapNode* node);
    void DeleteStereoNode(const MapNode* photoNode);
    void DeleteMonoNode(const MapNode* photoNode);
    void PurgeNodeReferences(const MapNode* node);
    void RenumberNodePages();
    void ApplyNodeSize();
    void HoverPlanNodes(Graphics& graphics, ViewPort& view);
    void SelectPlanNodeAt(ViewPort& view);

    // Camera stations.
    void UpdateCameraStation(Manag& photo);
    void RemoveCameraStation(const ShapeList& photoMainList);
    void RenumberCameraStation(Manag& photo);
    void MarkCameraStations(int left, int right);

    // Figures and tools.
    std::vector<BmpRectFrag*> GetFragments() const;
    std::vector<CarFrag*> GetCarFrags() const;
    int GetVoronkaNumber(const Shape* crater) const;
    void UpdateVoronkas();
    void RefreshDimensionPens();
    void RefreshFigures();
    bool UndoCommand();
    bool RedoCommand();
    void ApplyDashTypeToNewLine();
    void ApplyDashStyleToNewSpline();
    int NextSplineNumber() const;
    Shape* LastFigure() const;

    // The whole plan.
    void RotatePlan(double angleRad, PointD centre, bool redraw);
    void MovePlan(Point3D offset, bool redraw);
    void DragPlan(PointD point);

    ShapeList& NodeList() { return mainList; }
    const ShapeList& NodeList() const { return mainList; }

    PointD origin; // the summary plan puts this point of the plan at (0, 0)
    PointD lastDragPoint;
    bool dragStarted = false;

private:
    // Adds a shape to a list with the node list as owner and the on-plan flag.
    void AddOwned(ShapeList& list, Shape* shape);
    // Removes a node from the node list and deletes it, with every figure
    // that referred to it.
    void DiscardNode(MapNode* node);
    void RotateOrMove(bool rotate, double angleRad, PointD centre, Point3D offset, bool redraw);

    XmlDoc loadDoc; // kept empty: the readers' look-ups of referenced values use it
};

// Whether a shape holds a reference to the node: its begin or end link, or one
// of a crater's five node slots.
bool ShapeRefersToNode(const Shape* shape, const MapNode* node);

struct ShapeReading;
// The "Plan" stream's reader of a dimension line, registered with the shape
// factory: tied to the plan's nodes by number and pages (or the mono node's
// photograph), or to its measuring object's vertices; null when either end is
// missing or the element belongs to another plan.
Shape* ReadPlanDimLine(const ShapeReading& reading);
