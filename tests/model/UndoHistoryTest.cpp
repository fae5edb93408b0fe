/*
 * Checks an undo history that keeps snapshots of the whole figure list and a current place among
 * them. The caller commits after a change to its list; Undo and Redo then replace that list with
 * copies of the neighbouring snapshot, or return false and leave it alone at either end. A new
 * history already holds one empty snapshot, so two commits give a count of three. The figures in
 * the list belong to the test, which clears it at the end.
 */
#include "model/UndoHistory.h"

#include "common/TestShapes.h"
#include "model/ShapeList.h"

#include <gtest/gtest.h>

namespace
{

// A figure that has no copy, like a plain picture or a guide line.
class Uncopyable : public ProbeShape
{
public:
    Shape* Clone() const override { return nullptr; }
};

// The figures' first bound x, in list order: enough to tell snapshots apart.
std::vector<double> Xs(const ShapeList& list)
{
    std::vector<double> xs;
    for (Shape* s : list)
        xs.push_back(s->GetBoundPoints().empty() ? -1 : s->GetBoundPoints()[0].x);
    return xs;
}

// Whoever lists the figure has to see to its deletion, here through Clear.
ProbeShape* Figure(double x) { return new ProbeShape(false, {{x, 0}}); }

} // namespace

TEST(UndoHistoryTest, StepsBackAndForthThroughCommittedFigureLists)
{
    UndoHistory history;
    ShapeList figures;
    EXPECT_FALSE(history.Undo(figures));
    EXPECT_FALSE(history.Redo(figures));

    figures.PushBack(Figure(1));
    history.Commit(figures);
    figures.PushBack(Figure(2));
    history.Commit(figures);
    EXPECT_EQ(history.Count(), 3u);

    ASSERT_TRUE(history.Undo(figures));
    EXPECT_EQ(Xs(figures), std::vector<double>{1});
    // Reaches the empty snapshot the history began with.
    ASSERT_TRUE(history.Undo(figures));
    EXPECT_TRUE(figures.empty());
    EXPECT_FALSE(history.Undo(figures)); // at the oldest: nothing changes
    EXPECT_TRUE(figures.empty());

    ASSERT_TRUE(history.Redo(figures));
    ASSERT_TRUE(history.Redo(figures));
    EXPECT_EQ(Xs(figures), (std::vector<double>{1, 2}));
    EXPECT_FALSE(history.Redo(figures));
    EXPECT_EQ(Xs(figures), (std::vector<double>{1, 2}));
    figures.Clear();
}

TEST(UndoHistoryTest, RestoredFiguresAreCopiesNotTheSnapshotsShapes)
{
    UndoHistory history;
    ShapeList figures;
    figures.PushBack(Figure(1));
    history.Commit(figures);
    figures.PushBack(Figure(2));
    history.Commit(figures);
    ASSERT_TRUE(history.Undo(figures));
    // Current() is the snapshot just restored. If its shapes were shared with the list, clearing
    // the list would delete them from the history too.
    for (Shape* restored : figures)
        for (Shape* kept : history.Current())
            EXPECT_NE(restored, kept);
    EXPECT_EQ(figures.front()->ownerList, nullptr);
    figures.Clear();
}

TEST(UndoHistoryTest, CommitAfterUndoDropsTheRedoBranch)
{
    UndoHistory history;
    ShapeList figures;
    for (double x : {1, 2, 3})
    {
        figures.PushBack(Figure(x));
        history.Commit(figures);
    }
    // The snapshots are {}, {1}, {1, 2} and {1, 2, 3}. Two undos go back to {1}; the commit drops
    // the two later ones and adds {1, 9}, so 4 - 2 + 1 = 3 remain.
    history.Undo(figures);
    history.Undo(figures);
    figures.PushBack(Figure(9));
    history.Commit(figures);
    EXPECT_EQ(history.Count(), 3u);
    EXPECT_FALSE(history.Redo(figures));
    EXPECT_EQ(Xs(figures), (std::vector<double>{1, 9}));
    figures.Clear();
}

TEST(UndoHistoryTest, ResetStartsAgainFromThePresentList)
{
    UndoHistory history;
    ShapeList figures;
    figures.PushBack(Figure(1));
    history.Commit(figures);
    figures.PushBack(Figure(2));
    // The second figure was never committed; Reset takes the list as it stands and makes it the
    // only snapshot, so not even the empty one can be reached.
    history.Reset(figures);
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_FALSE(history.Undo(figures));
    EXPECT_EQ(Xs(figures), (std::vector<double>{1, 2}));
    figures.Clear();
}

TEST(UndoHistoryTest, FiguresWithoutACopyAreLostByUndo)
{
    UndoHistory history;
    ShapeList figures;
    figures.PushBack(Figure(1));
    figures.PushBack(new Uncopyable);
    history.Commit(figures);
    figures.PushBack(Figure(2));
    history.Commit(figures);
    ASSERT_TRUE(history.Undo(figures));
    // The snapshot could not hold the uncopyable figure. Had it survived, there would be a second
    // entry here.
    EXPECT_EQ(Xs(figures), std::vector<double>{1});
    figures.Clear();
}
