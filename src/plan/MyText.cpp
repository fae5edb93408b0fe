/*
 * Handles a text label with an optional leader line, from placing by clicks through editing to the
 * xml streams. DimPoint1 anchors the text and DimPoint2 ends the leader, both in world
 * coordinates; each is either free or tied to a node it follows. Layout turns the anchor into the
 * text origin and box in drawing coordinates, which drawing, hit testing and bounds then share, so
 * it has to run before them. Editing runs through editState: 0 at rest, 1 while the text follows
 * the mouse, 2 while the leader's end does, with a backup kept for cancelling.
 */
#include "plan/MyText.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/MapNode.h"
#include "model/PlanNodeIndex.h"
#include "model/ShapeFactory.h"
#include "model/ShellService.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/TextDialogService.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <array>

namespace
{
// The label whose text is following the mouse in an edit, or null; it is not owned. It is set when
// the edit dialog is accepted and cleared once the text is put down, the edit is cancelled or the
// label is destroyed.
MyText* textBeingMoved = nullptr;

constexpr std::array<float, 22> kSizeSteps = {1,  2,  3,  4,  6,  8,  10, 12, 14, 16, 18,
                                              20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};

// The dialog's size unit: 16 to the metre.
constexpr float kDialogUnitsPerMetre = 16.0f;

PointF ToF(PointD p) { return PointF(float(p.x), float(p.y)); }

// Drawing coordinates have y turned over: world (3, 2) is drawn at (3, -2).
PointD Drawing(const DimPoint& p) { return PointD(p.x, -p.y); }

// The low byte is red and the third one blue, so 0x00FF8040 gives red 64, green 128, blue 255.
Color ColourOf(std::uint32_t colref)
{
    return Color::FromRgb(int(colref & 0xFF), int((colref >> 8) & 0xFF), int((colref >> 16) & 0xFF));
}

// Only a free point follows a turn or a shift of the plan: a tied one follows
// its node.
void TurnIfFree(DimPoint& p, const MapNode* link, PointD centre, double angleRad)
{
    if (link)
        return;
    PointD q(p.x, p.y);
    RotatePointDAbout(q, centre, angleRad);
    p.x = q.x;
    p.y = q.y;
}

void FollowNode(DimPoint& p, const MapNode* link)
{
    if (!link)
        return;
    p.x = link->position.x;
    p.y = link->position.y;
    // The node's height is not taken over: a label's points lie flat.
    p.z = 0.0;
}
} // namespace

MyText::MyText()
{
    layer = 100;
    SetColorRef(0);
}

MyText::MyText(const MyText& other) : Shape() { CopyFields(other); }

MyText::~MyText()
{
    // Clones and edit backups are MyText objects too, and destroying one of them must not end the
    // move of another label, hence the comparison.
    if (textBeingMoved == this)
        textBeingMoved = nullptr;
}

// Serves both cloning and CancelEdit, so a new field has to be added here or it is lost in copies
// and not restored on cancel. The backup is left out on purpose of ownership: a copy has no edit
// of its own to cancel.
void MyText::CopyFields(const MyText& other)
{
    CopyFrom(other);
    r = other.r;
    g = other.g;
    b = other.b;
    linkedBeginNode = other.linkedBeginNode;
    linkedEndNode = other.linkedEndNode;
    DimPoint1 = other.DimPoint1;
    DimPoint2 = other.DimPoint2;
    shHeight = other.shHeight;
    iRadio = other.iRadio;
    bVinLine = other.bVinLine;
    creationStep = other.creationStep;
    colref = other.colref;
    creationActive = other.creationActive;
    brush = other.brush;
    pen = other.pen;
    text = other.text;
    measuredWidth = other.measuredWidth;
    measuredHeight = other.measuredHeight;
    textOrigin = other.textOrigin;
    labelBox = other.labelBox;
}

Shape* MyText::Clone() const { return new MyText(*this); }

MyText* MyText::TextBeingMoved() { return textBeingMoved; }

void MyText::ClearTextBeingMoved() { textBeingMoved = nullptr; }

// ---- look ----

