/*
 * Turns a layout kind and the client size into splitter sizes in pixels.
 */
#include "app/PaneLayout.h"

double PaneLayout::LayoutRatioForScreen(int virtualScreenWidth, int virtualScreenLeft)
{
    return virtualScreenWidth - virtualScreenLeft > 1024 ? 1.95 : 1.85;
}

PaneLayout::Divisors PaneLayout::DivisorsOf(Kind kind, double layoutRatio)
{
    switch (kind)
    {
    // A divisor near 1 gives a pane almost the whole length, and 14 leaves a strip.
    case LeftPhoto: return {1.1, 1.1};
    case RightPhoto: return {1.1, 14.0};
    case Plan: return {14.0, 2.05};
    case Default:
    case AllViews: break;
    }
    return {layoutRatio, 2.05};
}

PaneLayout::PaneSizes PaneLayout::Compute(int clientWidth, int clientHeight, const Divisors& divisors)
{
    PaneSizes sizes;
    // A height of 800 with divisor 1.95 gives 410.
    sizes.photoRowHeight = static_cast<int>(static_cast<double>(clientHeight) / divisors.row);
    sizes.leftPhotoWidth = static_cast<int>(static_cast<double>(clientWidth) / divisors.column);
    return sizes;
}
