/*
 * Collects the stereo residuals of two photographs and formats them as rows and totals. Both
 * collecting functions go through Collect, which asks each manager for its pairs with the other
 * and returns the two counts with the errors of the second call. PairResiduals then fits the
 * larger count to the errors really there.
 */
#include "photogrammetry/NodeErrorReport.h"

#include "model/Manag.h"
#include "model/XmlDoc.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

std::vector<double> PairResiduals(int leftCount, int rightCount, const std::vector<double>& errors)
{
    // Raised to at least 0 before the cast, since a negative count would become a huge unsigned
    // number. Counts 7 and 5 with 5 errors give 5 values.
    const int larger = std::max(std::max(leftCount, rightCount), 0);
    const std::size_t n = std::min(static_cast<std::size_t>(larger), errors.size());
    return std::vector<double>(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<ResidualRow> ResidualRows(const std::vector<double>& residuals, double valueScale)
{
    std::vector<ResidualRow> rows;
    rows.reserve(residuals.size());
    for (std::size_t i = 0; i < residuals.size(); ++i)
        rows.push_back(
            {FormatInteger(static_cast<std::int32_t>(i + 1), 3), FormatNumber(residuals[i] * valueScale, 3)});
    return rows;
}

double SumOfAbsolute(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += std::fabs(v);
    return sum;
}

std::string NodeErrorTotalText(double sumMetres) { return "Суммарная погрешность\n" + FormatNumber(sumMetres, 4); }

std::string VerticalSumText(double sumMetres)
{
    // The sum goes through "%.4lf" first: the page has always shown the
    // four-decimal figure rounded again to three (0.99949 -> 0.9995 -> 1.000).
    const double rounded = NumberText::ParseDouble(NumberText::FormatFixed(sumMetres, 4));
    return "Сумм.погрешность " + FormatNumber(rounded, 3);
}

namespace
{
struct PairCollection
{
    int leftCount = 0;
    int rightCount = 0;
    std::vector<double> errors;
};

PairCollection Collect(const Manag* left, const Manag* right)
{
    PairCollection c;
    if (!left || !right)
        return c;
    // CollectPairs fills this list as well; it is dropped on return.
    std::vector<double> bases;
    c.leftCount = left->CollectPairs(&right->MainList(), c.errors, bases);
    // The second call empties the lists again: the values are the right photograph's.
    c.rightCount = right->CollectPairs(&left->MainList(), c.errors, bases);
    return c;
}
}

std::vector<double> CollectPairResiduals(const Manag* left, const Manag* right)
{
    const PairCollection c = Collect(left, right);
    return PairResiduals(c.leftCount, c.rightCount, c.errors);
}

// This count is not cut to the number of errors, so it can exceed the length of the list from
// CollectPairResiduals: counts 7 and 5 with 5 errors give 7 here.
int CollectPairCount(const Manag* left, const Manag* right)
{
    const PairCollection c = Collect(left, right);
    return std::max(c.leftCount, c.rightCount);
}
