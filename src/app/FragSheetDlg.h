#pragma once

#include "app/ToolDialog.h"

class FragPage1Dlg;
class ImageButton;
class NumberField;
class QCheckBox;
class QTabWidget;

// "Создание фрагмента" (dialog 144): turns a picture file into a fragment
// file of the library. The user loads a picture, gives its real length and,
// unless the default width is chosen, its real width in millimetres, and
// saves. A tool dialog: the frame holds it and destroys it in CloseTools. The
// controls carry their resource ids as object names.
class FragSheetDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit FragSheetDlg(QWidget* parent = nullptr);
    ~FragSheetDlg() override;

    // 1032 "Загрузить рисунок".
    void OnLoadPicture();
    // 1110 "Сохранить": refused without a picture, a length above 0 or,
    // without the default width, a width above 0.
    void OnSave();
    // 10245 "Ширина по умолчанию": the width edit usable only while it is off.
    void OnDefaultWidth();

    FragPage1Dlg& Page() { return *page_; }

    double length = 0.0; // mm, 1109
    bool bDefaultWidth = true;
    double width = 0.0; // mm, 10271

protected:
    // The data exchange of Enter.
    void TakeValues() override { ReadFields(); }

private:
    // The fields into the members; false, with the field's prompt shown, at
    // a field that holds no number. The width is read only while it is used.
    bool ReadFields();

    FragPage1Dlg* page_ = nullptr;       // 145, the tab's only page
    QTabWidget* tab_ = nullptr;          // 1088
    NumberField* length_ = nullptr;      // 1109
    ImageButton* loadPicture_ = nullptr; // 1032
    ImageButton* save_ = nullptr;        // 1110
    QCheckBox* defaultWidth_ = nullptr;  // 10245
    NumberField* width_ = nullptr;       // 10271
};
