#pragma once

#include "app/ToolDialog.h"
#include "platform/Color.h"

class CMainFrame;
class ColorButton;
class ImageButton;
class NumberField;
class QComboBox;
class UpDown;

// "Сплайн" (dialog 214), the spline panel: open while the spline tool
// (toolMode 27) runs. Its kind, line type, width and colour are the project's
// settings for new splines and reach the spline being drawn at once; its
// buttons take back and restore the last point and finish the spline, which
// starts the next one. A tool dialog: the frame holds it and destroys it in
// CloseTools, and closing it ends the tool. The controls carry their resource
// ids as object names.
class SplineDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit SplineDlg(CMainFrame& frame);

    bool OnInitDialog();
    // "Вид сплайна": open (index 0) or closed.
    void OnKindChange();
    // "Тип линии:": solid, dash-dot, dash.
    void OnLineTypeChange();
    // A step of the width's up-down: a positive delta (the lower arrow) thins
    // the pen, down to 0.01; a negative one thickens it. The step starts from
    // the width last read from the form.
    void OnWidthSpin(int delta);
    void OnColour(Color color);
    // "Завершить сплайн", "<<" and ">>".
    void OnFinish();
    void OnUndoPoint();
    void OnRedoPoint();

    bool bOpen = true;      // the kind shown: open curve
    double lineWidth = 0.0; // world units, as the pen widths of the plan

protected:
    // Enter: the form into the members.
    void TakeValues() override { ReadForm(); }

private:
    // The width field into lineWidth: false when it holds no number (its
    // prompt shown, the width as it was).
    bool ReadForm();
    void RedrawPlan();

    CMainFrame& frame_;
    QComboBox* kind_ = nullptr;        // 10299
    QComboBox* lineType_ = nullptr;    // 10301
    ColorButton* colour_ = nullptr;    // 10404
    NumberField* width_ = nullptr;     // 10303
    UpDown* widthSpin_ = nullptr;      // 10304
    ImageButton* finish_ = nullptr;    // 10307
    ImageButton* undoPoint_ = nullptr; // 10305
    ImageButton* redoPoint_ = nullptr; // 10306
};
