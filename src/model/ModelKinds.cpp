/*
 * Fills the shape factory with two tables. The first ties each C++ type to its number, layer and
 * pick order and to the functions that make and copy it. The second ties a reading pass and an
 * element name to the function that reads such an element. Code that makes, copies or reads shapes
 * through the factory depends on these entries being there first.
 */
#include "model/ModelKinds.h"

#include "model/BmpRectFile.h"
#include "model/BmpRectStream.h"
#include "model/DimLine.h"
#include "model/LineView.h"
#include "model/ManagPhotoStream.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/PointMulti2.h"
#include "model/ShapeFactory.h"
#include "model/TsNode.h"

namespace
{
// Used in place of MakeShape so that a station made through the factory starts orange. The caller
// receives the new object.
Shape* MakeCameraStation()
{
    auto* station = new TsNode;
    station->SetColorByName("Orange");
    return station;
}
} // namespace

void RegisterModelKinds()
{
    using ShapeFactory::Register;
    using ShapeFactory::RegisterReader;
    Register(
        {.number = 3, .type = &typeid(MapNode), .layer = 5, .make = MakeShape<MapNode>, .clone = CloneShape<MapNode>});
    Register({.number = 4,
              .type = &typeid(MapNodeMono),
              .layer = 5,
              .make = MakeShape<MapNodeMono>,
              .clone = CloneShape<MapNodeMono>});
    Register({.number = 6,
              .type = &typeid(Orientir),
              .layer = 10,
              .make = MakeShape<Orientir>,
              .clone = CloneShape<Orientir>});
    // The two picture kinds get a make function but no clone function.
    Register({.number = 8, .type = &typeid(BmpRectFile), .layer = 75, .pickOrder = -1, .make = MakeShape<BmpRectFile>});
    Register(
        {.number = 9, .type = &typeid(BmpRectStream), .layer = 75, .pickOrder = -1, .make = MakeShape<BmpRectStream>});
    Register({.number = 12,
              .type = &typeid(DimLine),
              .layer = 90,
              .pickOrder = 100,
              .make = MakeShape<DimLine>,
              .clone = CloneShape<DimLine>});
    Register(
        {.number = 18, .type = &typeid(TsNode), .layer = 5, .make = MakeCameraStation, .clone = CloneShape<TsNode>});
    Register({.number = 30, .type = &typeid(OrientLine), .make = MakeShape<OrientLine>});
    Register({.number = 31, .type = &typeid(LineView), .make = MakeShape<LineView>});
    Register(
        {.number = 34, .type = &typeid(PointMulti2), .make = MakeShape<PointMulti2>, .clone = CloneShape<PointMulti2>});
    // A vertex of a measuring object is copied as a plain node.
    Register({.type = &typeid(MapNodeOrient), .clone = CloneShape<MapNodeOrient, MapNode>});

    RegisterReader(ShapeReadPass::Plan, "DimLine", ReadPlanDimLine);
    RegisterReader(ShapeReadPass::PhotoHeader, "Orientir", ReadPhotoTriangle);
    RegisterReader(ShapeReadPass::PhotoNodes, "MapNode", ReadPhotoNode);
    RegisterReader(ShapeReadPass::PhotoNodes, "MapNodeMono", ReadPhotoMonoNode);
    RegisterReader(ShapeReadPass::PhotoLines, "DimLine", ReadPhotoDimLine);
    // OrientLine::CreateFromXml looks its end nodes up in the photograph's main list, so the node
    // pass has to fill that list before the line pass runs.
    RegisterReader(ShapeReadPass::PhotoLines, "OrientLine", ReadPhotoOrientLine);
}
