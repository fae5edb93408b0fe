#pragma once

#include <optional>
#include <string>

// What the parameter dialog ("Параметры") shows and gives back: the colour,
// the layer and, for straight lines and splines only (line mode), the line
// width in world units (labelled "пикс.") and the dash type (0 solid, 3
// dash-dot, 1 dash).
struct ParamDialogValues
{
    int r = 0;
    int g = 0;
    int b = 0;
    int layer = 0;
    bool lineMode = false;
    double width = 0.0;
    int dashType = 0;
};

// What the node dialog ("Параметры узла") shows and gives back: the caption
// line ("Узел " or "Точка съемки " and the node's label), the description
// (UTF-8, several lines) and the two display options "Номер" and "Описание".
struct NodeDialogValues
{
    std::string caption;
    std::string description;
    bool showNumber = true;
    bool showDescription = false;
};

// The two modal dialogs of the property tool: the shell implements them with
// its dialog windows and registers them; without one registered every dialog
// is cancelled (a test scripts its own).
class PropertyDialogService
{
public:
    virtual ~PropertyDialogService() = default;

    // The dialog showing a shape's values; the values on OK, none on Cancel.
    virtual std::optional<ParamDialogValues> AskParameters(const ParamDialogValues&) { return std::nullopt; }
    // The dialog showing a node's values; the values on OK, none on Cancel.
    virtual std::optional<NodeDialogValues> AskNodeInfo(const NodeDialogValues&) { return std::nullopt; }
};

// The registered dialogs, or the ones that cancel: never null.
PropertyDialogService& PropertyDialogs();
// Registers the shell's (or a test's) dialogs; null restores the cancelling
// ones. The caller keeps ownership and unregisters before destroying them.
void RegisterPropertyDialogs(PropertyDialogService* dialogs);
