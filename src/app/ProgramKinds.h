#pragma once

// The program's shape kinds: the model's, the plan's and the crater's, each
// folder's registering function in turn. main and the shell's test program
// call it once at their start.
void RegisterProgramKinds();
