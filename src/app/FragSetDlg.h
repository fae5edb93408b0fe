#pragma once

#include "app/ToolDialog.h"
#include "plan/FragmentLibraryDialog.h"

#include <string>

class FragShowDlg;
class ImageButton;
class QCheckBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Фрагмент" (dialog 134): the fragment library as a tree, the preview of
// the fragment chosen in it, where the user clicks the attachment point, and
// the start of placing a copy on the plan; it also holds the options of
// placing (the plus and minus keys, no turning for blanks). A tool dialog:
// the frame holds it and destroys it in CloseTools; while it exists it is
// the open fragment library dialog that the fragments show their length in.
// The controls carry their resource ids as object names.
class FragSetDlg : public ToolDialog, public FragmentLibraryDialog
{
    Q_OBJECT
public:
    explicit FragSetDlg(QWidget* parent = nullptr);
    ~FragSetDlg() override;

    // The library folder, "библиотека/" under the common data folder.
    static std::string LibraryFolder();
    // The item's path in the library: its parents' texts and its own, joined by "/".
    static std::string GetTreeItemPath(const QTreeWidgetItem* item);

    bool OnInitDialog();
    // The library folder as a tree, read anew.
    void BuildLibraryTree();
    // The item selected: a fragment file is shown in the preview, fitted.
    void OnSelChanged();
    // 1107: a copy of the shown fragment, tied to its attachment point, is
    // placed on the plan shown by the next clicks.
    void OnPlaceFragment();
    // 10270: the frame's "Создание фрагмента".
    void OnCreateFragment();
    // 1025 and 1111.
    void OnFitToWindow();
    void OnCancelPlacement();
    // The check boxes: the fields are read and the project's options stored.
    void OnScaleKeys();
    void OnNoRotate();
    void OnScaleX();
    void OnScaleY();

    // FragmentLibraryDialog: the length readout 1113.
    void ShowLengthText(const std::string& textUtf8) override;

    FragShowDlg& Preview() { return *preview_; }
    QTreeWidget& Tree() { return *tree_; }

    // The check boxes' values, as the fields were last read.
    bool bScaleKeys = false; // 10244
    bool bNoRotate = false;  // 10248
    bool bScaleX = true;     // 10378
    bool bScaleY = true;     // 10379

protected:
    // The fields into the members (Enter, and before each check box acts).
    void TakeValues() override;
    // The members into the fields; X and Y usable only with the scaling keys.
    void ShowFields();
    // Every wheel turn over the dialog zooms the preview and goes no further.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists a folder of the library under `parent` (null: the top level).
    void AddFolderItems(const std::string& folder, const std::string& relative, QTreeWidgetItem* parent, bool topLevel);

    QTabWidget* tab_ = nullptr;             // 1043
    FragShowDlg* preview_ = nullptr;        // 135, the tab's only page
    QTreeWidget* tree_ = nullptr;           // 1106
    QLabel* coordinates_ = nullptr;         // 1108
    QLabel* length_ = nullptr;              // 1113
    ImageButton* createFragment_ = nullptr; // 10270
    ImageButton* fit_ = nullptr;            // 1025
    ImageButton* place_ = nullptr;          // 1107
    ImageButton* cancel_ = nullptr;         // 1111
    QCheckBox* scaleKeys_ = nullptr;        // 10244
    QCheckBox* noRotate_ = nullptr;         // 10248
    QCheckBox* scaleX_ = nullptr;           // 10378, hidden
    QCheckBox* scaleY_ = nullptr;           // 10379, hidden
};
