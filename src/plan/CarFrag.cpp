#include "plan/CarFrag.h"

#include "geometry/GeometryHelpers.h"
#include "model/DocumentService.h"
#include "model/PlanNodeIndex.h"
#include "model/ShapeFactory.h"
#include "model/Snapping.h"
#include "model/StoredPictures.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/BmpRectFrag.h"
#include "plan/ManagS.h"
#include "plan/QuadFigure.h"
#include "platform/Color.h"
#include "platform/DataFolders.h"
#include "platform/Graphics.h"
#include "platform/Pen.h"
#include "platform/PointF.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace
{
constexpr const char* kBadDimensions = "Некорректные размеры.";

// The point at distance d from p along the unit direction.
PointD Along(PointD p, PointD dir, double d) { return PointD(p.x + d * dir.x, p.y + d * dir.y); }

std::unique_ptr<BmpRectFrag> CopyOf(const std::unique_ptr<BmpRectFrag>& part) { return part ? part->Copy() : nullptr; }

// The first picture of a fragment file, or null when the file does not read.
std::unique_ptr<BmpRectFrag> TemplatePart(const std::string& path)
{
    ManagS sheet;
    sheet.LoadFrag(path);
    std::unique_ptr<BmpRectFrag> part(sheet.CloneFirstFragment());
    sheet.ClearFragment();
    return part;
}

const char* const kPartKeys[3] = {"pered", "center", "zad"};
} // namespace

CarFrag::CarFrag() { layer = 75; }

CarFrag::CarFrag(const CarFrag& other)
    : Shape(other), anchor(other.anchor), vecBeg(other.vecBeg), vecEnd(other.vecEnd), dlina(other.dlina),
      shirina(other.shirina), baza(other.baza), kapot(other.kapot), vid(other.vid), type(other.type),
      kyzov(other.kyzov), pered(CopyOf(other.pered)), center(CopyOf(other.center)), zad(CopyOf(other.zad)),
      corners(other.corners), templatesLoaded(other.templatesLoaded), centreOffset(other.centreOffset),
      rearOffset(other.rearOffset), length(other.length), width(other.width), overlap(other.overlap)
{
    // The source's list node, owner list, hover and drag stay with it.
    listPosition.reset();
    ownerList = nullptr;
    hovered = false;
    editState = 0;
    if (pered)
        pered->SetRealSize(kapot, shirina);
    if (center)
        center->SetRealSize(baza, shirina);
    if (zad)
        zad->SetRealSize(dlina - baza - kapot, shirina);
}

CarFrag::~CarFrag() = default;

Shape* CarFrag::Clone() const { return new CarFrag(*this); }

// ---- templates and sizes ----

bool CarFrag::LoadTemplates(const std::string& folder, int view)
{
    if (view != 1 && view != 2)
        return false;
    const std::string suffix = std::to_string(view) + ".frag";
    std::string paths[3];
    for (int i = 0; i < 3; ++i)
    {
        paths[i] = (std::filesystem::path(folder) / (std::string(kPartKeys[i]) + suffix)).string();
        if (!FileExists(paths[i]))
            return false;
    }
    std::unique_ptr<BmpRectFrag> parts[3];
    for (int i = 0; i < 3; ++i)
        if (!(parts[i] = TemplatePart(paths[i])))
            return false;
    const double front = parts[0]->scale, base = parts[1]->scale, rear = parts[2]->scale;
    const double across = parts[0]->scaley;
    // A template is a file like any other: sizes a car cannot have would lay
    // mirrored or endless parts.
    if (!DimensionsValid(front + base + rear, across, base, front))
        return false;

    vid = view;
    kapot = front;
    baza = base;
    dlina = front + base + rear;
    shirina = across;
    pered = std::move(parts[0]);
    center = std::move(parts[1]);
    zad = std::move(parts[2]);
    templatesLoaded = true;
    SizeParts();
    LayParts(PointD(0.0, 0.0));
    return true;
}

