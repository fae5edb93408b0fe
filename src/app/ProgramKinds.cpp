/*
 * Runs the three registering functions, the model's first, the crater's last.
 */
#include "app/ProgramKinds.h"

#include "crater/CraterKinds.h"
#include "model/ModelKinds.h"
#include "plan/PlanKinds.h"

void RegisterProgramKinds()
{
    RegisterModelKinds();
    RegisterPlanKinds();
    RegisterCraterKinds();
}
