#pragma once

#include <string>
#include <vector>

// The stereo residuals of the displayed pair: what the node-error list, the
// vertical-object search and the focus refinement show and add up. A residual
// is the signed gap between the two rays of a stereo node (metres), stored on
// the photograph nodes when the node is computed.

// From the two pair counts of Manag::CollectPairs (left against right, then
// right against left) and the error list the second call left: the larger
// count, never more than the values collected, of the first errors.
std::vector<double> PairResiduals(int leftCount, int rightCount, const std::vector<double>& errors);

// One row of a residual list: the 1-based ordinal and the value with three
// decimals, the value first multiplied by valueScale (1000 for millimetres).
struct ResidualRow
{
    std::string ordinal;
    std::string value;
};
std::vector<ResidualRow> ResidualRows(const std::vector<double>& residuals, double valueScale = 1.0);

// Sum of the absolute values, added in list order.
double SumOfAbsolute(const std::vector<double>& values);

// The node-error dialog's total: "Суммарная погрешность\n" and the sum with four decimals.
std::string NodeErrorTotalText(double sumMetres);
// The vertical-object page's total: "Сумм.погрешность " and the sum with three
// decimals, after rounding it to four ("%.4lf" read back), so 0.99949 shows 1.000.
std::string VerticalSumText(double sumMetres);

class Manag;
// PairResiduals collected from two photo managers, the left photograph first:
// the residuals of the right one's nodes paired with the left one, in the
// order of its shape list. Empty when either is missing.
std::vector<double> CollectPairResiduals(const Manag* left, const Manag* right);
// The larger of the two CollectPairs counts; 0 when either is missing.
int CollectPairCount(const Manag* left, const Manag* right);
