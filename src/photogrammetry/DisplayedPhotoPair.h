#pragma once

#include "photogrammetry/DisplayedPair.h"

// The displayed pair of the running program: the photo managers the two
// photograph views show (through the shell), the one camera model and its
// recomputation.
class DisplayedPhotoPair : public DisplayedPair
{
public:
    CameraModel* Camera() override;
    void RecomputeWithRefit() override;
    std::vector<double> Residuals() override;
    int PairCount() override;
    std::unique_ptr<VerticalPair> SearchPair() override;
};
