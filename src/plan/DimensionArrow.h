#pragma once

#include "platform/CustomLineCap.h"

// The arrowhead every dimension of the plan draws at its line ends: the open
// stroke (-2, -8), (0, -1), (2, -8) in pen widths, no fill, flat base, no inset.
inline CustomLineCap DimensionArrowCap()
{
    return CustomLineCap({PointF(-2.0f, -8.0f), PointF(0.0f, -1.0f), PointF(2.0f, -8.0f)});
}
