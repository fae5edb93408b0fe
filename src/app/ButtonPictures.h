#pragma once

class QIcon;

// The pictures of the program's image buttons, by their bitmap number; the
// drawings are ours, kept as XPM text under res/ and built into the program.
// An empty icon for a number that has none.
QIcon ButtonPicture(int bitmap);
