#pragma once

#include <QComboBox>

#include <string>
#include <vector>

// A drop-down list of texts shown in the order it is given: a list filled
// from the camera database shows the database's order (sorted by byte value)
// rather than one of its own, so the same names read alike in every dialog and
// whatever the locale. The user's choice is QComboBox::activated; filling or
// setting the list from code announces nothing there.
class ListCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ListCombo(QWidget* parent = nullptr);

    // The items, in order, replacing the old ones; none chosen.
    void SetItems(const std::vector<std::string>& items);
    // The dialog's data exchange into the list: the item of exactly that text
    // becomes the chosen one; a text the list does not hold leaves none chosen.
    void SetText(const std::string& text);
    // The chosen item's text, empty while none is chosen.
    std::string Text() const;
    // The first item chosen (none in an empty list).
    void ChooseFirst();
};
