/*
 * Holds the photographs in one list and tracks which two of them the left and right views show.
 * The entries are std::list iterators, so they survive insertions, splices and the removal of
 * other photographs. The views keep manager pointers of their own, which is why stepping first
 * brings leftEntry and rightEntry in line with them. A photograph counts as oriented once its
 * manager has a measuring triangle; the later load passes, the tools and the node settings go to
 * oriented photographs alone. Photograph numbers start at 1, list positions at 0.
 */
#include "model/PhotoSet.h"

#include "model/BmpRect.h"
#include "model/DocumentService.h"
#include "model/EditShapePlan.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "model/TsNode.h"
#include "platform/DataFolders.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <cmath>

namespace
{

// Not owned: Register stores the pointer and the destructor of the registered set clears it.
PhotoSet* instance = nullptr;

bool IsOriented(Manag& m) { return m.FindOrientir() != nullptr; }

// Angle between +y and the station's direction from vertex A, 0 to pi.
double StationAngle(PointD s) { return std::acos(s.y / std::sqrt(s.x * s.x + s.y * s.y)); }

} // namespace

// Walks anticlockwise from +y: first the half with x < 0 by growing angle, then the other half by
// falling angle. Stations (-1, 0), (-1, -1), (1, -1), (1, 0) have the angles 90, 135, 135 and 90
// degrees and come out in just that order.
bool ComparePhotoStations(PointD a, PointD b)
{
    const double angleA = StationAngle(a);
    const double angleB = StationAngle(b);
    if (a.x < 0)
        return b.x > 0 || angleB > angleA;
    // Here a has x >= 0, so a station b in the x < 0 half goes ahead of it whatever the angles
    // are.
    if (b.x < 0)
        return false;
    // In this half the larger angle goes first: (1, -1) at 135 degrees precedes (1, 0) at 90.
    // Equal angles give true, which the merge below depends on.
    return !(angleB > angleA);
}

// Only x and y of the camera count; the height of the station has no influence on the order.
bool ComparePhotoStations(const Manag& a, const Manag& b)
{
    const Point3D& sa = a.currentPose.camera;
    const Point3D& sb = b.currentPose.camera;
    return ComparePhotoStations(PointD(sa.x, sa.y), PointD(sb.x, sb.y));
}

namespace
{

// A merge sort that takes an element of the later run first exactly when
// ComparePhotoStations(later, earlier) holds. The comparison is true both ways
// for two stations with x >= 0 at the same angle, and stored projects have
// their photographs numbered by this very order, so std::stable_sort (whose
// small-range insertion pass compares differently) will not do.
void MergeSortByStation(std::vector<Manag*>& v)
{
    if (v.size() < 2)
        return;
    // The halves are copies of the pointers, so v can be overwritten during the merge. An odd
    // count puts the extra element in the later half: 5 splits into 2 and 3.
    std::vector<Manag*> earlier(v.begin(), v.begin() + static_cast<long>(v.size() / 2));
    std::vector<Manag*> later(v.begin() + static_cast<long>(v.size() / 2), v.end());
    MergeSortByStation(earlier);
    MergeSortByStation(later);
    std::size_t i = 0, j = 0, k = 0;
    // The arguments go in as (later, earlier). At equal angles two stations with x < 0 therefore
    // keep their order, while two with x >= 0 change places.
    while (i < earlier.size() && j < later.size())
        v[k++] = ComparePhotoStations(*later[j], *earlier[i]) ? later[j++] : earlier[i++];
    while (i < earlier.size())
        v[k++] = earlier[i++];
    while (j < later.size())
        v[k++] = later[j++];
}

} // namespace

// Two empty managers are made at once so that leftEntry and rightEntry can be dereferenced from
// the start, before a photograph is loaded.
PhotoSet::PhotoSet()
{
    photos.push_back(std::make_unique<Manag>());
    photos.push_back(std::make_unique<Manag>());
    leftEntry = photos.begin();
    rightEntry = std::next(photos.begin());
}

PhotoSet::~PhotoSet()
{
    // The test keeps the registration of another set intact when an unregistered one is destroyed.
    if (instance == this)
        instance = nullptr;
}

PhotoSet* PhotoSet::Instance() { return instance; }

