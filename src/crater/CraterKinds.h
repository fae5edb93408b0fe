#pragma once

// Registers the crater (kind 19) with the shape factory. The program and the
// test programs of the crater and above call it at their start, after
// RegisterPlanKinds; calling it again changes nothing.
void RegisterCraterKinds();
