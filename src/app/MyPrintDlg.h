#pragma once

#include "app/ToolDialog.h"

class CMainFrame;
class ImageButton;
class QCheckBox;

// "Печать" (dialog 152): which of the left photograph, the right photograph
// and the plan to print, and whether in colour; it also reaches the print
// set-up and the print visibility of the objects (the properties dialog on its
// page 2). Opening it turns the program's printer to landscape. The controls
// carry their resource ids as object names.
class MyPrintDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit MyPrintDlg(CMainFrame& frame);

    bool OnInitDialog();
    // The boxes into the project, then the chosen views printed.
    void OnOK();
    void OnCancel();
    void OnPrintSetup();
    void OnPrintVisibility();

    // The check boxes' values (1 ticked, 0 not).
    int printLeft = 1;
    int printRight = 1;
    int printPlan = 1;
    int printColor = 0;

protected:
    void TakeValues() override;

private:
    void ShowValues();

    CMainFrame& frame_;
    QCheckBox* left_ = nullptr;  // 10119
    QCheckBox* right_ = nullptr; // 10120
    QCheckBox* plan_ = nullptr;  // 10121
    QCheckBox* color_ = nullptr; // 10122
};
