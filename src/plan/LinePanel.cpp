/*
 * Keeps the one registered panel in a pointer it does not own and passes the tools' calls on to
 * it, rounding offsets and radii before they are shown.
 */
#include "plan/LinePanel.h"

#include "plan/Sline.h"

namespace
{
LinePanel* openPanel = nullptr;
}

LinePanel* LinePanel::Open() { return openPanel; }

void LinePanel::Register(LinePanel* panel) { openPanel = panel; }

void EnableLinePanel(LinePanelControl control, bool enabled)
{
    if (openPanel)
        openPanel->EnableControl(control, enabled);
}

void ShowOffsetInPanel(double offset)
{
    if (openPanel)
        openPanel->ShowOffset(RoundTo3Decimals(offset));
}

void ShowRadiusInPanel(double radius)
{
    if (openPanel)
        openPanel->ShowRadius(RoundTo3Decimals(radius));
}
