#pragma once

// A dimension line of plan `plan` between two nodes of its own node list, as
// the dimension tool leaves it: tied to both, its legs 0.5 m out.
#include "model/DimLine.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"

inline DimLine* PlanDimension(ManagPlan& plan, MapNode* a, MapNode* b)
{
    auto* line = dynamic_cast<DimLine*>(Manag::CreateShape(12));
    line->orientNumber = plan.orientNumber;
    line->onPlan = true;
    line->linkedBeginNode = a;
    line->linkedEndNode = b;
    line->legDist = 0.5;
    line->legZn = 1.0;
    line->UpdatePlanLength();
    line->SetOwnerList(&plan.NodeList());
    plan.FigureList().PushBack(line);
    return line;
}
