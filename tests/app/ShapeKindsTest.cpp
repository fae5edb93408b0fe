// The shape kinds as the program registers them: this test program's entry
// registers them as main does (RegisterProgramKinds), and the tables are the
// factory's as it stood before the kinds registered themselves by folder.
#include "model/Manag.h"

#include "common/TestShapes.h"
#include "crater/Voronka.h"
#include "model/BmpRectFile.h"
#include "model/BmpRectStream.h"
#include "model/DimLine.h"
#include "model/LineView.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/PointMulti2.h"
#include "model/ShapeFactory.h"
#include "model/TsNode.h"
#include "plan/Arc1.h"
#include "plan/BmpRectFrag.h"
#include "plan/CarFrag.h"
#include "plan/ChangeParam.h"
#include "plan/DimAngle.h"
#include "plan/DimPlan.h"
#include "plan/DimSpline.h"
#include "plan/FilletLine.h"
#include "plan/MyText.h"
#include "plan/ParalLine.h"
#include "plan/PerpenLine.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/SlineHide.h"
#include "plan/Spline.h"
#include "plan/StretchLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace
{

// Matches the object's own class and nothing derived from it. typeid on a reference to a
// polymorphic type looks at the object itself, so an object of a subclass of T gives false here,
// where a dynamic_cast to T would succeed.
template <class T>
bool IsExactly(const Shape& s)
{
    return typeid(s) == typeid(T);
}

} // namespace

// Checks the number-to-class table from both sides: a listed kind must give its class with these
// three values, and a number outside the table must give null. A kind added to the factory under
// one of the numbers in the last loop has to move from there into the rows.
TEST(ManagTest, FactoryMakesEveryKindWithItsLayerPickOrderAndToolFlag)
{
    struct Row
    {
        int kind;
        // Holds one instantiation of IsExactly, so a single loop can test a different class in
        // each row.
        std::function<bool(const Shape&)> isClass;
        int layer;
        int pickOrder;
        // True for DimAngle as well as the parameterless-layer tools, although it sits on layer 90
        // and they sit on 0; the flag can't be derived from the layer.
        bool isTool;
    };
    // The columns vary independently: DimLine and DimAngle share layer 90, yet their pick orders
    // are 100 and 0.
    const Row rows[] = {
        {1, IsExactly<Sline>, 50, 0, false},         {3, IsExactly<MapNode>, 5, 0, false},
        {4, IsExactly<MapNodeMono>, 5, 0, false},    {6, IsExactly<Orientir>, 10, 0, false},
        {8, IsExactly<BmpRectFile>, 75, -1, false},  {9, IsExactly<BmpRectStream>, 75, -1, false},
        {10, IsExactly<BmpRectFrag>, 75, -1, false}, {11, IsExactly<RectShape>, 50, 0, false},
        {12, IsExactly<DimLine>, 90, 100, false},    {13, IsExactly<DimPlan>, 90, 100, false},
        {14, IsExactly<DimAngle>, 90, 0, true},      {17, IsExactly<MyText>, 100, 0, false},
        {18, IsExactly<TsNode>, 5, 0, false},        {19, IsExactly<Voronka>, 50, 0, false},
        {22, IsExactly<ParalLine>, 0, 0, true},      {23, IsExactly<PerpenLine>, 0, 0, true},
        {24, IsExactly<StretchLine>, 0, 0, true},    {25, IsExactly<FilletLine>, 0, 0, true},
        {26, IsExactly<ChangeParam>, 0, 0, true},    {27, IsExactly<Spline>, 50, 0, false},
        {28, IsExactly<DimSpline>, 90, 100, false},  {30, IsExactly<OrientLine>, 0, 0, false},
        {31, IsExactly<LineView>, 0, 0, false},      {32, IsExactly<SlineHide>, 0, 0, false},
        {34, IsExactly<PointMulti2>, 0, 0, false},
    };
    for (const Row& row : rows)
    {
        // The created shape belongs to the caller, so each row's object is freed before the next
        // one is made.
        std::unique_ptr<Shape> s(Manag::CreateShape(row.kind));
        // Fatal, because the checks below dereference the shape.
        ASSERT_NE(s, nullptr) << "kind " << row.kind;
        EXPECT_TRUE(row.isClass(*s)) << "kind " << row.kind << " made " << typeid(*s).name();
        EXPECT_EQ(s->layer, row.layer) << "kind " << row.kind;
        EXPECT_EQ(s->pickOrder, row.pickOrder) << "kind " << row.kind;
        EXPECT_EQ(s->isTool, row.isTool) << "kind " << row.kind;
    }
    // These are the gaps between 1 and 34 in the table above, plus values just outside and far
    // outside that range.
    for (int kind : {-1, 0, 2, 5, 7, 15, 16, 20, 21, 29, 33, 35, 100})
        EXPECT_EQ(Manag::CreateShape(kind), nullptr) << "kind " << kind;
}

