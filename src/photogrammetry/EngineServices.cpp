/*
 * Holds the two settings in file-local variables that start as false and 0 and last for the
 * process; ShowMessage discards its text.
 */
#include "photogrammetry/EngineServices.h"

namespace engine
{
namespace
{
bool verticalCase = false;
double planRotationDegrees = 0.0;
} // namespace

bool VerticalCase() { return verticalCase; }
double PlanRotationDegrees() { return planRotationDegrees; }
void ShowMessage(const std::string&) {}
void SetVerticalCase(bool vertical) { verticalCase = vertical; }
void SetPlanRotationDegrees(double degrees) { planRotationDegrees = degrees; }
} // namespace engine
