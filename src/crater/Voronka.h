#pragma once

#include "crater/CraterLayer.h"
#include "model/Shape.h"
#include "platform/Pen.h"

#include <array>
#include <cstdint>
#include <vector>

class Manag;
struct ShapeReading;

// The crater figure of a plan (kind 19): four rim nodes clicked around the
// rim (n1 opposite n3, n2 opposite n4) and the bottom node n5, drawn as a
// closed smooth curve through the rim with four spokes to the bottom. It links
// to nodes of its plan's node list and owns none of them. Besides its nodes
// it keeps what the last charge calculation used, so that the plan stores it
// and the wizard can restore it when the crater is picked again.
class Voronka : public Shape
{
public:
    // Pens in the crater colour, widths from the project's lineThickness now.
    Voronka();
    // The values, node numbers and the five links; new pens like the source's;
    // then the Shape part by CopyFrom.
    Voronka(const Voronka& other);
    Voronka& operator=(const Voronka&) = delete;
    ~Voronka() override = default;

    void Draw(Graphics& graphics, ViewPort& view) override;
    bool HitTest(Graphics& graphics, ViewPort& view) override;
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    void OnEditClick(ViewPort& view) override;
    std::vector<PointD> GetBoundPoints() const override;
    XmlElement SaveXml(XmlDoc& doc) override;
    void SetPrintLook(bool printing) override;
    Shape* Clone() const override;

    bool IsCrater() const override { return true; }
    // Any of the five node slots.
    bool RefersToNode(const MapNode* node) const override;
    // All five slots follow, a measuring object's vertex as any other node.
    void ReplaceNodeLink(const MapNode* from, MapNode* to, bool triangleVertex) override;
    // The craters of the plan shown rebuild their points from its nodes.
    void RefreshAfterRecompute(ManagPlan* shownPlan) override;
    // Six points n1, n2, n3, n4, n1, n5 from the plan's nodes found by the
    // kept node numbers; nothing changes when any of them is not found.
    void RebuildPoints(const Manag& plan) override;

    // The "Plan" stream's reader: the five nodes resolved in the plan being
    // loaded; null when any is missing or the element is another plan's.
    static Shape* CreateFromXml(const ShapeReading& reading);

    // The world points of n1..n5 (a missing link gives the origin).
    std::array<Point3D, 5> CollectNodePoints() const;
    // After the fifth click: with the wizard open, the crater's number on the
    // plan shown and the crater handed to the wizard.
    void OnCreated();

    // n1..n5: n1 and n2 are the Shape's begin and end links.
    MapNode* Node(int index) const;
    void SetNode(int index, MapNode* node);

    bool bSetParam = false; // a calculation has been run for this crater
    double rPrin = 0.0;     // accepted radius R, m
    double hPrin = 0.0;     // accepted depth H, m
    std::vector<CraterLayer> layers;
    double glubina = 0.0;  // charge depth h, m
    int craterNumber = 0;  // 1-based among the craters of its plan
    MapNode* n3 = nullptr; // not owned
    MapNode* n4 = nullptr;
    MapNode* n5 = nullptr;
    Pen linePen;
    Pen hoverPen;
    std::array<std::int32_t, 5> nodeNumbers{DimPoint::kNone, DimPoint::kNone, DimPoint::kNone, DimPoint::kNone,
                                            DimPoint::kNone};

private:
    // Both pens in one colour, widths w and 2.5 w with w the project's lineThickness.
    void MakePens(Color colour);
    // The rim and the spokes as Draw paints them (tension 0.8), with the pen.
    void DrawWith(Graphics& graphics, const Pen& pen) const;
    // Hands the crater to the open wizard with its number on the plan shown.
    void HandToWizard();
};
