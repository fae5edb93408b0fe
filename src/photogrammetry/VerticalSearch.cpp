#include "photogrammetry/VerticalSearch.h"

#include <algorithm>
#include <cmath>

std::vector<VertVariant> SearchVerticalVariants(VerticalPair& pair)
{
    std::vector<VertVariant> variants;
    for (int i = 0; i < pair.CandidateCount(VerticalPair::Left); ++i)
    {
        for (int j = 0; j < pair.CandidateCount(VerticalPair::Right); ++j)
        {
            pair.SetChosen(VerticalPair::Left, i);
            pair.SetChosen(VerticalPair::Right, j);
            pair.RecomputeWithRefit();
            double sum = 0.0;
            for (double e : pair.Residuals())
                sum += std::fabs(e);
            variants.push_back({i, j, sum});
        }
    }
    std::stable_sort(variants.begin(), variants.end(),
                     [](const VertVariant& a, const VertVariant& b) { return a.nodeErrorSum < b.nodeErrorSum; });
    if (!variants.empty())
        ApplyVerticalVariant(pair, variants.front());
    return variants;
}

void ApplyVerticalVariant(VerticalPair& pair, const VertVariant& variant)
{
    pair.SetChosen(VerticalPair::Left, variant.leftCandidate);
    pair.SetChosen(VerticalPair::Right, variant.rightCandidate);
    pair.RecomputeWithRefit();
}
