#pragma once

#include "model/BmpRect.h"

// Kind 8: a picture chosen in a file dialog when the shape is made.
class BmpRectFile : public BmpRect
{
public:
    BmpRectFile();
};
