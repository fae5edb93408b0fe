#pragma once

#include <vector>

// The arithmetic mean: the values summed in blocks of four - each block's four
// values added in order, the block's sum then added to the total - then the
// rest one by one, the total divided by the count. The order of the additions
// is part of the figure (the focus statistic is compared across runs). An
// empty list gives 0 / 0, not a number.
double ComputeMean(const std::vector<double>& values);
