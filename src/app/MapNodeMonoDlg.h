#pragma once

#include "app/ToolDialog.h"

class CMainFrame;
class ImageButton;
class QCheckBox;

// "Установка моно СТ" (dialog 173): while it exists toolMode is 4 and a click
// on a photograph places a mono point, projected onto the ground plane of its
// measuring object. It offers the aiming marker and the deletion of the last
// mono point of the active photograph. A tool dialog the frame holds, shown
// as soon as it is made; Esc is the only key it takes, and it closes the
// dialog as the close box does. The controls carry their resource ids as
// object names.
class MapNodeMonoDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit MapNodeMonoDlg(CMainFrame& frame);
    ~MapNodeMonoDlg() override;

    bool OnInitDialog();
    void OnSightClicked();
    // "Удалить последнюю ситуац.точку", on the frame's active view.
    void OnDeleteLastPoint();
    // What CloseTools runs before it destroys the dialog.
    void CloseDialog();
    // The close box and Esc: the tools closed, the closing step run by them.
    void OnCloseToolDialog() override;

    int showSight = 0;

    static constexpr const char* kChoosePhoto = "Выберите снимок для удаления узла.";
    static constexpr const char* kNoPoints = "Нет сит.точек для удаления на данном снимке.";

protected:
    void TakeValues() override;
    // Enter presses nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadControls();

    CMainFrame& frame_;
    ImageButton* delete_ = nullptr; // 10223
    QCheckBox* sight_ = nullptr;    // 10238
};
