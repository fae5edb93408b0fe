/*
 * Stores a shape's point as an XML child element and rebuilds it from one. Reading starts from a
 * default point and overwrites just the leaves that are found. Both directions put page3 through
 * the same range test, so a number outside 1 to 149 is neither written nor loaded.
 */
#include "model/DimPoint.h"

#include "model/XmlDoc.h"
#include "platform/NumberText.h"

namespace
{
// Photo numbers of mono nodes run from 1 to 149.
bool IsMonoPhotoNumber(std::int32_t page) { return page >= 1 && page <= 149; }

// Assigns only when the key yields a number, so the caller's preset survives a missing leaf.
void ReadInteger(const XmlDoc& doc, const XmlRange& range, const char* key, std::int32_t& value)
{
    double number = 0.0;
    if (doc.GetDouble(range, key, number))
        value = NumberText::TruncateToInt32(number);
}
}

void DimPoint::SaveXml(XmlDoc& doc, const XmlElement& parent) const
{
    XmlElement element = doc.AddElement(parent, "DimPoint");
    doc.AddDouble(element, "x", x);
    doc.AddDouble(element, "y", y);
    doc.AddDouble(element, "z", z);
    doc.AddInt(element, "nodeNumber", nodeNumber);
    doc.AddInt(element, "page1", page1);
    doc.AddInt(element, "page2", page2);
    if (IsMonoPhotoNumber(page3))
        doc.AddInt(element, "page3", page3);
}

DimPoint DimPoint::CreateFromXml(const XmlDoc& doc, const XmlRange& range)
{
    DimPoint point;
    std::vector<XmlRange> elements = doc.FindChildren(range, "DimPoint");
    if (elements.empty())
        return point;
    const XmlRange& element = elements.front();
    doc.GetDouble(element, "x", point.x);
    doc.GetDouble(element, "y", point.y);
    doc.GetDouble(element, "z", point.z);
    ReadInteger(doc, element, "nodeNumber", point.nodeNumber);
    ReadInteger(doc, element, "page1", point.page1);
    ReadInteger(doc, element, "page2", point.page2);
    std::int32_t page3 = kNone;
    ReadInteger(doc, element, "page3", page3);
    // A stored 0 or 150 becomes kNone here, which keeps the point equal to one that never had
    // page3.
    point.page3 = IsMonoPhotoNumber(page3) ? page3 : kNone;
    return point;
}