void PhotoSet::Register(PhotoSet* set) { instance = set; }

Manag* PhotoSet::At(std::size_t position) const
{
    if (position >= photos.size())
        return nullptr;
    return std::next(photos.begin(), static_cast<long>(position))->get();
}

// Gives end() for a position out of range, so a caller must test the result before dereferencing
// it.
PhotoSet::Entry PhotoSet::EntryAt(std::size_t position)
{
    if (position >= photos.size())
        return photos.end();
    return std::next(photos.begin(), static_cast<long>(position));
}

// The list must not be empty and e must not be end(); after the last entry comes the first.
PhotoSet::Entry PhotoSet::Next(Entry e)
{
    ++e;
    return e == photos.end() ? photos.begin() : e;
}

PhotoSet::Entry PhotoSet::Prev(Entry e)
{
    if (e == photos.begin())
        e = photos.end();
    return --e;
}

// Makes at most one full turn and returns `from` itself when every other entry is skipped. With
// four entries, going forward from position 3 and skipping 0 gives 1. A caller with one entry to
// skip passes it twice.
PhotoSet::Entry PhotoSet::StepSkipping(Entry from, bool forward, Entry skip1, Entry skip2)
{
    Entry e = from;
    for (std::size_t i = 0; i < photos.size(); ++i)
    {
        e = forward ? Next(e) : Prev(e);
        if (e != skip1 && e != skip2)
            return e;
    }
    return from;
}

// The views hold their own manager pointers; without a shell (tests of the
// set alone, start-up) the entries stand for them.
Manag* PhotoSet::LeftManag() const
{
    Manag* m = Document().ViewManag(ShellView::Left);
    return m ? m : leftEntry->get();
}

Manag* PhotoSet::RightManag() const
{
    Manag* m = Document().ViewManag(ShellView::Right);
    return m ? m : rightEntry->get();
}

// Entry and view change together, so LeftManag and leftEntry agree afterwards. The entry is
// dereferenced and must not be end().
void PhotoSet::ShowLeft(Entry e)
{
    leftEntry = e;
    Document().SetPhoto(ShellView::Left, e->get());
    Shell().FitToPhoto(ShellView::Left);
}

void PhotoSet::ShowRight(Entry e)
{
    rightEntry = e;
    Document().SetPhoto(ShellView::Right, e->get());
    Shell().FitToPhoto(ShellView::Right);
}

// Compares the path strings exactly; another spelling of the same file's path does not match.
bool PhotoSet::IsLoaded(const std::string& path) const
{
    for (const auto& m : photos)
        if (m->Photo().filePath == path)
            return true;
    return false;
}

bool PhotoSet::AddPhoto(const std::string& path)
{
    auto m = std::make_unique<Manag>();
    // A file that does not decode must not leave an empty photograph in the
    // set, which the views and the project save would then carry.
    if (!m->Photo().LoadPhotoFile(path))
        return false;
    m->Photo().SetPlacement({0, 0}, {0, 100});
    m->Photo().SetTitle(FileNameOfPath(path));
    // The set takes ownership here, so the entry shown next is the last one, and m is null from
    // this point on.
    photos.push_back(std::move(m));
    ShowRight(std::prev(photos.end()));
    UpdateNavButtons();
    return true;
}

void PhotoSet::PrevLeftPhoto() { StepView(ShellView::Left, false); }

void PhotoSet::NextLeftPhoto() { StepView(ShellView::Left, true); }

void PhotoSet::PrevRightPhoto() { StepView(ShellView::Right, false); }

void PhotoSet::NextRightPhoto() { StepView(ShellView::Right, true); }

void PhotoSet::StepView(ShellView side, bool forward)
{
    // With two entries the only other photograph is the one the opposite view shows, so there is
    // nothing to step to.
    if (photos.size() <= 2)
        return;
    // The stored entries may lag behind the views' own managers; without this the step could start
    // from the wrong photograph.
    SyncViewEntries();
    const bool left = side == ShellView::Left;
    // The step passes over the photograph the other view shows.
    const Entry other = left ? rightEntry : leftEntry;
    const Entry next = StepSkipping(left ? leftEntry : rightEntry, forward, other, other);
    if (left)
        ShowLeft(next);
    else
        ShowRight(next);
    ShellService& shell = Shell();
    shell.RedrawIfNodes(left ? ShellView::Right : ShellView::Left);
    shell.UpdateOrientDlgStatus();
    UpdateNavButtons();
}

