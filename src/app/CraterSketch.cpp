/*
 * Each call builds a new pixmap from the compiled-in XPM data.
 */
#include "app/CraterSketch.h"

#include "res/164.xpm"

#include <QPixmap>

QPixmap CraterSketch() { return QPixmap(kBitmap164); }
