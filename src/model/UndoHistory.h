#pragma once

#include <list>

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

    std::size_t Count() const { return snapshots.size(); }
    const ShapeList& Current() const { return **current; }

private:
    void DropAfterCurrent();
    void DeleteAll();

    std::list<ShapeList*> snapshots;
    std::list<ShapeList*>::iterator current;
};
