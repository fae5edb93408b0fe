#pragma once

#include "photogrammetry/VerticalSearch.h"

#include <QWidget>

#include <memory>
#include <string>

class DisplayedPair;
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;

// "Верт.ориентир" (dialog 199), the third page of the properties dialog: the
// vertical case of the measuring object switched on and off, the search over
// the candidate pose pairs of the displayed photographs, and the choice among
// the ranked pairs. Made each time the properties dialog opens. The controls
// carry their resource ids as object names.
class ObjPage1b : public QWidget
{
    Q_OBJECT
public:
    // Without an engine the page works on the program's displayed pair.
    explicit ObjPage1b(QWidget* parent = nullptr, DisplayedPair* engine = nullptr);
    ~ObjPage1b() override;

    bool OnInitDialog();
    void OnVerticalClicked();
    void SearchVariants();
    void RefreshResiduals();
    void OnDropDown();
    void OnSelChange();

    int droppedSelection = -1;
    int vertical = 0;
    std::string sumText;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowVariants();

    std::unique_ptr<DisplayedPair> ownEngine;
    std::unique_ptr<VerticalObjectCase> page;
    QCheckBox* verticalBox_ = nullptr; // 10243
    QTreeWidget* list_ = nullptr;      // 10348
    QLabel* sum_ = nullptr;            // 10398
    QComboBox* variants_ = nullptr;    // 10399
};
