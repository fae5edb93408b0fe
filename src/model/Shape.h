#pragma once

#include "geometry/PointD.h"
#include "model/DimPoint.h"
#include "model/XmlDoc.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

class BmpRectFrag;
class CarFrag;
class Graphics;
class Manag;
class ManagPlan;
class MapNode;
class ShapeList;
class ViewPort;

// The end markers a snapping shape can attach to: those of the plan's straight
// lines, or those of its plan dimensions.
enum class EndMarkerKind
{
    Line,
    Dimension,
};

// The base of every drawable object: the nodes and the measuring triangle of
// the photographs, the photograph picture, the dimension and guide lines and
// every plan figure, construction tool, fragment and crater. It holds the state
// that the managers, the edit modes, the snapping and the undo history rely on.
//
// The virtual operations keep their slot order (the comment before each gives
// its slot); the node kinds add theirs after the last one. Slots 23 on are how
// the managers, modes and snapping ask a kind what only some kinds are or do,
// so that they name no kind of a folder above them.
class Shape
{
public:
    // The list node that holds a shape, in the list that placed it last.
    using ListPosition = std::list<Shape*>::iterator;

    Shape() = default;
    // Copies every field, the owner list and the list position included. Only
    // where a shape is copied by its exact class; kinds' copy constructors use
    // CopyFrom instead, which leaves the list ties alone.
    Shape(const Shape& other) = default;
    Shape& operator=(const Shape& other) = default;

    // 0
    virtual ~Shape();
    // 1: paints the shape through the view's transform.
    virtual void Draw(Graphics& graphics, ViewPort& view);
    // 2: true when the view's mouse point (world units) is on the shape; the
    // kinds also set hovered and draw their highlight.
    virtual bool HitTest(Graphics& graphics, ViewPort& view);
    // 3: painting while the shape is created; the construction tools' hover pass.
    virtual void DrawCreating(Graphics& graphics, ViewPort& view);
    // 4: a click while the shape is created, at the view's mouse point.
    virtual void OnClick(ViewPort& view);
    // 5: a click in an edit mode: a hovered shape starts a drag, the next drops it.
    virtual void OnEditClick(ViewPort& view);
    // 6: a point typed in as coordinates; false when the kind refuses it.
    virtual bool AddTypedPoint(PointD point);
    // 7, 8: take back the last point and put it back (point-list kinds).
    virtual bool UndoPoint();
    virtual bool RedoPoint();
    // 9: no kind fills this slot and nothing calls it.
    virtual bool UnusedSlot();
    // 10: recomputes complete from the point count or the tool step.
    virtual void UpdateComplete();
    // 11: abandons a drag in progress.
    virtual void CancelEdit();
    // 12
    virtual bool IsComplete() const;
    // 13: the points that bound the shape, for extents and fitting.
    virtual std::vector<PointD> GetBoundPoints() const = 0;
    // 14: the list the shape treats as its own for snapping and picking.
    virtual void SetOwnerList(ShapeList* list);
    // 15: writes the shape as an "Object" element under the document's root
    // and returns it; a kind that is not saved writes nothing and returns an
    // invalid element (XmlElement::IsValid false).
    virtual XmlElement SaveXml(XmlDoc& doc);
    // 16: true switches to the print colours, false back.
    virtual void SetPrintLook(bool printing);
    // 17: node kinds rebuild their label with or without 3D coordinates.
    virtual void UpdateLabel(bool withCoordinates);
    // 18: turns the shape about the centre (plan rotation), angle in radians.
    virtual void Rotate(double angleRad, PointD centre);
    // 19: moves the shape (plan translation).
    virtual void Shift(Point3D offset);
    // 20: a finished construction tool's new shapes, handed to the manager.
    virtual std::vector<Shape*> GetResults();
    // 21: a new copy made with the kind's copy constructor; null when the kind
    // cannot be copied.
    virtual Shape* Clone() const;
    // 22: kinds also rebuild their pens and brushes, opaque.
    virtual void SetColor(int red, int green, int blue);

