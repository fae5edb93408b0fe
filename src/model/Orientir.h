#pragma once

#include "geometry/PointD.h"
#include "model/MapNodeOrient.h"
#include "model/Shape.h"
#include "platform/Pen.h"

#include <array>
#include <cstdint>
#include <vector>

// The vertices of a measuring triangle in click order (A -1, B -2, C -3), the
// vertices taken back by undo, and the count undo never goes below. The order
// test receives it as a copy.
struct OrientVertices
{
    std::vector<MapNodeOrient> vertices;
    std::vector<MapNodeOrient> undone;
    std::uint64_t minCount = 0;

    // Appends a copy of the vertex; a new vertex ends the redo chain.
    void AddVertex(const MapNodeOrient& vertex);
    // True when A, B, C run counter-clockwise (world frame, y up), and for a
    // degenerate triangle; works on its own copy.
    bool IsCounterClockwise() const;
};

// The circle through three points; false when the points are (nearly) on one
// line or the three radii disagree by more than 1e-4. The centre can come out
// non-finite for a thin triangle with two equal x; the order test then
// decides by the signed area.
bool Circumcircle(PointD p1, PointD p2, PointD p3, PointD& centre, double& radius);
// 1..4: the quadrant of a direction 0 .. 2 pi.
int AngleQuadrant(double t);
// The counter-clockwise angle from direction a to direction b; equal
// directions give a full turn, never 0.
double SweepAngle(double a, double b);

// The text shown when the vertices were given clockwise.
inline constexpr const char* kClockwiseTriangleMessage =
    "Точки мерного объекта указаны по часовой стрелке.\nУкажите точки против часовой стрелки!";

// The measuring object as marked on a photograph: the triangle A, B, C of
// known side lengths that stood in the scene, clicked counter-clockwise.
// Each plan holds one too, placed from the side lengths by the plan manager.
class Orientir : public Shape
{
public:
    Orientir();
    // A zero pose; the vertices and planC copied; then the Shape part by CopyFrom.
    Orientir(const Orientir& other);
    Orientir& operator=(const Orientir&) = delete;
    ~Orientir() override = default;

    void Draw(Graphics& g, ViewPort& vp) override;
    bool HitTest(Graphics& g, ViewPort& vp) override;
    void DrawCreating(Graphics& g, ViewPort& vp) override;
    void OnClick(ViewPort& vp) override;
    void OnEditClick(ViewPort& vp) override;
    bool UndoPoint() override;
    bool RedoPoint() override;
    void UpdateComplete() override;
    void CancelEdit() override;
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void SetPrintLook(bool printing) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;

    void SetVertexLineWidth(float w);
    // -1 A, -2 B, -3 C (planC on a side-view plan); any other number: null.
    MapNodeOrient* GetVertex(int n);
    // The vertex a plan shows for the given one: A and B themselves, C or
    // planC by the plan's view; any other node: planC.
    MapNodeOrient* GetShownVertex(const MapNode* node);
    // The vertex the last hover pass left hovered.
    bool FindHoveredVertex(PointD& position, int& number) const;

    std::vector<MapNodeOrient>& Vertices() { return corners.vertices; }
    const std::vector<MapNodeOrient>& Vertices() const { return corners.vertices; }

    MapNodeOrient planC;                                 // vertex C on a plan that shows x and z
    std::array<std::array<double, 3>, 3> poseRotation{}; // of the photograph's pose after the last fit
    Point3D cameraPosition;
    OrientVertices corners;
    Pen sidePen;
    Pen cursorPen;
    Pen startSidePen;

private:
    // On the node list of the plan shown, which shows x and z.
    bool OnSideViewPlan() const;
    bool OnCurrentPlan() const;
};
