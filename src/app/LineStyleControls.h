#pragma once

#include "platform/Color.h"

// What the line type combo, the width up-down and the colour button do alike
// on the straight line and spline panels and in the property tool's dialog,
// so that each reads and stores a line's style the same way.
class LineStyleControls
{
public:
    // The dash-style number of the line type combo's entry, -1 past its ends.
    static int DashTypeAt(int index);
    // The combo's entry of a dash-style number, -1 when it has none.
    static int IndexOfDashType(int dashType);
    // The width after one click of the up-down: its upper arrow (delta < 0)
    // adds 0.01, the lower takes 0.01 off, but never below the 0.01 the
    // field shows.
    static double SpinWidth(double width, int delta);
    // A colour chosen on the button, kept as the three channels of a setting.
    static void StoreColour(Color color, int& red, int& green, int& blue);
};
