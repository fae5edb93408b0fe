#pragma once

#include "model/EditShape.h"

// The plan's move and delete mode: at most one shape is picked, by a priority
// of kinds, and a hovered node or figure can be deleted.
class EditShapePlan : public EditShape
{
public:
    EditShapePlan(ShapeList* list, ShapeList* nodeList = nullptr) : EditShape(list), nodes(nodeList) {}

    void Hover(Graphics&, ViewPort&) override;
    void OnClick(ViewPort&) override;
    bool DeleteSelected() override;

    void SetNodeList(ShapeList* nodeList) { nodes = nodeList; }

private:
    ShapeList* nodes; // the plan's nodes, not owned; null on a photograph
};
