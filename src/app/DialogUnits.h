#pragma once

#include <QRect>

class QWidget;

// The dialog units of a dialog template: across, a quarter of the template
// font's average character width; down, an eighth of its height (the base
// units of the font), each pixel count rounded half up.
struct DialogFont
{
    int baseWidth;  // pixels
    int baseHeight; // pixels
};

// "MS Shell Dlg" 8 and "Microsoft Sans Serif" 9 at 96 dots per inch.
inline constexpr DialogFont kShellDlg8{6, 13};
inline constexpr DialogFont kSansSerif9{7, 15};

inline int DialogUnitsToX(int units, DialogFont font) { return (2 * units * font.baseWidth + 4) / 8; }
inline int DialogUnitsToY(int units, DialogFont font) { return (2 * units * font.baseHeight + 8) / 16; }

// Moves and sizes a dialog as its template places it (x, y, width, height in
// dialog units; the position on the screen).
void PlaceAsTemplate(QWidget& dialog, int x, int y, int width, int height, DialogFont font);

// A control's rectangle of a template in pixels, in the units of the template's
// font, as the dialog manager lays it out.
inline QRect DialogRect(int x, int y, int width, int height, DialogFont font = kShellDlg8)
{
    return QRect(DialogUnitsToX(x, font), DialogUnitsToY(y, font), DialogUnitsToX(width, font),
                 DialogUnitsToY(height, font));
}
