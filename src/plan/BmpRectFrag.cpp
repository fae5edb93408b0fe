#include "plan/BmpRectFrag.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/PlanNodeIndex.h"
#include "model/ShapeFactory.h"
#include "model/Snapping.h"
#include "model/StoredPictures.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/FragmentLibraryDialog.h"
#include "plan/QuadFigure.h"
#include "platform/Color.h"
#include "platform/CompoundStream.h"
#include "platform/Err.h"
#include "platform/Graphics.h"
#include "platform/Pen.h"
#include "platform/PictureName.h"
#include "platform/PointF.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace
{
DimPoint PointAt(double x, double y)
{
    DimPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// A real size of 1 stands for "not set".
bool IsSet(double realSize) { return realSize != 1.0; }

// A set real size is written in the project's unit.
double InUnit(double value)
{
    if (!IsSet(value))
        return 1.0;
    const double factor = Project().unitFactor;
    return factor != 0.0 ? value / factor : value;
}


// A size or factor read from a file is taken only when it is one.
void ReadPositive(const XmlDoc& doc, const XmlRange& element, const char* key, double& value)
{
    double read = 0.0;
    if (doc.GetDouble(element, key, read) && std::isfinite(read) && read > 0.0)
        value = read;
}

void ReadFinite(const XmlDoc& doc, const XmlRange& element, const char* key, double& value)
{
    double read = 0.0;
    if (doc.GetDouble(element, key, read) && std::isfinite(read))
        value = read;
}

bool IsFinite(const DimPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
} // namespace

BmpRectFrag::BmpRectFrag() = default;

BmpRectFrag::BmpRectFrag(const BmpRectFrag& other)
    : BmpRectStream(other), scale(other.scale), scaley(other.scaley), fsc(other.fsc), anchor(other.anchor),
      anchored(other.anchored), sizeStep(other.sizeStep)
{
    // The source's list node, owner list, hover and drag stay with it.
    listPosition.reset();
    ownerList = nullptr;
    hovered = false;
    editState = 0;
}

BmpRectFrag::~BmpRectFrag() = default;

std::unique_ptr<BmpRectFrag> BmpRectFrag::Copy() const { return std::make_unique<BmpRectFrag>(*this); }

Shape* BmpRectFrag::Clone() const { return Copy().release(); }

// ---- placement ----

void BmpRectFrag::LayCorners(PointD from, PointD to)
{
    vecBeg = from;
    vecEnd = to;
    PointD dir;
    if (!Direction(from, to, dir))
        return;
    // The axis-parallel directions come out exact: dir is then (+-1, 0) or (0, +-1).
    const PointD n = Across(dir);
    corners[0] = from;
    corners[1] = PointD(from.x + width * dir.x, from.y + width * dir.y);
    corners[2] = PointD(corners[1].x + height * n.x, corners[1].y + height * n.y);
    corners[3] = PointD(from.x + height * n.x, from.y + height * n.y);
}

void BmpRectFrag::AnchorPlacement(PointD a, PointD b)
{
    PointD dir;
    if (!Direction(a, b, dir))
        return;
    const PointD n = Across(dir);
    const double g = anchor.position.x, h = anchor.position.y;
    const PointD from(a.x - fsc * (g * dir.x + h * n.x), a.y - fsc * (g * dir.y + h * n.y));
    LayCorners(from, PointD(from.x + 10.0 * dir.x, from.y + 10.0 * dir.y));
}

void BmpRectFrag::PlaceFromPoints()
{
    if (points.size() < 2)
        return;
    AnchorPlacement(PlanePoint(points[0]), PlanePoint(points[1]));
}

void BmpRectFrag::CarryBy(double dx, double dy)
{
    for (DimPoint& p : points)
        MoveTo(p, PointD(p.x + dx, p.y + dy));
    if (points.size() >= 2)
        PlaceFromPoints();
    else
        LayCorners(PointD(vecBeg.x + dx, vecBeg.y + dy), PointD(vecEnd.x + dx, vecEnd.y + dy));
}

void BmpRectFrag::UpdateFromNodes()
{
    if (!linkedBeginNode && !linkedEndNode)
        return;
    if (linkedBeginNode && !points.empty())
        MoveTo(points[0], linkedBeginNode->position);
    if (linkedEndNode && points.size() >= 2)
        MoveTo(points[1], linkedEndNode->position);
    PlaceFromPoints();
}

void BmpRectFrag::Rotate(double angleRad, PointD centre)
{
    // A tied point has been turned with its node already.
    const MapNode* links[2] = {linkedBeginNode, linkedEndNode};
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
        if (!links[i])
        {
            PointD p = PlanePoint(points[i]);
            RotatePointDAbout(p, centre, angleRad);
            MoveTo(points[i], p);
        }
    PlaceFromPoints();
}

void BmpRectFrag::Shift(Point3D offset)
{
    // As Rotate: the plan moved its nodes first, and a tied point is on its
    // node already; moving it again would put the fragment one offset off.
    const MapNode* links[2] = {linkedBeginNode, linkedEndNode};
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
        if (!links[i])
            MoveTo(points[i], PointD(points[i].x + offset.x, points[i].y + offset.y));
    PlaceFromPoints();
}

// ---- drawing and hit test ----

void BmpRectFrag::Draw(Graphics& graphics, ViewPort& view)
{
    const PointD cursor = view.mouseWorld;
    if (editState == 1)
    {
        CarryBy(cursor.x - lastDragPoint.x, cursor.y - lastDragPoint.y);
        lastDragPoint = cursor;
    }
    else if (editState == 2 && !points.empty())
    {
        AnchorPlacement(PlanePoint(points[0]), cursor);
    }
    BmpRect::Draw(graphics, view);
    // Only a fragment being carried or turned asks for the node under the
    // cursor: its next click takes it.
    if (editState != 0)
        SnapToNode(*this, graphics, view, true, false);
}

void BmpRectFrag::DrawCreating(Graphics& graphics, ViewPort& view)
{
    const PointD cursor = view.mouseWorld;
    if (points.empty())
    {
        // Hanging at the cursor by its anchor, unturned.
        const PointD from(cursor.x - fsc * anchor.position.x, cursor.y - fsc * anchor.position.y);
        LayCorners(from, PointD(from.x + 100.0, from.y));
    }
    else if (points.size() == 1)
    {
        AnchorPlacement(PlanePoint(points[0]), cursor);
    }
    BmpRect::Draw(graphics, view);
    SnapToNode(*this, graphics, view, true, false);
}

bool BmpRectFrag::HitTest(Graphics& graphics, ViewPort& view) { return HoverQuad(*this, corners, graphics, view); }

// ---- placing and editing ----

void BmpRectFrag::OnClick(ViewPort& view)
{
    if (points.size() >= 2)
        return;
    MapNode* node = nullptr;
    const DimPoint point = ClickedNodePoint(*this, view, node);
    points.push_back(point);
    if (points.size() == 1)
    {
        linkedBeginNode = node;
        // Taken from its sheet, the fragment comes complete as a picture;
        // on the plan it is complete with its second point.
        complete = false;
        if (!Project().bFragNoRotate)
            return;
        // A blank is laid along +x at once. Its direction point is free: with
        // the node's fields it would read back tied to the same node as the
        // anchor, and both points on one node give the fragment no direction.
        DimPoint along = PointAt(point.x + 1.0, point.y);
        along.z = point.z;
        points.push_back(along);
    }
    else
    {
        linkedEndNode = node;
    }
    complete = true;
    PlaceFromPoints();
}

void BmpRectFrag::OnEditClick(ViewPort& view)
{
    DocumentService& document = Document();
    const PointD click = view.mouseWorld;
    if (editState == 0)
    {
        if (!hovered || !document.EditAllowed())
            return;
        backup = Copy();
        editState = 1;
        document.SetEditAllowed(false);
        lastDragPoint = click;
        return;
    }

    MapNode* node = nullptr;
    const DimPoint point = ClickedNodePoint(*this, view, node);
    // A dropped point is tied to the node it was dropped on, or to none: a
    // tie left to a node elsewhere would pull the point back there at the
    // next undo, turn or node refresh.
    if (editState == 1)
    {
        // Carried to where the click is, as the next paint would show it.
        CarryBy(click.x - lastDragPoint.x, click.y - lastDragPoint.y);
        lastDragPoint = click;
        // The new anchor's offsets in the picture as it lies: along its
        // bottom edge from c1 and across it (signed, so that a point off the
        // picture keeps the picture where it is).
        PointD dir;
        double along = 0.0, across = 0.0;
        if (Direction(vecBeg, vecEnd, dir))
        {
            const PointD n = Across(dir);
            const double dx = point.x - vecBeg.x, dy = point.y - vecBeg.y;
            along = dx * dir.x + dy * dir.y;
            across = dx * n.x + dy * n.y;
        }
        anchor.position = PointD(along, across);
        if (points.empty())
            points.push_back(point);
        else
            points[0] = point;
        linkedBeginNode = node;
        editState = 2;
        return;
    }

    if (points.size() < 2)
        points.push_back(point);
    else
        points[1] = point;
    linkedEndNode = node;
    PlaceFromPoints();
    backup.reset();
    editState = 0;
    document.CommitPlanEdit();
    document.SetEditAllowed(true);
}

void BmpRectFrag::CancelEdit()
{
    if (backup)
    {
        // The whole placement comes back, not only what is drawn: the points
        // and ties are what is saved and what the next undo, turn or node
        // refresh lays the fragment from.
        points = backup->points;
        undonePoints = backup->undonePoints;
        linkedBeginNode = backup->linkedBeginNode;
        linkedEndNode = backup->linkedEndNode;
        anchor = backup->anchor;
        vecBeg = backup->vecBeg;
        vecEnd = backup->vecEnd;
        std::copy(backup->corners, backup->corners + 4, corners);
        backup.reset();
        Document().SetEditAllowed(true);
    }
    editState = 0;
}

// ---- real size ----

void BmpRectFrag::SizeFromRealSize()
{
    const double w = image.GetWidth();
    const double h = image.GetHeight();
    double length = w;
    double across = h;
    if (IsSet(scale))
    {
        length = scale / 1000.0;
        across = w > 0.0 ? h * length / w : 0.0;
    }
    if (IsSet(scaley))
        across = scaley / 1000.0;
    SetSize(length, across);
}

void BmpRectFrag::SetRealSize(double lengthMm, double widthMm)
{
    scale = lengthMm;
    scaley = widthMm;
    SetSize(lengthMm / 1000.0, widthMm / 1000.0);
    LayCorners(vecBeg, vecEnd);
}

void BmpRectFrag::StepRealSize(double step, bool divide)
{
    const ProjectSettings& project = Project();
    auto stepped = [&](double value) { return divide ? value / step : value * step; };
    // An unset size is stepped from the size shown: stepping the 1 that
    // stands for "not set" would make the fragment about 1 mm long.
    if (project.bFragScaleX)
        scale = stepped(IsSet(scale) ? scale : width * 1000.0);
    if (project.bFragScaleY)
        scaley = stepped(IsSet(scaley) ? scaley : height * 1000.0);
    ApplyRealSize();
}

void BmpRectFrag::GrowStep() { StepRealSize(sizeStep, false); }

void BmpRectFrag::ShrinkStep() { StepRealSize(sizeStep, true); }

void BmpRectFrag::ApplyRealSize()
{
    SizeFromRealSize();
    LayCorners(vecBeg, vecEnd);
    if (FragmentLibraryDialog* dialog = OpenFragmentLibraryDialog())
        dialog->ShowLengthText("Длинна: " + FormatNumber(scale, 0) + " мм");
}

double BmpRectFrag::GetLengthMm() const { return InUnit(scale); }

void BmpRectFrag::SetAnchorNode(const MapNode& node) { anchor = node; }

// ---- pictures ----

void BmpRectFrag::LoadFromStream(CompoundStream& source, const std::string& pictureName, const DimPoint& beg,
                                 const DimPoint& end)
{
    source.Rewind();
    std::vector<std::uint8_t> raw;
    if (StgFailed(source.ReadAll(raw)))
        throw Err("Failed to load picture.");
    LoadFromPicture(Picture::FromBytes(std::vector<char>(raw.begin(), raw.end())), pictureName, beg, end);
}

void BmpRectFrag::LoadFromPicture(const Picture& picture, const std::string& pictureName, const DimPoint& beg,
                                  const DimPoint& end)
{
    if (picture.IsEmpty() || picture.GetWidth() == 0 || picture.GetHeight() == 0)
        throw Err("Failed to load picture.");
    image = picture;
    stream = picture.GetBytes();
    fromFile = false;
    SizeFromRealSize();
    points.push_back(beg);
    points.push_back(end);
    PlaceFromPoints();
    name = pictureName;
    complete = true;
}

bool BmpRectFrag::LoadPictureFile(const std::string& path)
{
    image = Picture();
    Picture decoded = Picture::FromFile(path);
    if (decoded.IsEmpty() || decoded.GetWidth() == 0 || decoded.GetHeight() == 0)
        return false;
    image = std::move(decoded);
    stream.reset();
    fromFile = true;
    filePath = path;
    // The sheet works in pixels.
    SetSize(image.GetWidth(), image.GetHeight());
    LayCorners(PointD(0.0, 0.0), PointD(10.0, 0.0));
    complete = true;
    name = FormPictureName(StripFolder(path), FileModifiedSeconds(path));
    return true;
}

bool BmpRectFrag::ChoosePicture()
{
    FileDialogRequest request;
    request.title = "Укажите файл рисунка";
    request.filter =
        "GIF|*.GIF|JPEG|*.JPG;*.JPEG;*.JPE;*.JFIF|BMP|*.BMP;*.DIB;*.RLE|TIFF|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|";
    const std::optional<std::string> path = AskOpenFile(request);
    if (!path)
        return false;
    if (path->empty())
    {
        ShowMessage("Неправильный путь");
        return false;
    }
    filePath = *path;
    return LoadPictureFile(*path);
}

// ---- XML ----

void BmpRectFrag::WriteFields(XmlDoc& doc, const XmlElement& object)
{
    // A picture fresh on the creation sheet has no points yet: it is laid along +x.
    if (points.size() < 2)
    {
        points.clear();
        points.push_back(PointAt(0.0, 0.0));
        points.push_back(PointAt(10.0, 0.0));
    }
    doc.AddString(object, "name", name);
    doc.AddDoubleFixed(object, "smx", anchor.position.x, 10);
    doc.AddDoubleFixed(object, "smy", anchor.position.y, 10);
    doc.AddDouble(object, "scale", InUnit(scale));
    doc.AddDouble(object, "scaley", InUnit(scaley));
    doc.AddDouble(object, "fsc", fsc);
    points[0].SaveXml(doc, doc.AddElement(object, "vecBeg"));
    points[1].SaveXml(doc, doc.AddElement(object, "vecEnd"));
}

XmlElement BmpRectFrag::SaveXml(XmlDoc& doc)
{
    XmlElement object = SaveObjectHead(doc, "BmpRect");
    WriteFields(doc, object);
    return object;
}

XmlElement BmpRectFrag::SaveXmlAsPart(XmlDoc& doc, const XmlElement& parent)
{
    XmlElement part = doc.AddElement(parent, "BmpRect");
    doc.SetAttribute(part, "type", "BmpRect");
    doc.AddInt(part, "orientNumber", orientNumber);
    WriteFields(doc, part);
    return part;
}

Shape* BmpRectFrag::CreateFromXml(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& element = reading.element;
    std::string pictureName;
    if (!doc.GetString(element, "name", pictureName))
        return nullptr;
    const std::vector<XmlRange> begs = doc.FindChildren(element, "vecBeg");
    const std::vector<XmlRange> ends = doc.FindChildren(element, "vecEnd");
    if (begs.empty() || ends.empty())
        return nullptr;
    const DimPoint beg = DimPoint::CreateFromXml(doc, begs.front());
    const DimPoint end = DimPoint::CreateFromXml(doc, ends.front());
    if (!IsFinite(beg) || !IsFinite(end))
        return nullptr;

    auto fragment = std::make_unique<BmpRectFrag>();
    std::int32_t plan = 1;
    doc.GetInt(element, "orientNumber", plan);
    fragment->orientNumber = plan;
    ReadPositive(doc, element, "scale", fragment->scale);
    ReadPositive(doc, element, "scaley", fragment->scaley);
    ReadPositive(doc, element, "fsc", fragment->fsc);
    PointD offsets;
    ReadFinite(doc, element, "smx", offsets.x);
    ReadFinite(doc, element, "smy", offsets.y);
    fragment->anchor.position = offsets;
    // Tied in the plan being loaded: the plan the view shows may be another.
    if (reading.planNodes)
    {
        fragment->linkedBeginNode = reading.planNodes->Resolve(beg);
        fragment->linkedEndNode = reading.planNodes->Resolve(end);
    }
    try
    {
        if (!reading.pictures)
            throw Err("Failed OpenStream");
        fragment->LoadFromPicture(reading.pictures->Get(pictureName), pictureName, beg, end);
    }
    catch (const Err&)
    {
        // Named in the message after the load: the plan no longer shows it,
        // and the next save would lose it.
        if (reading.pictures)
            reading.pictures->ReportDropped(pictureName);
        return nullptr;
    }
    return fragment.release();
}
