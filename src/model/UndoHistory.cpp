/*
 * Keeps deep copies of a figure list and an iterator to the one last committed or restored. Commit
 * cuts off what could still be redone before it appends; Undo and Redo move the iterator and
 * assign that snapshot to the caller's list. Changes to single shapes happen inside the snapshots,
 * so the iterator stays valid.
 */
#include "model/UndoHistory.h"

#include "model/Shape.h"
#include "model/ShapeList.h"

UndoHistory::UndoHistory()
{
    ShapeList empty;
    snapshots.push_back(empty.Clone().release());
    current = snapshots.begin();
}

UndoHistory::~UndoHistory() { DeleteAll(); }

void UndoHistory::DeleteAll()
{
    for (ShapeList* s : snapshots)
    {
        s->DeleteAll();
        delete s;
    }
    // This leaves current invalid: a caller that goes on using the history must add a snapshot and
    // set current, as Reset does.
    snapshots.clear();
}

void UndoHistory::DropAfterCurrent()
{
    // With four snapshots and current at the second, the fourth and then the third are deleted.
    while (!snapshots.empty() && std::prev(snapshots.end()) != current)
    {
        ShapeList* last = snapshots.back();
        last->DeleteAll();
        delete last;
        snapshots.pop_back();
    }
}

void UndoHistory::Commit(const ShapeList& figures)
{
    DropAfterCurrent();
    snapshots.push_back(figures.Clone().release());
    current = std::prev(snapshots.end());
}

bool UndoHistory::Undo(ShapeList& figures)
{
    if (snapshots.size() == 1 || current == snapshots.begin())
        return false;
    --current;
    figures = **current;
    return true;
}

bool UndoHistory::Redo(ShapeList& figures)
{
    if (snapshots.size() == 1 || std::next(current) == snapshots.end())
        return false;
    ++current;
    figures = **current;
    return true;
}

void UndoHistory::Reset(const ShapeList& figures)
{
    DeleteAll();
    snapshots.push_back(figures.Clone().release());
    current = snapshots.begin();
}

void UndoHistory::RemoveShapes(const std::function<bool(const Shape*)>& refers)
{
    for (ShapeList* snapshot : snapshots)
        for (auto it = snapshot->begin(); it != snapshot->end();)
        {
            if (refers(*it))
            {
                delete *it;
                it = snapshot->erase(it);
            }
            else
            {
                ++it;
            }
        }
}

void UndoHistory::ForEachShape(const std::function<void(Shape*)>& change)
{
    for (ShapeList* snapshot : snapshots)
        for (Shape* shape : *snapshot)
            change(shape);
}
