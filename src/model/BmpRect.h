#pragma once

#include "model/Shape.h"
#include "platform/Picture.h"

#include <string>

class CompoundStream;

// A raster picture placed on a drawing surface: every photo manager's
// photograph, and the base of the plan's picture fragments.
//
// A photograph's pixel grid is its world frame: origin at the picture's
// lower-left corner, x right, y up, one unit per pixel.
class BmpRect : public Shape
{
public:
    struct ImageInfo
    {
        int height = 0;
        int width = 0;
        std::string title;
    };

    BmpRect();
    ~BmpRect() override;

    void Draw(Graphics& g, ViewPort& vp) override;
    void DrawCreating(Graphics& g, ViewPort& vp) override;
    void OnClick(ViewPort& vp) override;
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;

    // Drops the picture and its bytes; title, caption, size and geometry stay.
    void ClearImage();
    // A photograph from the bytes of a project stream; the bytes are shared,
    // not copied. Raises Err "Failed to load picture." and changes nothing
    // when they do not decode to a picture with pixels.
    void LoadFromStream(const PictureBytes& source, const std::string& name, const std::string& filePath,
                        const std::string& title);
    // The same from those bytes decoded already (Picture::FromBytes), as a
    // project load decodes its photographs together.
    void LoadDecoded(Picture decoded, const std::string& name, const std::string& filePath, const std::string& title);
    // The same from a project file's picture stream, read whole from its start;
    // the stream is neither kept nor released.
    void LoadFromStream(CompoundStream& source, const std::string& name, const std::string& filePath,
                        const std::string& title);
    // Writes the picture's stored bytes, unchanged, into the destination from
    // its start; false when there are none or the stream refuses them.
    bool SaveImageToStream(CompoundStream& destination) const;
    // A photograph from a file. False, with the shape unchanged, when the file
    // does not decode to a picture with pixels.
    bool LoadPhotoFile(const std::string& path);

    void SetTitle(const std::string& title);
    // Copies the EXIF Make, Model and DateTime; a missing tag leaves its string.
    void ReadExif(std::string& make, std::string& model, std::string& dateTime) const;
    double SetReferenceSegment(PointD a, PointD b);
    void SetSize(double width, double height);
    void SetPlacement(PointD beg, PointD end);
    void RotateLeft();
    void RotateRight();
    void RotateQuarterTurns(int n);
    ImageInfo GetImageInfo() const;

    bool HasImage() const { return !image.IsEmpty(); }
    const Picture& Image() const { return image; }
    // The picture's stored bytes when it came from a stream (written back
    // unchanged on save), else null.
    const PictureBytes& StreamBytes() const { return stream; }
    bool FromFile() const { return fromFile; }
    double Width() const { return width; }
    double Height() const { return height; }
    const PointD* Corners() const { return corners; }
    const std::string& Title() const { return title; }
    const std::string& Caption() const { return caption; }
    bool CaptionShown() const { return showCaption; }

    PointD vecBeg;
    PointD vecEnd;
    std::string filePath;
    std::string name;

protected:
    PictureBytes stream;
    std::string title;
    Picture image;
    bool fromFile = false;
    PointD refA, refB; // reference segment in the picture's own frame
    PointD corners[4]; // images of (0,0), (W,0), (W,H), (0,H)
    bool showCaption = false;
    double width = 0.0, height = 0.0; // pixels for a photograph, metres for a fragment
    double refLength = 0.0;
    std::string caption;
};

// Seeks a stream to its start.
void RewindStream(CompoundStream& stream);
