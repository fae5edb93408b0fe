#pragma once

#include <QWidget>

class CMainFrame;
class ProjectData;
class NumberField;

// "DXF" (dialog 156), the fourth page of the properties dialog: the text size
// of the DXF export and a shortcut to the export itself. The controls carry
// their resource ids as object names.
class ObjPage3 : public QWidget
{
    Q_OBJECT
public:
    explicit ObjPage3(CMainFrame& frame, QWidget* parent = nullptr);
    ~ObjPage3() override;

    // "Создать DXF файл": the size taken (a text that is no number is refused
    // with the standard prompt), then the frame's DXF export.
    void OnCreateDxf();

    double dxfTextSize = 0.3;

private:
    CMainFrame& frame_;
    // The project record the page writes, also while the frame is going away.
    ProjectData& project_;
    NumberField* size_ = nullptr; // 10139
};
