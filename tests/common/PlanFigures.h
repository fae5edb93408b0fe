#pragma once

// Figures put straight into a plan's list, as though drawn there: a test sets
// up the plan it clicks on without going through the drawing tools.
#include "model/DimPoint.h"
#include "model/ManagPlan.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/Spline.h"

#include <vector>

namespace planfigures
{
template <class T>
T* Add(ManagPlan& plan, T* shape)
{
    shape->onPlan = true;
    plan.FigureList().Add(shape);
    return shape;
}

inline Sline* AddLine(ManagPlan& plan, PointD begin, PointD end, double width = 0.1)
{
    auto* line = Add(plan, new Sline);
    line->SetPoints(DimPoint(begin), DimPoint(end));
    line->picsPlan = width;
    return line;
}

// An upright rectangle from its lower left to its upper right corner.
inline RectShape* AddArea(ManagPlan& plan, PointD lowLeft, PointD highRight, int red, int green, int blue)
{
    auto* area = Add(plan, new RectShape);
    area->p1 = DimPoint(lowLeft);
    area->p2 = DimPoint(PointD(highRight.x, lowLeft.y));
    area->p3 = DimPoint(highRight);
    area->p4 = DimPoint(PointD(lowLeft.x, highRight.y));
    area->SetColor(red, green, blue);
    return area;
}

inline Spline* AddSpline(ManagPlan& plan, const std::vector<PointD>& at, double width = 0.1)
{
    auto* spline = Add(plan, new Spline);
    for (PointD p : at)
        spline->points.push_back(DimPoint(p));
    spline->SetWidth(width);
    return spline;
}
} // namespace planfigures
