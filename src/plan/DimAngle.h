#pragma once

#include "geometry/PointD.h"
#include "model/BaseDraw.h"

#include <memory>
#include <vector>

class Arc1;
class Sline;

// The angle dimension (kind 14), a tool: the user clicks the first line and
// the second, each on the side of the intersection whose angle is meant, then
// a point whose distance from the intersection is the radius. It leaves a
// labelled arc about the intersection over the angle between the two picks
// (less than 180 degrees), the angle written at its middle.
class DimAngle : public BaseDraw
{
public:
    // The project's photograph dimension colour, layer 90.
    DimAngle();
    // The picks and angles; an arc already made is copied too.
    DimAngle(const DimAngle& other);
    DimAngle& operator=(const DimAngle&) = delete;
    ~DimAngle() override;

    // Steps 0 and 1: the line under the cursor highlighted (the first one kept
    // marked); step 2: the dimension out to the cursor.
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    // Complete once the arc is made (tool step 3).
    void UpdateComplete() override { complete = toolStep == 3; }
    // The arc, handed over.
    std::vector<Shape*> GetResults() override;
    bool IsLinePickTool() const override { return true; }

    // Start and sweep from the intersection and the two feet.
    void ComputeAngles();

    PointD Intersection() const { return intersection; }
    double StartAngle() const { return startAngle; }
    double SweepAngle() const { return sweepAngle; }

private:
    Sline* firstLine = nullptr; // the plan's, not owned
    Sline* secondLine = nullptr;
    PointD intersection;
    PointD radiusPoint;
    PointD firstFoot, secondFoot;
    double startAngle = 0.0; // degrees, the arc's convention
    double sweepAngle = 0.0;
    std::unique_ptr<Arc1> result;
};