void MyText::SetColorRef(std::uint32_t colour)
{
    // The packed colour, its three channels, the brush and the pen are set together and must stay
    // in step. The pen takes the line width the project has now; a later change of dimWid reaches
    // it only through another call.
    colref = colour;
    r = int(colour & 0xFF);
    g = int((colour >> 8) & 0xFF);
    b = int((colour >> 16) & 0xFF);
    brush = Brush(ColourOf(colour));
    pen = Pen(ColourOf(colour), Project().dimWid);
}

void MyText::SetColor(int red, int green, int blue)
{
    // Each channel keeps its low eight bits, so 300 becomes 44 instead of spilling into the next
    // channel.
    SetColorRef(std::uint32_t(red & 0xFF) | (std::uint32_t(green & 0xFF) << 8) | (std::uint32_t(blue & 0xFF) << 16));
}

void MyText::SetText(const std::string& utf8, double height, bool leader, int anchor, std::uint32_t colour)
{
    SetColorRef(colour);
    bVinLine = leader;
    iRadio = anchor;
    shHeight = float(height);
    // The round trip limits the string to what code page 1251 can hold before it is measured,
    // drawn or saved. The box is not renewed here; that waits for the next Layout.
    text = TextCodec::Cp1251ToUtf8(TextCodec::Utf8ToCp1251(utf8));
}

// ---- layout and drawing ----

void MyText::Layout(PointD anchorWorld)
{
    const Font font("Arial", shHeight);
    const PointD a = PointD(anchorWorld.x, -anchorWorld.y);
    const RectF measured = font.MeasureString(text, ToF(a));
    const double w = measured.width, h = measured.height;
    measuredWidth = measured.width;
    measuredHeight = measured.height;
    PointD o;
    // iRadio names the point of the text box that sits on the anchor: 2 top right, 3 bottom left,
    // 4 bottom right, 5 top middle, 6 bottom middle, and any other value top left. With the world
    // anchor (10, 5) and a text 4 wide and 1 high, the drawing anchor is (10, -5) and case 6 puts
    // the origin at (8, -6).
    switch (iRadio)
    {
    case 2: o = PointD(a.x - w, a.y); break;
    case 3: o = PointD(a.x, a.y - h); break;
    case 4: o = PointD(a.x - w, a.y - h); break;
    case 5: o = PointD(a.x - w / 2, a.y); break;
    case 6: o = PointD(a.x - w / 2, a.y - h); break;
    default: o = a; break;
    }
    textOrigin = ToF(o);
    // Stored as top left, top right, bottom left, bottom right; HitTest unpacks the corners in
    // this order.
    labelBox = {o, PointD(o.x + w, o.y), PointD(o.x, o.y + h), PointD(o.x + w, o.y + h)};
}

void MyText::DrawText(Graphics& graphics) const
{
    graphics.DrawString(text, Font("Arial", shHeight), brush, textOrigin);
}

void MyText::DrawFrame(Graphics& graphics) const
{
    graphics.DrawRectangle(pen, textOrigin.x, textOrigin.y, measuredWidth, measuredHeight);
}

void MyText::Snap(Graphics& graphics, ViewPort& view)
{
    // A node wins over a line end, which is looked for only when no node answers. The result is
    // kept for the click that follows. The view is applied again so that later drawing does not
    // depend on the transform the searches leave behind.
    if (SnapToNode(*this, graphics, view, true, false))
        snapTarget = SnapTarget::Node;
    else if (SnapToSlineEnd(*this, graphics, view))
        snapTarget = SnapTarget::End;
    else
        snapTarget = SnapTarget::None;
    view.Apply(graphics);
}

void MyText::Draw(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowText)
        return;
    view.Apply(graphics);
    const PointF cursor = ToF(view.mouseDraw);
    // While the text is being moved, DimPoint1 still holds the old place; the preview is laid out
    // at the mouse instead, and the leader runs from the cursor to the unchanged DimPoint2.
    if (editState == 1)
    {
        Snap(graphics, view);
        Layout(view.mouseWorld);
        DrawText(graphics);
        if (bVinLine)
        {
            DrawFrame(graphics);
            graphics.DrawLine(pen, cursor, ToF(Drawing(DimPoint2)));
        }
        return;
    }
    Layout(PointD(DimPoint1.x, DimPoint1.y));
    DrawText(graphics);
    // OnEditClick enters this state only for a label with a leader, so bVinLine need not be asked.
    // The text is already down and the leader's free end follows the cursor.
    if (editState == 2)
    {
        Snap(graphics, view);
        DrawFrame(graphics);
        graphics.DrawLine(pen, cursor, ToF(Drawing(DimPoint1)));
        return;
    }
    if (bVinLine)
    {
        DrawFrame(graphics);
        graphics.DrawLine(pen, ToF(Drawing(DimPoint2)), ToF(Drawing(DimPoint1)));
    }
}

