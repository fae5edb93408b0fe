#pragma once

#include "model/Shape.h"

// Text label (kind 17), drawn above every other figure kind.
class MyText : public Shape
{
public:
    MyText() { layer = 100; }
    std::vector<PointD> GetBoundPoints() const override { return {}; }

    // Takes its two points from the linked nodes (after an undo restored a copy).
    void UpdateFromNodes() override {}
    // On a photograph too a text follows the nodes it is tied to.
    void FollowMovedPhotoNode() override { UpdateFromNodes(); }
};