// A view without a manager matches no entry, and its stored entry stays as it was.
void PhotoSet::SyncViewEntries()
{
    Manag* left = Document().ViewManag(ShellView::Left);
    Manag* right = Document().ViewManag(ShellView::Right);
    for (Entry e = photos.begin(); e != photos.end(); ++e)
    {
        if (e->get() == left)
            leftEntry = e;
        if (e->get() == right)
            rightEntry = e;
    }
}

void PhotoSet::UpdateNavButtons()
{
    // The same limit as in StepView, so the buttons are enabled exactly when a step can do
    // something.
    const bool on = photos.size() > 2;
    Shell().EnablePhotoStepButtons(on, on, on, on);
}

// Takes a list position, not a photograph number. A photograph already shown only has its view
// activated and refitted; one before the left entry goes to the left view, any other to the right.
// With positions 1 and 3 shown, 0 goes left, while 2 and 4 go right.
void PhotoSet::SelectPhoto(std::size_t p)
{
    if (p >= photos.size())
        return;
    const std::size_t leftPos = static_cast<std::size_t>(std::distance(photos.begin(), leftEntry));
    const std::size_t rightPos = static_cast<std::size_t>(std::distance(photos.begin(), rightEntry));
    ShellService& shell = Shell();
    if (p == leftPos)
    {
        shell.SetActiveView(ShellView::Left);
        shell.FitToPhoto(ShellView::Left);
        return;
    }
    if (p == rightPos)
    {
        shell.SetActiveView(ShellView::Right);
        shell.FitToPhoto(ShellView::Right);
        return;
    }
    if (p < leftPos)
    {
        ShowLeft(EntryAt(p));
        shell.SetActiveView(ShellView::Left);
        shell.RedrawIfNodes(ShellView::Right);
    }
    else
    {
        ShowRight(EntryAt(p));
        shell.SetActiveView(ShellView::Right);
        shell.RedrawIfNodes(ShellView::Left);
    }
    UpdateNavButtons();
}

// Takes photograph numbers in either order and puts the lower on the left: (5, 2) shows 2 left and
// 5 right. A view that already has its number is left alone.
void PhotoSet::ShowPhotoPair(int a, int b)
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    ShellService& shell = Shell();
    if (lo != LeftManag()->photoNumber && lo >= 1)
    {
        // Number n is looked up at position n - 1, which matches the numbering ReorderByStation
        // gives to the oriented photographs at the head of the list. A number beyond the list
        // yields end() and changes nothing.
        if (Entry e = EntryAt(static_cast<std::size_t>(lo - 1)); e != photos.end())
        {
            ShowLeft(e);
            shell.SetActiveView(ShellView::Left);
            shell.RedrawIfNodes(ShellView::Right);
        }
    }
    if (hi != RightManag()->photoNumber && hi >= 1)
    {
        if (Entry e = EntryAt(static_cast<std::size_t>(hi - 1)); e != photos.end())
        {
            ShowRight(e);
            shell.SetActiveView(ShellView::Right);
            shell.RedrawIfNodes(ShellView::Left);
        }
    }
    UpdateNavButtons();
}

// Returns the view that shows photograph n afterwards, or None when n is outside 1 to the count.
// With 2 on the left and 4 on the right, 1 goes left, while 3 and 5 go right.
ShellView PhotoSet::ShowPhoto(int n)
{
    if (LeftManag()->photoNumber == n)
        return ShellView::Left;
    if (RightManag()->photoNumber == n)
        return ShellView::Right;
    if (n < 1 || static_cast<std::size_t>(n) > photos.size())
        return ShellView::None;
    ShellService& shell = Shell();
    const Entry e = EntryAt(static_cast<std::size_t>(n - 1));
    // Must be decided before ShowLeft or ShowRight, which change the manager compared with here.
    const ShellView view = n < LeftManag()->photoNumber ? ShellView::Left : ShellView::Right;
    if (view == ShellView::Left)
        ShowLeft(e);
    else
        ShowRight(e);
    shell.SetActiveView(view);
    shell.RedrawIfNodes(view == ShellView::Left ? ShellView::Right : ShellView::Left);
    UpdateNavButtons();
    return view;
}

