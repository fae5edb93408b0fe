#pragma once

#include "project/ProjectData.h"

#include <vector>

// The two photographs of the vertical-object search (the left and the right
// view's photographs when it starts) and what the search does to them. The
// real pair works on their resection records and the camera model; a test
// gives its own.
class VerticalPair
{
public:
    enum Side
    {
        Left = 0,
        Right = 1,
    };

    virtual ~VerticalPair() = default;
    // The number of candidate poses of a photograph (read anew at each step:
    // every refit rebuilds them).
    virtual int CandidateCount(Side side) = 0;
    virtual void SetChosen(Side side, int candidateIndex) = 0;
    // CameraModel::Recompute with refit.
    virtual void RecomputeWithRefit() = 0;
    // The stereo residuals (m) of these two photographs' shared nodes.
    virtual std::vector<double> Residuals() = 0;
};

// Tries every pair of candidate poses, ranks the pairs by the summed absolute
// residual (smallest first; equal sums keep the order in which they were
// tried) and applies the first. The residuals are those of the two photographs
// searched: a refit may reorder the photographs and show another pair, whose
// residuals would rank the wrong poses.
std::vector<VertVariant> SearchVerticalVariants(VerticalPair& pair);

// Chooses a variant's candidates on both photographs and refits.
void ApplyVerticalVariant(VerticalPair& pair, const VertVariant& variant);
