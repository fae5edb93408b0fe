/*
 * Writes a photograph's manager to an XML document and rebuilds it from one. Saving puts the
 * header fields into a "BmpRect" element, then lets the shapes of the main list write themselves.
 * Loading makes three passes over the same document through ReadObjects, and their order matters:
 * the node pass looks up partner photographs in the photo set, and the line pass ties dimension
 * lines to the measuring object and nodes already in the main list. A reader returns a new shape,
 * which the list takes, or null to have the element skipped.
 */
#include "model/ManagPhotoStream.h"

#include "model/DimLine.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/PhotoSet.h"
#include "model/ShapeFactory.h"
#include "platform/Err.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"

#include <algorithm>

namespace
{
// Kind numbers for Manag::CreateShape. The readers cast its result to the class they expect, so a
// number without a registered kind makes them return null.
constexpr int kMapNodeKind = 3;
constexpr int kMapNodeMonoKind = 4;
constexpr int kOrientirKind = 6;
constexpr int kDimLineKind = 12;
// Line width of a photograph's dimension lines once read (see DimLine).
constexpr float kPhotoDimPenWidth = 0.05f;

// "x" and "y" of the first child element `name` of the range.
bool ReadXY(const XmlDoc& doc, const XmlRange& range, const char* name, double& x, double& y)
{
    const std::vector<XmlRange> found = doc.FindChildren(range, name);
    if (found.empty())
        return false;
    // Both attributes are read before the test, so x or y may have changed even when the result is
    // false. Callers must not use them then.
    const bool hasX = doc.GetDouble(found.front(), "x", x);
    const bool hasY = doc.GetDouble(found.front(), "y", y);
    return hasX && hasY;
}

std::string TypeOf(const XmlDoc& doc, const XmlRange& element)
{
    std::string type;
    doc.GetAttribute(element, "type", type);
    return type;
}

// The display fields a node takes over from its element when present.
void ReadNodeDisplay(const XmlDoc& doc, const XmlRange& element, MapNode& node)
{
    // Flags are stored as numbers and a nonzero one means true. A missing attribute leaves the
    // value the new node came with.
    double value = 0.0;
    if (doc.GetDouble(element, "bShowNomer", value))
        node.bShowNomer = value != 0.0;
    if (doc.GetDouble(element, "bShowInfo", value))
        node.bShowInfo = value != 0.0;
    std::string description;
    if (doc.GetString(element, "str2", description))
        node.SetDescription(description);
}

// The number is a local copy, translated in place before the lookup. Null means there is no photo
// set, the number could not be translated, or no photograph bears the translated number.
Manag* PartnerOfSavedNumber(int saved)
{
    PhotoSet* photos = PhotoSet::Instance();
    if (!photos || !TranslateSavedPhotoNumber(saved))
        return nullptr;
    return photos->FindByNumber(saved);
}
} // namespace

// Goes from the number to the photograph in the previous order, then to its place in the current
// one. With previous order P, Q, R and current order Q, R, P, a saved 1 names P and becomes 3. On
// false the number is left as it was.
bool TranslateSavedPhotoNumber(int& number)
{
    const PhotoSet* photos = PhotoSet::Instance();
    // Without a reordering the saved number is still the current one. The answer is also true when
    // there is no photo set, so a caller that needs the set has to test for it itself.
    if (!photos || photos->orderUnchanged)
        return true;
    // Saved numbers count from 1. The upper bound also turns away every number while the previous
    // order is empty.
    if (number < 1 || std::size_t(number) > photos->prevOrder.size())
        return false;
    const Manag* photo = photos->prevOrder[std::size_t(number) - 1];
    const auto at = std::find(photos->curOrder.begin(), photos->curOrder.end(), photo);
    if (at == photos->curOrder.end())
        return false;
    number = int(at - photos->curOrder.begin()) + 1;
    return true;
}

std::string Manag::SaveXml()
{
    try
    {
        // The load passes read this same member, so a save replaces whatever document was loaded.
        xmlDoc.Clear();
        const XmlElement root = xmlDoc.CreateRoot("name");
        const XmlElement picture = xmlDoc.AddElement(root, "BmpRect");
        xmlDoc.AddString(picture, "name", name);
        xmlDoc.AddString(picture, "filePath", filePath);
        xmlDoc.AddText(picture, "titleName", titleName.c_str());
        xmlDoc.AddBool(picture, "bOrientChange", bOrientChange);
        xmlDoc.AddInt(picture, "orientNumber", orientNumber);
        xmlDoc.AddInt(picture, "rotCount", rotCount);
        // List order becomes element order, and ReadObjects adds shapes in element order, so
        // shapes read in the same pass keep their relative order.
        for (Shape* shape : mainList)
            shape->SaveXml(xmlDoc);
        return xmlDoc.ToString();
    }
    catch (const Err& e)
    {
        ShowMessage(e.Message());
        return std::string();
    }
}

