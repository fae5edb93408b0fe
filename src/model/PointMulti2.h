#pragma once

#include "model/BaseDraw.h"
#include "model/DimPoint.h"

#include <cstdint>

class Graphics;
class ViewPort;

// A single point taken by one click (kind 34): snapped to a node (keeping its
// number and photographs), to the end of a plan line or dimension, or free.
// It draws nothing and is never saved; the summary plan takes the position of
// a plan's last one as that plan's origin.
class PointMulti2 : public BaseDraw
{
public:
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    void OnClick(ViewPort& view) override;
    std::vector<PointD> GetBoundPoints() const override { return {}; }

    PointD position;
    std::int32_t nodeNumber = DimPoint::kNone;
    std::int32_t page1 = DimPoint::kNone;
    std::int32_t page2 = DimPoint::kNone;
    std::int32_t monoNumber = DimPoint::kNone;
};
