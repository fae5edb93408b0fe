/*
 * Rounds with std::lround, which ignores the current floating-point rounding mode.
 */
#include "model/RoundToInt.h"

#include <cmath>

int RoundToInt(double value) { return static_cast<int>(std::lround(value)); }
