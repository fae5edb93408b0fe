/*
 * Lets the user click a shape and change its properties in a modal dialog. The drawing pass stores
 * the shape under the cursor, and the click asks for it again through Hovered, which drops it if
 * it has left the lists. A map node goes to the node dialog, another shape to the colour and layer
 * dialog; pairs of static methods turn a shape into dialog values and write the accepted values
 * back. An edit to a figure of the current plan is committed as an undo step.
 */
#include "plan/ChangeParam.h"

#include "model/DocumentService.h"
#include "model/MapNode.h"
#include "model/ShapeList.h"
#include "model/ShellService.h"
#include "model/Snapping.h"
#include "model/TsNode.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/TextCodec.h"
#include "platform/UserService.h"

#include <algorithm>

namespace
{
// Compares addresses without reading through the shape pointer, so a shape that has gone from the
// list is simply not found. A null list holds nothing.
bool Holds(const ShapeList* list, const Shape* shape)
{
    return list && std::find(list->begin(), list->end(), shape) != list->end();
}
} // namespace

void ChangeParam::DrawCreating(Graphics& graphics, ViewPort& view)
{
    if (toolStep == 0)
        hoveredShape = FindShapeAt(*this, graphics, view);
}

Shape* ChangeParam::Hovered() const
{
    // The lists may have changed since the hover pass found it.
    if (!hoveredShape)
        return nullptr;
    if (Holds(ownerList, hoveredShape) || Holds(Document().CurrentFigures(), hoveredShape))
        return hoveredShape;
    return nullptr;
}

void ChangeParam::OnClick(ViewPort&)
{
    if (toolStep != 0)
        return;
    Shape* shape = Hovered();
    if (!shape)
    {
        ShowMessage("Укажите объект для редактирования.");
        return;
    }
    // Nodes are tested first because they too are shapes and would otherwise get the colour and
    // layer dialog.
    if (auto* node = dynamic_cast<MapNode*>(shape))
    {
        // The node lists have no undo history: nothing is recorded.
        if (const auto values = PropertyDialogs().AskNodeInfo(NodeInfoOf(*node)))
            ApplyNodeInfo(*node, *values);
        return;
    }
    const auto values = PropertyDialogs().AskParameters(ParametersOf(*shape));
    if (!values)
        return;
    ApplyParameters(*shape, *values);
    // The plan's undo history holds snapshots of its figures: without a step
    // of its own, an undo would take the edit back with the step before it,
    // and a redo bring the figure back without it. A photograph's shapes have
    // no history.
    DocumentService& document = Document();
    // Committed after ApplyParameters, so that the snapshot holds the new values.
    if (Holds(document.CurrentFigures(), shape))
        document.CommitPlanEdit();
}

ParamDialogValues ChangeParam::ParametersOf(const Shape& shape)
{
    ParamDialogValues values;
    shape.GetColor(values.r, values.g, values.b);
    values.layer = shape.layer;
    if (const auto* line = dynamic_cast<const Sline*>(&shape))
    {
        values.lineMode = true;
        values.width = line->picsPlan;
        values.dashType = line->dashType;
    }
    else if (const auto* spline = dynamic_cast<const Spline*>(&shape))
    {
        values.lineMode = true;
        values.width = spline->picsPlan;
        values.dashType = spline->dashType;
    }
    return values;
}

void ChangeParam::ApplyParameters(Shape& shape, const ParamDialogValues& values)
{
    shape.SetColor(values.r, values.g, values.b);
    shape.layer = values.layer;
    if (auto* line = dynamic_cast<Sline*>(&shape))
    {
        line->picsPlan = values.width;
        line->dashType = values.dashType;
    }
    else if (auto* spline = dynamic_cast<Spline*>(&shape))
    {
        spline->SetWidth(values.width);
        spline->SetDashType(values.dashType);
    }
}

NodeDialogValues ChangeParam::NodeInfoOf(const MapNode& node)
{
    NodeDialogValues values;
    values.caption = (dynamic_cast<const TsNode*>(&node) ? "Точка съемки " : "Узел ") + node.label;
    values.description = node.str2;
    values.showNumber = node.bShowNomer;
    values.showDescription = node.bShowInfo;
    return values;
}

void ChangeParam::ApplyNodeInfo(MapNode& node, const NodeDialogValues& values)
{
    // The round trip through windows-1251 comes before the empty test, so bShowInfo is decided by
    // the text that is stored: a ticked box with an empty result gives false.
    const std::string description = TextCodec::Cp1251ToUtf8(TextCodec::Utf8ToCp1251(values.description));
    node.bShowNomer = values.showNumber;
    node.bShowInfo = values.showDescription && !description.empty();
    node.ApplyDescription(description);
    Shell().RedrawAllViews();
}
