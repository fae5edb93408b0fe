#pragma once

#include <functional>
#include <list>

class Shape;
class ShapeList;

// Whole-list snapshots of a manager's figure list, oldest first. Each snapshot
// is a deep copy (ShapeList::Clone) owned here with its shapes. Never empty:
// it starts with one snapshot of the empty figure list.
class UndoHistory
{
public:
    UndoHistory();
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Drops the snapshots after the current one and appends a copy of figures.
    void Commit(const ShapeList& figures);
    // Steps back (forward) one snapshot and copies it into figures; false, with
    // figures unchanged, at the oldest (newest) snapshot.
    bool Undo(ShapeList& figures);
    bool Redo(ShapeList& figures);
    // Forgets every snapshot and starts again from figures.
    void Reset(const ShapeList& figures);

    // Takes every shape for which `refers` holds out of every snapshot and
    // deletes it (a plan node's figures go with the node: Undo must not bring
    // back a dimension line whose node is gone).
    void RemoveShapes(const std::function<bool(const Shape*)>& refers);
    // Every shape of every snapshot, for a change that must reach the copies
    // too (a deleted node's ties dropped from the figures that outlive it).
    void ForEachShape(const std::function<void(Shape*)>& change);

    std::size_t Count() const { return snapshots.size(); }
    const ShapeList& Current() const { return **current; }

private:
    void DropAfterCurrent();
    void DeleteAll();

    std::list<ShapeList*> snapshots;
    std::list<ShapeList*>::iterator current;
};
