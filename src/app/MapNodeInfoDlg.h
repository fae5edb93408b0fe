#pragma once

#include "plan/PropertyDialogService.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Параметры узла" (dialog 236), the property tool's dialog for a node: the
// caption line ("Узел " or "Точка съемки " and the label), the description
// in a multi-line field, and the display options "Номер" and "Описание".
// Modal; the caller applies the values on OK. The controls carry their
// resource ids as object names.
class MapNodeInfoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MapNodeInfoDlg(QWidget* parent = nullptr);

    // Before the dialog runs: what it shows of the node.
    void SetNode(const NodeDialogValues& node);
    bool OnInitDialog();
    // Focusing the description ticks "Описание".
    void OnDescriptionFocus();
    // The form into the members; an empty description unticks "Описание";
    // ends with OK.
    void OnOK();

    NodeDialogValues Values() const;

    // ---- members, in the order the system keeps them ----
    std::string captionText;
    std::string description;
    int showNumber = 0;
    int showDescription = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillForm();
    void ReadForm();

    QLabel* caption_ = nullptr;      // 10387
    QCheckBox* number_ = nullptr;    // 10391
    QCheckBox* showInfo_ = nullptr;  // 10379
    QPlainTextEdit* text_ = nullptr; // 10390
    QPushButton* ok_ = nullptr;      // 1
    QPushButton* cancel_ = nullptr;  // 2
};