// Picks the first and the last oriented photograph that has an orientation line and ignores those
// between them. With fewer than two such photographs the views stay as they are.
void PhotoSet::ShowOrientLinePair()
{
    Entry first = photos.end(), last = photos.end();
    for (Entry e = photos.begin(); e != photos.end(); ++e)
    {
        if (!IsOriented(**e) || !(*e)->FindOrientLine())
            continue;
        if (first == photos.end())
            first = e;
        last = e;
    }
    if (first == photos.end() || first == last)
        return;
    // List order and number order can differ, so the pair is put in order by number, lower on the
    // left.
    Entry lower = first, upper = last;
    if ((*last)->photoNumber < (*first)->photoNumber)
        std::swap(lower, upper);
    ShellService& shell = Shell();
    ShowLeft(lower);
    shell.SetActiveView(ShellView::Left);
    shell.RedrawIfNodes(ShellView::Right);
    UpdateNavButtons();
    ShowRight(upper);
    shell.SetActiveView(ShellView::Right);
    shell.RedrawIfNodes(ShellView::Left);
    UpdateNavButtons();
}

// Counts from 1 among the oriented photographs and gives 0 for one that is not oriented or not in
// the set. For oriented, not oriented, oriented the results are 1, 0 and 2.
int PhotoSet::OrientedIndexOf(const Manag* m) const
{
    int index = 0;
    for (const auto& p : photos)
    {
        const bool oriented = IsOriented(*p);
        if (oriented)
            ++index;
        if (p.get() == m)
            return oriented ? index : 0;
    }
    return 0;
}

bool PhotoSet::AnyOriented() const
{
    return std::any_of(photos.begin(), photos.end(), [](const auto& p) { return IsOriented(*p); });
}

// Matches by the address of the list, not its contents; this is how a node's ownerList or
// partnerList leads back to its photograph.
Manag* PhotoSet::FindByShapeList(const ShapeList* list) const
{
    for (const auto& p : photos)
        if (&p->MainList() == list)
            return p.get();
    return nullptr;
}

Manag* PhotoSet::FindByNumber(int photoNumber) const
{
    for (const auto& p : photos)
        if (p->photoNumber == photoNumber)
            return p.get();
    return nullptr;
}

// When no photograph has an image, width and height are left untouched.
bool PhotoSet::FirstImageSize(double& width, double& height) const
{
    for (const auto& p : photos)
        if (p->Photo().HasImage())
        {
            width = p->Photo().Width();
            height = p->Photo().Height();
            return true;
        }
    return false;
}

// Entries without an image are left out, so an index into the result is not a position in the set;
// the mark and size lists below have one element per entry.
std::vector<std::string> PhotoSet::GetPhotoPaths() const
{
    std::vector<std::string> paths;
    for (const auto& p : photos)
        if (p->Photo().HasImage())
            paths.push_back(p->Photo().filePath);
    return paths;
}

std::vector<std::string> PhotoSet::GetOrientirMarks() const
{
    std::vector<std::string> marks;
    for (const auto& p : photos)
        marks.push_back(IsOriented(*p) ? "+" : "");
    return marks;
}

std::vector<std::string> PhotoSet::GetNodeMarks() const
{
    std::vector<std::string> marks;
    for (const auto& p : photos)
        marks.push_back(p->CountMapNodes() + p->CountMapNodeMonos() >= 1 ? "+" : "");
    return marks;
}

std::vector<PhotoSet::ImageSize> PhotoSet::GetImageSizes() const
{
    std::vector<ImageSize> sizes;
    for (const auto& p : photos)
    {
        const BmpRect::ImageInfo info = p->Photo().GetImageInfo();
        // The fields of ImageSize are filled in declaration order, height before width.
        sizes.push_back({info.height, info.width, info.title});
    }
    return sizes;
}

