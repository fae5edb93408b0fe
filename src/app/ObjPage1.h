#pragma once

#include <QWidget>

class CMainFrame;
class ProjectData;
class QLineEdit;
class UpDown;

// "Св-ва" (dialog 138), the first page of the properties dialog: the decimals
// of the dimensions, the node fonts on the photographs and on the plan, the
// dimension font on the plan and the turn of the plan. The five edits are
// read-only: only the arrows beside them change their values, each by the
// page's own arithmetic (32-bit where the settings are kept so), and every
// change reaches the project at once. The controls carry their resource ids
// as object names.
class ObjPage1 : public QWidget
{
    Q_OBJECT
public:
    explicit ObjPage1(CMainFrame& frame, QWidget* parent = nullptr);
    ~ObjPage1() override;

    // The arrows: a negative delta (the upper arrow) raises, a positive one
    // lowers.
    void OnDecimals(int delta);
    void OnNodeFontPhoto(int delta);
    void OnNodeFontPlan(int delta);
    void OnPlanDimFont(int delta);
    void OnRotation(int delta);

    const double rotationStep = 1.0; // degrees
    int decimals = 2;
    float nodeFontPhoto = 1.0f;
    float nodeFontPlan = 0.01f;
    double planAngle = 0.0; // degrees, [0, 360)
    float planDimFont = 0.01f;

private:
    void ShowValues();
    void LowerDimFont();
    void RaiseDimFont();
    void ApplyDimFont();

    CMainFrame& frame_;
    // The project record the page writes, also while the frame is going away.
    ProjectData& project_;
    QLineEdit* decimals_ = nullptr;      // 1091
    QLineEdit* nodeFontPhoto_ = nullptr; // 10274
    QLineEdit* nodeFontPlan_ = nullptr;  // 10275
    QLineEdit* planAngle_ = nullptr;     // 10350
    QLineEdit* planDimFont_ = nullptr;   // 10352
};
