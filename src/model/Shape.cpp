/*
 * Gives the virtual operations neutral defaults, so that a kind overrides just what it supports:
 * nothing is drawn or hit, and questions about the kind get false, null or -1. The working code is
 * what kinds share: undo and redo of placed points, copying of state, re-pointing of node links
 * and the start of a saved element. Undo and redo pass one point at a time between two vectors
 * used as stacks.
 */
#include "model/Shape.h"

#include "model/XmlDoc.h"

Shape::~Shape() = default;

void Shape::Draw(Graphics&, ViewPort&) {}

bool Shape::HitTest(Graphics&, ViewPort&) { return false; }

void Shape::DrawCreating(Graphics&, ViewPort&) {}

void Shape::OnClick(ViewPort&) {}

void Shape::OnEditClick(ViewPort&) {}

bool Shape::AddTypedPoint(PointD) { return false; }

bool Shape::UndoPoint() { return false; }

bool Shape::RedoPoint() { return false; }

bool Shape::UnusedSlot() { return false; }

// The base has no rule for completeness, so complete keeps its value and just the edit phase
// returns to idle.
void Shape::UpdateComplete() { editState = 0; }

void Shape::CancelEdit() { editState = 0; }

bool Shape::IsComplete() const { return complete; }

void Shape::SetOwnerList(ShapeList* list) { ownerList = list; }

XmlElement Shape::SaveXml(XmlDoc&) { return XmlElement(); }

void Shape::SetPrintLook(bool) {}

void Shape::UpdateLabel(bool) {}

void Shape::Rotate(double, PointD) {}

void Shape::Shift(Point3D) {}

std::vector<Shape*> Shape::GetResults() { return {}; }

Shape* Shape::Clone() const { return nullptr; }

void Shape::SetColor(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
}

void Shape::UpdateFromNodes() {}

void Shape::FollowMovedPhotoNode() {}

bool Shape::ApplyWidthSetting() { return false; }

bool Shape::RefersToNode(const MapNode*) const { return false; }

void Shape::ReplaceNodeLink(const MapNode* from, MapNode* to, bool)
{
    // The ends are tested separately because one node may hold both, and then both are re-pointed.
    // An unlinked end is null, so a null from would match it and tie it to the new node.
    if (linkedBeginNode == from)
        linkedBeginNode = to;
    if (linkedEndNode == from)
        linkedEndNode = to;
}

void Shape::RefreshAfterRecompute(ManagPlan*) {}

bool Shape::FollowsDimensionColour() const { return false; }

bool Shape::IsCrater() const { return false; }

bool Shape::IsArc() const { return false; }

bool Shape::IsFilledArea() const { return false; }

bool Shape::IsLinePickTool() const { return false; }

int Shape::SplineNumber() const { return -1; }

void Shape::ApplyNewLineDashType(int) {}

void Shape::ApplyNewSplineDashStyle(int) {}

BmpRectFrag* Shape::AsFragment() { return nullptr; }

CarFrag* Shape::AsCar() { return nullptr; }

MapNode* Shape::EndMarker(EndMarkerKind, int) { return nullptr; }

void Shape::RebuildPoints(const Manag&) {}

void Shape::RemeasureOnPlan() {}

void Shape::CopyFrom(const Shape& other)
{
    snapped = other.snapped;
    snappedPoint = other.snappedPoint;
    snappedNodeNumber = other.snappedNodeNumber;
    snappedPage1 = other.snappedPage1;
    snappedPage2 = other.snappedPage2;
    snappedPage3 = other.snappedPage3;
    // Just the pointer is copied, so both shapes refer to the same node. ReplaceNodeLink re-points
    // the linked ends but not this field.
    snappedNode = other.snappedNode;
    if (&other != this)
    {
        points = other.points;
        // The undone points come along, so a redo on the copy brings back the same points as on
        // the source.
        undonePoints = other.undonePoints;
    }
    minPointCount = other.minPointCount;
    complete = other.complete;
    onPlan = other.onPlan;
    layer = other.layer;
    orientNumber = other.orientNumber;
}

void Shape::GetColor(int& red, int& green, int& blue) const
{
    red = r;
    green = g;
    blue = b;
}

bool Shape::TakeBackLastPoint()
{
    // With a minimum of 2 and three points, the first call removes one and the second returns
    // false. With a minimum of 0 the test also keeps back() from being called on an empty vector.
    if (points.size() <= minPointCount)
        return false;
    undonePoints.push_back(points.back());
    points.pop_back();
    return true;
}

bool Shape::RestoreLastPoint()
{
    if (undonePoints.empty())
        return false;
    // The point taken back last returns first: A, B, C undone twice leaves C, B in the undone
    // list, and redo appends B, then C.
    points.push_back(undonePoints.back());
    undonePoints.pop_back();
    return true;
}

XmlElement Shape::SaveObjectElement(XmlDoc& doc, const std::string& typeName) const
{
    XmlElement object = doc.AddElement(doc.root, "Object");
    doc.SetAttribute(object, "type", typeName);
    return object;
}

XmlElement Shape::SaveObjectHead(XmlDoc& doc, const std::string& typeName) const
{
    XmlElement object = SaveObjectElement(doc, typeName);
    doc.AddInt(object, "orientNumber", orientNumber);
    return object;
}
