#pragma once

#include "app/ToolDialog.h"
#include "model/ShellView.h"

#include <string>

class CMainFrame;
class ImageButton;
class ListCombo;
class NumberField;
class QLabel;

// "Установка ориентира" (dialog 131): the measuring object - the triangle A,
// B, C of known sides - placed on the two photographs shown. The kind of
// triangle and the sides (metres) are chosen here, the corners clicked on the
// photographs (toolMode 6 on each one still without its triangle); the
// statuses tell which photograph has its triangle, "<<" takes back the last
// corner. The sides last used are kept in "tri.txt" (SidesFile.h). A tool
// dialog the frame holds: Enter takes the values, Esc closes as the close box
// does, R puts back the sides of the last fit. The controls carry their
// resource ids as object names.
class OrientDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit OrientDlg(CMainFrame& frame);
    ~OrientDlg() override;

    bool OnInitDialog();
    // Each shown photograph without a triangle gets one started; the statuses
    // and undo buttons follow. Also after a photograph was stepped.
    void UpdateStatus();
    // The triangle's third corner was placed on the active photograph.
    void OnTrianglePlaced();
    // Edits 1037 and 1038 as the kind needs them.
    void ShowSideEdits();
    void OnKindChosen();
    // The sides completed by the kind; stored in the photo set only when they
    // close into a triangle (else a message, and nothing stored). True when stored.
    bool ApplyTriangleKind();
    void WriteSidesFile();
    // "<<": the last corner of the triangle being placed on that photograph.
    void OnUndoCorner(ShellView side);
    // R: the sides of the last fit, rounded to 4 decimals.
    void RestoreFittedSides();
    // What CloseTools runs before it destroys the dialog.
    void CloseDialog();
    // The close box and Esc: the values stored, the plan's node size derived
    // once, every triangle refitted, the default layout, then the tools closed.
    void OnCloseToolDialog() override;
    void OnHelpInfo();

    double sideAB = 0.0;
    double sideBC = 0.0;
    double sideCA = 0.0;
    std::string leftStatus;
    std::string rightStatus;

    static constexpr const char* kNotPlaced = " не установлен";
    static constexpr const char* kPlaced = " Мерн.объект установлен";
    static constexpr const char* kNoTriangle = "Стороны мерного объекта не образуют треугольник.";

protected:
    // The three side edits into the sides; stops at the first that holds no number.
    void TakeValues() override;
    bool OnToolKey(QKeyEvent& event) override;

private:
    void LoadControls();
    // The sides file at opening, consulted only while no photograph holds a triangle.
    void ConsultSidesFile();

    CMainFrame& frame_;
    ListCombo* kind_ = nullptr;       // 10153
    NumberField* ab_ = nullptr;       // 1036
    NumberField* bc_ = nullptr;       // 1037
    NumberField* ca_ = nullptr;       // 1038
    QLabel* leftLabel_ = nullptr;     // 1054
    QLabel* rightLabel_ = nullptr;    // 1055
    ImageButton* undoLeft = nullptr;  // 1027
    ImageButton* undoRight = nullptr; // 10320
};
