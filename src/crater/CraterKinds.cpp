/*
 * Tells the shape factory how to make, clone and identify craters, and which function reads a
 * "Voronka" entry in the plan pass.
 */
#include "crater/CraterKinds.h"

#include "crater/Voronka.h"
#include "model/ShapeFactory.h"

void RegisterCraterKinds()
{
    ShapeFactory::Register({.number = 19,
                            .type = &typeid(Voronka),
                            .layer = 50,
                            .make = MakeShape<Voronka>,
                            .clone = CloneShape<Voronka>});
    ShapeFactory::RegisterReader(ShapeReadPass::Plan, "Voronka", Voronka::CreateFromXml);
}
