/*
 * Holds a raster picture, places it in the world and draws it, saves it and writes its caption.
 * The three ways of loading end alike: the decoded picture is checked, then size, reference
 * segment and placement are set in that order, because SetPlacement computes the corners from the
 * other two. Draw and GetBoundPoints read just those corners. The encoded bytes are kept beside
 * the decoded pixels, so that SaveImageToStream can write them back.
 */
#include "model/BmpRect.h"

#include "geometry/GeometryHelpers.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "platform/Brush.h"
#include "platform/Color.h"
#include "platform/CompoundStream.h"
#include "platform/Err.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/PictureName.h"
#include "platform/PointF.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <cmath>

BmpRect::BmpRect()
{
    pickOrder = -1;
    layer = 75;
}

BmpRect::~BmpRect() { ClearImage(); }

void BmpRect::ClearImage()
{
    image = Picture();
    name.clear();
    filePath.clear();
    fromFile = false;
    stream.reset();
}

void BmpRect::LoadFromStream(const PictureBytes& source, const std::string& newName, const std::string& newFilePath,
                             const std::string& newTitle)
{
    // A null source becomes an empty picture, so it ends in the same Err as bytes that do not
    // decode.
    LoadDecoded(source ? Picture::FromBytes(source) : Picture(), newName, newFilePath, newTitle);
}

void BmpRect::LoadDecoded(Picture decoded, const std::string& newName, const std::string& newFilePath,
                          const std::string& newTitle)
{
    // The check stands before the first assignment, which is what leaves the shape unchanged on
    // failure.
    if (decoded.IsEmpty() || decoded.GetWidth() == 0 || decoded.GetHeight() == 0)
        throw Err("Failed to load picture.");
    image = std::move(decoded);
    // The bytes are asked of the member, since the argument has just been moved from.
    stream = image.GetBytes();
    fromFile = false;
    SetSize(image.GetWidth(), image.GetHeight());
    // Reference and placement both point straight up from the origin, so the angle is 0 and the
    // corners become (0,0), (W,0), (W,H), (0,H): world and pixel grid coincide.
    SetReferenceSegment({0, 0}, {0, 10});
    SetPlacement({0, 0}, {0, 100});
    filePath = newFilePath;
    // This must follow the assignment of the picture, whose EXIF tags go into the caption.
    SetTitle(newTitle);
    name = newName;
}

void BmpRect::LoadFromStream(CompoundStream& source, const std::string& newName, const std::string& newFilePath,
                             const std::string& newTitle)
{
    std::vector<char> raw;
    if (source.ReadAll(raw) != kStgOk)
        throw Err("Failed to load picture.");
    LoadFromStream(std::make_shared<const std::vector<char>>(std::move(raw)), newName, newFilePath, newTitle);
}

bool BmpRect::SaveImageToStream(CompoundStream& destination) const
{
    // A picture read by LoadPhotoFile has no stored bytes and ends here.
    if (!stream)
        return false;
    RewindStream(destination);
    if (destination.Write(stream->data(), stream->size()) != kStgOk)
        return false;
    return destination.Commit() == kStgOk;
}

void RewindStream(CompoundStream& stream) { stream.Rewind(); }

bool BmpRect::LoadPhotoFile(const std::string& path)
{
    // Decoded aside first: a file that is not a picture leaves the photograph
    // the user had (its picture, path, name and size) as it was.
    Picture decoded = Picture::FromFile(path);
    if (decoded.IsEmpty() || decoded.GetWidth() == 0 || decoded.GetHeight() == 0)
        return false;
    image = std::move(decoded);
    // The bytes of an earlier picture must go, or a save would write them in place of this one.
    stream.reset();
    fromFile = true;
    filePath = path;
    SetSize(image.GetWidth(), image.GetHeight());
    SetReferenceSegment({0, 0}, {0, 10});
    SetPlacement({0, 0}, {0, 10});
    complete = true;
    name = FormPictureName(StripFolder(path), FileModifiedSeconds(path));
    return true;
}

void BmpRect::SetTitle(const std::string& newTitle)
{
    title = newTitle;
    std::string make, model, dateTime;
    ReadExif(make, model, dateTime);
    // A missing tag leaves its place empty between the commas: title "A" without tags gives "A, ,
    // , ".
    caption = title + ", " + make + ", " + model + ", " + dateTime;
    showCaption = true;
}

void BmpRect::ReadExif(std::string& make, std::string& model, std::string& dateTime) const
{
    if (image.IsEmpty())
        return;
    const PictureExif exif = image.ReadExif();
    if (exif.make)
        make = *exif.make;
    if (exif.model)
        model = *exif.model;
    if (exif.dateTime)
        dateTime = *exif.dateTime;
}

// Sets the segment and its length but moves no corner; the next SetPlacement does that.
double BmpRect::SetReferenceSegment(PointD a, PointD b)
{
    refA = a;
    refB = b;
    refLength = std::hypot(b.x - a.x, b.y - a.y);
    return refLength;
}

void BmpRect::SetSize(double w, double h)
{
    width = w;
    height = h;
}

