/*
 * One click completes this shape: it takes the snapped node's position and numbers when a snap is
 * recorded, and the bare mouse position otherwise.
 */
#include "model/PointMulti2.h"

#include "model/MapNodeMono.h"
#include "model/ViewPort.h"

#include <gtest/gtest.h>

TEST(PointMulti2Test, OneClickTakesTheSnappedNodeOrTheClick)
{
    ViewPort view;
    view.mouseWorld = PointD(4, 5);
    PointMulti2 free;
    free.OnClick(view);
    EXPECT_EQ(free.position, PointD(4, 5));
    EXPECT_EQ(free.nodeNumber, DimPoint::kNone);
    EXPECT_TRUE(free.complete);

    MapNodeMono mono;
    mono.number = 6;
    mono.managNumber = 2;
    PointMulti2 onNode;
    onNode.snapped = true;
    onNode.snappedNode = &mono;
    onNode.snappedPoint = PointD(1, 1);
    // The view's mouse still stands at (4, 5), so (1, 1) shows the snap winning.
    onNode.OnClick(view);
    EXPECT_EQ(onNode.position, PointD(1, 1));
    EXPECT_EQ(onNode.nodeNumber, 6);
    EXPECT_EQ(onNode.monoNumber, 2);
    EXPECT_EQ(onNode.page1, DimPoint::kNone);
}