void MyText::DrawCreating(Graphics& graphics, ViewPort& view)
{
    // Nothing is previewed until EditWithDialog has been accepted and there is a text to place.
    if (!creationActive)
        return;
    view.Apply(graphics);
    Snap(graphics, view);
    if (creationStep == 0)
    {
        Layout(view.mouseWorld);
        DrawText(graphics);
        if (bVinLine)
            DrawFrame(graphics);
        return;
    }
    Layout(PointD(DimPoint1.x, DimPoint1.y));
    DrawText(graphics);
    if (bVinLine)
    {
        DrawFrame(graphics);
        graphics.DrawLine(pen, ToF(view.mouseDraw), ToF(Drawing(DimPoint1)));
    }
}

bool MyText::HitTest(Graphics& graphics, ViewPort& view)
{
    if (!Project().bShowText)
    {
        // Hidden, it is not under the cursor: a hover left from before would
        // let the delete tool take a text nobody sees.
        hovered = false;
        return false;
    }
    // A label in the middle of an edit follows the mouse itself and does not offer itself for
    // picking.
    if (editState != 0)
        return false;
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = labelBox;
    // Around the box, as its outline runs: the corners in their stored order
    // would cross over and leave only a triangle of the box answering.
    if (!PointInQuad(view.mouseDraw, topLeft, topRight, bottomRight, bottomLeft))
    {
        hovered = false;
        return false;
    }
    hovered = true;
    view.Apply(graphics);
    const Pen red(Color(0xFFFF0000u), 2.0f * Project().dimWid);
    // The first corner is repeated at the end to close the outline: five points give four sides.
    graphics.DrawLines(red, {ToF(topRight), ToF(bottomRight), ToF(bottomLeft), ToF(topLeft), ToF(topRight)});
    return true;
}

std::vector<PointD> MyText::GetBoundPoints() const
{
    std::vector<PointD> bounds;
    if (bVinLine)
        bounds.emplace_back(DimPoint2.x, DimPoint2.y);
    bounds.emplace_back(DimPoint1.x, DimPoint1.y);
    // The box is in drawing coordinates, so y is turned back to world. The corners are those of
    // the last Layout.
    for (const PointD& corner : labelBox)
        bounds.emplace_back(corner.x, -corner.y);
    return bounds;
}

// ---- placing and editing ----

DimPoint MyText::ClickPoint(const ViewPort& view, MapNode*& link) const
{
    // snapTarget dates from the last drawing and counts only while snapped is set. A node found
    // here comes back in link, and the callers store it beside the point to tie the two.
    return SnappedDimPoint(*this, snapped ? snapTarget : SnapTarget::None, view.mouseWorld, link);
}

// A label without a leader is complete after one click. With a leader the first click only fixes
// the text and moves to step 1, and the second sets the leader's end.
void MyText::OnClick(ViewPort& view)
{
    MapNode* link = nullptr;
    const DimPoint point = ClickPoint(view, link);
    if (creationStep == 0)
    {
        DimPoint1 = point;
        linkedBeginNode = link;
        if (bVinLine)
        {
            creationStep = 1;
            complete = false;
            return;
        }
        complete = true;
        return;
    }
    DimPoint2 = point;
    linkedEndNode = link;
    complete = true;
}

// Cancelling the dialog closes the tools and returns false with the label unchanged. Otherwise the
// size is turned into metres, 24 in the dialog giving a height of 1.5, and the anchor comes from
// the project settings, as opposed to an edit, where the dialog returns it.
bool MyText::EditWithDialog()
{
    const std::optional<TextDialogValues> values = TextDialog().AskNewText();
    if (!values)
    {
        Shell().CloseTools(false);
        return false;
    }
    creationActive = true;
    Shell().SetActiveView(ShellView::Plan);
    Document().SetToolMode(17);
    SetText(values->text, values->size / kDialogUnitsPerMetre, values->leader, Project().iTextAnchor, values->colref);
    return true;
}

