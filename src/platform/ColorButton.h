#pragma once

#include "platform/Color.h"

#include <QToolButton>

#include <cstddef>
#include <vector>

class QFrame;

// The program's colour button, as the tool panels and dialogs use it: it
// shows its colour, and a click opens a palette of the twenty standard
// colours in five columns with the entry "Другие цвета..." under them, which
// opens the desktop's colour chooser through the user service. There is no
// automatic entry. A colour chosen (a cell of the palette, or the chooser's
// answer) becomes the button's and is announced by colorChosen; closing the
// palette or cancelling the chooser changes nothing.
class ColorButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int kColumns = 5;

    explicit ColorButton(QWidget* parent = nullptr);

    Color GetColor() const { return color_; }
    // Shows the colour; nothing is announced.
    void SetColor(Color color);

    // The palette's colours, row by row.
    static const std::vector<Color>& StandardColors();

    // The palette while it is open, else null. Its cells are named "color0"
    // onwards in the order of StandardColors, its entry "otherColors".
    QFrame* Palette() const;
    void OpenPalette();
    // What a click on a cell or on the entry does.
    void ChooseStandard(std::size_t index);
    void ChooseOther();

signals:
    void colorChosen(Color color);

private:
    void Choose(Color color);
    void ClosePalette();

    Color color_;
    QFrame* palette_ = nullptr; // made on the first click, owned as a child
};
