#pragma once

#include <string>
#include <typeinfo>
#include <vector>

class Manag;
class PlanNodeIndex;
class Shape;
class StoredPictures;
class XmlDoc;
struct XmlRange;

// Where a persisted "Object" element is read: the plan stream, or one of the
// three passes over a photograph's stream (its measuring objects, its nodes,
// its lines).
enum class ShapeReadPass
{
    Plan,
    PhotoHeader,
    PhotoNodes,
    PhotoLines,
};

// What a reader of one "Object" element is given.
struct ShapeReading
{
    const XmlDoc& doc;
    const XmlRange& element;
    Manag& manager;                                 // the photograph's manager, or the plan
    const PlanNodeIndex* planNodes = nullptr;       // the plan stream: the plan's nodes by their keys
    const std::vector<int>* failedPhotos = nullptr; // the nodes' pass: positions of the streams that failed
    StoredPictures* pictures = nullptr;             // the plan stream: the project file's pictures
};

// A new shape of the element's kind for the caller, or null when the element
// lacks what the kind needs (the element is then skipped). An Err passes on.
using ShapeReader = Shape* (*)(const ShapeReading& reading);

// One kind of shape as the managers' factory knows it.
struct ShapeKind
{
    // The toolMode number that creates it; 0 for a kind only copied (the
    // factory does not make it).
    int number = 0;
    // Its class: CloneShapeByType copies a shape of exactly this class.
    const std::type_info* type = nullptr;
    // What a shape the factory makes starts with.
    int layer = 0;
    int pickOrder = 0;
    Shape* (*make)() = nullptr;
    // A copy by the copy constructor of the class that copies it (a vertex of a
    // measuring object is copied as a plain node); null: not copied.
    Shape* (*clone)(const Shape& shape) = nullptr;
};

template <class Kind>
Shape* MakeShape()
{
    return new Kind;
}

template <class Kind, class CopiedAs = Kind>
Shape* CloneShape(const Shape& shape)
{
    return new CopiedAs(static_cast<const Kind&>(shape));
}

// The kinds of the system, filled by the registering functions of the folders
// that hold kinds (RegisterModelKinds, RegisterPlanKinds, RegisterCraterKinds),
// which the program and the test programs call at their start. Registering a
// number, a class or a reader again replaces the earlier one.
namespace ShapeFactory
{
void Register(const ShapeKind& kind);
void RegisterReader(ShapeReadPass pass, const std::string& typeName, ShapeReader reader);

// A new shape of the kind with its layer and pick order, or null for a number
// no kind registered.
Shape* Make(int number);
// The kind a shape of exactly this class is, or null.
const ShapeKind* KindOf(const Shape& shape);
// The kind's copy of the shape, or null when its class is not copied.
Shape* Clone(const Shape& shape);
// The reader of a type in a pass, or null: that element is skipped.
ShapeReader Reader(ShapeReadPass pass, const std::string& typeName);
} // namespace ShapeFactory
