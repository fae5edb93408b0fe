#pragma once

#include "geometry/PointD.h"
#include "photomath/TriangleCandidate.h"

#include <vector>

using CandidateList = std::vector<TriangleCandidate>;

// first followed by second, as a new list.
CandidateList ConcatCandidates(const CandidateList& first, const CandidateList& second);

// Vertical case: sorts by |a| + |b| + |c| (camera frame) and drops every candidate
// equal, to two decimals in each coordinate of a, b and c, to the one kept before it.
void RemoveDuplicateCandidates(CandidateList& candidates);

// Equal after RoundTo2Decimals of every coordinate.
bool SameRoundedPoint(const Point3D& p, const Point3D& q);

// x printed with two decimals and read back: the rounding of the decimal text, so
// 2.675 (stored a little below) gives 2.67. Independent of the process locale.
double RoundTo2Decimals(double x);
