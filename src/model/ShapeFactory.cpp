/*
 * Keeps one table of shape kinds, filled from outside, so that shapes are made by number, copied
 * by exact class and read by pass and type name without this code naming a kind. Register files a
 * kind under its number, its class or both, and a lookup for an unfiled key gives null.
 */
#include "model/ShapeFactory.h"

#include "model/Shape.h"

#include <map>
#include <typeindex>
#include <utility>

namespace
{
struct Registry
{
    std::map<int, ShapeKind> byNumber;
    std::map<std::type_index, ShapeKind> byType;
    std::map<std::pair<ShapeReadPass, std::string>, ShapeReader> readers;
};

Registry& Kinds()
{
    // Built on first use, so registering works even while other static objects are still being
    // initialised.
    static Registry registry;
    return registry;
}
} // namespace

namespace ShapeFactory
{
void Register(const ShapeKind& kind)
{
    Registry& kinds = Kinds();
    if (kind.number != 0)
        kinds.byNumber[kind.number] = kind;
    if (kind.type)
        kinds.byType[std::type_index(*kind.type)] = kind;
}

void RegisterReader(ShapeReadPass pass, const std::string& typeName, ShapeReader reader)
{
    Kinds().readers[{pass, typeName}] = reader;
}

Shape* Make(int number)
{
    const Registry& kinds = Kinds();
    const auto found = kinds.byNumber.find(number);
    if (found == kinds.byNumber.end() || !found->second.make)
        return nullptr;
    Shape* shape = found->second.make();
    shape->layer = found->second.layer;
    shape->pickOrder = found->second.pickOrder;
    return shape;
}

const ShapeKind* KindOf(const Shape& shape)
{
    const Registry& kinds = Kinds();
    // For a polymorphic object typeid gives the dynamic class, so a class derived from a
    // registered one is not found under its base.
    const auto found = kinds.byType.find(std::type_index(typeid(shape)));
    // Map entries do not move, so the pointer stays valid when further kinds are registered.
    return found == kinds.byType.end() ? nullptr : &found->second;
}

Shape* Clone(const Shape& shape)
{
    const ShapeKind* kind = KindOf(shape);
    return kind && kind->clone ? kind->clone(shape) : nullptr;
}

ShapeReader Reader(ShapeReadPass pass, const std::string& typeName)
{
    const Registry& kinds = Kinds();
    const auto found = kinds.readers.find({pass, typeName});
    return found == kinds.readers.end() ? nullptr : found->second;
}
} // namespace ShapeFactory