void Manag::LoadHeaderXml()
{
    try
    {
        const XmlRange root = xmlDoc.GetRoot();
        const std::vector<XmlRange> pictures = xmlDoc.FindChildren(root, "BmpRect");
        // Without a picture element the header fields keep their present values, and the objects
        // are still read.
        if (!pictures.empty())
        {
            const XmlRange& picture = pictures.front();
            xmlDoc.GetString(picture, "name", name);
            xmlDoc.GetString(picture, "filePath", filePath);
            xmlDoc.GetString(picture, "titleName", titleName);
            double value = 0.0;
            if (xmlDoc.GetDouble(picture, "bOrientChange", value))
                bOrientChange = value != 0.0;
            // Receives both integers below. The remainder keeps its sign in C++, so 5 quarter
            // turns become 1, -5 become -1 and 4 become 0, which holds rotCount within -3 to 3.
            std::int32_t number = 0;
            // The number picks one of the seven plans: a value of no plan
            // would address none, and the photograph's nodes would be lost.
            if (xmlDoc.GetInt(picture, "orientNumber", number))
                orientNumber = number >= 1 && number <= 6 ? number : 1;
            // Quarter turns beyond a full turn would leave the picture turned
            // otherwise than the marks on it.
            if (xmlDoc.GetInt(picture, "rotCount", number))
                rotCount = number % 4;
        }
        ReadObjects(ShapeReadPass::PhotoHeader, nullptr);
    }
    catch (const Err& e)
    {
        ShowMessage(e.Message());
    }
}

void Manag::LoadNodesXml(const std::vector<int>& failedPhotos)
{
    try
    {
        ReadObjects(ShapeReadPass::PhotoNodes, &failedPhotos);
    }
    catch (const Err& e)
    {
        ShowMessage(e.Message());
    }
}

void Manag::LoadLinesXml()
{
    try
    {
        ReadObjects(ShapeReadPass::PhotoLines, nullptr);
    }
    catch (const Err& e)
    {
        ShowMessage(e.Message());
    }
}

// A shape enters the list as soon as it is read. When an Err breaks off a pass, the shapes read
// before it stay, and the Load method that called shows the message.
void Manag::ReadObjects(ShapeReadPass pass, const std::vector<int>* failedPhotos)
{
    const XmlRange root = xmlDoc.GetRoot();
    for (const XmlRange& object : xmlDoc.FindChildren(root, "Object"))
    {
        // No reader for this pass usually means that the element's turn comes in another pass, so
        // it is passed over without an error.
        const ShapeReader read = ShapeFactory::Reader(pass, TypeOf(xmlDoc, object));
        if (!read)
            continue;
        ShapeReading reading{xmlDoc, object, *this};
        reading.failedPhotos = failedPhotos;
        if (Shape* shape = read(reading))
            mainList.Add(shape);
    }
}

// ---- the readers of the photograph's own kinds ----

Shape* ReadPhotoTriangle(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& object = reading.element;
    double ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
    const bool hasA = ReadXY(doc, object, "A", ax, ay);
    const bool hasB = ReadXY(doc, object, "B", bx, by);
    const bool hasC = ReadXY(doc, object, "C", cx, cy);
    // A measuring object is made whole or not at all: one missing corner drops the element before
    // a shape is created.
    if (!hasA || !hasB || !hasC)
        return nullptr;
    auto* triangle = dynamic_cast<Orientir*>(Manag::CreateShape(kOrientirKind));
    if (!triangle)
        return nullptr;
    triangle->corners.AddVertex(MapNodeOrient(PointD(ax, ay), "A"));
    triangle->corners.AddVertex(MapNodeOrient(PointD(bx, by), "B"));
    triangle->corners.AddVertex(MapNodeOrient(PointD(cx, cy), "C"));
    return triangle;
}

Shape* ReadPhotoNode(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& object = reading.element;
    // Numbers are read as doubles; one beyond the int range ("3e9")
    // saturates rather than reach an undefined conversion.
    double number = 0.0, zavod = 0.0, x = 0.0, y = 0.0;
    const bool hasNumber = doc.GetDouble(object, "number", number);
    const bool hasZavod = doc.GetDouble(object, "zavodNumber", zavod);
    if (!hasNumber || !hasZavod || !ReadXY(doc, object, "PointD", x, y))
        return nullptr;
    // The failed numbers are compared with the number as saved, before translation, and as
    // doubles, so 3.5 does not match a failed photograph 3.
    if (reading.failedPhotos
        && std::find_if(reading.failedPhotos->begin(), reading.failedPhotos->end(),
                        [zavod](int failed) { return double(failed) == zavod; })
            != reading.failedPhotos->end())
        return nullptr;
    Manag* partner = PartnerOfSavedNumber(NumberText::TruncateToInt32(zavod));
    if (!partner)
        return nullptr;
    auto* node = dynamic_cast<MapNode*>(Manag::CreateShape(kMapNodeKind));
    if (!node)
        return nullptr;
    // The node is tied to its partner through the address of the partner's main list. FindLineEnd
    // compares that same pointer when dimension lines are read.
    node->SetNumberOnPhoto(NumberText::TruncateToInt32(number), &partner->MainList(), reading.manager.photoNumber);
    node->position = PointD(x, y);
    node->point3D = Point3D{x, y, 0.0};
    ReadNodeDisplay(doc, object, *node);
    return node;
}

