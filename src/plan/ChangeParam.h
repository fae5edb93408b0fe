#pragma once

#include "model/BaseDraw.h"
#include "plan/PropertyDialogService.h"

class MapNode;

// The property tool (kind 26), on the plan and on both photographs: the shape
// under the cursor is highlighted, and a click on it opens a modal dialog for
// it - a node's description and display options, or any other shape's colour
// and layer (and a straight line's or spline's width and dash type). OK
// applies the values at once. The tool never completes and makes no shapes.
class ChangeParam : public BaseDraw
{
public:
    ChangeParam() { isTool = true; }

    // The shape under the cursor among the tool's list, and on a plan its
    // figures; it highlights itself.
    void DrawCreating(Graphics& graphics, ViewPort& view) override;
    // "Укажите объект для редактирования." with nothing under the cursor,
    // else the dialog of the hovered shape. An edit of a plan figure is
    // reported as a finished plan edit, so that it is an undo step of its own.
    void OnClick(ViewPort& view) override;
    // Complete at tool step 3, which it never reaches.
    void UpdateComplete() override { complete = toolStep == 3; }
    std::vector<Shape*> GetResults() override { return {}; }
    bool IsLinePickTool() const override { return true; }

    // The hovered shape, while it is still among the lists it was found in.
    Shape* Hovered() const;

    // What the dialogs show of a shape, and what their OK does with it.
    static ParamDialogValues ParametersOf(const Shape& shape);
    static void ApplyParameters(Shape& shape, const ParamDialogValues& values);
    static NodeDialogValues NodeInfoOf(const MapNode& node);
    // An empty description unticks "Описание"; the description is what
    // windows-1251 holds of it (the file's code page) and reaches the node's
    // counterparts; every view is redrawn.
    static void ApplyNodeInfo(MapNode& node, const NodeDialogValues& values);

private:
    Shape* hoveredShape = nullptr; // found by the last hover pass, not owned
};
