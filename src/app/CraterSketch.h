#pragma once

class QPixmap;

// The crater's cross-section beside the charge-depth slider of the crater
// wizard's third page (bitmap 164): the rim at the top, the bottom at the
// foot, as the slider runs. Our own drawing, made by the shipped-data program
// and kept as XPM text under res/, built into the program.
QPixmap CraterSketch();
