#pragma once

#include "geometry/PointD.h"
#include "model/ShellService.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Manag;
class MapNode;
class ShapeList;

// The ordered set of loaded photographs, each a photo manager, and which two
// the left and right photograph views show. Never fewer than two entries: the
// two managers made by the constructor stay, emptied, when removed.
class PhotoSet
{
public:
    using Entry = std::list<std::unique_ptr<Manag>>::iterator;

    struct ImageSize
    {
        int height = 0;
        int width = 0;
        std::string title;
    };

    PhotoSet();
    // A registered set is forgotten as it goes.
    ~PhotoSet();
    PhotoSet(const PhotoSet&) = delete;
    PhotoSet& operator=(const PhotoSet&) = delete;

    // The process-wide set (the document's), or null when none is registered.
    static PhotoSet* Instance();
    // Registers the set the lower folders reach; null forgets it.
    static void Register(PhotoSet* set);

    // Loading.
    bool IsLoaded(const std::string& path) const;
    // Appends a photograph and shows it in the right view. A file that does
    // not decode adds nothing and gives false.
    bool AddPhoto(const std::string& path);

    // Navigation and display.
    void PrevLeftPhoto();
    void NextLeftPhoto();
    void PrevRightPhoto();
    void NextRightPhoto();
    void SyncViewEntries();
    void UpdateNavButtons();
    void SelectPhoto(std::size_t position);
    void ShowPhotoPair(int a, int b);
    ShellView ShowPhoto(int photoNumber);
    void ShowOrientLinePair();

    // Queries.
    int OrientedIndexOf(const Manag* m) const;
    bool AnyOriented() const;
    Manag* FindByShapeList(const ShapeList* list) const;
    Manag* FindByNumber(int photoNumber) const;
    bool FirstImageSize(double& width, double& height) const;
    std::vector<std::string> GetPhotoPaths() const;
    std::vector<std::string> GetOrientirMarks() const;
    std::vector<std::string> GetNodeMarks() const;
    std::vector<ImageSize> GetImageSizes() const;
    std::string DescribePhotos() const;

    // Project load, in the reader's order. Pass 1: the photograph of stream
    // kind 1 is the first entry, of kind 2 the last, any other a new one; its
    // header and measuring objects are read and `name` receives the name of
    // the picture stream to load next. An Err passes to the caller.
    Manag* LoadPhotoXml(const std::string& text, int kind, std::string& name);
    // Pass 2 (nodes; the positions of the photo streams that failed) and
    // pass 3 (lines), on every oriented photograph.
    void LoadNodesXml(const std::vector<int>& failedPhotos);
    void LoadLinesXml();

    // Changes.
    void RemovePhoto(std::size_t position);
    void RemoveAll();
    void UnlinkPhotoNodes(Manag& m);
    // Oriented photographs first, anticlockwise around vertex A by their
    // camera stations, numbered 1, 2, ... in that order.
    void ReorderByStation();
    std::vector<int> GetChosenCandidates() const;
    void SetChosenCandidates(const std::vector<int>& indices);
    void RecomputePlanNodes();
    void AddMissingPlanNodes();
    // A node's number and description display, copied to the same point on
    // the other photograph and on the plan (or from a plan node to its photographs).
    void PropagateNodeDisplay(const MapNode& node);
    void SetNodeSize(double size);
    void ResetTools();
    void StartDeleteTool();
    void StartNewShape(int kind);
    void DeleteSelected();

    // The photographs in order, and the entries the two views show.
    std::size_t Count() const { return photos.size(); }
    Manag* At(std::size_t position) const;
    Manag* LeftManag() const;
    Manag* RightManag() const;
    Entry LeftEntry() const { return leftEntry; }
    Entry RightEntry() const { return rightEntry; }

    double sidesFitted[3] = {1.7, 1.7, 1.7}; // AB, BC, CA, m
    double sides[3] = {1.7, 1.7, 1.7};
    std::vector<Manag*> prevOrder;
    std::vector<Manag*> curOrder;
    bool orderUnchanged = true;

private:
    Entry EntryAt(std::size_t position);
    Entry Next(Entry e);
    Entry Prev(Entry e);
    // One cyclic step from `from`, passing over the entries to skip.
    Entry StepSkipping(Entry from, bool forward, Entry skip1, Entry skip2);
    // The four step buttons: the view's photograph one step on, cyclically,
    // never onto the other view's; nothing with only the two first entries.
    void StepView(ShellView side, bool forward);
    void ShowLeft(Entry e);
    void ShowRight(Entry e);

    std::list<std::unique_ptr<Manag>> photos;
    Entry leftEntry;
    Entry rightEntry;
};

// The photographs' order around vertex A of the measuring object: true when
// the station a goes before b (x < 0 first by increasing angle from +y, then
// x >= 0 by decreasing angle).
bool ComparePhotoStations(PointD stationA, PointD stationB);
bool ComparePhotoStations(const Manag& a, const Manag& b);
