#include "plan/BmpRectFrag.h"

#include "platform/CompoundStream.h"
#include "platform/Err.h"
#include "settings/ProjectSettings.h"

#include <cmath>
#include <vector>

namespace
{
DimPoint PointAt(double x, double y)
{
    DimPoint p;
    p.x = x;
    p.y = y;
    p.z = 0.0;
    return p;
}

// A real size of 1 stands for "not set"; a set one is written in the project's unit.
double InUnit(double value)
{
    if (value == 1.0)
        return 1.0;
    const double factor = Project().unitFactor;
    return factor != 0.0 ? value / factor : value;
}
}

XmlElement BmpRectFrag::SaveXml(XmlDoc& doc)
{
    // A picture fresh on the creation sheet has no points yet: it is laid along +x.
    if (points.size() < 2)
    {
        points.clear();
        points.push_back(PointAt(0.0, 0.0));
        points.push_back(PointAt(10.0, 0.0));
    }
    XmlElement obj = SaveObjectHead(doc, "BmpRect");
    doc.AddString(obj, "name", name);
    doc.AddDoubleFixed(obj, "smx", anchor.position.x, 10);
    doc.AddDoubleFixed(obj, "smy", anchor.position.y, 10);
    doc.AddDouble(obj, "scale", InUnit(scale));
    doc.AddDouble(obj, "scaley", InUnit(scaley));
    doc.AddDouble(obj, "fsc", fsc);
    points[0].SaveXml(doc, doc.AddElement(obj, "vecBeg"));
    points[1].SaveXml(doc, doc.AddElement(obj, "vecEnd"));
    return obj;
}

Shape* BmpRectFrag::Clone() const
{
    // A clone belongs to no list yet: the copy would carry this fragment's
    // list node and owner list.
    auto* copy = new BmpRectFrag(*this);
    copy->listPosition.reset();
    copy->ownerList = nullptr;
    return copy;
}

void BmpRectFrag::LoadFromStream(CompoundStream& source, const std::string& pictureName, const DimPoint& beg,
                                 const DimPoint& end)
{
    source.Rewind();
    auto bytes = std::make_shared<std::vector<char>>();
    std::vector<std::uint8_t> raw;
    if (source.ReadAll(raw) != kStgOk)
        throw Err("Failed to load picture.");
    bytes->assign(raw.begin(), raw.end());
    Picture decoded = Picture::FromBytes(bytes);
    if (decoded.IsEmpty() || decoded.GetWidth() == 0 || decoded.GetHeight() == 0)
        throw Err("Failed to load picture.");
    image = std::move(decoded);
    stream = bytes;
    fromFile = false;

    const double w = image.GetWidth();
    const double h = image.GetHeight();
    double length = w;
    double widthAcross = h;
    if (scale != 1.0)
    {
        length = scale / 1000.0;
        widthAcross = h * length / w;
    }
    if (scaley != 1.0)
        widthAcross = scaley / 1000.0;
    SetSize(length, widthAcross);

    points.push_back(beg);
    points.push_back(end);
    PlaceFromPoints();
    name = pictureName;
    complete = true;
}

double BmpRectFrag::GetLengthMm() const { return InUnit(scale); }

void BmpRectFrag::SetAnchorNode(const MapNode& node) { anchor = node; }

void BmpRectFrag::PlaceFromPoints()
{
    if (points.size() < 2)
        return;
    const PointD a(points[0].x, points[0].y);
    const PointD b(points[1].x, points[1].y);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return;
    const PointD dir(dx / length, dy / length);
    const PointD across(-dir.y, dir.x);
    const double g = anchor.position.x, h = anchor.position.y;
    const PointD beg(a.x - fsc * (g * dir.x + h * across.x), a.y - fsc * (g * dir.y + h * across.y));
    LayCorners(beg, PointD(beg.x + 10.0 * dir.x, beg.y + 10.0 * dir.y));
}

void BmpRectFrag::LayCorners(PointD from, PointD to)
{
    vecBeg = from;
    vecEnd = to;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return;
    const PointD dir(dx / d, dy / d);
    const PointD across(-dir.y, dir.x);
    corners[0] = from;
    corners[1] = PointD(from.x + width * dir.x, from.y + width * dir.y);
    corners[2] = PointD(corners[1].x + height * across.x, corners[1].y + height * across.y);
    corners[3] = PointD(from.x + height * across.x, from.y + height * across.y);
}