bool CarFrag::DimensionsValid(double lengthMm, double widthMm, double baseMm, double overhangMm)
{
    for (double v : {lengthMm, widthMm, baseMm, overhangMm})
        if (!std::isfinite(v))
            return false;
    return lengthMm > 0.0 && widthMm > 0.0 && baseMm > 0.0 && overhangMm >= 0.0 && baseMm + overhangMm <= lengthMm;
}

bool CarFrag::SetDimensions(double lengthMm, double widthMm, double baseMm, double overhangMm)
{
    // Zero alone was refused once: a negative width or overhang mirrored the parts.
    if (!DimensionsValid(lengthMm, widthMm, baseMm, overhangMm))
    {
        ShowMessage(kBadDimensions);
        return false;
    }
    dlina = lengthMm;
    shirina = widthMm;
    baza = baseMm;
    kapot = overhangMm;
    type = 1;
    kyzov = 1;
    SizeParts();
    LayParts(PointD(0.0, 0.0));
    return true;
}

void CarFrag::SizeParts()
{
    if (pered)
        pered->SetRealSize(kapot, shirina);
    if (center)
        center->SetRealSize(baza, shirina);
    if (zad)
        zad->SetRealSize(dlina - baza - kapot, shirina);
    centreOffset = kapot / 1000.0 - overlap;
    rearOffset = centreOffset + baza / 1000.0 - overlap;
    length = dlina / 1000.0;
    width = shirina / 1000.0;
}

// ---- placement ----

void CarFrag::LayParts(PointD origin)
{
    if (!HasParts())
        return;
    const PointD ahead(10.0, 0.0);
    auto lay = [&](BmpRectFrag& part, double offset)
    {
        const PointD from(origin.x + offset, origin.y);
        part.LayCorners(from, PointD(from.x + ahead.x, from.y + ahead.y));
    };
    lay(*pered, 0.0);
    lay(*center, centreOffset);
    lay(*zad, rearOffset);
    corners = {pered->Corners()[0], zad->Corners()[1], zad->Corners()[2], pered->Corners()[3]};
}

void CarFrag::AnchorPlacement(PointD a, PointD b)
{
    PointD dir;
    if (!Direction(a, b, dir))
        return;
    const PointD n = Across(dir);
    const double g = anchor.position.x, h = anchor.position.y;
    vecBeg = PointD(a.x - (g * dir.x + h * n.x), a.y - (g * dir.y + h * n.y));
    vecEnd = Along(vecBeg, dir, 10.0);
}

void CarFrag::LayOut(PointD from, PointD to)
{
    vecBeg = from;
    vecEnd = to;
    PointD dir;
    if (!Direction(from, to, dir))
        return;
    // Points along the axis as P + d dir: exact for the axis-parallel cases,
    // and the same on steep axes, where intersecting the axis line y = kx + b
    // with a circle about P loses digits.
    const PointD n = Across(dir);
    corners[0] = from;
    corners[1] = Along(from, dir, length);
    corners[2] = Along(corners[1], n, width);
    corners[3] = Along(from, n, width);
    if (!HasParts())
        return;
    auto lay = [&](BmpRectFrag& part, double offset)
    {
        const PointD start = Along(from, dir, offset);
        part.LayCorners(start, Along(start, dir, 10.0));
    };
    lay(*pered, 0.0);
    lay(*center, kapot / 1000.0 - overlap);
    lay(*zad, (kapot + baza) / 1000.0 - 2.0 * overlap);
}

void CarFrag::PlaceFromPoints()
{
    if (points.size() < 2)
        return;
    AnchorPlacement(PlanePoint(points[0]), PlanePoint(points[1]));
    LayOut(vecBeg, vecEnd);
}

void CarFrag::Rotate(double angleRad, PointD centre)
{
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
    {
        PointD p = PlanePoint(points[i]);
        RotatePointDAbout(p, centre, angleRad);
        MoveTo(points[i], p);
    }
    PlaceFromPoints();
}

void CarFrag::Shift(Point3D offset)
{
    for (std::size_t i = 0; i < points.size() && i < 2; ++i)
        MoveTo(points[i], PointD(points[i].x + offset.x, points[i].y + offset.y));
    PlaceFromPoints();
}

