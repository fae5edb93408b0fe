#pragma once

// The photo number a photograph had when a project was saved, carried over to
// the photo set's current numbering. Loading numbers the photographs by their
// stream position; the fit then reorders them by station, and every saved
// partner number (a node's, a dimension line's, a link line's) must follow.
// False when the number names no photograph of the previous order or that
// photograph is not among the current ones: the object is then skipped.
bool TranslateSavedPhotoNumber(int& number);

struct ShapeReading;
class Shape;

// The readers of a photograph stream's own kinds, registered with the shape
// factory for its passes: the measuring object (header pass), stereo and mono
// nodes (nodes pass), dimension and link lines (lines pass). Each gives a new
// shape for the manager read into, or null when the element does not make one.
Shape* ReadPhotoTriangle(const ShapeReading& reading);
Shape* ReadPhotoNode(const ShapeReading& reading);
Shape* ReadPhotoMonoNode(const ShapeReading& reading);
Shape* ReadPhotoDimLine(const ShapeReading& reading);
Shape* ReadPhotoOrientLine(const ShapeReading& reading);
