#pragma once

#include "model/BmpRect.h"

// The plan's picture fragment (kind 10): a picture at its real size in metres.
// Layer 75 and pick order -1 come from BmpRect.
class BmpRectFrag : public BmpRectStream
{
public:
    // Re-places the fragment from its linked nodes (after an undo restored a copy).
    void UpdateFromNodes() {}

    double scale = 1.0;   // real length; 1 means unset
    double scaley = 1.0;  // real width
};
