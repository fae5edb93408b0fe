#pragma once

// Snapping and picking: what a shape being created or dragged attaches its
// current point to, and what the construction tools pick under the cursor.
// Each walks a shape list by class and tests the shapes with their own hit
// tests (which also set hovered and draw the highlight); no list is changed.
//
// "The plan" below is the plan the plan view shows; on the summary plan its
// merged lists (ShellService::CurrentNodes, CurrentFigures).

class Graphics;
class Shape;
class ViewPort;

// A node or a measuring-object vertex under the mouse: fills the shape's
// snapped record (point, node number, page1, page2, node) and gives true.
// With enabled false nothing is touched. The plan's nodes are walked when
// asked, for a plan shape while the summary plan is shown, and for a shape
// without an owner list; otherwise the shape's owner list.
bool SnapToNode(Shape& shape, Graphics& g, ViewPort& vp, bool enabled, bool usePlanNodes);
// An end of a plan line (SnapToSlineEnd) or of a plan dimension
// (SnapToDimPlanEnd): point and node number of the end marker under the mouse.
bool SnapToSlineEnd(Shape& shape, Graphics& g, ViewPort& vp);
bool SnapToDimPlanEnd(Shape& shape, Graphics& g, ViewPort& vp);
// The construction tools' pick: the first shape of the owner list under the
// mouse (measuring objects and camera stations aside); failing that, when the
// owner list is the plan's node list, the plan's figure under the mouse with
// the highest pick order (craters aside).
Shape* FindShapeAt(Shape& shape, Graphics& g, ViewPort& vp);

bool PickOrderGreater(const Shape* a, const Shape* b);
