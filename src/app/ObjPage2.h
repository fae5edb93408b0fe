#pragma once

#include <QWidget>

class CMainFrame;
class ProjectData;
class NumberField;
class QCheckBox;
class QRadioButton;

// "Видим.объктов" (dialog 139), the second page of the properties dialog:
// which kinds of objects are shown, in which view the points' heights are
// shown, the points' residuals and the measuring object's leg height. The
// visibility flags reach the project at each click and again when the page is
// hidden or destroyed; the heights' box at its destruction. The controls carry
// their resource ids as object names.
class ObjPage2 : public QWidget
{
    Q_OBJECT
public:
    explicit ObjPage2(CMainFrame& frame, QWidget* parent = nullptr);
    ~ObjPage2() override;

    void OnVisibilityClicked();
    void OnHeightsClicked();
    // 1 left photograph, 2 right photograph, 3 plan.
    void OnRadioClicked(int radio);
    void OnDeltasClicked();
    // "OK" beside the leg height: the height taken (a text that is no number
    // is refused with the standard prompt), then the heights' handling.
    void OnLegHeightOk();

    // Check boxes 1095, 1096, 1097, 10126, 10240, 10242 (0 or 1).
    int showOrient = 1, showNode = 1, showDimLine = 1, showText = 1, showTsNode = 1, showLine = 1;
    int showHeights = 0; // 10249
    int showDeltas = 0;  // 10330
    double legHeight = 0.0;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The boxes into the members; the leg height only when its text is a
    // number (else the member stays).
    void TakeBoxes();
    void TakeLegHeightQuietly();
    void StoreVisibility();
    void LoadVisibility();
    // Heights shown in the view of the radio (1..3), hidden in the other two;
    // 0 hides them everywhere.
    void ShowHeightsIn(int radio);
    int CheckedRadio() const;

    CMainFrame& frame_;
    // The project record the page writes, also while the frame is going away.
    ProjectData& project_;
    QCheckBox* boxes_[6] = {};
    QCheckBox* heights_ = nullptr;     // 10249
    QCheckBox* deltas_ = nullptr;      // 10330
    QRadioButton* radios_[3] = {};     // 10272, 10267, 10273
    NumberField* legHeight_ = nullptr; // 10345
};
