#pragma once

#include "model/Manag.h"
#include "model/ShapeList.h"
#include "model/XmlStorage.h"

#include <string>

class BmpRectFrag;
class CarFrag;
class Graphics;
class Shape;
class ViewPort;

// The manager of a fragment sheet: one fragment file's pictures, the anchor
// node the user sets on it, and the open fragment file (*.frag) itself. The
// fragment dialogs each own one.
//
// A fragment file is a compound file: the stream "xml" (root "name", one
// "Object" of type "BmpRect" per picture of the sheet) and one stream per
// picture, named by the picture's name, holding its file's bytes unchanged.
class ManagS : public Manag
{
public:
    ManagS();
    ~ManagS() override;

    // Every shape of the display list in its order, then the current edit
    // mode's hover; the view's transform is the caller's.
    void PaintSorted(Graphics& graphics, ViewPort& view);

    // Creates (or replaces) the file when the sheet holds a shape; an empty
    // sheet creates no file. Failures are shown, not raised.
    void CreateFile(std::string path);
    // Writes the sheet into the created file, completes it and empties the sheet.
    void SaveFrag();
    // Reads a fragment file into the sheet; the file stays open until
    // ClearFragment. Failures are shown, not raised.
    void LoadFrag(std::string path);
    // Deletes the sheet's shapes and their display clones and closes the file.
    void ClearFragment();

    // The display list assigned anew from the main list and sorted by pick
    // priority (pictures first, the anchor node over them).
    void RebuildDisplayList();
    bool HasPicture() const;

    // The anchor node: the first MapNode of the sheet.
    void RemoveAnchor();
    void MarkAnchor();
    // Copies tied to the anchor, owned by the caller; null without one.
    Shape* CloneFragmentWithAnchor();
    Shape* CloneCarWithAnchor();
    BmpRectFrag* CloneFirstFragment() const;
    CarFrag* FindCarFrag() const;

    // Real length and width of the first fragment (width only when > 0); its
    // placement goes back to (0, 0)-(10, 0).
    void SetFragmentSize(double length, double width);
    // The first fragment's length in mm, or a car's length; 0 with neither.
    double GetFragmentSize() const;

    ShapeList& DisplayList() { return displayList; }
    XmlStorage& Storage() { return storage; }

private:
    MapNode* FirstAnchor() const;
    BmpRectFrag* FirstFragment() const;
    void ReadPicture(const XmlRange& object);

    ShapeList displayList; // owns its clones
    XmlStorage storage;
};
