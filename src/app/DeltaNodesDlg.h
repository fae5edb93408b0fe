#pragma once

#include <QDialog>

#include <memory>
#include <string>

class DisplayedPair;
class QLabel;
class QTreeWidget;

// "Delta узлов" (dialog 222): the stereo residual of every node shared by the
// two displayed photographs and their summed absolute value, watched while a
// vertex of a measuring object is dragged. Modeless; the frame holds it. The
// controls carry their resource ids as object names.
class DeltaNodesDlg : public QDialog
{
    Q_OBJECT
public:
    // Without an engine the dialog reads the program's displayed pair.
    explicit DeltaNodesDlg(QWidget* parent = nullptr, DisplayedPair* engine = nullptr);
    ~DeltaNodesDlg() override;

    bool OnInitDialog();
    void FillList();

    std::string totalText;

protected:
    // The tool panels' key filter: Enter hands the keyboard to the active
    // view, Esc is consumed without closing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<DisplayedPair> ownEngine;
    DisplayedPair* engine = nullptr;
    QTreeWidget* list_ = nullptr; // 10421
    QLabel* total_ = nullptr;     // 10342
};