// Moves the picture rigidly: refA lands on beg, and the direction refA-refB turns to that of
// beg-end. The length of beg-end does not scale anything. With reference (0,0)-(0,10) and
// placement (0,0)-(-20,0), gp is (-10,0), the sine is 1, and the corner (W,0) goes to (0,W), a
// quarter turn counter-clockwise.
void BmpRect::SetPlacement(PointD beg, PointD end)
{
    vecBeg = beg;
    vecEnd = end;
    const double f = refLength;
    const double e = std::hypot(end.x - beg.x, end.y - beg.y);
    PointD gp = end;
    // Brings the end to the reference length, so that dividing the cross product by den below
    // yields a plain sine. A zero-length placement skips this and keeps the angle 0.
    if (e > 0.0 && e / f != 1.0)
        gp = PointD(beg.x + (end.x - beg.x) * f / e, beg.y + (end.y - beg.y) * f / e);
    const double dx = refA.x - refB.x;
    const double dy = refA.y - refB.y;
    const double den = dx * dx + dy * dy;
    double a = 0.0;
    if (e > 0.0 && den > 0.0)
    {
        // Rounding can carry the sine a hair past 1 for a quarter turn.
        const double s = ((beg.y - gp.y) * dx - (beg.x - gp.x) * dy) / den;
        a = std::asin(std::clamp(s, -1.0, 1.0));
    }
    const double c = std::cos(a), sn = std::sin(a);
    const PointD own[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (int i = 0; i < 4; ++i)
    {
        const double px = own[i].x - refA.x, py = own[i].y - refA.y;
        corners[i] = PointD(beg.x + px * c - py * sn, beg.y + px * sn + py * c);
    }
}

void BmpRect::RotateLeft()
{
    if (image.IsEmpty() || width == 0 || height == 0)
        return;
    // Only the decoded pixels turn; the stored bytes stay as they came.
    image.RotateLeft();
    // Width and height change places with the pixels, 4000 x 3000 becoming 3000 x 4000, and the
    // corners must be computed again from them. The earlier placement is given up for the upright
    // one at the origin.
    SetSize(height, width);
    SetReferenceSegment({0, 0}, {0, 10});
    SetPlacement({0, 0}, {0, 10});
}

void BmpRect::RotateRight()
{
    if (image.IsEmpty() || width == 0 || height == 0)
        return;
    image.RotateRight();
    SetSize(height, width);
    SetReferenceSegment({0, 0}, {0, 10});
    SetPlacement({0, 0}, {0, 10});
}

// A positive n turns right and a negative one left; the loop for the other sign does not run, and
// 0 does nothing.
void BmpRect::RotateQuarterTurns(int n)
{
    for (int i = 0; i < n; ++i)
        RotateRight();
    for (int i = 0; i > n; --i)
        RotateLeft();
}

BmpRect::ImageInfo BmpRect::GetImageInfo() const { return {static_cast<int>(height), static_cast<int>(width), title}; }

std::vector<PointD> BmpRect::GetBoundPoints() const
{
    // Without a picture there are no corners worth fitting a view to.
    if (image.IsEmpty())
        return {};
    return {corners[0], corners[1], corners[2], corners[3]};
}

void BmpRect::DrawCreating(Graphics& g, ViewPort& vp)
{
    if (image.IsEmpty())
        return;
    const PointD cursor = vp.mouseWorld;
    // The second point lies straight above the first, so the picture stays upright with its refA
    // at the cursor; the 100 only has to be above zero.
    SetPlacement(cursor, PointD(cursor.x, cursor.y + 100));
    Draw(g, vp);
}

void BmpRect::OnClick(ViewPort& vp)
{
    const PointD click = vp.mouseWorld;
    SetPlacement(click, PointD(click.x, click.y + 100));
    complete = true;
}

void BmpRect::Draw(Graphics& g, ViewPort& vp)
{
    if (image.IsEmpty())
        return;
    vp.Apply(g);
    // Drawing coordinates are (x, -y) of the world: the picture's upper-left
    // corner is the image of (0, H), its lower-left that of (0, 0).
    auto drawing = [](PointD p) { return PointF(static_cast<float>(p.x), static_cast<float>(-p.y)); };
    // Three corners are enough, as the placed picture is a parallelogram and its lower-right
    // corner follows from them.
    g.DrawImage(image, {drawing(corners[3]), drawing(corners[2]), drawing(corners[0])});
    if (showCaption)
    {
        // The caption grows with the node size: at nodeSize 1 the font is 46 high and the text
        // starts at drawing y -59.8.
        const float size = static_cast<float>(Project().nodeSize) * 46.0f;
        const Font font("Times New Roman", size);
        const Brush brush(Color(0xFFFCFCFCu));
        // 4 pixels from the left edge, one line above the lower edge.
        g.DrawString(caption, font, brush, PointF(4.0f, -1.3f * size));
    }
}

// Writes the name, the number and the placement vector, not the pixels, which SaveImageToStream
// stores. The corners are left out because SetPlacement can derive them.
XmlElement BmpRect::SaveXml(XmlDoc& doc)
{
    XmlElement obj = doc.AddElement(doc.root, "Object");
    doc.SetAttribute(obj, "type", "BmpRect");
    doc.AddString(obj, "name", name);
    doc.AddInt(obj, "orientNumber", orientNumber);
    XmlElement beg = doc.AddElement(obj, "vecBeg");
    XmlElement begPoint = doc.AddElement(beg, "PointD");
    doc.AddDouble(begPoint, "x", vecBeg.x);
    doc.AddDouble(begPoint, "y", vecBeg.y);
    XmlElement end = doc.AddElement(obj, "vecEnd");
    XmlElement endPoint = doc.AddElement(end, "PointD");
    doc.AddDouble(endPoint, "x", vecEnd.x);
    doc.AddDouble(endPoint, "y", vecEnd.y);
    return obj;
}
