#pragma once

#include "model/BmpRect.h"

// Kind 9 and the photo loader's "BmpRect" objects: a picture from a stream.
class BmpRectStream : public BmpRect
{
};
