#pragma once

#include "platform/Color.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class ColorButton;
class ImageButton;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

// "Тект" (dialog 154), the modal dialog of a plan text: the text, its size
// (16 to the metre), colour, anchor position and leader line, for a new text
// (the project's settings for new texts shown and kept) or for an existing
// one (SetValues). The text field is plain and multi-line; it holds only what
// windows-1251, the code page of the files, can hold ("?" for the rest), so
// what the plan shows is what is saved. The controls carry their resource
// ids as object names.
class TextInsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TextInsDlg(QWidget* parent = nullptr);

    // The sizes of the list, in its order.
    static const std::array<float, 23>& Sizes();

    // Edit mode, with the values of the text edited.
    void SetValues(const std::string& utf8, float size, bool leader, int anchor, std::uint32_t colref);

    bool OnInitDialog();
    // The text changed: "?" for what the code page cannot hold; OK only with text.
    void OnTextUpdate();
    // The size selected becomes the dialog's and the project's.
    void OnSizeChange();
    void OnColour(Color color);
    void OnAnchorRadio(int anchor);
    void OnOK();

    std::string text; // UTF-8
    float size = 16.0f;
    bool leader = false;
    int anchor = 1;           // 1..6
    std::uint32_t colour = 0; // 0x00BBGGRR
    bool editMode = false;

protected:
    // The close box also ends the tool in use.
    void closeEvent(QCloseEvent* event) override;

private:
    QRadioButton* Radio(int anchor) const { return radios_[anchor - 1]; }

    QPlainTextEdit* edit_ = nullptr;        // 10123
    QComboBox* sizes_ = nullptr;            // 10125
    ColorButton* colourButton_ = nullptr;   // 10405
    std::array<QRadioButton*, 6> radios_{}; // 10127 .. 10132
    QCheckBox* leaderCheck_ = nullptr;      // 10133
    ImageButton* ok_ = nullptr;             // 1016
    ImageButton* cancel_ = nullptr;         // 10124
    bool filtering_ = false;
};
