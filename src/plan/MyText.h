#pragma once

#include "model/DimPoint.h"
#include "model/Shape.h"
#include "plan/SnapTarget.h"
#include "platform/Brush.h"
#include "platform/Pen.h"
#include "platform/PointF.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class XmlDoc;
struct XmlRange;
class PlanNodeIndex;
struct ShapeReading;

// A text on the plan (kind 17): one or more lines in "Arial" at a height in
// metres, fixed to its anchor point by one of six positions of its box,
// optionally framed and joined by a leader to a second point. Either point may
// be tied to a plan node and then follows it. Points are world coordinates;
// the text origin and the label box are drawing coordinates. Texts are drawn
// above every other figure kind.
//
// Texts are windows-1251 in the files: the text keeps only what that code page
// holds (others become "?"), so what the plan shows is what is saved.
//
// While the project's "bShowText" is off texts are neither drawn, hovered nor
// edited; a text being placed is still previewed.
class MyText : public Shape
{
public:
    // Black, height 1 m, anchor 0 (as 1), no leader, both points free at (0, 0).
    MyText();
    // Every field but the edit backup: a copy has none of its own.
    MyText(const MyText& other);
    MyText& operator=(const MyText&) = delete;
    ~MyText() override;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    // Back to the copy taken when the edit began.
    void CancelEdit() override;
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;
    void SetColor(int red, int green, int blue) override;
    void UpdateFromNodes() override;
    // On a photograph too a text follows the nodes it is tied to.
    void FollowMovedPhotoNode() override { UpdateFromNodes(); }
    // A null `to` (the node deleted) also drops the node keys of the tied
    // point, here and in the edit backup.
    void ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex) override;

    // Brush and pen of the colour 0x00BBGGRR, the pen the project's
    // dimension width.
    void SetColorRef(std::uint32_t colour);
    // Colour first, then leader, anchor, height (metres) and text (UTF-8).
    void SetText(const std::string& utf8, double height, bool leader, int anchor, std::uint32_t colour);
    // The dialog of the text just started by the tool: on OK the text takes
    // the dialog's values and placing begins (the tool 17, the plan view's
    // focus); on Cancel the tool ends. The answer is OK.
    bool EditWithDialog();
    // The + and - keys: the project's text size one step up or down the list
    // 1, 2, 3, 4, 6, 8 ... 40, and the text's height with it. A size off the
    // list goes to the next larger (up) or smaller (down) one; a size at or
    // beyond an end of the list in the direction asked stays.
    void StepSize(bool up);

    // The "Object" of type "MyText"; null unless "str", "shHeight", "iRadio"
    // and "colref" are all there. Ties are resolved in the plan of `nodes`;
    // without it (a photograph's stream) the points are read free.
    static MyText* CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes);

    // The text an edit moves with the cursor, null when none; cleared when
    // the edit ends and by the shell when the tools close.
    static MyText* TextBeingMoved();
    static void ClearTextBeingMoved();

    const std::string& Text() const { return text; }
    float MeasuredWidth() const { return measuredWidth; }
    float MeasuredHeight() const { return measuredHeight; }
    PointF TextOrigin() const { return textOrigin; }
    // Top-left, top-right, bottom-left, bottom-right, as last laid out.
    const std::array<PointD, 4>& LabelBox() const { return labelBox; }
    bool IsEditing() const { return backup != nullptr; }
    const Pen& TextPen() const { return pen; }
    const Brush& TextBrush() const { return brush; }

    DimPoint DimPoint1; // the anchor point
    DimPoint DimPoint2; // the end of the leader
    float shHeight = 1.0f;
    int iRadio = 0;        // anchor position 1..6; 0 (and any other) as 1
    bool bVinLine = false; // leader and frame
    int creationStep = 0;  // 0 placing the anchor, 1 the leader's end
    std::uint32_t colref = 0;
    bool creationActive = false; // the new text's dialog was confirmed

private:
    // Measures the text at the anchor (world), stores its origin and box.
    void Layout(PointD anchorWorld);
    void DrawText(Graphics& graphics) const;
    void DrawFrame(Graphics& graphics) const;
    void Snap(Graphics& graphics, ViewPort& view);
    // The snapped node (or line end) or the click, as the last snap found it.
    DimPoint ClickPoint(const ViewPort& view, MapNode*& link) const;
    void EndEdit();
    void CopyFields(const MyText& other);

    Brush brush;
    Pen pen;
    std::string text;
    float measuredWidth = 0.0f;
    float measuredHeight = 0.0f;
    PointF textOrigin;
    std::array<PointD, 4> labelBox{};
    std::unique_ptr<MyText> backup;
    SnapTarget snapTarget = SnapTarget::None;
};

// The "Plan" stream's reader of "MyText", and the photograph stream's (its
// nodes' pass), registered with the shape factory.
Shape* ReadPlanText(const ShapeReading& reading);
Shape* ReadPhotoText(const ShapeReading& reading);
