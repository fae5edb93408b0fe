#include "app/LineStyleControls.h"

#include "platform/NumberText.h"

#include <iterator>

namespace
{
// The line types of the combo box, in its order, as dash-style numbers.
constexpr int kDashTypes[] = {0, 3, 1};

constexpr double kWidthStep = 0.01;
} // namespace

int LineStyleControls::DashTypeAt(int index)
{
    if (index < 0 || index >= int(std::size(kDashTypes)))
        return -1;
    return kDashTypes[index];
}

int LineStyleControls::IndexOfDashType(int dashType)
{
    for (int i = 0; i < int(std::size(kDashTypes)); ++i)
        if (kDashTypes[i] == dashType)
            return i;
    return -1;
}

double LineStyleControls::SpinWidth(double width, int delta)
{
    if (delta > 0)
    {
        // Rounded as the field shows it, so the last step stops at 0.01.
        if (NumberText::RoundThroughText(width, 2) > kWidthStep)
            width -= kWidthStep;
    }
    else if (delta < 0)
    {
        width += kWidthStep;
    }
    return width;
}

void LineStyleControls::StoreColour(Color color, int& red, int& green, int& blue)
{
    red = color.GetR();
    green = color.GetG();
    blue = color.GetB();
}