    // 23: takes its geometry from its linked nodes again (a plan node moved, a
    // copy came back by undo): plan lines, plan dimensions, texts, fragments.
    virtual void UpdateFromNodes();
    // 24: a shape of a photograph whose linked node moved there: texts follow.
    virtual void FollowMovedPhotoNode();
    // 25: the shape being created takes the width set for new lines; false for
    // a kind that has none (the caller then does not redraw).
    virtual bool ApplyWidthSetting();
    // 26: whether the shape holds a reference to the node that goes with it
    // when the node is deleted (its begin or end link, a crater's node slots).
    virtual bool RefersToNode(const MapNode* node) const;
    // 27: a copy's links re-pointed from a node of the source plan to its copy;
    // triangleVertex when the node is a vertex of the source's measuring object.
    // A null `to` drops the tie: the node is deleted and the figure outlives it.
    virtual void ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex);
    // 28: the first pass after a camera-model recomputation over a plan's
    // figures; shownPlan is the plan the plan view shows (may be null).
    virtual void RefreshAfterRecompute(ManagPlan* shownPlan);
    // 29: takes the plan's dimension colour when it is changed.
    virtual bool FollowsDimensionColour() const;
    // 30..32: what the plan's move and delete modes, the crater wizard and the
    // tools' pick tell apart: craters, arcs, filled areas.
    virtual bool IsCrater() const;
    virtual bool IsArc() const;
    virtual bool IsFilledArea() const;
    // 33: a construction tool that picks a line under the cursor.
    virtual bool IsLinePickTool() const;
    // 34: a spline's number on its plan; -1 for every other kind.
    virtual int SplineNumber() const;
    // 35, 36: the shape being created takes the dash style chosen for new
    // straight lines (a straight line does) or for new splines (a spline does).
    virtual void ApplyNewLineDashType(int dashType);
    virtual void ApplyNewSplineDashStyle(int dashStyle);
    // 37, 38: the shape as a picture fragment or as a car, null for other kinds.
    virtual BmpRectFrag* AsFragment();
    virtual CarFrag* AsCar();
    // 39: the end marker (0 begin, 1 end) another shape snaps to, of the given
    // kind; null for a shape without such markers.
    virtual MapNode* EndMarker(EndMarkerKind kind, int end);
    // 40: a crater takes its points from the plan's nodes again, found by the
    // node numbers it keeps (ManagPlan::UpdateVoronkas); other kinds do nothing.
    virtual void RebuildPoints(const Manag& plan);
    // 41: the second pass after a recomputation: a plan dimension takes its
    // length again from its ends (a linked node's plan position, else its own
    // point) and lays itself out anew.
    virtual void RemeasureOnPlan();

    // What the kinds' copy constructors take over from another shape: the
    // snap state, both point lists, the minimum point count, complete, onPlan,
    // layer and orientNumber. The list position, pickOrder, hovered, the
    // linked nodes, isTool, the colour, the owner list, editState, iLine and
    // the tool step stay as the kind's constructor set them, so a clone has no
    // owner list.
    void CopyFrom(const Shape& other);

    std::vector<DimPoint>& GetPointVector() { return points; }
    const std::vector<DimPoint>& GetPointVector() const { return points; }
    void GetColor(int& red, int& green, int& blue) const;

    std::optional<ListPosition> listPosition; // set by ShapeList::Add and ShapeList::PushBack
    int pickOrder = 0;                        // plan picker tries the highest first
    bool hovered = false;
    bool snapped = false;       // the current point is snapped to something
    PointD snappedPoint;        // where it is snapped to
    int snappedNodeNumber = -1; // -1, -2, -3 also stand for vertices A, B, C
    int snappedPage1 = -1;      // photo numbers of the stereo node snapped to
    int snappedPage2 = -1;
    int snappedPage3 = -1;              // photo number of a mono node
    Shape* snappedNode = nullptr;       // not owned
    MapNode* linkedBeginNode = nullptr; // nodes the two ends are tied to, not owned
    MapNode* linkedEndNode = nullptr;
    bool isTool = false; // a construction tool: hands over its results and goes
    int r = 0;           // colour, 0..255 each
    int g = 0;
    int b = 0;
    std::vector<DimPoint> points;       // in the order they were placed
    std::vector<DimPoint> undonePoints; // taken back by UndoPoint, the last taken back last
    std::uint64_t minPointCount = 0;    // UndoPoint never goes below it
    ShapeList* ownerList = nullptr;     // not owning
    int editState = 0;                  // 0 idle, 1 dragged or created, 2 a second edit phase
    int iLine = -1;                     // line-style index of the kinds that have one
    bool onPlan = false;
    bool complete = false;
    int layer = 0;        // drawing order on the plan, lowest first
    int toolStep = 0;     // clicks of a construction tool or multi-click kind
    int orientNumber = 1; // measuring object (1..6) whose frame the shape is in

protected:
    // The undo and redo of the point-list kinds: the last point moves to the
    // undone list, never below minPointCount; and back.
    bool TakeBackLastPoint();
    bool RestoreLastPoint();

    // The head every saved kind writes: "Object" appended under the document's
    // root, its "type" attribute set before any child, then the "orientNumber"
    // leaf. The kind's own fields follow in the returned element.
    XmlElement SaveObjectHead(XmlDoc& doc, const std::string& typeName) const;
    // The same without "orientNumber", for the plain picture, which writes its
    // "name" ahead of it.
    XmlElement SaveObjectElement(XmlDoc& doc, const std::string& typeName) const;
};
