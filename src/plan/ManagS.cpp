/*
 * Keeps a fragment sheet in two lists: the main list holds the shapes that are edited and saved,
 * the display list holds copies sorted for drawing. Changes to the main list show only after
 * RebuildDisplayList. Loading reads the xml stream and then each picture's own stream into the
 * main list. Saving goes the other way, needs CreateFile first and ends with both lists empty and
 * the storage closed. Storage errors arrive as Err exceptions and are turned into messages here.
 */
#include "plan/ManagS.h"

#include "model/BmpRectFile.h"
#include "model/Draw.h"
#include "model/MapNode.h"
#include "plan/BmpRectFrag.h"
#include "plan/CarFrag.h"
#include "platform/Color.h"
#include "platform/Err.h"
#include "platform/Pen.h"
#include "platform/UserService.h"

#include <algorithm>

namespace
{
// Decides in both passes of SaveFrag which shapes go into the file, so each Object in the xml gets
// a picture stream under its name. The anchor node is not a picture and is left out.
bool IsSavedPicture(const Shape* s)
{
    return dynamic_cast<const BmpRectFile*>(s) != nullptr || dynamic_cast<const BmpRectFrag*>(s) != nullptr;
}

void ShowErr(const Err& e) { ShowMessage(e.Message()); }
}

ManagS::ManagS() = default;

ManagS::~ManagS()
{
    storage.Close();
    displayList.Clear();
    // The sheet's own shapes: Manag leaves them to its owner.
    mainList.Clear();
}

void ManagS::PaintSorted(Graphics& graphics, ViewPort& view)
{
    for (Shape* s : displayList)
        if (s)
            s->Draw(graphics, view);
    if (Draw* mode = CurrentMode())
        mode->Hover(graphics, view);
}

void ManagS::CreateFile(std::string path)
{
    if (mainList.empty())
        return;
    try
    {
        storage.CreateStorage(path);
    }
    catch (const Err& e)
    {
        ShowErr(e);
    }
}

void ManagS::SaveFrag()
{
    if (!mainList.empty())
    {
        try
        {
            // The xml is built and written whole first, then the picture files are copied in under
            // the names the xml gives them; ReadPicture finds a picture's stream by that name
            // alone.
            storage.Clear();
            storage.CreateRoot("name");
            for (Shape* s : mainList)
                if (IsSavedPicture(s))
                    s->SaveXml(storage);
            storage.WriteXmlStream();
            for (Shape* s : mainList)
                if (IsSavedPicture(s))
                {
                    auto* picture = static_cast<BmpRect*>(s);
                    storage.WriteFileStream(picture->filePath, picture->name);
                }
            // The file takes the target's place only once every stream is in it.
            storage.Commit();
        }
        catch (const Err& e)
        {
            ShowErr(e);
        }
    }
    ClearFragment();
}

void ManagS::LoadFrag(std::string path)
{
    try
    {
        storage.OpenXmlStream(path);
        const XmlRange root = storage.GetRoot();
        for (const XmlRange& object : storage.FindChildren(root, "Object"))
        {
            // An object of a type other than the two below is passed over without a message.
            std::string type;
            storage.GetAttribute(object, "type", type);
            if (type == "Sline")
            {
                // Lines were once saved on sheets; they are read past, nothing is made of them.
                const std::vector<XmlRange> lists = storage.FindChildren(object, "Points");
                if (!lists.empty())
                    for (const XmlRange& p : storage.FindChildren(lists.front(), "PointD"))
                    {
                        double x = 0.0, y = 0.0;
                        storage.GetDouble(p, "x", x);
                        storage.GetDouble(p, "y", y);
                    }
            }
            else if (type == "BmpRect")
            {
                ReadPicture(object);
            }
        }
    }
    catch (const Err& e)
    {
        ShowErr(e);
        return;
    }
    if (!mainList.empty())
        RebuildDisplayList();
}

// Errors part ways here: one thrown by OpenStream leaves the method and stops the whole load,
// while one thrown as the fragment is built is shown and the load goes on with the next object. An
// object without a name or missing one of its end points is skipped silently.
void ManagS::ReadPicture(const XmlRange& object)
{
    std::string pictureName;
    if (!storage.GetString(object, "name", pictureName))
        return;
    // A missing picture stream ends the load (the caller shows "Failed OpenStream").
    std::shared_ptr<CompoundStream> pictureStream = storage.OpenStream(pictureName);
    double scale = 0.0, scaley = 0.0;
    const bool hasScale = storage.GetDouble(object, "scale", scale);
    const bool hasScaley = storage.GetDouble(object, "scaley", scaley);
    const std::vector<XmlRange> begs = storage.FindChildren(object, "vecBeg");
    const std::vector<XmlRange> ends = storage.FindChildren(object, "vecEnd");
    if (begs.empty() || ends.empty())
        return;
    DimPoint beg, end;
    const DimPoint b = DimPoint::CreateFromXml(storage, begs.front());
    const DimPoint e = DimPoint::CreateFromXml(storage, ends.front());
    // Only x and y are carried over; whatever else the read points hold stays at the defaults of
    // beg and end.
    beg.x = b.x;
    beg.y = b.y;
    end.x = e.x;
    end.y = e.y;

    Shape* shape = nullptr;
    try
    {
        shape = Manag::CreateShape(10);
        auto* fragment = dynamic_cast<BmpRectFrag*>(shape);
        if (!fragment)
            throw Err("Failed to create BmpRectStream");
        // A size the file does not give leaves the new fragment's own value in place.
        if (hasScale)
            fragment->scale = scale;
        if (hasScaley)
            fragment->scaley = scaley;
        fragment->LoadFromStream(*pictureStream, pictureName, beg, end);
        mainList.Add(fragment);
        // Until this point the catch block deletes a half-built fragment; from here on it belongs
        // to the main list.
        shape = nullptr;
    }
    catch (const Err& e)
    {
        delete shape;
        ShowErr(e);
    }
}