// Joins the titles of the oriented photographs with commas; without any the text is empty. If the
// first photograph has an image, its EXIF data leads: titles a and b give "make, model, date;  a,
// b".
std::string PhotoSet::DescribePhotos() const
{
    std::vector<std::string> titles;
    for (const auto& p : photos)
        if (IsOriented(*p))
            titles.push_back(p->Photo().Title());
    if (titles.empty())
        return {};
    const BmpRect& first = photos.front()->Photo();
    if (first.HasImage())
    {
        std::string make, model, date;
        first.ReadExif(make, model, date);
        titles[0] = make + ", " + model + ", " + date + ";  " + titles[0];
    }
    std::string text;
    for (std::size_t i = 0; i < titles.size(); ++i)
        text += (i ? ", " : "") + titles[i];
    return text;
}

// Moves the views off the photograph first, then unlinks its nodes, then clears it. With two
// entries the manager stays in the list, emptied; with more it is erased, and a view still
// pointing to it would be left with a dangling pointer.
void PhotoSet::RemovePhoto(std::size_t p)
{
    const Entry e = EntryAt(p);
    if (e == photos.end())
        return;
    Manag* m = e->get();
    ShellService& shell = Shell();
    DocumentService& document = Document();
    if (photos.size() == 2)
    {
        if (m == LeftManag())
        {
            // The remaining photograph goes first and to the left; the emptied
            // manager second and to the right.
            photos.splice(photos.end(), photos, e);
            leftEntry = photos.begin();
            rightEntry = std::next(photos.begin());
            document.SwapViewManags();
            shell.RedrawView(ShellView::Left);
        }
        shell.RedrawView(ShellView::Right);
    }
    else
    {
        SyncViewEntries();
        if (m == LeftManag())
        {
            // The right view shows the very next photograph, so both views move up by one: with 0
            // and 1 shown, removing 0 leaves the former 1 on the left and 2 on the right. A third
            // entry is sure to exist in this branch.
            if (p == 0 && rightEntry == std::next(photos.begin()))
            {
                const Entry formerRight = rightEntry;
                rightEntry = std::next(formerRight);
                document.SetPhoto(ShellView::Right, rightEntry->get());
                leftEntry = formerRight;
                document.SetPhoto(ShellView::Left, leftEntry->get());
            }
            else
            {
                Entry after = std::next(e);
                // Past the last entry the left view wraps as its step does,
                // never onto the removed photograph or the right view's.
                if (after == photos.end())
                    after = StepSkipping(e, true, e, rightEntry);
                leftEntry = after;
                document.SetPhoto(ShellView::Left, leftEntry->get());
            }
            shell.RedrawView(ShellView::Left);
            shell.RedrawView(ShellView::Right);
        }
        else
        {
            // The right view prefers the photograph before its own, unless the left view shows
            // that one, and then takes the one after. Removing 2 with 0 and 2 shown gives 1;
            // removing 1 with 0 and 1 shown gives 2.
            Entry target = photos.end();
            if (rightEntry != photos.begin() && std::prev(rightEntry) != leftEntry)
                target = std::prev(rightEntry);
            else if (std::next(rightEntry) != photos.end())
                target = std::next(rightEntry);
            // A missing neighbour, or one that is the photograph being removed
            // (when neither view shows it), is passed over cyclically.
            if (target == photos.end() || target == e || target == leftEntry)
                target = StepSkipping(rightEntry, false, e, leftEntry);
            rightEntry = target;
            document.SetPhoto(ShellView::Right, rightEntry->get());
            shell.RedrawView(ShellView::Right);
        }
    }
    // Has to run before Clear, since it walks the nodes still in this photograph's list.
    UnlinkPhotoNodes(*m);
    document.RemoveCameraStation(m->MainList());
    m->Clear();
    // The list node and its manager are destroyed here; neither m nor e may be used afterwards.
    if (photos.size() > 2)
        photos.erase(e);
    shell.RedrawView(ShellView::Plan);
}

void PhotoSet::RemoveAll()
{
    // Going from the last position down keeps the remaining positions valid as entries are erased.
    // Of four photographs, 3 and 2 are erased, then 1 and 0 only emptied.
    for (std::size_t i = photos.size(); i-- > 0;)
        RemovePhoto(i);
    leftEntry = photos.begin();
    rightEntry = photos.begin();
}

