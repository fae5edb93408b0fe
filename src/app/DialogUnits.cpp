/*
 * Converts template units to pixels; with kShellDlg8 a height of 164 becomes 267.
 */
#include "app/DialogUnits.h"

#include <QWidget>

void PlaceAsTemplate(QWidget& dialog, int x, int y, int width, int height, DialogFont font)
{
    dialog.resize(DialogUnitsToX(width, font), DialogUnitsToY(height, font));
    dialog.move(DialogUnitsToX(x, font), DialogUnitsToY(y, font));
}
