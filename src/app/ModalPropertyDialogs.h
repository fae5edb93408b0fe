#pragma once

#include "plan/PropertyDialogService.h"

class QWidget;

// The property tool's two dialogs as the shell runs them: "Параметры" and
// "Параметры узла", each modal over the main window, built for the click and
// gone once it is answered. The frame registers it while it exists.
class ModalPropertyDialogs : public PropertyDialogService
{
public:
    explicit ModalPropertyDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<ParamDialogValues> AskParameters(const ParamDialogValues& shown) override;
    std::optional<NodeDialogValues> AskNodeInfo(const NodeDialogValues& shown) override;

private:
    QWidget* parent_;
};