// Takes the counterparts of m's nodes out of the other photographs and deletes the plan nodes
// derived from them. The nodes of m itself stay in its list for the caller to clear.
void PhotoSet::UnlinkPhotoNodes(Manag& m)
{
    ShapeList& list = m.MainList();
    // The partners taken out of the other photographs are freed only after the
    // plan nodes derived from them are gone.
    std::vector<std::unique_ptr<MapNode>> partners;
    for (const auto& q : photos)
    {
        if (q.get() == &m)
            continue;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (auto* node = dynamic_cast<MapNode*>(*it))
                if (MapNode* partner = q->DeleteMapNode(&list, node->number))
                    partners.emplace_back(partner);
    }
    for (Shape* s : list)
        if (auto* node = dynamic_cast<MapNode*>(s))
            Document().DeleteStereoNode(*node);
}

// Sorts the oriented photographs by station and leaves the others behind them in their former
// order. If X and Z are oriented, Y is not, and Z sorts first, the list X, Y, Z becomes Z, X, Y
// with Z numbered 1 and X 2.
void PhotoSet::ReorderByStation()
{
    std::vector<Manag*> oriented;
    std::vector<Entry> orientedEntries, otherEntries;
    for (Entry e = photos.begin(); e != photos.end(); ++e)
    {
        if (IsOriented(**e))
        {
            oriented.push_back(e->get());
            orientedEntries.push_back(e);
        }
        else
        {
            otherEntries.push_back(e);
        }
    }
    prevOrder = oriented;
    curOrder.clear();
    if (oriented.empty())
        return;
    MergeSortByStation(oriented);
    curOrder = oriented;
    // This method only ever lowers the flag; an unchanged order does not raise it again.
    if (prevOrder != curOrder)
        orderUnchanged = false;

    // Splicing keeps every entry valid, leftEntry and rightEntry included.
    std::list<std::unique_ptr<Manag>> reordered;
    for (Manag* m : oriented)
        for (Entry e : orientedEntries)
            if (e->get() == m)
                reordered.splice(reordered.end(), photos, e);
    for (Entry e : otherEntries)
        reordered.splice(reordered.end(), photos, e);
    // The swap keeps the iterators valid too, and they now belong to photos again.
    photos.swap(reordered);

    ShellService& shell = Shell();
    DocumentService& document = Document();
    int number = 1;
    // Photographs that are not oriented keep the number they had.
    for (Manag* m : oriented)
    {
        m->photoNumber = number++;
        document.RenumberCameraStation(*m);
    }
    document.RenumberNodePages();
    // In tool mode 15 the views keep their photographs; otherwise they go to the first two of the
    // new order.
    if (document.ToolMode() != 15)
    {
        leftEntry = photos.begin();
        rightEntry = std::next(photos.begin());
        document.SetPhoto(ShellView::Left, leftEntry->get());
        document.SetPhoto(ShellView::Right, rightEntry->get());
    }
    shell.FitToPhoto(ShellView::Left);
    shell.FitToPhoto(ShellView::Right);
}

std::vector<int> PhotoSet::GetChosenCandidates() const
{
    std::vector<int> indices;
    for (const auto& p : photos)
        if (IsOriented(*p))
            indices.push_back(p->orientation.chosenIndex);
    return indices;
}

// Hands the values out in the order GetChosenCandidates collected them, so the photographs must
// not be reordered in between. Only oriented ones use up a value: {2, 0} on oriented, not
// oriented, oriented sets the first to 2 and the third to 0. Surplus values are ignored, and
// photographs left without one keep theirs.
void PhotoSet::SetChosenCandidates(const std::vector<int>& indices)
{
    std::size_t i = 0;
    for (const auto& p : photos)
        if (IsOriented(*p) && i < indices.size())
            p->orientation.chosenIndex = indices[i++];
}

Manag* PhotoSet::LoadPhotoXml(const std::string& text, int kind, std::string& name)
{
    Manag* m = nullptr;
    if (kind == 1)
    {
        m = photos.front().get();
    }
    else if (kind == 2)
    {
        // This is the constructor's second manager only while nothing has been appended, so kind 2
        // has to be read before any kind that appends.
        m = photos.back().get();
    }
    else
    {
        photos.push_back(std::make_unique<Manag>());
        m = photos.back().get();
    }
    m->xmlDoc.LoadString(text);
    m->LoadHeaderXml();
    name = m->name;
    return m;
}

