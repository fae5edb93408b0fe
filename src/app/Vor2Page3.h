#pragma once

#include <QWidget>

#include <string>

class NumberField;
class QLabel;
class QPushButton;
class QSlider;
class VoronkaDlg;

// The crater wizard's third page (template 161): the charge depth h, chosen on
// a slider beside the crater's sketch from the rim (position 0, at the top) to
// the bottom (100), and the weight of the charge that blows out such a crater;
// "Отчет" writes the calculation as a page and shows it. The controls carry
// their resource ids as object names.
class Vor2Page3 : public QWidget
{
    Q_OBJECT
public:
    Vor2Page3(VoronkaDlg& wizard, QWidget* parent);

    // A calculated crater's charge depth back: shown, then calculated.
    void SetChargeDepth(double h);
    // The charge for the crater the wizard holds, from the three pages; the
    // inputs stored in the crater. Nothing without a crater (also one that
    // is no longer a figure of any plan).
    void Calculate();
    // The user moved the slider (not the calculation placing it): h from the
    // position, then the calculation.
    void OnVScroll(int position);
    void OnSliderReleased();
    // "Отчет": the page written to the profile folder, opened on the desktop
    // and shown in the report dialog.
    void OnReport();
    // A crater that was never calculated is handed over: no weight, volume,
    // perimeter or result text of another crater stays beside it.
    void ClearResult();

    // The data exchange: the hidden edit into h (false when it holds no
    // number), and the members into the controls.
    bool TakeValues();
    void ShowValues();

    QSlider* Slider() const { return slider_; }

    double chargeDepth = 0.0;  // h, m
    double chargeWeight = 0.0; // C, kg
    double volume = 0.0;       // V, m^3
    double perimeter = 0.0;    // P, m
    std::string resultText;
    std::string depthLabel = "Глубина заложения заряда: 0 м";

private:
    double DepthAt(int position) const;

    VoronkaDlg& wizard_;
    QLabel* depthLabel_ = nullptr;     // 10189
    QLabel* sketch_ = nullptr;         // 10424, bitmap 164
    QSlider* slider_ = nullptr;        // 10172
    NumberField* depth_ = nullptr;     // 10174, hidden
    QLabel* result_ = nullptr;         // 10176
    QPushButton* calculate_ = nullptr; // 1006, hidden
    QPushButton* report_ = nullptr;    // 10178
};
