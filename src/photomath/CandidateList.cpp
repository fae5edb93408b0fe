/*
 * Joins lists of triangle candidates and thins out near-equal ones, comparing coordinates by their
 * two-decimal text rounding.
 */
#include "photomath/CandidateList.h"

#include "photomath/Vector3.h"
#include "platform/NumberText.h"

#include <algorithm>

CandidateList ConcatCandidates(const CandidateList& first, const CandidateList& second)
{
    CandidateList all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

// Sorting by spread brings equal triangles together, so each candidate is compared only with the
// last one kept. The survivors stay in ascending order of spread.
void RemoveDuplicateCandidates(CandidateList& candidates)
{
    auto spread = [](const TriangleCandidate& t) { return vec3::Norm(t.a) + vec3::Norm(t.b) + vec3::Norm(t.c); };
    std::sort(candidates.begin(), candidates.end(),
              [&](const TriangleCandidate& l, const TriangleCandidate& r) { return spread(l) < spread(r); });
    CandidateList kept;
    for (const TriangleCandidate& t : candidates)
    {
        if (!kept.empty() && SameRoundedPoint(kept.back().a, t.a) && SameRoundedPoint(kept.back().b, t.b)
            && SameRoundedPoint(kept.back().c, t.c))
            continue;
        kept.push_back(t);
    }
    candidates = std::move(kept);
}

bool SameRoundedPoint(const Point3D& p, const Point3D& q)
{
    // Rounding decides, not distance: 0.996 and 1.004 match as 1.00, while 1.004 and 1.006 differ.
    return RoundTo2Decimals(p.x) == RoundTo2Decimals(q.x) && RoundTo2Decimals(p.y) == RoundTo2Decimals(q.y)
        && RoundTo2Decimals(p.z) == RoundTo2Decimals(q.z);
}

double RoundTo2Decimals(double x) { return NumberText::RoundThroughText(x, 2); }
