#pragma once

// The photo number a photograph had when a project was saved, carried over to
// the photo set's current numbering. Loading numbers the photographs by their
// stream position; the fit then reorders them by station, and every saved
// partner number (a node's, a dimension line's, a link line's) must follow.
// False when the number names no photograph of the previous order or that
// photograph is not among the current ones: the object is then skipped.
bool TranslateSavedPhotoNumber(int& number);
