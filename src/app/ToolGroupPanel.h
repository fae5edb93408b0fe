#pragma once

#include "app/ToolPanel.h"

#include <vector>

// One sub-panel of the plan tool strip (templates 202 .. 205): a column of
// toggles, each switching one frame command on or off. The frame keeps the
// four of them beside the strip, hidden until their group is chosen.
//
// A press while the panel is active: a pressed button switches its command
// off and is released; another is switched on, shown pressed with the
// others released, and the frame's `bPanelPress` tells the tools' end that
// the panels stay as they are. An inactive panel runs nothing; a pressed
// button only shows pressed again, whatever Qt toggled.
class ToolGroupPanel : public ToolPanel
{
    Q_OBJECT
public:
    // The templates of the four groups.
    enum Template
    {
        Primitives = 202,
        Fragments = 203,
        Dimensions = 204,
        Editing = 205,
    };

    ToolGroupPanel(CMainFrame& frame, Template kind);

    // One button of a template (its table is in the source).
    struct Row;

    // A button by its control id, as a click runs it.
    void OnButton(int id);
    // Every button released and every pressed flag clear; with `hide` the
    // panel is hidden too and the strip's groups un-chosen.
    void Reset(bool hidePanel);
    // Shows or hides the panel's window.
    void ShowPanel(bool show);

    bool Pressed(int id) const;
    ImageButton* Button(int id) const;
    std::vector<int> ButtonIds() const;

protected:
    // Esc ends the running tool.
    void OnEscape() override;

private:
    const Row* RowOf(int id, int* index) const;

    const Row* rows_ = nullptr;
    int rowCount_ = 0;
    std::vector<ImageButton*> buttons_;
    std::vector<bool> pressed_;
};
