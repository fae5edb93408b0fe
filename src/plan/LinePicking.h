#pragma once

// The construction tools' pick of the plan's lines: the lines of the plan the
// plan view shows (on the summary plan its merged figures) under the mouse,
// each tested with its own pick test, which remembers the pick and draws it.

class Graphics;
class Shape;
class Sline;
class Spline;
class ViewPort;

// The plan's lines under the mouse, and the ones the last pick marked.
Sline* FindSlineAt(Graphics& g, ViewPort& vp);
Spline* FindSplineAt(Graphics& g, ViewPort& vp);
// A plain line (not a band) or a spline, whichever comes first in the list.
Shape* FindLineAt(Graphics& g, ViewPort& vp);
Sline* GetPickedSline();
Shape* GetPickedLine();