// A mono node has no partner photograph, so there is no saved number to translate. It takes the
// number of the photograph being read.
Shape* ReadPhotoMonoNode(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& object = reading.element;
    double number = 0.0, x = 0.0, y = 0.0;
    if (!doc.GetDouble(object, "number", number) || !ReadXY(doc, object, "PointD", x, y))
        return nullptr;
    auto* node = dynamic_cast<MapNodeMono*>(Manag::CreateShape(kMapNodeMonoKind));
    if (!node)
        return nullptr;
    node->SetNumber(NumberText::TruncateToInt32(number));
    node->position = PointD(x, y);
    node->point3D = Point3D{x, y, 0.0};
    node->managNumber = reading.manager.photoNumber;
    ReadNodeDisplay(doc, object, *node);
    return node;
}

namespace
{
// Finds the node at one end of a dimension line, trying the cases in order: a corner of the
// measuring object for a number of zero or less, a mono node, a stereo node shared with the given
// partner, and last, if anyPartner allows it, the first node with that number.
MapNode* FindLineEnd(const ShapeList& list, int number, bool hasMono, int monoNumber, const ShapeList* partnerList,
                     bool anyPartner)
{
    if (number <= 0)
    {
        MapNode* corner = nullptr;
        for (Shape* s : list)
            if (auto* triangle = dynamic_cast<Orientir*>(s))
                corner = triangle->GetVertex(number);
        return corner;
    }
    // A positive photograph number marks a mono end. If no mono node has the number, the search
    // ends here instead of falling back to a stereo node with the same number.
    if (hasMono && monoNumber > 0)
    {
        for (Shape* s : list)
            if (auto* mono = dynamic_cast<MapNodeMono*>(s); mono && mono->number == number)
                return mono;
        return nullptr;
    }
    if (partnerList)
        for (Shape* s : list)
            if (auto* node = dynamic_cast<MapNode*>(s);
                node && node->number == number && node->partnerList == partnerList)
                return node;
    if (anyPartner)
        for (Shape* s : list)
            if (auto* node = dynamic_cast<MapNode*>(s); node && node->number == number)
                return node;
    return nullptr;
}
} // namespace

Shape* ReadPhotoDimLine(const ShapeReading& reading)
{
    const XmlDoc& doc = reading.doc;
    const XmlRange& object = reading.element;
    const ShapeList& mainList = reading.manager.MainList();
    std::int32_t a = 0, b = 0, zavod = 0, monoA = 0, monoB = 0;
    const bool hasA = doc.GetInt(object, "numbera", a);
    const bool hasB = doc.GetInt(object, "numberb", b);
    const bool hasZavod = doc.GetInt(object, "zavodNumber", zavod);
    const bool hasMonoA = doc.GetInt(object, "managNumbera", monoA);
    const bool hasMonoB = doc.GetInt(object, "managNumberb", monoB);
    // Both end numbers are required, and so is something to place the first end by: a partner
    // photograph or a mono photograph number.
    if (!hasA || !hasB || !(hasZavod || hasMonoA))
        return nullptr;
    // The partner number was saved before the photographs were
    // reordered, as the nodes' were: it is translated the same way,
    // or the line would be tied to another pair's nodes.
    if (hasZavod && !TranslateSavedPhotoNumber(zavod))
        return nullptr;
    const PhotoSet* photos = PhotoSet::Instance();
    const Manag* partner = hasZavod && photos ? photos->FindByNumber(zavod) : nullptr;
    const ShapeList* partnerList = partner ? &partner->MainList() : nullptr;
    // The first end has to match its partner exactly. The second may fall back to another partner,
    // so a line from a mono node, saved without a partner number, can still reach a stereo node.
    MapNode* begin = FindLineEnd(mainList, a, hasMonoA, monoA, partnerList, false);
    MapNode* end = FindLineEnd(mainList, b, hasMonoB, monoB, partnerList, true);
    if (!begin || !end)
        return nullptr;
    auto* line = dynamic_cast<DimLine*>(Manag::CreateShape(kDimLineKind));
    if (!line)
        return nullptr;
    line->linkedBeginNode = begin;
    line->linkedEndNode = end;
    double legDist = 0.0, legZn = 0.0;
    // The two leg values count only as a pair, and the three colour parts below only as a triple.
    // An incomplete group leaves the defaults of the new line.
    if (doc.GetDouble(object, "legDist", legDist) && doc.GetDouble(object, "legZn", legZn))
    {
        line->legDist = legDist;
        line->legZn = legZn;
    }
    std::int32_t rc = 0, gc = 0, bc = 0;
    if (doc.GetInt(object, "rc", rc) && doc.GetInt(object, "gc", gc) && doc.GetInt(object, "bc", bc))
        line->SetColor(rc, gc, bc);
    // The length is taken once both ends are linked, and the pen width is set after the colour so
    // that it has the last word on the pen.
    line->UpdateLength();
    line->SetPenWidth(kPhotoDimPenWidth);
    return line;
}

Shape* ReadPhotoOrientLine(const ShapeReading& reading)
{
    return OrientLine::CreateFromXml(reading.doc, reading.element, reading.manager);
}
