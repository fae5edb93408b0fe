/*
 * Checks that a displayed pair reads the two photographs the shell's views hold at the time of the
 * call, while a search pair taken from it stays with the two it was made for.
 */
#include "photogrammetry/DisplayedPhotoPair.h"

#include "common/RecordingShell.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/Orientir.h"
#include "photogrammetry/VerticalSearch.h"

#include <gtest/gtest.h>

namespace
{
MapNode* PairedNode(Manag& own, Manag& partner, double residual)
{
    auto* node = new MapNode;
    // This is the address of the partner's own list, so the partner must stay in place while the
    // link is used.
    node->partnerList = &partner.MainList();
    node->residual = residual;
    own.MainList().Add(node);
    return node;
}
}

TEST(DisplayedPhotoPairTest, ReadsThePhotographsTheViewsShow)
{
    RecordingShell shell;
    DisplayedPhotoPair pair;
    EXPECT_TRUE(pair.Residuals().empty());
    EXPECT_EQ(pair.PairCount(), 0);
    EXPECT_EQ(pair.SearchPair(), nullptr);
    pair.RecomputeWithRefit(); // no camera model: nothing to do

    Manag left, right;
    shell.left = &left;
    shell.right = &right;
    PairedNode(left, right, 0.5);
    PairedNode(left, right, 0.6);
    PairedNode(right, left, -0.002);
    // Only the right photograph's node gives a residual, yet the count is 2, matching the left's
    // 0.5 and 0.6.
    EXPECT_EQ(pair.Residuals(), std::vector<double>{-0.002});
    EXPECT_EQ(pair.PairCount(), 2);
    // The search needs a measuring object on both photographs.
    EXPECT_EQ(pair.SearchPair(), nullptr);
    left.MainList().Add(new Orientir);
    right.MainList().Add(new Orientir);
    std::unique_ptr<VerticalPair> search = pair.SearchPair();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->Residuals(), std::vector<double>{-0.002});

    // The search pair stays on these photographs when the views show others.
    Manag other;
    shell.left = &other;
    EXPECT_TRUE(pair.Residuals().empty());
    EXPECT_EQ(search->Residuals(), std::vector<double>{-0.002});
    // Both are emptied while both still exist, since nodes in each point at the other's list.
    left.DeleteAllShapes();
    right.DeleteAllShapes();
}
