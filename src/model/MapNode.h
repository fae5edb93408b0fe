#pragma once

#include "geometry/PointD.h"
#include "model/DimPoint.h"
#include "model/Shape.h"
#include "platform/Brush.h"
#include "platform/Pen.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class Graphics;
class Manag;
class ShapeList;
class ViewPort;
class XmlDoc;

// A measured point of the scene. One class serves three roles: a photo node
// (a point clicked on a photograph with the stereo tool, position in image
// pixels, paired with the node of the same number on a partner photograph),
// a plan node (made by the plan manager from two photo nodes, position in
// metres, its begin and end links being those photo nodes), and the base of
// the node variants (camera station, triangle vertex, mono point).
//
// A plan node is drawn in drawing coordinates and scales with the zoom; a
// photo node is drawn in device pixels, so its marker keeps its size on the
// screen whatever the zoom.
class MapNode : public Shape
{
public:
    MapNode();
    // A default Shape part (orientNumber 1, no owner list, layer 0, not
    // complete), then the node's own members; the label box starts at zero.
    MapNode(const MapNode& other);
    // The same members, residual included, but not computedPoint; the
    // target's label box stays.
    MapNode& operator=(const MapNode& other);
    ~MapNode() override = default;

    void Draw(Graphics& g, ViewPort& vp) override;
    bool HitTest(Graphics& g, ViewPort& vp) override;
    void DrawCreating(Graphics& g, ViewPort& vp) override;
    void OnClick(ViewPort& vp) override;
    void OnEditClick(ViewPort& vp) override;
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void SetPrintLook(bool printing) override;
    void UpdateLabel(bool withCoordinates) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;
    virtual void SetLineWidth(float w);
    virtual DimPoint GetDimPoint();

    // The common initialisation that the vertex constructor shares.
    void InitDefaults();

    void SetLabel(const std::string& text);
    void SetDescription(const std::string& text);
    // SetDescription, then the photo set copies the display to the node's
    // counterparts on the other photographs and on the plan.
    void ApplyDescription(const std::string& text);
    // The description on one line: "\r" removed, "\n" become " ".
    std::string GetDescriptionLine() const;

    // Photo node: number, partner photograph (by its main list) and own photo number.
    void SetNumberOnPhoto(int n, ShapeList* partner, int own);
    // Plan node: number and the photo numbers of its two source photographs.
    void SetNumberAndPages(int n, int p1, int p2);
    // Renumbering after a deletion.
    void SetNumber(int n);
    void SetShowResidual(bool on);
    // point3D = p; position (p.x, p.y), or (p.x, p.z) on a side-view plan.
    void SetPoint3D(const Point3D& p);
    void SetOnPlan();
    // The hit test without any drawing; sets hovered and returns it.
    bool IsUnderCursor(ViewPort& vp);
    // The anchor node of a fragment sheet: a red cross 2 units wide.
    void SetAnchorPen();

    // Both links set: a plan node made from two photo nodes.
    bool IsLinked() const;
    // A photo node (page1 < 1 or page2 < 1), as the drawing and the drag tell them apart.
    bool IsPhotoNode() const { return page1 < 1 || page2 < 1; }

    PointD position;                  // photo node: pixels; plan node: metres
    Point3D point3D;                  // spatial point in the measuring object's frame
    Point3D computedPoint;            // as the stereo computation gave it; Shift and Rotate leave it
    double residual = -1.0;           // gap between the two rays; -1 none
    double baseRatio = 0.0;           // stereo base ratio
    ShapeList* partnerList = nullptr; // photo node: main list of the partner photograph; not owned
    int page1 = -1;                   // plan node: photo numbers of its two source photographs
    int page2 = -1;
    int number = -1;       // 1 upward; -1, -2, -3 for the vertices A, B, C
    int partnerPhoto = -1; // photo node: photo number of the partner photograph
    int ownPhoto = -1;     // photo node: photo number of its own photograph
    bool showResidual = false;
    bool bShowNomer = true; // the label is drawn
    bool bShowInfo = false; // the description is drawn
    std::string label;
    std::string str2; // the description; may hold several lines

    std::optional<Pen> crossPen;
    std::optional<Pen> dragPen;
    std::optional<Pen> selectPen;
    std::optional<Brush> labelBrush;
    std::optional<Brush> altLabelBrush;
    // Corners of the box around the label and the description as last drawn,
    // in the frame they were drawn in: top-left, top-right, bottom-left, bottom-right.
    std::array<PointD, 4> labelBox{};
    double lineWidth = 1.0; // marker line width (device pixels on a photograph, metres on a plan)
    double crossHalf = 7.0; // half a cross bar, also the half-size of the hit square

protected:
    // The photographs the node asks about: a photograph's number (-1 without
    // one) and main list, the number of the photograph whose main list is
    // given (none when no loaded photograph has it), the selection click and
    // the residual display of a photograph.
    static int PhotoNumberOf(const Manag* photo);
    static const ShapeList* MainListOf(const Manag* photo);
    static std::optional<int> PhotoNumberOfList(const ShapeList* list);
    static void SelectNodeAt(Manag* photo, ViewPort& vp);
    static void ShowResiduals(Manag* photo, bool on);
    // The photograph pair (a, b) is the pair (c, d), in either order.
    static bool SamePair(int a, int b, int c, int d);

    // The width and the pens of the marker in one colour. A new node gets a
    // wider selection and drag pen than a node whose width is set again later
    // (on a plan, by the marker-size commands).
    void SetMarkerPens(Color colour, float w);
    // The second click of a drag: the node goes to the click, the drag ends.
    void PutDownAt(ViewPort& vp);

    // The anchor point of the drawing: (x, -y) of the position on a plan; on a
    // photograph that point in device pixels, the world transform then reset.
    PointD AnchorForDrawing(Graphics& g, ViewPort& vp) const;
    // The anchor point and the mouse point in the same frame, for the hit test.
    void HitFrame(ViewPort& vp, PointD& anchor, PointD& mouse) const;
    // The label and description beside the cross at anchor p with the given
    // font height and style; records labelBox.
    void DrawTexts(Graphics& g, PointD p, float fontSize, bool bold, const Brush& brush);
    // The black outline of the cross (four lines w either side of the bars).
    void DrawOutline(Graphics& g, PointD p) const;
    void DrawCross(Graphics& g, PointD p, const Pen& pen) const;
    // The common part of the label texts: the label without coordinates.
    std::string PlainLabel() const;
    // The members the copy constructor and the assignment take over.
    void CopyNodeMembers(const MapNode& other, bool withComputedPoint);
};
