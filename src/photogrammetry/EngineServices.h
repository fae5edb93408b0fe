#pragma once

#include <string>

// The few things the engine needs of the rest of the system: two project settings
// and a way to tell the user something. Kept behind these functions so the
// mathematics below never names the shell or the project record's layout.
namespace engine
{
// "bVert": the measuring object stood upright instead of lying on the ground.
bool VerticalCase();
// "zAngRot": the turn of every plan about its origin, degrees.
double PlanRotationDegrees();
// A message box with an OK button; a no-op when no user-facing service is set.
void ShowMessage(const std::string& text);

// Stand-in values until the project record is reachable from here; tests set them.
void SetVerticalCase(bool vertical);
void SetPlanRotationDegrees(double degrees);
} // namespace engine
