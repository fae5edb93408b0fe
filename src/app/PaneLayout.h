#pragma once

// The pane arithmetic of the main frame's layouts: the photo row (the upper row
// of the outer splitter) is the client height divided by a row divisor, the left
// photo (the left column of the inner splitter) the client width divided by a
// column divisor, both truncated toward zero in double precision.
class PaneLayout
{
public:
    // The layout commands and their ids.
    enum Kind
    {
        Default = 0,        // at start-up and after loading, opening, printing
        AllViews = 32803,   // "1-2-3 Вид"
        LeftPhoto = 32771,  // "1 снимок"
        RightPhoto = 32772, // "2 снимок"
        Plan = 32773,       // "План"
    };

    struct Divisors
    {
        double row = 1.95;
        double column = 2.05;
    };

    struct PaneSizes
    {
        int photoRowHeight = 0; // pixels
        int leftPhotoWidth = 0; // pixels
    };

    // The default row divisor: 1.95, or 1.85 on a virtual screen at most 1024
    // pixels wide (its width less its left edge).
    static double LayoutRatioForScreen(int virtualScreenWidth, int virtualScreenLeft);

    static Divisors DivisorsOf(Kind kind, double layoutRatio);
    static PaneSizes Compute(int clientWidth, int clientHeight, const Divisors& divisors);
};
