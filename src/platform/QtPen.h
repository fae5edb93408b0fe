#pragma once

// Painting-side conversions of the graphics layer's pens (used by Graphics and
// GraphicsPath only).
#include "platform/Pen.h"

#include <QPainterPathStroker>
#include <QPen>

// The device width a pen strokes with under a transform of the given scale
// (device pixels per world unit): its own width, but never under one pixel, the
// way the drawing library the system was written for showed hair lines.
double PenDeviceWidth(const Pen& pen, double deviceScale);

// A QPen for a painter whose transform has the given scale. A pen that would be
// thinner than a pixel becomes a cosmetic one-pixel pen.
QPen MakeQPen(const Pen& pen, double deviceScale, bool withDashes = true);

// A stroker for the pen in device space.
void ConfigureStroker(QPainterPathStroker& stroker, const Pen& pen, double deviceScale);