// Having a kind number and being copyable are separate matters: LineView is made by the factory as
// kind 31 but has no copy, while Arc1 is copied without appearing in the factory table.
TEST(ShapeKindsTest, EveryKindIsCopiedAsItsOwnClassAndTheRestNotAtAll)
{
    struct Row
    {
        const char* name;
        // Builds a fresh object when called, which lets Arc1 and MapNodeOrient be given
        // constructor arguments.
        std::function<Shape*()> make;
        std::function<bool(const Shape&)> copiedAs; // empty: not copied
    };
    // The expected class need not be the source's: a MapNodeOrient must come back as a plain
    // MapNode.
    const Row rows[] = {
        {"Orientir", [] { return new Orientir; }, IsExactly<Orientir>},
        {"MapNodeMono", [] { return new MapNodeMono; }, IsExactly<MapNodeMono>},
        {"TsNode", [] { return new TsNode; }, IsExactly<TsNode>},
        {"MapNode", [] { return new MapNode; }, IsExactly<MapNode>},
        {"MapNodeOrient", [] { return new MapNodeOrient(PointD(1, 2), "B"); }, IsExactly<MapNode>},
        {"DimLine", [] { return new DimLine; }, IsExactly<DimLine>},
        {"DimPlan", [] { return new DimPlan; }, IsExactly<DimPlan>},
        {"DimAngle", [] { return new DimAngle; }, IsExactly<DimAngle>},
        {"MyText", [] { return new MyText; }, IsExactly<MyText>},
        {"Voronka", [] { return new Voronka; }, IsExactly<Voronka>},
        {"Arc1", [] { return new Arc1(PointD(1, 2), 3.0, 300.0f, 90.0f, true); }, IsExactly<Arc1>},
        {"BmpRectFrag", [] { return new BmpRectFrag; }, IsExactly<BmpRectFrag>},
        {"CarFrag", [] { return new CarFrag; }, IsExactly<CarFrag>},
        {"RectShape", [] { return new RectShape; }, IsExactly<RectShape>},
        {"Sline", [] { return new Sline; }, IsExactly<Sline>},
        {"Spline", [] { return new Spline; }, IsExactly<Spline>},
        {"DimSpline", [] { return new DimSpline; }, IsExactly<DimSpline>},
        {"PointMulti2", [] { return new PointMulti2; }, IsExactly<PointMulti2>},
        {"BmpRectStream", [] { return new BmpRectStream; }, {}},
        {"LineView", [] { return new LineView; }, {}},
        {"OrientLine", [] { return new OrientLine; }, {}},
        {"SlineHide", [] { return new SlineHide; }, {}},
        {"ParalLine", [] { return new ParalLine; }, {}},
        {"ChangeParam", [] { return new ChangeParam; }, {}},
        {"a kind no folder registers", [] { return new ProbeShape; }, {}},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<Shape> shape(row.make());
        // Source and copy have separate owners, so the copy must be an object of its own, which
        // the pointer comparison below checks.
        std::unique_ptr<Shape> copy(CloneShapeByType(shape.get()));
        // An empty std::function tests as false and would throw if called, so these rows end after
        // the null check.
        if (!row.copiedAs)
        {
            EXPECT_EQ(copy, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(copy, nullptr) << row.name;
        EXPECT_NE(copy.get(), shape.get()) << row.name;
        EXPECT_TRUE(row.copiedAs(*copy)) << row.name << " copied as " << typeid(*copy).name();
    }
    // A null source gives a null copy.
    EXPECT_EQ(CloneShapeByType(nullptr), nullptr);
}

TEST(ShapeKindsTest, StreamsReadTheirKindsAndPassOverEveryOtherType)
{
    // A type is looked up by pass and name together, so the same name can differ between passes:
    // DimLine is read in Plan and PhotoLines but passed over in PhotoNodes.
    struct Row
    {
        ShapeReadPass pass;
        const char* type;
        // Whether a reader is found; the reader itself is not run.
        bool read;
    };
    // Sline and SlineHide mirror each other: the first is read only in the Plan rows, the second
    // only in PhotoLines. The last row checks that an empty name finds no reader.
    const Row rows[] = {
        {ShapeReadPass::Plan, "DimLine", true},
        {ShapeReadPass::Plan, "MapNode", false}, // plan nodes are made from the photographs
        {ShapeReadPass::Plan, "Sline", true},
        {ShapeReadPass::Plan, "RectShape", true},
        {ShapeReadPass::Plan, "SlineHide", false}, // a photograph's kind
        {ShapeReadPass::PhotoHeader, "Orientir", true},
        {ShapeReadPass::PhotoHeader, "MapNode", false},
        {ShapeReadPass::PhotoNodes, "MapNode", true},
        {ShapeReadPass::PhotoNodes, "MapNodeMono", true},
        {ShapeReadPass::PhotoNodes, "DimLine", false},
        {ShapeReadPass::PhotoLines, "DimLine", true},
        {ShapeReadPass::PhotoLines, "OrientLine", true},
        {ShapeReadPass::PhotoLines, "SlineHide", true},
        {ShapeReadPass::PhotoLines, "Sline", false},
        {ShapeReadPass::PhotoLines, "Orientir", false},
        {ShapeReadPass::PhotoLines, "", false},
    };
    // Nothing is dereferenced, so a mismatch is not fatal and the remaining rows are still
    // checked. The pass is printed as its number.
    for (const Row& row : rows)
        EXPECT_EQ(ShapeFactory::Reader(row.pass, row.type) != nullptr, row.read) << int(row.pass) << " " << row.type;
}