void MyText::EndEdit()
{
    editState = 0;
    // With the backup gone, a later CancelEdit has nothing to restore, so the edit is final.
    backup.reset();
    DocumentService& document = Document();
    document.CommitPlanEdit();
    document.SetEditAllowed(true);
    textBeingMoved = nullptr;
}

// The first click on a hovered label opens the dialog, the next puts the text down and, with a
// leader, a third sets its end. Other edits stay barred from the accepted dialog until EndEdit.
void MyText::OnEditClick(ViewPort& view)
{
    if (!Project().bShowText)
        return;
    DocumentService& document = Document();
    if (editState == 0)
    {
        if (!hovered)
            return;
        const TextDialogValues shown{text, shHeight * kDialogUnitsPerMetre, bVinLine, iRadio, colref};
        const std::optional<TextDialogValues> values = TextDialog().AskEditText(shown);
        if (!values)
        {
            editState = 0;
            document.SetEditAllowed(true);
            return;
        }
        // Has to be taken before SetText, or a cancel would bring back the new text and look
        // instead of the old ones.
        backup = std::make_unique<MyText>(*this);
        SetText(values->text, values->size / kDialogUnitsPerMetre, values->leader, values->anchor, values->colref);
        editState = 1;
        document.SetEditAllowed(false);
        textBeingMoved = this;
        return;
    }
    MapNode* link = nullptr;
    const DimPoint point = ClickPoint(view, link);
    if (editState == 1)
    {
        DimPoint1 = point;
        linkedBeginNode = link;
        if (bVinLine)
        {
            editState = 2;
            // The text has been placed; only the leader's end is still open, so no text is being
            // moved any more.
            textBeingMoved = nullptr;
            return;
        }
        EndEdit();
        return;
    }
    if (editState == 2)
    {
        DimPoint2 = point;
        linkedEndNode = link;
        EndEdit();
    }
}

void MyText::CancelEdit()
{
    if (backup)
    {
        // Moving the backup out empties the member, so a second cancel finds nothing to restore.
        const std::unique_ptr<MyText> saved = std::move(backup);
        CopyFields(*saved);
    }
    editState = 0;
    if (textBeingMoved == this)
        textBeingMoved = nullptr;
}

// Goes to the nearest listed size strictly above or below the project's: from 13 up gives 14 and
// down gives 12, from 12 they are 14 and 10. At the ends the size stays, 40 going up or 1 going
// down. The result becomes the project's text size as well as this label's height.
void MyText::StepSize(bool up)
{
    ProjectSettings& project = Project();
    const float size = project.textSize;
    float next = size;
    if (up)
    {
        const auto larger = std::upper_bound(kSizeSteps.begin(), kSizeSteps.end(), size);
        if (larger != kSizeSteps.end())
            next = *larger;
    }
    else
    {
        const auto notSmaller = std::lower_bound(kSizeSteps.begin(), kSizeSteps.end(), size);
        if (notSmaller != kSizeSteps.begin())
            next = *std::prev(notSmaller);
    }
    project.textSize = next;
    shHeight = next / kDialogUnitsPerMetre;
    Shell().RedrawView(ShellView::Plan);
}

// ---- nodes and the plan's turns and shifts ----

void MyText::UpdateFromNodes()
{
    FollowNode(DimPoint1, linkedBeginNode);
    FollowNode(DimPoint2, linkedEndNode);
}

void MyText::ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex)
{
    // A null replacement means the node goes away. The points are untied before the base class
    // handles the links, while these can still be compared with the old node.
    if (!to)
    {
        if (linkedBeginNode == from)
            UntieDimPoint(DimPoint1);
        if (linkedEndNode == from)
            UntieDimPoint(DimPoint2);
    }
    Shape::ReplaceNodeLink(from, to, triangleVertex);
    // The backup holds the same links, and a cancel would otherwise bring back one to the replaced
    // node.
    if (backup)
        backup->ReplaceNodeLink(from, to, triangleVertex);
}

