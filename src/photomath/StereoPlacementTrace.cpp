#include "photomath/StereoPlacementTrace.h"

#include "platform/NumberText.h"

#include <cmath>
#include <optional>

namespace
{
constexpr int kScanSteps = 100;       // columns (rows) across the picture
constexpr int kBracketSteps = 40;     // sub-intervals of one bracket search
constexpr double kBracketEnd = 0.001; // pixels: refinement stops below this
// A column at the picture's far edge is still scanned although the
// accumulated step lands a little beyond it.
constexpr double kScanSlack = 1e-6;

bool SignChanges(double atStart, double atEnd) { return atStart / atEnd < 0.0; }

// The first sub-interval of [lo, hi] in 40 accumulated steps whose ends have
// gaps of opposite sign and whose start, rounded as stored, lies below `limit`.
// `at` gives the gap at a position along the searched line. Each end's gap is
// the next sub-interval's start, so it is computed once.
template <typename At>
std::optional<std::pair<double, double>> FindBracket(const At& at, double lo, double hi, double limit)
{
    const double subStep = std::fabs(hi - lo) / kBracketSteps;
    if (!(subStep > 0.0))
        return std::nullopt;
    double start = lo;
    double gapStart = at(start);
    while (true)
    {
        const double end = start + subStep;
        if (end == start)
            return std::nullopt; // the step vanishes against the position
        const double gapEnd = at(end);
        if (SignChanges(gapStart, gapEnd) && RoundTo6Decimals(start) < limit)
            return std::make_pair(start, end);
        if (!(end <= hi))
            return std::nullopt;
        start = end;
        gapStart = gapEnd;
    }
}

// The crossing along one column (row) searched over [0, extent]: the middle of
// the final bracket once it is narrower than 0.001 pixel. A refinement pass that
// finds no sign change in its bracket (rounding at a sample lying exactly on
// the line) abandons the column instead of searching it for ever.
template <typename At>
std::optional<double> FindCrossing(const At& at, double extent)
{
    double lo = 0.0;
    double hi = extent;
    while (!(std::fabs(hi - lo) < kBracketEnd))
    {
        const auto bracket = FindBracket(at, lo, hi, extent);
        if (!bracket)
            return std::nullopt;
        lo = bracket->first;
        hi = bracket->second;
    }
    return (lo + hi) * 0.5;
}

// Columns when `byColumns`, else rows: `across` is the scanned extent (width
// for columns), `along` the searched one.
std::vector<EpipolarSegment> Trace(const EpipolarGap& gap, double width, double height, bool byColumns)
{
    std::vector<EpipolarSegment> segments;
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return segments;
    const double across = byColumns ? width : height;
    const double along = byColumns ? height : width;
    const double step = across / kScanSteps;

    auto pointAt = [byColumns](double scan, double found)
    { return byColumns ? PointD(scan, found) : PointD(found, scan); };
    auto crossingAt = [&](double scan)
    {
        if (byColumns)
            return FindCrossing([&](double y) { return gap(scan, y); }, along);
        return FindCrossing([&](double x) { return gap(x, scan); }, along);
    };

    double scan = 0.0;
    std::optional<double> found = crossingAt(scan);
    while (!found && scan < across)
    {
        scan += step;
        found = crossingAt(scan);
    }
    if (!found)
        return segments;

    // The polyline starts again in the first column, so its first segment has
    // zero length, as guide lines always began; that column's crossing is
    // already known.
    PointD previous = pointAt(scan, *found);
    for (bool first = true; scan <= across + kScanSlack; scan += step, first = false)
    {
        const std::optional<double> crossing = first ? found : crossingAt(scan);
        if (!crossing)
            continue;
        const PointD point = pointAt(scan, *crossing);
        segments.push_back({previous, point});
        previous = point;
    }
    return segments;
}
} // namespace

double RoundTo6Decimals(double x) { return NumberText::RoundThroughText(x, 6); }

bool EpipolarCrossesEdge(const EpipolarGap& gap, double width, double edgeY)
{
    if (!(width > 0.0) || !std::isfinite(width))
        return false;
    const double step = width / kScanSteps;
    double x = 0.0;
    double gapStart = gap(x, edgeY);
    while (true)
    {
        const double end = x + step;
        const double gapEnd = gap(end, edgeY);
        if (SignChanges(gapStart, gapEnd))
            return true;
        if (!(end <= width))
            return false;
        x = end;
        gapStart = gapEnd;
    }
}

std::vector<EpipolarSegment> TraceEpipolarColumns(const EpipolarGap& gap, double width, double height)
{
    return Trace(gap, width, height, true);
}

std::vector<EpipolarSegment> TraceEpipolarRows(const EpipolarGap& gap, double width, double height)
{
    return Trace(gap, width, height, false);
}
