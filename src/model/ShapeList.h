#pragma once

#include <list>
#include <memory>

class Shape;

// An ordered list of shape pointers: every manager's lists, every undo
// snapshot and every merged draw list. The list never owns its shapes:
// destroying it frees its nodes only, and whoever fills a list decides who
// deletes the shapes (DeleteAll, Clear and operator= delete them on request).
class ShapeList : public std::list<Shape*>
{
public:
    ShapeList() = default;
    // Copies the pointers only, like Append: the copy shares the shapes and owns none.
    ShapeList(const ShapeList&) = default;
    ShapeList(ShapeList&&) = default;
    virtual ~ShapeList() = default;

    // Deletes this list's shapes and takes copies (Shape::Clone) of other's, in
    // order; kinds that cannot be copied are left out and the copies get no
    // owner list. Nothing happens when other is this list.
    ShapeList& operator=(const ShapeList& other);

    // Makes this list the shape's owner list, appends it and stores the list node in it.
    void Add(Shape* shape);
    // Appends it and stores the list node in it; the owner list stays as it was.
    void PushBack(Shape* shape);
    // Unlinks the list node that a shape stored; the shape is not deleted.
    void EraseNode(iterator position);
    // A new list of copies of every shape, in order, each copy's owner list
    // the new list; kinds that cannot be copied are left out and the copies
    // store no list node.
    std::unique_ptr<ShapeList> Clone() const;
    // Appends other's pointers, no copies (merged, sorted draw lists).
    void Append(const ShapeList& other);
    // Deletes every shape; the list keeps its nodes, now null, so the caller
    // empties or destroys it next.
    void DeleteAll();
    // Deletes every shape and empties the list.
    void Clear();
};
