#include "model/ShapeList.h"

#include "model/Shape.h"

#include <memory>

namespace
{

// Copies of the copyable shapes of a list, in order. Should a copy fail
// half-way, the copies made so far are freed.
std::list<Shape*> CloneShapes(const ShapeList& source)
{
    std::list<std::unique_ptr<Shape>> copies;
    for (const Shape* shape : source)
    {
        if (shape == nullptr)
            continue;
        if (Shape* copy = shape->Clone())
            copies.emplace_back(copy);
    }
    std::list<Shape*> result;
    for (auto& copy : copies)
        result.push_back(copy.release());
    return result;
}

} // namespace

ShapeList& ShapeList::operator=(const ShapeList& other)
{
    if (&other == this)
        return *this;
    // Copied before this list's shapes are deleted, so that a source sharing
    // shapes with this list (a merged draw list, say) is copied intact.
    std::list<Shape*> copies = CloneShapes(other);
    Clear();
    splice(end(), copies);
    return *this;
}

void ShapeList::Add(Shape* shape)
{
    shape->SetOwnerList(this);
    PushBack(shape);
}

void ShapeList::PushBack(Shape* shape)
{
    push_back(shape);
    shape->listPosition = std::prev(end());
}

void ShapeList::EraseNode(iterator position)
{
    // The shape forgets a position that no longer exists.
    if (Shape* shape = *position; shape != nullptr && shape->listPosition == position)
        shape->listPosition.reset();
    erase(position);
}

std::unique_ptr<ShapeList> ShapeList::Clone() const
{
    auto list = std::make_unique<ShapeList>();
    std::list<Shape*> copies = CloneShapes(*this);
    for (Shape* copy : copies)
        copy->SetOwnerList(list.get());
    list->splice(list->end(), copies);
    return list;
}

void ShapeList::Append(const ShapeList& other) { insert(end(), other.begin(), other.end()); }

void ShapeList::DeleteAll()
{
    for (Shape*& shape : *this)
    {
        delete shape;
        shape = nullptr;
    }
}

void ShapeList::Clear()
{
    DeleteAll();
    clear();
}
