#pragma once

#include "app/ToolDialog.h"

#include <string>
#include <vector>

class CMainFrame;
class CMyListCtrl;
class ImageButton;
class QCheckBox;
class QLineEdit;

// "Установка точек" (dialog 132): open while stereo points are placed
// (toolMode 3), the same scene point clicked on the left and on the right
// photograph. One row per point number of the pair shown: on which
// photograph it is placed, its base ratio and its residual gap, doubtful
// values red. A row chosen selects the point for the other views and can be
// deleted; closing drops the points placed on one photograph only and gives
// the rows' notes back to the project. A tool dialog the frame holds; Esc is
// the only key it takes, and it closes the dialog as the close box does. The
// controls carry their resource ids as object names.
class MapNodeDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit MapNodeDlg(CMainFrame& frame);
    ~MapNodeDlg() override;

    bool OnInitDialog();
    // A stereo point was placed and computed in the left or the right view.
    void OnLeftNodePlaced();
    void OnRightNodePlaced();
    // A click in the list: the first selected row becomes the selected node.
    void OnListClick();
    void OnNoteChanged();
    void OnSightClicked();
    // "Удалить точку": the selected point from both photographs and every plan.
    void OnDeletePoint();
    void RefillList();
    // The guide lines go, and a point placed on one photograph only with it.
    void DropUnpairedNodes();
    // What CloseTools runs before it destroys the dialog.
    void CloseDialog();
    // The close box and Esc: the tools closed, the closing step run by them.
    void OnCloseToolDialog() override;
    void OnHelpInfo();

    CMyListCtrl* List() const { return list_; }

    // The gaps and base ratios collected last, row by row.
    std::vector<double> errors;
    std::vector<double> bases;
    // One note per row, in row order.
    std::vector<std::string> notes;
    bool rowSelected = false;
    int selectedRow = 0;
    std::string note;
    int showSight = 0;

protected:
    void TakeValues() override;
    // F1 opens the help topic; Enter presses nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadControls();
    // The points of the left (right) photograph paired with the other one; the
    // values go to errors and bases.
    int CollectLeft();
    int CollectRight();
    // The rows of the points and their marks and values (the opening's steps).
    void BuildRows();
    // Columns 3 and 4 of the first rows from the values collected last.
    void ShowValues(int rows);
    // The selected node dropped, the delete button disabled, the views redrawn.
    void DropSelection();

    CMainFrame& frame_;
    QCheckBox* sight_ = nullptr;         // 10185
    CMyListCtrl* list_ = nullptr;        // 1042
    ImageButton* deleteButton = nullptr; // 1010
    QLineEdit* noteEdit_ = nullptr;      // 1093
};
