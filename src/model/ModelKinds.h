#pragma once

// Registers the model's own shape kinds with the shape factory - the nodes,
// the measuring object, the photograph pictures, the dimension, guide and link
// lines - and the readers of the photograph streams and of the plan's
// dimension lines. The program and every test program above the model call it
// at their start; calling it again changes nothing.
void RegisterModelKinds();
