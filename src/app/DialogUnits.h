#pragma once

#include <QRect>

// A rectangle of a dialog template in pixels. The templates measure in dialog
// units of their font, "MS Shell Dlg" 8, whose average character is 6 x 13
// pixels at 96 dpi: a unit is a quarter of that width across and an eighth of
// that height down, rounded to the nearest pixel as the dialog manager rounds.
inline int DialogUnitsAcross(int units) { return (units * 6 + 2) / 4; }
inline int DialogUnitsDown(int units) { return (units * 13 + 4) / 8; }

inline QRect DialogRect(int x, int y, int width, int height)
{
    return QRect(DialogUnitsAcross(x), DialogUnitsDown(y), DialogUnitsAcross(width), DialogUnitsDown(height));
}