void ManagS::ClearFragment()
{
    mainList.Clear();
    storage.Close();
    displayList.Clear();
}

void ManagS::RebuildDisplayList()
{
    // The assignment makes the copies; the sort then only rearranges their pointers through a
    // plain vector, so ownership does not change. Being stable, it keeps main-list order among
    // equals: pick orders 2, 1, 2 become 1, 2, 2 with the earlier 2 still ahead.
    displayList = mainList;
    std::vector<Shape*> sorted(displayList.begin(), displayList.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Shape* a, const Shape* b) { return a->pickOrder < b->pickOrder; });
    std::copy(sorted.begin(), sorted.end(), displayList.begin());
}

// Asks the display list, so a picture added to the main list counts only after RebuildDisplayList.
bool ManagS::HasPicture() const
{
    return std::any_of(displayList.begin(), displayList.end(),
                       [](const Shape* s) {
                           return dynamic_cast<const BmpRect*>(s) != nullptr
                               || dynamic_cast<const CarFrag*>(s) != nullptr;
                       });
}

MapNode* ManagS::FirstAnchor() const
{
    for (Shape* s : mainList)
        if (auto* node = dynamic_cast<MapNode*>(s))
            return node;
    return nullptr;
}

BmpRectFrag* ManagS::FirstFragment() const
{
    for (Shape* s : mainList)
        if (auto* f = dynamic_cast<BmpRectFrag*>(s))
            return f;
    return nullptr;
}

void ManagS::RemoveAnchor()
{
    MapNode* anchor = FirstAnchor();
    if (!anchor)
        return;
    // Taken out of the list before it is deleted, so the list never holds a dead pointer. The
    // display list is not touched and keeps its copy until it is rebuilt.
    mainList.remove(anchor);
    // Only the display list's clone was drawn; nothing else refers to the old node.
    delete anchor;
}

void ManagS::MarkAnchor()
{
    if (MapNode* anchor = FirstAnchor())
        anchor->crossPen.emplace(Color(0xFFFF0000u), 2.0f);
}

Shape* ManagS::CloneFragmentWithAnchor()
{
    MapNode* anchor = FirstAnchor();
    if (!anchor)
    {
        ShowMessage("Укажите точку привязки на фрагменте");
        return nullptr;
    }
    BmpRectFrag* fragment = FirstFragment();
    if (!fragment)
        return nullptr;
    // The sheet's own fragment is changed before it is cloned, so it stays anchored afterwards. A
    // missing anchor is reported to the user; a missing fragment just gives null.
    fragment->SetAnchorNode(*anchor);
    fragment->anchored = true;
    return fragment->Clone();
}

Shape* ManagS::CloneCarWithAnchor()
{
    MapNode* anchor = FirstAnchor();
    if (!anchor)
    {
        ShowMessage("Укажите точку привязки на фрагменте");
        return nullptr;
    }
    CarFrag* car = FindCarFrag();
    if (!car)
        return nullptr;
    car->anchor = *anchor;
    return car->Clone();
}

BmpRectFrag* ManagS::CloneFirstFragment() const
{
    BmpRectFrag* fragment = FirstFragment();
    return fragment ? static_cast<BmpRectFrag*>(fragment->Clone()) : nullptr;
}

CarFrag* ManagS::FindCarFrag() const
{
    for (Shape* s : mainList)
        if (auto* car = dynamic_cast<CarFrag*>(s))
            return car;
    return nullptr;
}

void ManagS::SetFragmentSize(double length, double width)
{
    BmpRectFrag* fragment = FirstFragment();
    if (!fragment)
        return;
    fragment->scale = length;
    // A width of zero or less keeps the old one: a call with 4500 and 0 sets scale to 4500 and
    // leaves scaley alone.
    if (width > 0.0)
        fragment->scaley = width;
    fragment->vecBeg = PointD(0.0, 0.0);
    fragment->vecEnd = PointD(10.0, 0.0);
    // The file records the placement from the fragment's points.
    std::vector<DimPoint>& points = fragment->GetPointVector();
    if (points.size() >= 2)
    {
        points[0] = DimPoint(fragment->vecBeg);
        points[1] = DimPoint(fragment->vecEnd);
    }
}

double ManagS::GetFragmentSize() const
{
    // The first shape of either kind decides: a car standing ahead of a fragment gives its dlina
    // even though a fragment follows.
    for (Shape* s : mainList)
    {
        if (auto* f = dynamic_cast<BmpRectFrag*>(s))
            return f->GetLengthMm();
        if (auto* car = dynamic_cast<CarFrag*>(s))
            return car->dlina;
    }
    return 0.0;
}