std::vector<PointD> CarFrag::GetBoundPoints() const
{
    std::vector<PointD> bounds;
    for (const BmpRectFrag* part : {pered.get(), center.get(), zad.get()})
        if (part)
            bounds.insert(bounds.end(), part->Corners(), part->Corners() + 4);
    return bounds;
}

// ---- drawing and hit test ----

void CarFrag::DrawParts(Graphics& graphics, ViewPort& view)
{
    for (BmpRectFrag* part : {pered.get(), center.get(), zad.get()})
        if (part)
            part->Draw(graphics, view);
}

void CarFrag::Draw(Graphics& graphics, ViewPort& view)
{
    const PointD cursor = view.mouseWorld;
    if (editState == 1)
    {
        Shift(Point3D{cursor.x - lastDragPoint.x, cursor.y - lastDragPoint.y, 0.0});
        lastDragPoint = cursor;
    }
    else if (editState == 2 && !points.empty())
    {
        AnchorPlacement(PlanePoint(points[0]), cursor);
        LayOut(vecBeg, vecEnd);
    }
    DrawParts(graphics, view);
    // Only a car being carried or turned asks for the node under the cursor:
    // its next click takes it.
    if (editState != 0)
        SnapToNode(*this, graphics, view, true, false);
}

void CarFrag::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (!HasParts())
        return;
    const PointD cursor = view.mouseWorld;
    if (points.empty())
        AnchorPlacement(cursor, PointD(cursor.x + 10.0, cursor.y));
    else
        AnchorPlacement(PlanePoint(points[0]), cursor);
    LayOut(vecBeg, vecEnd);
    DrawParts(graphics, view);
    SnapToNode(*this, graphics, view, true, false);
}

bool CarFrag::HitTest(Graphics& graphics, ViewPort& view) { return HoverQuad(*this, corners.data(), graphics, view); }

// ---- placing and editing ----

void CarFrag::OnClick(ViewPort& view)
{
    if (points.size() >= 2)
        return;
    MapNode* node = nullptr;
    points.push_back(ClickedNodePoint(*this, view, node));
    if (points.size() == 1)
    {
        linkedBeginNode = node;
        // A car has no one-click placing: complete with its second point.
        complete = false;
        return;
    }
    linkedEndNode = node;
    complete = true;
    PlaceFromPoints();
}

void CarFrag::OnEditClick(ViewPort& view)
{
    DocumentService& document = Document();
    const PointD click = view.mouseWorld;
    if (editState == 0)
    {
        if (!hovered || !document.EditAllowed())
            return;
        editState = 1;
        document.SetEditAllowed(false);
        lastDragPoint = click;
        return;
    }

    // The links stay as placing set them: nothing makes a car follow its nodes.
    MapNode* node = nullptr;
    const DimPoint point = ClickedNodePoint(*this, view, node);
    if (editState == 1)
    {
        // Carried to where the click is, as the next paint would show it.
        Shift(Point3D{click.x - lastDragPoint.x, click.y - lastDragPoint.y, 0.0});
        lastDragPoint = click;
        // The new anchor's offsets in the car as it lies, along its axis from
        // c1 and across it; signed, so that a point just off the car keeps
        // the car where it is rather than mirroring it.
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
        editState = 2;
        return;
    }

    if (points.size() < 2)
        points.push_back(point);
    else
        points[1] = point;
    PlaceFromPoints();
    editState = 0;
    document.CommitPlanEdit();
    document.SetEditAllowed(true);
}

void CarFrag::CancelEdit()
{
    // Without this the plan would stay closed to every edit after an Esc
    // mid-drag: only the third click opens it again.
    if (editState != 0)
        Document().SetEditAllowed(true);
    editState = 0;
}

// ---- XML ----

