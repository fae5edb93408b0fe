#pragma once

#include "geometry/PointD.h"
#include "model/MapNode.h"
#include "model/Shape.h"

#include <array>
#include <memory>
#include <string>

class BmpRectFrag;
struct ShapeReading;

// A parametric car on the plan: three picture fragments laid end to end along
// the car's axis - the front part "pered" (bumper to front axle), the centre
// part "center" (the wheelbase) and the rear part "zad" - stretched to the
// car's length, width (or height, in the side view), wheelbase and front
// overhang. The parts come from the car templates; the car dialog prepares a
// car on its preview sheet and a copy of it is placed on the plan by an
// anchor point and a direction, as a fragment is.
//
// Sizes are millimetres, placements metres. vecBeg is the front end of the
// axis; the outline c1..c4 runs from it along the axis and across it (the
// axis turned a quarter turn counter-clockwise). Each part reaches 5 mm back
// over the one before it, so no seam shows between them.
class CarFrag : public Shape
{
public:
    CarFrag();
    // Sizes, view, marks, offsets, outline, placement, anchor and links; each
    // part a copy sharing its picture, sized again to the car. The copy is
    // idle and in no list.
    CarFrag(const CarFrag& other);
    CarFrag& operator=(const CarFrag&) = delete;
    ~CarFrag() override;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    // A car keeps no copy of itself while dragged: a cancelled drag leaves
    // it where it was carried, but the plan may be edited again.
    void CancelEdit() override;
    // The corners of pered, center and zad, in that order.
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    // Both points, tied or not: a car does not follow its nodes.
    void Rotate(double angleRad, PointD centre) override;
    void Shift(Point3D offset) override;
    Shape* Clone() const override;

    CarFrag* AsCar() override { return this; }

    // The six templates of one class and body lie in one folder, three per
    // view: pered1, center1, zad1 (top view) and pered2, center2, zad2 (side
    // view), each a fragment file whose first picture is the part at its
    // natural length, the front part's width being the car's. Loads the
    // view's three into the parts and takes their natural size; false, with
    // the car as it was, when a file is missing, does not read or holds
    // sizes a car cannot have. Views other than 1 and 2 have no templates.
    bool LoadTemplates(const std::string& folder, int view);
    // Length, width, wheelbase and front overhang in millimetres. Refused
    // with "Некорректные размеры." and nothing changed unless they are
    // finite, length, width and base above 0, overhang at least 0 and base
    // plus overhang at most the length (a rear part of length 0 is a car).
    bool SetDimensions(double lengthMm, double widthMm, double baseMm, double overhangMm);
    static bool DimensionsValid(double lengthMm, double widthMm, double baseMm, double overhangMm);

    // The parts laid from P along +x, as on the preview sheet.
    void LayParts(PointD origin);
    // The anchor lands on A, the car turned towards B: vecBeg and vecEnd;
    // nothing when A equals B.
    void AnchorPlacement(PointD a, PointD b);
    // The outline and the parts laid from P along the axis towards Q.
    void LayOut(PointD from, PointD to);
    // AnchorPlacement of point 0 and point 1, then LayOut.
    void PlaceFromPoints();

    // The "Plan" stream's reader, registered with the shape factory: ties in
    // the plan being loaded, the parts' pictures from the project file. Null
    // for a record a car cannot be made of: sizes refused (the message is
    // shown), a part or its picture that cannot be read (its name goes to
    // the load's dropped pictures).
    static Shape* CreateFromXml(const ShapeReading& reading);

    bool HasParts() const { return pered && center && zad; }
    const BmpRectFrag* Pered() const { return pered.get(); }
    const BmpRectFrag* Center() const { return center.get(); }
    const BmpRectFrag* Zad() const { return zad.get(); }
    const std::array<PointD, 4>& Corners() const { return corners; }
    double CentreOffset() const { return centreOffset; }
    double RearOffset() const { return rearOffset; }
    bool TemplatesLoaded() const { return templatesLoaded; }

    MapNode anchor; // position (smx, smy): offsets along and across from c1, m
    PointD vecBeg;
    PointD vecEnd;
    double dlina = 0.0;   // overall length, mm
    double shirina = 0.0; // width over the mirrors (top view) or height (side view), mm
    double baza = 0.0;    // wheelbase = length of the centre part, mm
    double kapot = 0.0;   // front bumper to front axle = length of the front part, mm
    int vid = 1;          // 1 top view, 2 side view
    int type = 0;         // class and body marks of the record
    int kyzov = 0;

private:
    // The parts to the car's size, the offsets and the metre sizes from it.
    void SizeParts();
    void DrawParts(Graphics& graphics, ViewPort& view);

    std::unique_ptr<BmpRectFrag> pered, center, zad;
    std::array<PointD, 4> corners{};
    bool templatesLoaded = false;
    double centreOffset = 0.0; // m from the front, along the axis
    double rearOffset = 0.0;
    double length = 0.0; // m
    double width = 0.0;
    double overlap = 0.005; // m each part reaches back over the previous one
    PointD lastDragPoint;
};
