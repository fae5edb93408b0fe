#pragma once

// Registers the plan's drawable kinds and construction tools with the shape
// factory. The program and the test programs of the plan and above call it at
// their start, after RegisterModelKinds; calling it again changes nothing.
void RegisterPlanKinds();