XmlElement CarFrag::SaveXml(XmlDoc& doc)
{
    XmlElement object = SaveObjectHead(doc, "CarFrag");
    if (points.size() < 2)
    {
        points.clear();
        points.push_back(DimPoint(PointD(0.0, 0.0)));
        points.push_back(DimPoint(PointD(10.0, 0.0)));
    }
    doc.AddDoubleFixed(object, "smx", anchor.position.x, 10);
    doc.AddDoubleFixed(object, "smy", anchor.position.y, 10);
    doc.AddDouble(object, "dlina", dlina);
    doc.AddDouble(object, "shirina", shirina);
    doc.AddDouble(object, "baza", baza);
    doc.AddDouble(object, "kapot", kapot);
    doc.AddInt(object, "vid", vid);
    doc.AddInt(object, "type", type);
    doc.AddInt(object, "kyzov", kyzov);
    points[0].SaveXml(doc, doc.AddElement(object, "vecBeg"));
    points[1].SaveXml(doc, doc.AddElement(object, "vecEnd"));
    BmpRectFrag* parts[3] = {pered.get(), center.get(), zad.get()};
    for (int i = 0; i < 3; ++i)
    {
        XmlElement holder = doc.AddElement(object, kPartKeys[i]);
        if (parts[i])
        {
            parts[i]->orientNumber = orientNumber;
            parts[i]->SaveXmlAsPart(doc, holder);
        }
    }
    return object;
}

Shape* CarFrag::CreateFromXml(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& element = reading.element;
    auto car = std::make_unique<CarFrag>();
    std::int32_t plan = 1;
    doc.GetInt(element, "orientNumber", plan);
    car->orientNumber = plan;
    double sizes[4] = {0.0, 0.0, 0.0, 0.0};
    const char* const sizeKeys[4] = {"dlina", "shirina", "baza", "kapot"};
    for (int i = 0; i < 4; ++i)
        if (!doc.GetDouble(element, sizeKeys[i], sizes[i]))
            sizes[i] = std::nan("");
    // The view and the marks are not taken over: a loaded car is a top-view
    // car of marks 1, as it always read back.
    PointD offsets;
    doc.GetDouble(element, "smx", offsets.x);
    doc.GetDouble(element, "smy", offsets.y);
    const std::vector<XmlRange> begs = doc.FindChildren(element, "vecBeg");
    const std::vector<XmlRange> ends = doc.FindChildren(element, "vecEnd");
    if (begs.empty() || ends.empty())
        return nullptr;
    const DimPoint beg = DimPoint::CreateFromXml(doc, begs.front());
    const DimPoint end = DimPoint::CreateFromXml(doc, ends.front());
    for (double v : {offsets.x, offsets.y, beg.x, beg.y, end.x, end.y})
        if (!std::isfinite(v))
            return nullptr;
    // Checked before any picture is decoded; the message is the one the car
    // dialog gives for the same sizes.
    if (!DimensionsValid(sizes[0], sizes[1], sizes[2], sizes[3]))
    {
        ShowMessage(kBadDimensions);
        return nullptr;
    }
    car->anchor.position = offsets;
    // Tied in the plan being loaded: the plan the view shows may be another.
    if (reading.planNodes)
    {
        car->linkedBeginNode = reading.planNodes->Resolve(beg);
        car->linkedEndNode = reading.planNodes->Resolve(end);
    }

    // A car lacking a part could be neither sized nor drawn, and the next save
    // would write it without that part: it is left out, and named after the load.
    std::unique_ptr<BmpRectFrag>* parts[3] = {&car->pered, &car->center, &car->zad};
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<XmlRange> holders = doc.FindChildren(element, kPartKeys[i]);
        const std::vector<XmlRange> records =
            holders.empty() ? std::vector<XmlRange>{} : doc.FindChildren(holders.front(), "BmpRect");
        std::string pictureName;
        if (!records.empty())
        {
            doc.GetString(records.front(), "name", pictureName);
            const ShapeReading partReading{doc, records.front(), reading.manager, nullptr, nullptr, reading.pictures};
            parts[i]->reset(static_cast<BmpRectFrag*>(BmpRectFrag::CreateFromXml(partReading)));
        }
        if (!*parts[i])
        {
            if (reading.pictures)
                reading.pictures->ReportDropped(pictureName.empty() ? "CarFrag" : pictureName);
            return nullptr;
        }
    }
    car->templatesLoaded = true;
    car->SetDimensions(sizes[0], sizes[1], sizes[2], sizes[3]);
    car->vid = 1;
    car->points = {beg, end};
    car->complete = true;
    car->PlaceFromPoints();
    return car.release();
}
