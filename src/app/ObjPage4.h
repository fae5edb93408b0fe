#pragma once

#include <QWidget>

class CMainFrame;
class ColorButton;

// "Цвет" (dialog 163), the fifth page of the properties dialog: the colours of
// new dimension lines on the photographs and on the plan, and the buttons that
// give the existing ones these colours. The controls carry their resource ids
// as object names.
class ObjPage4 : public QWidget
{
    Q_OBJECT
public:
    explicit ObjPage4(CMainFrame& frame, QWidget* parent = nullptr);

    // "OK" of the photographs' group: the left, then the right photograph
    // re-colours its dimension lines; "OK" of the plan's group: the plan shown.
    void OnApplyToPhotos();
    void OnApplyToPlan();

private:
    CMainFrame& frame_;
    ColorButton* photoColour_ = nullptr; // 10400
    ColorButton* planColour_ = nullptr;  // 10401
};
