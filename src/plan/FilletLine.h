#pragma once

#include "geometry/PointD.h"
#include "model/BaseDraw.h"

#include <memory>
#include <optional>
#include <vector>

class Sline;

// The fillet tool (kind 25): the user picks two plain lines of the plan, each
// on the side of their intersection that is meant, then gives the radius -
// a third click, the cursor defining it, or the line panel's radius OK. The
// corner is rounded with an unlabelled arc tangent to both lines: each picked
// line is trimmed in place to end at its tangent point, the part of a line
// reaching beyond the corner becomes a new line, and the arc joins the plan.
// A radius setting not above 0 trims both lines to their intersection, with
// no arc and nothing split off.
//
// The newest tool is the active fillet tool, which the panel's radius OK acts
// on; destroying it clears that.
class FilletLine : public BaseDraw
{
public:
    FilletLine();
    ~FilletLine() override;
    FilletLine(const FilletLine&) = delete;
    FilletLine& operator=(const FilletLine&) = delete;

    // Step 0 and 1: the line under the cursor highlighted (the first one kept
    // marked); step 2: the cursor's circle, its radius shown in the panel.
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    // The two picks, then the third click, whose radius is stored as the
    // project's filletRadius and built.
    void OnClick(ViewPort& view) override;
    // Complete once built.
    void UpdateComplete() override;
    // The split-off lines and the arc, handed over once built.
    std::vector<Shape*> GetResults() override;

    // The circle through the cursor tangent to both lines, centre on the
    // bisector of the picked sector, the larger of the two; radius 0.001 and
    // no centre for a cursor outside the sector.
    struct CursorCircle
    {
        double radius = 0.001;
        std::optional<PointD> centre;
    };
    CursorCircle RadiusFromCursor(PointD cursorWorld) const;
    // The panel's radius OK, after it stored the typed radius: refused with
    // "Choose first line." or "Choose second line." before both picks, else
    // built with the project's filletRadius.
    void ApplyTypedRadius();
    // The construction with the project's filletRadius; once.
    void Build();

    const Sline* FirstLine() const { return firstLine; }
    const Sline* SecondLine() const { return secondLine; }
    PointD Intersection() const { return intersection; }
    bool IsBuilt() const { return built; }

    // The newest fillet tool, or null.
    static FilletLine* Active();

private:
    enum class Corner
    {
        LevelAndUpright, // one line horizontal, the other vertical
        UprightAndSloped,
        Other,
    };
    Corner CornerKind() const;
    // The corner of a horizontal and a vertical line.
    void BuildLevelAndUpright(double setting, double constructionRadius);
    // The corner with a sloped line: A the horizontal or vertical line when
    // there is one, else the first.
    void BuildWithSlopedLine(double setting, double constructionRadius);
    // Trims one line: it keeps its end `kept` and ends at `cut` (the tangent
    // point, or the intersection without an arc); the part from its other end
    // to the intersection becomes a new line when an arc is made.
    // With eitherEndAtCorner nothing is split off when either end lies at
    // the intersection, else when the other end does.
    void Cut(Sline& line, int keptEnd, PointD cut, bool splitOff, bool eitherEndAtCorner);

    Sline* firstLine = nullptr; // the plan's, not owned
    Sline* secondLine = nullptr;
    PointD firstFoot, secondFoot; // of the picks on their lines
    PointD firstTangent, secondTangent;
    PointD centre;
    PointD sectorPoint;  // the fourth corner of the parallelogram of the feet and the intersection
    double radius = 0.0; // used for the tangent construction: the setting, or 0.001 for one not above 0
    PointD intersection;
    std::vector<std::unique_ptr<Shape>> results;
    bool built = false;
};

// The panel's radius OK on the active fillet tool; nothing without one.
void ApplyFilletRadius();
