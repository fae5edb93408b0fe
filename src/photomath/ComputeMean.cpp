/*
 * Averages a list of doubles.
 */
#include "photomath/ComputeMean.h"

#include <cstddef>

double ComputeMean(const std::vector<double>& values)
{
    const std::size_t count = values.size();
    double total = 0.0;
    std::size_t i = 0;
    // Ten values give blocks at 0 and 4, leaving 8 and 9 for the second loop.
    for (; i + 4 <= count; i += 4)
        total += ((values[i] + values[i + 1]) + values[i + 2]) + values[i + 3];
    for (; i < count; ++i)
        total += values[i];
    return total / static_cast<double>(count);
}
