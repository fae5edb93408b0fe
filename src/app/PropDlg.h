#pragma once

#include "app/ToolDialog.h"

class CMainFrame;
class QTabWidget;

// "Свойства" (dialog 137): the display settings of the project on five pages
// of a tab control - "Св-ва", "Видим.объктов", "Верт.ориентир" (the vertical
// measuring object), "DXF" and "Цвет". The pages apply their values at once.
// It opens on the page shown last (iPageTab1, tab 0 for a value outside the
// pages); its close box and Esc keep the current page for the next opening.
class PropDlg : public ToolDialog
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;

    explicit PropDlg(CMainFrame& frame);

    QTabWidget* Tabs() const { return tabs_; }
    void OnCloseToolDialog() override;

protected:
    // F1 on the dialog or on any of its pages.
    bool OnToolKey(QKeyEvent& event) override;

private:
    CMainFrame& frame_;
    QTabWidget* tabs_ = nullptr; // 1087
};
