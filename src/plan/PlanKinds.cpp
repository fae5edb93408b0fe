/*
 * Fills the shape factory with two tables. The first ties a kind's number and C++ type to its
 * layer and to functions that make or clone it; the second ties a read pass and an element's type
 * name to the function that builds the shape from XML. A drawable kind that is saved to the plan
 * needs an entry in both.
 */
#include "plan/PlanKinds.h"

#include "model/ShapeFactory.h"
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

void RegisterPlanKinds()
{
    using ShapeFactory::Register;
    using ShapeFactory::RegisterReader;
    // Designated initialisers must follow the order in which the record declares its fields:
    // number, type, layer, pickOrder, make, clone. A field left out takes the record's default.
    // The typeid objects live as long as the program, so storing their addresses is sound.
    Register({.number = 1, .type = &typeid(Sline), .layer = 50, .make = MakeShape<Sline>, .clone = CloneShape<Sline>});
    Register({.number = 10,
              .type = &typeid(BmpRectFrag),
              .layer = 75,
              .pickOrder = -1,
              .make = MakeShape<BmpRectFrag>,
              .clone = CloneShape<BmpRectFrag>});
    Register({.number = 11,
              .type = &typeid(RectShape),
              .layer = 50,
              .make = MakeShape<RectShape>,
              .clone = CloneShape<RectShape>});
    Register({.number = 13,
              .type = &typeid(DimPlan),
              .layer = 90,
              .pickOrder = 100,
              .make = MakeShape<DimPlan>,
              .clone = CloneShape<DimPlan>});
    Register({.number = 14,
              .type = &typeid(DimAngle),
              .layer = 90,
              .make = MakeShape<DimAngle>,
              .clone = CloneShape<DimAngle>});
    // The highest layer in this table: lines and areas have 50, picture fragments 75 and
    // dimensions 90. Another kind given 100 or more would no longer be sure to lie below the
    // texts.
    Register(
        {.number = 17, .type = &typeid(MyText), .layer = 100, .make = MakeShape<MyText>, .clone = CloneShape<MyText>});
    // Tools such as this one and the next hand over a separate line as their result, so they have
    // no layer or clone function of their own; the resulting shape's kind has them.
    Register({.number = 22, .type = &typeid(ParalLine), .make = MakeShape<ParalLine>});
    Register({.number = 23, .type = &typeid(PerpenLine), .make = MakeShape<PerpenLine>});
    Register({.number = 24, .type = &typeid(StretchLine), .make = MakeShape<StretchLine>});
    Register({.number = 25, .type = &typeid(FilletLine), .make = MakeShape<FilletLine>});
    Register({.number = 26, .type = &typeid(ChangeParam), .make = MakeShape<ChangeParam>});
    Register(
        {.number = 27, .type = &typeid(Spline), .layer = 50, .make = MakeShape<Spline>, .clone = CloneShape<Spline>});
    Register({.number = 28,
              .type = &typeid(DimSpline),
              .layer = 90,
              .pickOrder = 100,
              .make = MakeShape<DimSpline>,
              .clone = CloneShape<DimSpline>});
    Register({.number = 32, .type = &typeid(SlineHide), .make = MakeShape<SlineHide>});
    // Made by the angle and fillet tools and the car dialog, not by a toolMode.
    Register({.type = &typeid(Arc1), .clone = CloneShape<Arc1>});
    Register({.type = &typeid(CarFrag), .clone = CloneShape<CarFrag>});

    // The names are part of the file format and must equal what the shapes write when saved:
    // RectShape::SaveXml writes "RectShape", for example. They need not match the class, as
    // "BmpRect" for BmpRectFrag shows.
    RegisterReader(ShapeReadPass::Plan, "Sline", ReadPlanSline);
    RegisterReader(ShapeReadPass::Plan, "RectShape", ReadPlanRectShape);
    RegisterReader(ShapeReadPass::Plan, "BmpRect", BmpRectFrag::CreateFromXml);
    RegisterReader(ShapeReadPass::Plan, "CarFrag", CarFrag::CreateFromXml);
    RegisterReader(ShapeReadPass::Plan, "Spline", ReadPlanSpline);
    RegisterReader(ShapeReadPass::Plan, "DimSpline", ReadPlanDimSpline);
    RegisterReader(ShapeReadPass::Plan, "DimPlan", ReadPlanDimPlan);
    RegisterReader(ShapeReadPass::Plan, "MyText", ReadPlanText);
    RegisterReader(ShapeReadPass::Plan, "Arc1", ReadPlanArc1);
    // The same element name as in the plan pass, but a different reader: the pass and the name
    // together select the function.
    RegisterReader(ShapeReadPass::PhotoNodes, "MyText", ReadPhotoText);
    RegisterReader(ShapeReadPass::PhotoLines, "SlineHide", ReadPhotoSlineHide);
}
