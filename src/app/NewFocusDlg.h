#pragma once

#include "photogrammetry/FocusRefinement.h"

#include "app/ToolDialog.h"

#include <memory>
#include <string>

class DisplayedPair;
class QLabel;
class QPushButton;
class QSlider;
class QTreeWidget;

// "Уточнение фокуса объектива" (dialog 143): moves the focal length in use by
// up to one per cent in micrometre steps and shows how well the stereo nodes
// of the displayed pair agree. A tool dialog: the frame holds it and destroys
// it in CloseTools. The controls carry their resource ids as object names.
class NewFocusDlg : public ToolDialog
{
    Q_OBJECT
public:
    // Without an engine the dialog works on the program's camera and displayed pair.
    explicit NewFocusDlg(QWidget* parent = nullptr, DisplayedPair* engine = nullptr);
    ~NewFocusDlg() override;

    bool OnInitDialog();
    void RefreshStatistics();
    void OnSliderReleased();
    void OnVScroll();
    void OnDefaultFocus();
    void OnSaveFocus();
    void OnHelpInfo();

    std::string statText;
    std::string focusText;

protected:
    // Enter and Esc are the tool dialogs'; F1 opens the help topic.
    bool OnToolKey(QKeyEvent& event) override;
    bool event(QEvent* event) override;

private:
    void ShowSliderRange();
    void UpdateTexts();

    std::unique_ptr<DisplayedPair> ownEngine;
    std::unique_ptr<FocusRefinement> focus;
    QSlider* slider_ = nullptr;           // 1103
    QLabel* focus_ = nullptr;             // 1105
    QPushButton* defaultFocus_ = nullptr; // 1031
    QTreeWidget* list_ = nullptr;         // 10427
    QLabel* stat_ = nullptr;              // 10417
    QPushButton* saveFocus_ = nullptr;    // 10418
};
