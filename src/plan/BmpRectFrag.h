#pragma once

#include "model/BmpRectStream.h"
#include "model/MapNode.h"

#include <memory>
#include <string>

class CompoundStream;
class Picture;
struct ShapeReading;

// The plan's picture fragment (kind 10): a picture at its real size in metres,
// placed by an anchor (a point of the picture, chosen on the fragment sheet,
// that lands on the clicked plan point) and a direction. Also the picture of a
// fragment sheet, laid from the origin along +x. Layer 75 and pick order -1
// come from BmpRect.
//
// Point 0 is the plan point the anchor lands on, point 1 the direction point;
// either may be tied to a plan node. The corners follow from the points, the
// anchor offsets and the size: the picture's bottom edge runs from vecBeg
// along dir = (point 1 - point 0) / |point 1 - point 0|, its left edge along
// dir turned a quarter turn counter-clockwise.
class BmpRectFrag : public BmpRectStream
{
public:
    BmpRectFrag();
    // A new fragment showing the same picture: its bytes and decoded pixels
    // are shared (a Picture copy), never copied or decoded again, so an undo
    // snapshot of many large fragments costs next to nothing. Placement,
    // corners, size, name, real size, anchor and links are copied; the copy
    // is idle, in no list, and has no backup.
    BmpRectFrag(const BmpRectFrag& other);
    BmpRectFrag& operator=(const BmpRectFrag&) = delete;
    ~BmpRectFrag() override;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    void CancelEdit() override;
    // The "Object" of type "BmpRect" of the "Plan" stream and of fragment files.
    XmlElement SaveXml(XmlDoc& doc) override;
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;

    // Points tied to nodes take the nodes' plan positions (a node moved, a
    // copy came back by undo); nothing when neither end is tied.
    void UpdateFromNodes() override;
    bool RefersToNode(const MapNode* node) const override { return linkedBeginNode == node || linkedEndNode == node; }
    // A recomputation moves the nodes a fragment is laid from.
    void RefreshAfterRecompute(ManagPlan*) override { UpdateFromNodes(); }
    BmpRectFrag* AsFragment() override { return this; }

    std::unique_ptr<BmpRectFrag> Copy() const;

    // The "Plan" stream's reader, registered with the shape factory: the
    // picture from the project file's stream of its name, the ties resolved
    // in the plan being loaded. Null for an incomplete record; a picture that
    // is missing or does not decode is reported as dropped.
    static Shape* CreateFromXml(const ShapeReading& reading);
    // The same record as an element "BmpRect" under the parent (the parts of a car).
    XmlElement SaveXmlAsPart(XmlDoc& doc, const XmlElement& parent);

    // The picture from a stream of a project or fragment file: the stream is
    // read whole from its start into bytes of the fragment's own, the size
    // follows from the real length and width (millimetres) or the picture's
    // pixels when they are unset, and the fragment is laid from the two points.
    // Err "Failed to load picture." when the bytes do not decode.
    void LoadFromStream(CompoundStream& source, const std::string& pictureName, const DimPoint& beg,
                        const DimPoint& end);
    // The same with a picture already decoded, whose bytes and pixels are shared.
    void LoadFromPicture(const Picture& picture, const std::string& pictureName, const DimPoint& beg,
                         const DimPoint& end);
    // The creation sheet's picture from a file: size in pixels, laid from
    // (0, 0) along +x, named for the file and its modification time. False,
    // with no picture left, when the file does not decode to one with pixels.
    bool LoadPictureFile(const std::string& path);
    // Asks for a picture file ("Укажите файл рисунка") and loads it; false
    // when cancelled, refused or not a picture ("Неправильный путь" for an
    // empty path).
    bool ChoosePicture();

    // Real length and width in millimetres, set both, and the size in metres.
    void SetRealSize(double lengthMm, double widthMm);
    // The plus and minus keys while a fragment is placed: the real length
    // (bFragScaleX) and width (bFragScaleY) times or divided by the size
    // step. An unset value is first taken as the size shown. The callers ask
    // only while the fragment dialog is open and bFragScaleKeys is set.
    void GrowStep();
    void ShrinkStep();
    // The size from the real size, as a load takes it; the open fragment
    // dialog shows the length ("Длинна: ...").
    void ApplyRealSize();
    // The real length divided by the project's unit factor.
    double GetLengthMm() const;
    // The attachment point chosen on the fragment sheet.
    void SetAnchorNode(const MapNode& node);

    // The placement from point 0 and point 1 (AnchorPlacement of the two).
    void PlaceFromPoints();
    // The anchor lands on A, the picture turned towards B; nothing when A
    // equals B.
    void AnchorPlacement(PointD a, PointD b);
    // vecBeg = from, vecEnd = to, and the corners from them: c1 = from,
    // c2 = from + L dir, c3 = c2 + W n, c4 = from + W n. Equal points keep
    // the corners as they were.
    void LayCorners(PointD from, PointD to);

    // The backup of a drag in progress, else null.
    const BmpRectFrag* Backup() const { return backup.get(); }

    double scale = 1.0;  // real length, mm; 1 means unset
    double scaley = 1.0; // real width, mm; 1 means unset
    double fsc = 1.0;    // factor of the anchor offsets
    MapNode anchor;      // position (smx, smy): offsets from corner c1 along and across, m
    bool anchored = false;
    double sizeStep = 1.0081; // one plus or minus step

private:
    void WriteFields(XmlDoc& doc, const XmlElement& object);
    // The size as a load gives it: the real length or the picture's pixels,
    // the real width or the picture's aspect.
    void SizeFromRealSize();
    void StepRealSize(double factor, bool divide);
    // The drag carries the whole fragment, tied points included.
    void CarryBy(double dx, double dy);

    std::unique_ptr<BmpRectFrag> backup; // the fragment as a drag found it
    PointD lastDragPoint;
};
