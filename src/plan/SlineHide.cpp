/*
 * Writes a photograph's hidden line to XML and builds it again from there. SaveXml and
 * CreateFromXml must agree on the attribute names, since a value that cannot be read silently
 * keeps the constructor's default. The reader returns a new object that belongs to the caller, or
 * null when an end is missing.
 */
#include "plan/SlineHide.h"

#include "model/Manag.h"
#include "model/ShapeFactory.h"
#include "model/XmlDoc.h"
#include "settings/ProjectSettings.h"

#include <memory>

SlineHide::SlineHide() { picsPlan = Project().hideLineThickness; }

Shape* SlineHide::Clone() const { return new SlineHide(*this); }

XmlElement SlineHide::SaveXml(XmlDoc& doc)
{
    // A line short of an end yields an empty element, because CreateFromXml would refuse it
    // anyway.
    if (points.size() < 2)
        return XmlElement();
    const XmlElement e = SaveObjectHead(doc, "SlineHide");
    doc.AddDouble(e, "wdt", wdt);
    doc.AddInt(e, "r", r);
    doc.AddInt(e, "g", g);
    doc.AddInt(e, "b", b);
    doc.AddDouble(e, "picsHideLine", picsPlan);
    doc.AddInt(e, "dashType", dashType);
    doc.AddBool(e, "bModify", bModify);
    points[0].SaveXml(doc, doc.AddElement(e, "vecBeg"));
    points[1].SaveXml(doc, doc.AddElement(e, "vecEnd"));
    return e;
}

SlineHide* SlineHide::CreateFromXml(const XmlDoc& doc, const XmlRange& element)
{
    const std::vector<XmlRange> begins = doc.FindChildren(element, "vecBeg");
    const std::vector<XmlRange> ends = doc.FindChildren(element, "vecEnd");
    if (begins.empty() || ends.empty())
        return nullptr;
    auto line = std::make_unique<SlineHide>();
    std::int32_t value = 0;
    if (doc.GetInt(element, "orientNumber", value))
        line->orientNumber = value;
    double number = 0.0;
    if (doc.GetDouble(element, "wdt", number))
        line->wdt = number;
    const DimPoint begin = DimPoint::CreateFromXml(doc, begins.front());
    const DimPoint end = DimPoint::CreateFromXml(doc, ends.front());
    // The ties are looked up from the node identity that each end carries, so the ends have to be
    // read first.
    line->linkedBeginNode = ResolveNode(begin);
    line->linkedEndNode = ResolveNode(end);
    std::int32_t red = 0, green = 0, blue = 0;
    // All three parts are needed; otherwise the default colour stays.
    if (doc.GetInt(element, "r", red) && doc.GetInt(element, "g", green) && doc.GetInt(element, "b", blue))
        line->SetColor(red, green, blue);
    if (doc.GetDouble(element, "picsHideLine", number))
        line->picsPlan = number;
    if (doc.GetInt(element, "dashType", value))
        line->dashType = value;
    if (doc.GetDouble(element, "bModify", number))
        line->bModify = number != 0.0;
    line->SetPoints(begin, end);
    return line.release();
}

Shape* ReadPhotoSlineHide(const ShapeReading& reading)
{
    return SlineHide::CreateFromXml(reading.doc, reading.element);
}
