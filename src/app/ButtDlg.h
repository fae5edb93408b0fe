#pragma once

#include "app/ToolPanel.h"

#include <array>

class QLabel;

// The main tool panel (template 149): a coordinate readout and the plan's
// tool toggles. The frame creates it with the other panels and keeps it
// hidden at the plan view's left edge; the visible plan tools are the strip
// and its sub-panels. What of it takes effect: the commands "Фрагмент" and
// 32801 run two of its toggles, ending the tools releases its toggles, and
// the plan view writes the mouse position into its readout.
class ButtDlg : public ToolPanel
{
    Q_OBJECT
public:
    explicit ButtDlg(CMainFrame& frame);
    ~ButtDlg() override;

    // The process-wide panel, null while none exists.
    static ButtDlg* Instance();

    // A button of the panel by its control id (10254 .. 1127), as a click
    // runs it: the undo and redo buttons run their command; a toggle runs
    // its command while the panel is active, then flips its pressed state
    // (the others released when it goes down); on an inactive panel nothing
    // runs and a pressed toggle is only shown pressed again.
    void OnButton(int id);
    // Every toggle released, every pressed flag clear.
    void ReleaseAll();
    // The readout " X x\n Y y", each with the project's decimals.
    void ShowCursorPosition(double x, double y);
    QString ReadoutText() const;

    bool Pressed(int id) const;
    ImageButton* Button(int id) const;

    static constexpr int kFragmentButton = 1035;
    static constexpr int kCraterButton = 1127;

private:
    // The row of a control id in the button table; -1 for another id.
    static int RowOf(int id);
    void ShowPressed(int row, bool pressed);

    std::array<ImageButton*, 11> buttons_{};
    std::array<bool, 11> pressed_{};
    QLabel* readout_ = nullptr;
};
