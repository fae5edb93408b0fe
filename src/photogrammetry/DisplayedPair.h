#pragma once

#include <memory>
#include <vector>

class CameraModel;
class VerticalPair;

// What the node-error list, the vertical-object page and the focus refinement
// ask of the engine about the two photographs the views show: the camera in
// use, the refit of every measuring object, and the stereo residuals of the
// displayed pair. The frame gives the real one; a test gives a scene of its own.
class DisplayedPair
{
public:
    virtual ~DisplayedPair() = default;

    // The camera in use; null before the document made it (the callers then do nothing).
    virtual CameraModel* Camera() = 0;
    // CameraModel::Recompute with refit: every measuring object fitted anew,
    // the photographs reordered, the nodes and plans recomputed.
    virtual void RecomputeWithRefit() = 0;
    // The residual values of the displayed pair (PairResiduals of the two
    // CollectPairs calls), metres.
    virtual std::vector<double> Residuals() = 0;
    // The larger of the two CollectPairs counts.
    virtual int PairCount() = 0;
    // The two displayed photographs for the vertical-object search while both
    // hold a measuring object, else null. The pair keeps naming these two
    // photographs whatever a refit then shows.
    virtual std::unique_ptr<VerticalPair> SearchPair() = 0;
};
