#pragma once

#include "geometry/PointD.h"

class Graphics;
class Pen;

// The aiming ellipse about a point, in the graphics' current world transform:
// vertical radius r, horizontal radius r * aspect, r and aspect being the
// project's marker radius and marker aspect.
void DrawNodeMarker(Graphics& graphics, const Pen& pen, PointD centre);
void DrawNodeMarker(Graphics& graphics, const Pen& pen, PointD centre, float radius, float aspect);
