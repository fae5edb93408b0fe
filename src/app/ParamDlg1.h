#pragma once

#include "platform/Color.h"

#include <QDialog>

class ColorButton;
class NumberField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

// "Параметры" (dialog 170), the property tool's dialog for any shape but a
// node: its colour and layer, and for straight lines and splines (line mode)
// also the line type and the pen width (world units, labelled "пикс." as the
// line panel does). Modal; the caller applies the values on OK. The controls
// carry their resource ids as object names.
class ParamDlg1 : public QDialog
{
    Q_OBJECT
public:
    explicit ParamDlg1(QWidget* parent = nullptr);

    // Before the dialog runs: the line type and the width are offered.
    void SetLineMode() { lineMode = true; }

    // The members into the controls; the line controls only in line mode.
    bool OnInitDialog();
    // The form into the members, the line type as a dash type; ends with OK.
    // A field that holds no number is prompted for and the dialog stays.
    void OnOK();
    // A step of the width's up-down: a positive delta (the lower arrow)
    // thins the pen by 0.02 while that leaves it at 0 or more.
    void OnWidthSpin(int delta);
    // A step of the layer's up-down: a positive delta lowers the layer.
    void OnLayerSpin(int delta);
    void OnColour(Color color);

    // ---- members, in the order the system keeps them ----
    int r = 0;
    int g = 0;
    int b = 0;
    int dashTypeIn = 0; // the shape's dash type
    bool lineMode = false;
    int dashTypeOut = 0; // from the combo on OK; the shape's when none is chosen
    double width = 0.0;
    int layer = 0;

    static constexpr const char* kIntegerPrompt = "Введите целое число.";

private:
    // The members into the form, and back: false when a field holds no
    // number (its prompt shown, the members from it on as they were).
    void FillForm();
    bool ReadForm();
    bool TakeLayer();

    QComboBox* lineType_ = nullptr;   // 10225
    NumberField* width_ = nullptr;    // 10228
    QLabel* lineTypeLabel_ = nullptr; // 10229
    QLabel* widthLabel_ = nullptr;    // 10230
    UpDown* widthSpin_ = nullptr;     // 10212
    QLineEdit* layer_ = nullptr;      // 10373
    UpDown* layerSpin_ = nullptr;     // 10429
    ColorButton* colour_ = nullptr;   // 10406
    QPushButton* ok_ = nullptr;       // 1
    QPushButton* cancel_ = nullptr;   // 2
};
