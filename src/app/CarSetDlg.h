#pragma once

#include "app/ToolDialog.h"

#include <string>

class CMainFrame;
class FragShowDlg;
class ListCombo;
class NumberField;
class QLabel;
class QPushButton;
class QTabWidget;

// "Автомобили" (dialog 215), the car dialog: the user picks a class, a body
// and a view, sees the car of that template in the preview, sizes it (length,
// width over the mirrors or height, wheelbase, front overhang, in millimetres)
// and starts placing a copy of it on the plan from the attachment point set
// on the preview. A tool dialog (toolMode 29 while it is open, 10 while a car
// is being placed); the frame holds it and destroys it in CloseTools. The
// choices and the sizes last applied stay in the project record while the
// project is open. The controls carry their resource ids as object names.
class CarSetDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit CarSetDlg(CMainFrame& frame);
    ~CarSetDlg() override;

    bool OnInitDialog();
    // "Применить": the fields onto the preview's car, stored in the project
    // record whether the car takes them or refuses them.
    void OnApply();
    // "Под разм.окна".
    void OnFitPreview();
    // "Установить фрагмент": a copy of the preview's car tied to its
    // attachment point starts being placed on the plan shown.
    void OnPlaceCar();
    // "Отмена": the car being placed on the plan is dropped.
    void OnCancelPlacing();
    void OnViewChanged();
    void OnBodyChanged();
    void OnClassChanged();

    FragShowDlg& Preview() const { return *preview; }

    // ---- members, in the order the dialog keeps them ----
    bool widthEdited = false; // the user typed in the width field
    std::string bodyText;
    std::string classText;
    double length = 4100.0; // mm
    double width = 1700.0;  // mm, over the mirrors (top view) or height (side view)
    double topWidth = 1700.0;
    double sideHeight = 1352.0;
    double base = 2424.0;
    double overhang = 651.0;

protected:
    // Enter: the fields into the members, nothing applied.
    void TakeValues() override { ReadFields(); }
    // The wheel anywhere in the dialog zooms the preview.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The members into the fields, and back: false when a field holds no
    // number (its prompt shown, the members from it on as they were).
    void ShowFields();
    bool ReadFields();
    void FillBodies();
    // The chosen view's templates of the chosen class and body into the
    // preview, with the width's caption; the fields take the car's natural
    // size. Without templates the message, and the preview keeps its car.
    void LoadCar();
    int ViewIndex() const;

    CMainFrame& frame_;
    FragShowDlg* preview = nullptr;   // the single page of the tab 10318
    QTabWidget* tab_ = nullptr;       // 10318
    NumberField* length_ = nullptr;   // 10314
    NumberField* width_ = nullptr;    // 10311
    NumberField* base_ = nullptr;     // 10312
    NumberField* overhang_ = nullptr; // 10313
    QLabel* widthCaption_ = nullptr;  // 10319
    ListCombo* viewList_ = nullptr;   // 10308
    ListCombo* bodyList_ = nullptr;   // 10309
    ListCombo* classList_ = nullptr;  // 10310
    QPushButton* apply_ = nullptr;    // 10315
    QPushButton* fit_ = nullptr;      // 10316
    QPushButton* place_ = nullptr;    // 10307
    QPushButton* cancel_ = nullptr;   // 10317
};
