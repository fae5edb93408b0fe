/*
 * Passes the list and the choice in and out of a non-editable combo box as UTF-8 strings, with
 * index -1 standing for no choice.
 */
#include "platform/ListCombo.h"

ListCombo::ListCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
}

void ListCombo::SetItems(const std::vector<std::string>& items)
{
    clear();
    for (const std::string& item : items)
        addItem(QString::fromStdString(item));
    // Qt makes the first item added to an empty box current, so the choice is cleared after
    // filling.
    setCurrentIndex(-1);
}

void ListCombo::SetText(const std::string& text)
{
    setCurrentIndex(findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

std::string ListCombo::Text() const { return currentIndex() < 0 ? std::string() : currentText().toStdString(); }

void ListCombo::ChooseFirst() { setCurrentIndex(count() > 0 ? 0 : -1); }
