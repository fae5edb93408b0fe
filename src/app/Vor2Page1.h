#pragma once

#include <QWidget>

#include <string>

class NumberField;
class QLabel;
class QPushButton;
class VoronkaDlg;

// The crater wizard's first page (template 159): placing a new crater or
// picking one on the plan, with the prompt that leads the user through the
// clicks, and the crater's radius and depth as computed from its nodes and as
// accepted for the calculation. The controls carry their resource ids as
// object names.
class Vor2Page1 : public QWidget
{
    Q_OBJECT
public:
    Vor2Page1(VoronkaDlg& wizard, QWidget* parent);

    // "Создать воронку": a crater started on the plan shown (toolMode 19),
    // both buttons disabled until its fifth node is clicked.
    void OnCreateCrater();
    // "Выбрать на Плане": the plan shown picks craters (toolMode 20) until
    // another tool is chosen; a click on one hands it to the wizard.
    void OnPickCrater();
    // Both buttons back and the prompt cleared.
    void ResetButtons();

    // The data exchange: the edits into the accepted values (false when one
    // holds no number: its prompt shown, the values from it on as they were),
    // and the members into the controls.
    bool TakeValues();
    void ShowValues();

    std::string prompt;
    double acceptedRadius = 0.0; // m
    double acceptedDepth = 0.0;  // m
    std::string radiusText = "Расчетное значение:";
    std::string depthText = "Расчетное значение:";

private:
    VoronkaDlg& wizard_;
    QLabel* prompt_ = nullptr;      // 10170
    QPushButton* create_ = nullptr; // 1005
    QPushButton* pick_ = nullptr;   // 10171
    QLabel* radiusText_ = nullptr;  // 10184
    NumberField* radius_ = nullptr; // 10143
    QLabel* depthText_ = nullptr;   // 10186
    NumberField* depth_ = nullptr;  // 10182
};
