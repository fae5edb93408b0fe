#pragma once

#include "app/ToolDialog.h"
#include "plan/LinePanel.h"
#include "platform/Color.h"

#include <array>

class CMainFrame;
class ColorButton;
class QComboBox;
class NumberField;
class QPushButton;
class QRadioButton;
class UpDown;

// "Построение линий" (dialog 167), the line panel: its eight mode radios
// choose what a plan click draws or edits (the project's iLineKind, 1 to 8),
// it holds the colours, pen width and line type of new lines and areas, takes
// a typed offset for the parallel tool, typed points for a new line and a
// typed fillet radius, and shows the offset of the parallel and the radius of
// the fillet under the mouse. The line tools reach it
// as the LinePanel while it is open. A tool dialog: the frame holds it and
// destroys it in CloseTools; the mode and the settings stay in the project
// record. The controls carry their resource ids as object names.
class ParallDlg : public ToolDialog, public LinePanel
{
    Q_OBJECT
public:
    // The modes as iLineKind numbers them.
    enum Mode
    {
        kParallel = 1,
        kPerpendicular = 2,
        kStretch = 3,
        kNewLine = 4,
        kFillet = 5,
        kRectangle = 6,
        kDelete = 7,
        kModify = 8,
    };
    static constexpr int kModeCount = 8;

    explicit ParallDlg(CMainFrame& frame);
    ~ParallDlg() override;

    bool OnInitDialog();
    // A mode radio: the controls of the mode, iLineKind, the mode's tool.
    void OnModeRadio(int mode);
    // The offset OK (10196): the parallel tool's typed offset.
    void OnOffsetOk();
    // The typed point's OK (1012): the point for the line being drawn.
    void OnPointOk();
    // The radius OK (10181): the typed radius becomes the project's
    // filletRadius and rounds the corner of the fillet tool being drawn.
    void OnRadiusOk();
    // The radius field losing the focus stores the typed radius.
    void OnRadiusKillFocus();
    // A step of the width's up-down: a positive delta (the lower arrow) thins
    // the pen, down to 0.01; a negative one thickens it.
    void OnWidthSpin(int delta);
    void OnLineType();
    void OnLineColor(Color color);
    void OnAreaColor(Color color);
    void OnHelpInfo();
    // The closing step of CloseTools: the tools no longer reach the panel.
    void CloseDialog();

    // ---- LinePanel ----
    void EnableControl(LinePanelControl control, bool enabled) override;
    void ShowOffset(double offset) override;
    void ShowRadius(double radius) override;

    // The radios' state by mode (index mode - 1): 0 selected, 1 not.
    std::array<int, kModeCount> modeRadios{};
    double offset = 0.0;
    double pointX = 0.0;
    double pointY = 0.0;
    double filletRadius = 1.0;
    double lineWidth = 0.0; // world units, as the pen widths of the plan

protected:
    // Enter: the form into the members.
    void TakeValues() override { ReadForm(); }
    bool OnToolKey(QKeyEvent& event) override;
    bool event(QEvent* event) override;

private:
    // The members into the form, and back: false when a field holds no
    // number (its prompt shown, the members from it on as they were).
    void FillForm();
    bool ReadForm();
    void SetTypedPointEnabled(bool enabled);
    void SetRadiusEnabled(bool enabled);
    QRadioButton* Radio(int mode) const { return radios_[mode - 1]; }

    CMainFrame& frame_;
    std::array<QRadioButton*, kModeCount> radios_{}; // 10199 10200 10201 10202 10207 10216 10283 10358
    NumberField* offset_ = nullptr;                  // 10195
    QPushButton* offsetOk_ = nullptr;                // 10196
    NumberField* pointX_ = nullptr;                  // 10203
    NumberField* pointY_ = nullptr;                  // 10204
    QPushButton* pointOk_ = nullptr;                 // 1012
    NumberField* radius_ = nullptr;                  // 10208
    QPushButton* radiusOk_ = nullptr;                // 10181
    NumberField* width_ = nullptr;                   // 10210, read-only
    UpDown* widthSpin_ = nullptr;                    // 10211
    QComboBox* lineType_ = nullptr;                  // 10224
    ColorButton* lineColor_ = nullptr;               // 10402
    ColorButton* areaColor_ = nullptr;               // 10403
};
