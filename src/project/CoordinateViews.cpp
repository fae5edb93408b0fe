/*
 * Holds one process-wide pointer, null until set and never deleted here.
 */
#include "project/CoordinateViews.h"

namespace {
CoordinateViews* registeredViews = nullptr;
}

CoordinateViews* GetCoordinateViews()
{
    return registeredViews;
}

void SetCoordinateViews(CoordinateViews* views)
{
    registeredViews = views;
}
