#pragma once

// Nearest integer, halves away from zero: 2.5 -> 3, -2.5 -> -3, -2.3 -> -2.
int RoundToInt(double value);