void PhotoSet::LoadNodesXml(const std::vector<int>& failedPhotos)
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->LoadNodesXml(failedPhotos);
}

void PhotoSet::LoadLinesXml()
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->LoadLinesXml();
}

void PhotoSet::RecomputePlanNodes()
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->RecomputePlanNodes();
    // LoadPhotoXml appends photographs without touching the step buttons, so they are brought up
    // to date here.
    UpdateNavButtons();
}

void PhotoSet::AddMissingPlanNodes()
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->AddMissingPlanNodes();
}

namespace
{

// Accepts a null target, so callers can pass the result of a lookup straight in.
void CopyDisplay(const MapNode& from, MapNode* to)
{
    if (!to)
        return;
    to->bShowNomer = from.bShowNomer;
    to->bShowInfo = from.bShowInfo;
    // The description is copied only when it is shown; hiding it leaves the target's own text in
    // place.
    if (from.bShowInfo)
        to->SetDescription(from.str2);
}

} // namespace

// A plan node passes its display to both its photographs. A photograph's node passes it to its
// counterpart on the partner photograph and then to the plan.
void PhotoSet::PropagateNodeDisplay(const MapNode& node)
{
    if (dynamic_cast<const TsNode*>(&node) || dynamic_cast<const MapNodeMono*>(&node))
        return;
    if (node.onPlan)
    {
        Manag* first = FindByNumber(node.page1);
        Manag* second = FindByNumber(node.page2);
        // Both photographs must be found, or neither node is changed.
        if (!first || !second)
            return;
        CopyDisplay(node, first->FindNodeByNumber(node.number));
        CopyDisplay(node, second->FindNodeByNumber(node.number));
        return;
    }
    if (!node.partnerList)
        return;
    DocumentService& document = Document();
    for (Shape* s : *node.partnerList)
    {
        auto* other = dynamic_cast<MapNode*>(s);
        // The number alone is not enough: the counterpart must also point back to the list this
        // node belongs to.
        if (!other || other->number != node.number || other->partnerList != node.ownerList)
            continue;
        CopyDisplay(node, other);
        ShapeList* planNodes = document.CurrentNodes();
        // Numbers -1 to -3 are the triangle's vertices A, B and C, which the plan keeps inside its
        // Orientir, so they are fetched from there and not by photograph pair.
        if (node.number >= -3 && node.number <= -1 && planNodes && !planNodes->empty())
        {
            for (Shape* p : *planNodes)
                if (auto* orientir = dynamic_cast<Orientir*>(p))
                {
                    CopyDisplay(node, orientir->GetVertex(node.number));
                    break;
                }
            continue;
        }
        Manag* own = FindByShapeList(node.ownerList);
        Manag* partner = FindByShapeList(node.partnerList);
        if (!own || !partner)
            continue;
        // The plan lookup gets the lower photograph number first, whichever side was edited: node
        // 7 on photograph 4 with its partner on 2 is looked up as 7, 2, 4.
        const int lo = std::min(own->photoNumber, partner->photoNumber);
        const int hi = std::max(own->photoNumber, partner->photoNumber);
        CopyDisplay(node, document.FindPlanMapNode(node.number, lo, hi));
    }
}

void PhotoSet::SetNodeSize(double size)
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->SetMarkerSize(static_cast<float>(size));
}

void PhotoSet::ResetTools()
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->EndTool();
}

void PhotoSet::StartDeleteTool()
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->SetCurrentMode(p->EditShapePlanMode());
}

void PhotoSet::StartNewShape(int kind)
{
    for (const auto& p : photos)
        if (IsOriented(*p))
            p->StartNewShape(kind);
}

void PhotoSet::DeleteSelected()
{
    // An undo step is committed only on the photographs whose current mode reports a deletion.
    for (const auto& p : photos)
        if (IsOriented(*p) && p->CurrentMode()->DeleteSelected())
            p->CommitUndo();
}