void MyText::Rotate(double angleRad, PointD centre)
{
    // Only the points turn; Layout knows no angle, so the text itself stays level.
    TurnIfFree(DimPoint1, linkedBeginNode, centre, angleRad);
    TurnIfFree(DimPoint2, linkedEndNode, centre, angleRad);
}

// The summary plan places each plan's copy with a shift; a free point goes
// along with it, a tied one has followed its node already.
void MyText::Shift(Point3D offset)
{
    for (auto [point, link] : {std::pair{&DimPoint1, linkedBeginNode}, std::pair{&DimPoint2, linkedEndNode}})
        if (!link)
        {
            point->x += offset.x;
            point->y += offset.y;
        }
}

// ---- the streams ----

XmlElement MyText::SaveXml(XmlDoc& doc)
{
    const XmlElement e = SaveObjectHead(doc, "MyText");
    doc.AddCString(e, "str", text);
    doc.AddFloat(e, "shHeight", shHeight);
    doc.AddInt(e, "iRadio", iRadio);
    doc.AddBool(e, "bVinLine", bVinLine);
    doc.AddUInt(e, "colref", colref);
    DimPoint1.SaveXml(doc, doc.AddElement(e, "DimPoint1"));
    // The leader's end is written only when there is a leader, matching the reader, which looks
    // for it under the same condition.
    if (bVinLine)
        DimPoint2.SaveXml(doc, doc.AddElement(e, "DimPoint2"));
    return e;
}

MyText* MyText::CreateFromXml(const XmlDoc& doc, const XmlRange& element, const PlanNodeIndex* nodes)
{
    std::string str;
    double height = 0.0, anchor = 0.0, colour = 0.0, leader = 0.0;
    const bool hasText = doc.GetString(element, "str", str);
    const bool hasHeight = doc.GetDouble(element, "shHeight", height);
    const bool hasAnchor = doc.GetDouble(element, "iRadio", anchor);
    const bool hasColour = doc.GetDouble(element, "colref", colour);
    const bool hasLeader = doc.GetDouble(element, "bVinLine", leader);
    // Text, height, anchor and colour are required, and without one of them no label is made. A
    // missing bVinLine just means no leader.
    if (!hasText || !hasHeight || !hasAnchor || !hasColour)
        return nullptr;
    // Files of the older form (no "progVersion") gave the height in the
    // dialog's unit.
    if (Project().progVersion == -1)
        height *= 1.0 / kDialogUnitsPerMetre;

    auto* label = new MyText;
    std::int32_t value = 0;
    if (doc.GetInt(element, "orientNumber", value))
        label->orientNumber = value;
    auto readPoint = [&](const char* name, DimPoint& point, MapNode*& link)
    {
        const std::vector<XmlRange> found = doc.FindChildren(element, name);
        // A missing element gives a default point. Without a node index the point stays free.
        point = found.empty() ? DimPoint() : DimPoint::CreateFromXml(doc, found.front());
        link = nodes ? nodes->Resolve(point) : nullptr;
    };
    readPoint("DimPoint1", label->DimPoint1, label->linkedBeginNode);
    const bool withLeader = hasLeader && leader != 0.0;
    if (withLeader)
        readPoint("DimPoint2", label->DimPoint2, label->linkedEndNode);
    // The colour's low 32 bits: a damaged value cannot overflow the conversion.
    const auto colourBits = std::uint32_t(std::uint64_t(NumberText::TruncateToInt64(colour)) & 0xFFFFFFFFu);
    label->SetText(str, height, withLeader, NumberText::TruncateToInt32(anchor), colourBits);
    // A label read from a file needs no placing clicks. The caller takes ownership of it.
    label->complete = true;
    return label;
}

Shape* ReadPlanText(const ShapeReading& reading)
{
    return MyText::CreateFromXml(reading.doc, reading.element, reading.planNodes);
}

// No node index is passed, so a photo's label is never tied to the plan's nodes.
Shape* ReadPhotoText(const ShapeReading& reading)
{
    return MyText::CreateFromXml(reading.doc, reading.element, nullptr);
}
